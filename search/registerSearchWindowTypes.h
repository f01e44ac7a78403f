// Makes the search window, its results window and its date picker known by type name.
#pragma once

void registerSearchWindowTypes();
