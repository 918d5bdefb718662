# SPDX-License-Identifier: MIT
# Runs the key setting in script mode and checks the generated header carries the
# key "AB"\CD EFGH!" as its exact bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/WriteEnableKey.cmake)
file(READ ${CMAKE_BINARY_DIR}/generated/WriteEnableKey.h header)
set(expected "0x41, 0x42, 0x22, 0x5c, 0x43, 0x44, 0x20, 0x45, 0x46, 0x47, 0x48, 0x21")
string(FIND "${header}" "{${expected}}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "generated key bytes differ from the key:\n${header}")
endif()
