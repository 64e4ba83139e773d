#pragma once
// The real program, which some tests start: it reaches the tests' database server, so those tests are
// of the database group (support/TestGroup.h) and never run beside the others of it. The path is known
// only through this header.

#include "support/TestGroup.h"

#define ORVALIX_PROGRAM ORVALIX_PROGRAM_PATH
