// Program start-up in its fixed order, and the program-wide values it and the main window set.
#pragma once

#include <QString>

class cDB;
class cDBMul;

// The main window has been closed for good.
extern bool gMDIClosed;
// The two databases, taken from the options object when the main window loads (it owns them).
extern cDBMul* gDB;
extern cDB* gUserDB;
// The last find-in-page text; cleared when the main window loads.
extern QString gLastFindText;

// The makers of the windows this library and the info window provide, under their type names.
void registerMainWindowTypes();

// Qt's own dialogs (print, preview, files, fonts) in Bulgarian; false when the system has no
// such translation.
bool loadQtTranslation();

// The entry procedure: runs start-up and answers the process exit code when the program must
// end at once, or -1 when the main window is up and the program lives on its events.
int Main();
