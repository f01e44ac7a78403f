// Makes the personal tools' windows known by type name and registers the check of watched
// articles that the main window runs after every update.
#pragma once

void registerPersonalWindowTypes();
