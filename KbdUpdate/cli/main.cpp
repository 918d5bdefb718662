// SPDX-License-Identifier: MIT
// kesta-keyboard: the keyboard's operations from a terminal or a script. It never
// prompts; every failure is an exit status and a message (see ToolError.h).
#include "cli/CommandLine.h"
#include "cli/InterruptHold.h"
#include "cli/Output.h"
#include "cli/Run.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    RunResult result;
    bool json = false;
    try {
        // Before anything is written: a closed pipe must not end a firmware writing.
        IgnoreBrokenPipes();
        const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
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
        std::puts(JsonText(result).c_str());
    else
        PrintText(result);
    return result.error ? ExitStatus(result.error->kind) : 0;
}
