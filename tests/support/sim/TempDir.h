// The temporary-directory helper lives in tests/support/TempDir.h; this path stays for
// the suites that still include it as "sim/TempDir.h".
#pragma once

#include "../TempDir.h"
