// The body of a test program's main() for tests that need widgets:
//     int main(int argc, char* argv[]) { return RunQtTests(argc, argv); }
// Creates the QApplication on the offscreen platform (unless QT_QPA_PLATFORM names
// another), then runs every GoogleTest test.
#pragma once

int RunQtTests(int argc, char* argv[]);
