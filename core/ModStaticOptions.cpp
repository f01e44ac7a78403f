// The program-wide options object and the document database path (see ModStaticOptions.h).
#include "ModStaticOptions.h"

#include "clsOptions.h"

QString gDBPath;

namespace {
// Never released before the program ends: its databases stay open to the last moment.
clsOptions* gOptions = nullptr;
}  // namespace

clsOptions& getOptions() {
  if (!gOptions) gOptions = new clsOptions;
  return *gOptions;
}

void resetOptionsForTesting() {
  delete gOptions;
  gOptions = nullptr;
}
