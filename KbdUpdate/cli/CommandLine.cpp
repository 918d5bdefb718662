// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Turns argv into an Invocation to run or a text to print. ParseCommandLine builds a CLI11 app
// from the kCommands table; the options write straight into local variables the app refers to, so
// these must live until the parse is over. Rules that depend on the chosen command are checked
// afterwards. A refused command line leaves as a UsageError that carries the command, if one was
// recognised, and whether JSON was asked for. The two helpers above the parser read the raw words
// for what a failed parse does not tell.
constexpr char kDescription[] =
    "Services an Orvane Kesta keyboard in update mode through its USB volume VUZODEVODOZ: "
    "reads its address, battery capacity and firmware versions, changes the address or the "
    "battery capacity, writes new firmware.";

struct CommandDefinition {
    Command command;
    const char* name;
    const char* help;
    const char* argumentName; // nullptr for a command without an argument
    const char* argumentHelp;
};

// Each row becomes a subcommand and is a name UnknownCommand accepts. The message for an unknown
// command lists the names by hand, so a new row needs a change there too.
constexpr CommandDefinition kCommands[] = {
    {Command::list, "list", "List the mounted keyboard volumes: mount point and device.", nullptr,
     nullptr},
    {Command::info, "info", "Read the keyboard's five values.", nullptr, nullptr},
    {Command::setAddress, "set-address", "Change the keyboard's address.", "ADDRESS",
     "The new address: exactly 5 bytes."},
    {Command::setCapacity, "set-capacity", "Change the battery capacity.", "MAH",
     "The capacity in mAh, 10 to 2550; the number the text starts with counts."},
    {Command::flash, "flash", "Write a firmware image to the keyboard.", "IMAGE",
     "The image file: more than 512 bytes, at most 65,535 pages of 256 bytes."},
    {Command::doctor, "doctor",
     "Check everything between the plugged-in keyboard and its answers, one line per check.",
     nullptr, nullptr},
};

// A command line that does not even parse may still have asked for JSON output.
bool AsksForJson(int argc, char** argv) {
    // Needs argc of at least 1, because argv[0], the program name, is skipped.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Words after "--" are plain arguments: in "flash -- --json" the last word is an image path
    // and does not ask for JSON. Without a "--" the whole line is searched.
    const auto end = std::ranges::find(args, "--");
    return std::find(args.begin(), end, "--json") != end;
}

// The first word that is neither an option nor an option's value, when it names no
// command: CLI11 reports it only as a missing command.
std::optional<std::string_view> UnknownCommand(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--")
            return std::nullopt;
        // The value is skipped with its option: in "--drive /mnt/k inof" the word reported is
        // "inof", not "/mnt/k". The form "--drive=/mnt/k" is a single word and falls under the
        // dash test below.
        if (arg == "--drive" || arg == "--record") {
            ++k;
            continue;
        }
        if (arg.starts_with('-'))
            continue;
        // A known command ends the search, since the words after it may be its argument.
        if (std::ranges::any_of(kCommands, [&](const auto& c) { return arg == c.name; }))
            return std::nullopt;
        return arg;
    }
    return std::nullopt;
}

} // namespace

