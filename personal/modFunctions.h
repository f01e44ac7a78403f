// The store of watched articles in document file 0 (table nd): adding a watch, stopping watches
// and marking, after every update, the watches whose element left its act's latest version.
#pragma once

#include <QString>

class cDBMul;

// Adds a watch of element cid in version vid (the latest version of its act); moves an earlier
// watch of the same unchanged element to vid. True when the watch is stored (or already was).
bool addWatch(qint32 vid, qint32 cid);
// Stops every watch of the version; stops the one watch.
bool stopWatchesOfVersion(qint32 vid);
bool stopWatch(qint32 watchId);
// Marks "Y" every watch whose element is missing from its act's latest version; true when at
// least one is. A look-up that fails leaves its watch alone and does not count.
bool checkWatchedChanges();
// The check the main window runs after an update: the marking and its message.
void checkWatchedChangesAndTell();
