// Makes the two update windows known to the main window by type name.
#pragma once

// Also finishes, at program start, the stored files of an update that a killed program left.
void registerUpdateWindowTypes();
