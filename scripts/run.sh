#!/usr/bin/env bash
# Sets up, builds, stages the program folder with the sample database and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/app/Marovinta "$@"
