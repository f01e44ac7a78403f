// Makes the look-up windows known to the main window by their type names.
#pragma once

// Adds frmAbrev, frmDictionary, frmDVView and frmSydebniReshenia to cWindowTypes.
void registerLookupWindowTypes();
