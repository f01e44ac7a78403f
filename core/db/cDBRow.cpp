// One result row (all of it lives in the header; this unit keeps the one-pair-per-class layout).
#include "cDBRow.h"
