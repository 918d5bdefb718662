// Feeds arbitrary entries to the address and the capacity change.
//
// The input bytes go to the capacity conversion as they are, and must convert as the
// C library's decimal conversion does. Taken as UTF-8 text (invalid sequences become
// U+FFFD, as in pasted text) they are typed into the input box of both Change
// handlers, which run against a mailbox that takes every block: each entry must be
// refused with its box and nothing sent, or sent as the bytes of its 8-bit text,
// with the success line quoting it as typed.
#include "CapacityConversion.h"
#include "CommandBlock.h"
#include "DialogAnswerer.h"
#include "FakeMailbox.h"
#include "FuzzApplication.h"
#include "KestaKeyboardUpdateDlg.h"
#include "LogText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

using Handler = void (CKestaKeyboardUpdateDlg::*)();

// Reading the keyboard back fails in every run: the refresh logs these.
const QStringList kRefreshFailures = {"ERROR! Reading main module version failed!",
                                      "ERROR! Reading bootloader module version failed!",
                                      "ERROR! Reading update module version failed!"};

void Require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "entries fuzzer: %s\n", what);
    std::abort();
}

// strtoll in the C locale, brought into 32 bits the way the capacity entry is.
std::int32_t ReferenceConversion(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const long long value = strtoll_l(text.c_str(), nullptr, 10, cLocale);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

struct HandlerRun {
    QString entry; // as the input box showed it when OK was pressed
    std::vector<CommandBlock> sent;
    std::vector<MessageBoxSeen> boxes;
    QString log;
};

HandlerRun Run(CKestaKeyboardUpdateDlg& dlg, DialogAnswerer& answerer, Handler handler,
               const QString& entry) {
    ResetLog(dlg);
    answerer.Reset();
    answerer.SetEntry(entry);
    FakeMailbox mailbox; // takes every block; every read finds nothing
    (dlg.*handler)();
    Require(answerer.InputBoxes() == 1, "the handler did not ask for exactly one entry");
    return {answerer.EntryShown(), mailbox.written, answerer.MessageBoxes(), LogText(dlg)};
}

void RequireRefused(const HandlerRun& run, const char* text) {
    Require(run.sent.empty(), "a refused entry sent a block");
    Require(run.log.isEmpty(), "a refused entry was logged");
    Require(run.boxes == std::vector<MessageBoxSeen>{{"Error", text}},
            "a refused entry did not get its box");
}

// Write enable, the change's own block, then the five requests of the refresh.
void RequireSent(const HandlerRun& run, const CommandBlock& change) {
    Require(run.boxes.empty(), "an accepted entry brought up a message box");
    Require(run.sent.size() == 7, "an accepted entry did not send seven blocks");
    CommandBlock writeEnable;
    BuildWriteEnable(writeEnable);
    Require(run.sent[0].bytes == writeEnable.bytes, "the change did not start in write mode");
    Require(run.sent[1].bytes == change.bytes, "the change's block does not carry the entry");
}

void CheckAddress(const HandlerRun& run) {
    const QByteArray bytes = run.entry.toUtf8();
    if (bytes.size() != kAddressLength) {
        RequireRefused(run, "Required address length: 5 characters!");
        return;
    }
    CommandBlock change{};
    change.bytes[0] = CMD_SET_ADDRESS;
    std::copy(bytes.begin(), bytes.end(), change.bytes.begin() + 2);
    RequireSent(run, change);
    Require(run.log ==
                ExpectedLogText(QStringList{"Address succesfully changed to " + run.entry + "!"} +
                                kRefreshFailures),
            "the address change logged other lines");
}

void CheckCapacity(const HandlerRun& run) {
    const std::int32_t mAh = ReferenceConversion(run.entry.toUtf8().toStdString());
    if (mAh < 10 || mAh > 2550) {
        RequireRefused(run, "Required values: 10 - 2550");
        return;
    }
    CommandBlock change{};
    change.bytes[0] = CMD_SET_BATTERY_CAPACITY;
    change.bytes[2] = static_cast<std::uint8_t>(mAh / 10);
    RequireSent(run, change);
    Require(run.log == ExpectedLogText(kRefreshFailures +
                                       QStringList{"Battery capacity succesfully changed to " +
                                                   run.entry + "!"}),
            "the capacity change logged other lines");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Require(ParseLeadingInt32(raw) == ReferenceConversion(raw),
            "the capacity conversion differs from the C library's");

    auto& dlg = ProcessLifetime<CKestaKeyboardUpdateDlg>();
    auto& answerer = ProcessLifetime<DialogAnswerer>();
    const QString entry = QString::fromUtf8(raw);
    CheckAddress(Run(dlg, answerer, &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress, entry));
    CheckCapacity(Run(dlg, answerer, &CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery, entry));
    return 0;
}
