#pragma once

#include "platform/CTestableClock.h"

// Where the folder tree's settle delay is measured (a test that fakes it then
// pokes the tree's workers).
using CShellTreeClock = CTestableClock<struct CShellTreeClockTag>;
