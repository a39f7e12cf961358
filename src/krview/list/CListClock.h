#pragma once

#include "platform/CTestableClock.h"

// The clock the list's workers take due times from.
using CListClock = CTestableClock<struct CListClockTag>;
