# SPDX-License-Identifier: MIT
# The warnings every target of this project is built with, chosen per compiler, and
# KESTA_WERROR, which makes them errors (scripts/test builds with it). Included after
# the libraries that the Windows build compiles from source, so that their own
# warnings stay theirs.
option(KESTA_WERROR "Treat compiler warnings as errors" OFF)

set(KESTA_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                   -Wimplicit-fallthrough)
# MinGW is GCC, for Windows: the same list.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND KESTA_WARNINGS -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # sd-bus's documented initializer, SD_BUS_ERROR_NULL, is a C compound literal,
    # which clang's -Wpedantic reports in the code that uses it (GCC does not).
    list(APPEND KESTA_WARNINGS -Wshadow-uncaptured-local -Wunreachable-code -Wloop-analysis
                               -Wno-c99-extensions)
endif()
if(KESTA_WERROR)
    list(APPEND KESTA_WARNINGS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${KESTA_WARNINGS}>")