// The result holds either an invocation or a text, never both.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app(kDescription, "kesta-keyboard");
    // KESTA_VERSION has to be a string literal, as it is joined to the name at compile time.
    app.set_version_flag("--version", "kesta-keyboard " KESTA_VERSION);
    // Exactly one command must be given; the code after the parse relies on this when it
    // dereferences chosen().
    app.require_subcommand(1);
    // The options may follow the command: "kesta-keyboard info --json".
    app.fallthrough();

    Invocation invocation;
    app.add_flag("--json", invocation.json, "Print exactly one JSON object on stdout.");
    app.add_flag("--quiet", invocation.quiet, "Leave the log off stderr.");
    // A plain string for CLI11 to fill; it is copied to invocation.drive only when the option was
    // given and suits the command, so nullopt keeps meaning "search by label".
    std::string drive;
    app.add_option("--drive", drive,
                   "Use the keyboard volume mounted here instead of searching for it.")
        ->option_text("MOUNT_POINT")
        // CLI11 takes the next argument as the value even when it is an option: "--drive
        // --json" is a --drive without its mount point, not one at "--json".
        ->check([](const std::string& value) {
            // CLI11 takes a non-empty result as the error text and an empty one as consent. A
            // directory whose name starts with a dash can still be given as "./-name".
            return value.empty() || value.starts_with('-') ? std::string("needs a mount point")
                                                           : std::string();
        });

    std::string record;
    app.add_option("--record", record,
                   "Record every block exchanged with the keyboard in this file (JSON Lines), "
                   "for a bug report.")
        ->option_text("FILE")
        ->check([](const std::string& value) {
            return value.empty() || value.starts_with('-') ? std::string("needs a file name")
                                                           : std::string();
        });
    app.add_flag("--record-pages", invocation.recordPages,
                 "Keep the firmware pages' contents in the record, not only their SHA-256.");

    // Holds the flag as typed; it is inverted into invocation.exchange after the parse.
    bool noExchange = false;
    std::vector<std::pair<CLI::App*, const CommandDefinition*>> commands;
    for (const CommandDefinition& definition : kCommands) {
        CLI::App* sub = app.add_subcommand(definition.name, definition.help);
        // The three commands with an argument share one string, which works because only one
        // command is accepted. The text is stored as typed; RefuseInput judges it later.
        if (definition.argumentName)
            sub->add_option(definition.argumentName, invocation.argument, definition.argumentHelp)
                ->required();
        // Added to doctor alone, so "info --no-exchange" is a parse error.
        if (definition.command == Command::doctor)
            sub->add_flag("--no-exchange", noExchange, "Send nothing to the keyboard.");
        commands.emplace_back(sub, &definition);
    }

    // CLI11 marks a subcommand as parsed once it starts on it, so this also works after a failed
    // parse: "set-address" without its ADDRESS is still reported under that name.
    const auto chosen = [&]() -> const CommandDefinition* {
        for (const auto& [sub, definition] : commands)
            if (sub->parsed())
                return definition;
        return nullptr;
    };

    // The help and version exceptions derive from CLI::ParseError, so their handlers must come
    // before the general one, or a request for help would end as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, app.help()};
    } catch (const CLI::CallForAllHelp&) {
        return {std::nullopt, app.help("", CLI::AppFormatMode::All)};
    } catch (const CLI::CallForVersion& version) {
        return {std::nullopt, std::string(version.what()) + '\n'};
    } catch (const CLI::ParseError& error) {
        const CommandDefinition* definition = chosen();
        // The parse may fail before CLI11 has stored the flag, so the raw words are searched as
        // well.
        const bool json = invocation.json || AsksForJson(argc, argv);
        // With a command recognised, CLI11's own message is the more exact one. The search for an
        // unknown word only helps when there is none, and a line without any such word still falls
        // through to CLI11's message.
        if (!definition)
            if (const std::optional<std::string_view> unknown = UnknownCommand(argc, argv))
                throw UsageError("Unknown command: " + std::string(*unknown) +
                                     " (the commands are list, info, set-address, "
                                     "set-capacity, flash and doctor)",
                                 json, "");
        throw UsageError(error.what(), json, definition ? definition->name : "");
    }

    const CommandDefinition& definition = *chosen();
    invocation.command = definition.command;
    invocation.name = definition.name;
    invocation.exchange = !noExchange;
    if (app.count("--drive") > 0) {
        // RunDoctor passes no drive on to the diagnosis, so a mount point is refused here instead
        // of being silently dropped.
        if (definition.command == Command::list || definition.command == Command::doctor)
            throw UsageError("--drive does not apply to " + invocation.name, invocation.json,
                             definition.name);
        invocation.drive = drive;
    }
    if (app.count("--record") > 0) {
        if (definition.command == Command::list)
            throw UsageError("--record does not apply to list", invocation.json, definition.name);
        invocation.record = record;
    } else if (invocation.recordPages) {
        // Without a record there is nothing the page contents could be kept in.
        throw UsageError("--record-pages needs --record", invocation.json, definition.name);
    }
    return {std::move(invocation), {}};
}
