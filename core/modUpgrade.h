// Brings a user database of the previous major version (5) up to date at start-up.
#pragma once

// Renames the program in the stored texts, forgets the last save folder and makes the history
// tables anew; does nothing on a current file or without a user database.
void upgradeUserSettings();
