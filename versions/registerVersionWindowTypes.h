// Makes the version history's windows known to the main window by type name.
#pragma once

void registerVersionWindowTypes();
