# SPDX-License-Identifier: MIT
# What a Windows build takes from elsewhere, instead of the Linux build's Qt and
# pkg-config libraries:
# - GoogleTest built for the target from Debian's sources (package googletest);
# - CLI11 and nlohmann-json, header-only, from the build machine's /usr/include. Their
#   installed targets would put all of /usr/include, glibc's headers included, on the
#   compiler's path, so they are defined here over a directory that holds just their
#   two header trees; their package files then find the targets in place.
# - Wine as the emulator that runs the tests, in a prefix of the build tree's own.

set(KESTA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its build names the targets GTest::gtest, GTest::gmock and so on, as find_package does.
add_subdirectory(${KESTA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)

set(KESTA_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${KESTA_HEADER_ONLY_DIR})
foreach(tree CLI nlohmann)
    file(CREATE_LINK /usr/include/${tree} ${KESTA_HEADER_ONLY_DIR}/${tree} SYMBOLIC)
endforeach()
foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE ${KESTA_HEADER_ONLY_DIR})
endforeach()
set(CLI11_DIR /usr/share/cmake/CLI11 CACHE PATH "CLI11's package files")
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "nlohmann-json's package files")

set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run
                                  ${CMAKE_BINARY_DIR}/wine-prefix)
