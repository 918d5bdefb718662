// SPDX-License-Identifier: MIT
// The command line's arguments as the program's 8-bit text, UTF-8: a path given there
// reaches the file layer and the log as it was typed, in any script.
#pragma once

#include <string>
#include <vector>

// Linux: argv as it is. Windows: the process's wide command line, converted; the C
// runtime's argv is in the ANSI code page, which holds one script at most and turns
// every other character into "?".
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);
