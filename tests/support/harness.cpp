// The headless test harness (see harness.h).
#include "harness.h"
