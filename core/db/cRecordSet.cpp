// A query result (all of it lives in the header; this unit keeps the one-pair-per-class layout).
#include "cRecordSet.h"
