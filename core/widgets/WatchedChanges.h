// The check of watched articles that runs after every update. The personal tools register it at
// program start; without them nothing is marked.
#pragma once

#include <functional>

void setWatchedChangesCheck(std::function<void()> check);
// Runs the registered check, if any.
void runWatchedChangesCheck();
