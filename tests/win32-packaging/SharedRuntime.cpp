// SPDX-License-Identifier: MIT
// A program that the C++ runtime's DLLs would serve, for the import check's own test.
#include <iostream>
#include <string>

int main(int argc, char*[]) {
    std::cout << std::string(static_cast<std::size_t>(argc), '*') << '\n';
}
