// SPDX-License-Identifier: MIT
#include "cli/Output.h"

#include "cli/ConsoleText.h"
#include "cli/InfoFieldNames.h"
#include "cli/KeyboardVolume.h"
#include "cli/TerminalText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kBatteryCapacity = static_cast<std::size_t>(InfoField::batteryCapacity);

nlohmann::ordered_json OrNull(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// The five values as `info` gives them: texts, the capacity a number.
nlohmann::ordered_json ValuesJson(const RunResult& result) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t k = 0; k < kInfoFieldNames.size(); ++k)
        json[kInfoFieldNames[k].jsonKey] = OrNull(result.values[k]);
    if (result.values[kBatteryCapacity] && result.batteryCapacityMah)
        json[NamesOf(InfoField::batteryCapacity).jsonKey] = *result.batteryCapacityMah;
    return json;
}

nlohmann::ordered_json DiagnosisJson(const RunResult& result) {
    nlohmann::ordered_json checks = nlohmann::ordered_json::array();
    for (const DiagnosisCheck& check : result.diagnosis->checks)
        checks.push_back({{"check", check.check},
                          {"ok", check.ok},
                          {"found", check.found},
                          {"hint", OrNull(check.hint)}});
    return {{"checks", std::move(checks)},
            {"keyboard", result.connected ? ValuesJson(result) : nlohmann::ordered_json(nullptr)}};
}

// A check's text made safe for a terminal, its backslashes left as they are: Windows
// paths are full of them, and the lines are for reading; --json has the exact text.
std::string CheckText(std::string_view text) {
    std::string safe;
    for (std::size_t start = 0;;) {
        const std::size_t backslash = text.find('\\', start);
        safe += TerminalText(text.substr(start, backslash - start));
        if (backslash == std::string_view::npos)
            return safe;
        safe += '\\';
        start = backslash + 1;
    }
}

// One line a check: ok or FAIL, what was checked, what was found and what to do.
void PrintChecks(const Diagnosis& diagnosis) {
    for (const DiagnosisCheck& check : diagnosis.checks) {
        std::string line = std::string(check.ok ? "ok  " : "FAIL") + "  " + check.check + ": " +
                           CheckText(check.found);
        if (check.hint)
            line += " Hint: " + CheckText(*check.hint);
        WriteText(stdout, line + "\n");
    }
}

} // namespace

void PrintError(const RunResult& result) {
    if (!result.error || result.errorShown)
        return;
    WriteText(stderr, "kesta-keyboard: " + result.error->message + "\n");
    if (result.error->kind == ErrorKind::usage)
        std::fputs("Run with --help for more information.\n", stderr);
}

void PrintText(const RunResult& result) {
    if (result.diagnosis)
        PrintChecks(*result.diagnosis);
    for (const MountedVolume& volume : result.volumes)
        WriteText(stdout, MountPointOf(volume.rootPath) + "\t" + volume.device + "\n");
    if (result.connected)
        for (std::size_t k = 0; k < kInfoFieldNames.size(); ++k)
            WriteText(stdout, std::string(kInfoFieldNames[k].label) + ": " +
                                  (result.values[k] ? TerminalText(*result.values[k])
                                                    : std::string("(not read)")) +
                                  "\n");
}

std::string JsonText(const RunResult& result) {
    // The keyboard's address and the log are 8-bit text; bytes that are no UTF-8 come
    // out as U+FFFD rather than as an exception.
    constexpr auto replace = nlohmann::ordered_json::error_handler_t::replace;
    if (result.diagnosis)
        return DiagnosisJson(result).dump(-1, ' ', false, replace);
    nlohmann::ordered_json json;
    json["ok"] = !result.error;
    json["command"] = result.command.empty() ? nlohmann::ordered_json(nullptr)
                                             : nlohmann::ordered_json(result.command);
    json["drive"] = OrNull(result.drive);
    json.update(ValuesJson(result));
    if (result.command == "list") {
        json["volumes"] = nlohmann::ordered_json::array();
        for (const MountedVolume& volume : result.volumes)
            json["volumes"].push_back(
                {{"mount_point", MountPointOf(volume.rootPath)}, {"device", volume.device}});
    }
    json["log"] = result.log;
    json["error"] = result.error ? nlohmann::ordered_json{{"code", ErrorCode(result.error->kind)},
                                                          {"message", result.error->message}}
                                 : nlohmann::ordered_json(nullptr);
    return json.dump(-1, ' ', false, replace);
}
