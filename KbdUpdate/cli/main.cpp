// SPDX-License-Identifier: MIT
// kesta-keyboard: the keyboard's operations from a terminal or a script. It never
// prompts; every failure is an exit status and a message (see ToolError.h).
#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleText.h"
#include "cli/InterruptHold.h"
#include "cli/Output.h"
#include "cli/Run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// Runs the command line and prints what became of it; the exit status.
int RunAndPrint(int argc, char* argv[]) {
    RunResult result;
    bool json = false;
    try {
        // Before anything is written: a closed pipe must not end a firmware writing.
        IgnoreBrokenPipes();
        std::vector<std::string> arguments = Utf8Arguments(argc, argv);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        const ParsedCommandLine parsed =
            ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
        if (!parsed.invocation) {
            std::fputs(parsed.text.c_str(), stdout);
            return 0;
        }
        json = parsed.invocation->json;
        result = Run(*parsed.invocation);
    } catch (const UsageError& error) {
        json = error.Json();
        result.command = error.CommandName();
        result.error = ToolError{ErrorKind::usage, error.what()};
    } catch (const std::exception& error) {
        result.error = ToolError{ErrorKind::deviceError, error.what()};
    }

    PrintError(result);
    if (json)
        WriteText(stdout, JsonText(result) + "\n");
    else
        PrintText(result);
    return result.error ? ExitStatus(result.error->kind) : 0;
}

// Whether all that was printed on stdout has reached it. A script reading an empty or
// cut-off answer must not see success; says on stderr when it did not.
bool OutputWritten() {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout))
        return true;
    // A write that failed earlier has left its reason behind in errno no longer.
    if (flushed || errno == 0)
        std::fputs("kesta-keyboard: cannot write the output\n", stderr);
    else
        std::fprintf(stderr, "kesta-keyboard: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    const int status = RunAndPrint(argc, argv);
    // A run that failed keeps the status that says why; a success whose answer was lost
    // is none.
    if (!OutputWritten() && status == 0)
        return ExitStatus(ErrorKind::deviceError);
    return status;
}
