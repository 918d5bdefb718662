// SPDX-License-Identifier: MIT
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void Require(bool condition, std::string_view what) {
    if (condition)
        return;
    // The precision bounds the print, since a string_view need not end in a null.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}
