# SPDX-License-Identifier: MIT
# The key that switches the keyboard into write mode. It has to be the one the
# keyboard's firmware accepts, so it is a build setting rather than a literal in
# the code: cmake -DKESTA_WRITE_ENABLE_KEY=<12 printable ASCII characters>.
set(KESTA_WRITE_ENABLE_KEY "ORVANE-KESTA" CACHE STRING
    "Write-enable key sent to the keyboard: exactly 12 printable ASCII characters")

string(LENGTH "${KESTA_WRITE_ENABLE_KEY}" _key_length)
if(NOT _key_length EQUAL 12 OR NOT KESTA_WRITE_ENABLE_KEY MATCHES "^[ -~]+$")
    message(FATAL_ERROR
        "KESTA_WRITE_ENABLE_KEY must be exactly 12 printable ASCII characters "
        "(got ${_key_length} characters: '${KESTA_WRITE_ENABLE_KEY}').")
endif()

# Emit the key as byte values so that quotes or backslashes in it need no escaping.
string(HEX "${KESTA_WRITE_ENABLE_KEY}" _key_hex)
string(REGEX REPLACE "(..)" "0x\\1, " KESTA_WRITE_ENABLE_KEY_BYTES "${_key_hex}")
string(REGEX REPLACE ", $" "" KESTA_WRITE_ENABLE_KEY_BYTES "${KESTA_WRITE_ENABLE_KEY_BYTES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/WriteEnableKey.h.in
               ${CMAKE_BINARY_DIR}/generated/WriteEnableKey.h @ONLY)
