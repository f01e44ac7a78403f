// The registered check of watched articles (see WatchedChanges.h).
#include "WatchedChanges.h"

namespace {
std::function<void()>& slot() {
  static std::function<void()> check;
  return check;
}
}  // namespace

void setWatchedChangesCheck(std::function<void()> check) { slot() = std::move(check); }

void runWatchedChangesCheck() {
  if (slot()) slot()();
}
