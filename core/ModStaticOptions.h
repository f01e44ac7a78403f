// The program-wide options object and the base path of the document database files.
#pragma once

#include <QString>

class clsOptions;

// The base path of the six document files ("<program folder>/DB/MrvDb.db"); set by start-up.
extern QString gDBPath;

// The one options object, created on the first call and kept for the life of the program.
clsOptions& getOptions();
// Tests only: drops the object, so that the next getOptions starts afresh.
void resetOptionsForTesting();
