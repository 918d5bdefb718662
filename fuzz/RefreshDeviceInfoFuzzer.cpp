// Feeds arbitrary replies to RefreshDeviceInfo through the block routine pointers,
// and checks after every run that the window shows exactly what the replies said:
// any five bytes as the address, any byte as the capacity, the three versions only
// under their module's tag, one failure line per module that did not answer, and
// nothing past a device error.
//
// The input is read front to back as the exchanges happen; once it runs out every
// write fails, as with a keyboard that went away:
//   each write: 1 byte, even = written, odd = failed;
//   each read:  1 byte, modulo 3: 0 = a reply follows, 1 = nothing arrived,
//               2 = a device error (CFileException);
//   a reply:    2 bytes, little-endian, modulo 513: how many bytes arrived (0 is
//               nothing), then those bytes, copied over the start of the buffer; the
//               rest of it keeps the request, as after a short read of the file.
#include "CFile.h"
#include "CommandBlock.h"
#include "DeviceInfo.h"
#include "FakeMailbox.h"
#include "FuzzApplication.h"
#include "KestaKeyboardUpdateDlg.h"
#include "LogText.h"
#include "resource.h"

#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr char kUntouched[] = "untouched";
constexpr Address kCachedAddress{'P', 'R', 'E', 'V', '1'};
constexpr std::uint8_t kCachedCapacity = 33;
constexpr int kInfoFields[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                               IDC_UPDATER_VERSION};

// What the keyboard has to say about each module, written out here rather than taken
// from the program's own table.
struct ExpectedModule {
    std::uint16_t selector;
    const char* tag;
    const char* failureLine;
};
constexpr ExpectedModule kModules[] = {
    {0x0081, "DEVEDIDED", "ERROR! Reading main module version failed!"},
    {0x0001, "ORVKBBOOT0", "ERROR! Reading bootloader module version failed!"},
    {0x0009, "ORVKBMSC", "ERROR! Reading update module version failed!"},
};

class ReplyScript {
public:
    explicit ReplyScript(std::span<const std::uint8_t> data) : m_data(data) {}

    std::optional<std::uint8_t> Byte() {
        if (m_data.empty())
            return std::nullopt;
        const std::uint8_t byte = m_data.front();
        m_data = m_data.subspan(1);
        return byte;
    }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const auto taken = m_data.first(std::min(count, m_data.size()));
        m_data = m_data.subspan(taken.size());
        return taken;
    }

private:
    std::span<const std::uint8_t> m_data;
};

enum class ReadResult { notAsked, reply, nothing, deviceError };

// One write and the read after it, as the routines saw them.
struct Exchange {
    CommandBlock request;
    bool written = false;
    ReadResult read = ReadResult::notAsked;
    CommandBlock buffer; // after the read
};

class ScriptedMailbox {
public:
    explicit ScriptedMailbox(std::span<const std::uint8_t> data) : m_script(data) {
        m_mailbox.onWrite = [this](const CommandBlock& block) { return Write(block); };
        m_mailbox.onRead = [this](CommandBlock& buffer) { return Read(buffer); };
    }
    const std::vector<Exchange>& Exchanges() const { return m_exchanges; }

private:
    bool Write(const CommandBlock& block) {
        const std::optional<std::uint8_t> byte = m_script.Byte();
        m_exchanges.push_back({block, byte && *byte % 2 == 0, ReadResult::notAsked, block});
        return m_exchanges.back().written;
    }

    bool Read(CommandBlock& buffer) {
        Exchange& exchange = m_exchanges.back();
        const std::uint8_t outcome = m_script.Byte().value_or(1);
        if (outcome % 3 == 2) {
            exchange.read = ReadResult::deviceError;
            throw CFileException(CFileException::hardIO, EIO, "fuzzed mailbox");
        }
        std::size_t length = 0;
        if (outcome % 3 == 0) {
            const auto size = m_script.Bytes(2);
            length = size.size() == 2 ? GetU16LE(size, 0) % (kBlockSize + 1) : 0;
            const auto bytes = m_script.Bytes(length);
            std::ranges::copy(bytes, buffer.bytes.begin());
            length = bytes.size();
        }
        exchange.read = length > 0 ? ReadResult::reply : ReadResult::nothing;
        exchange.buffer = buffer;
        return length > 0;
    }

    ReplyScript m_script;
    FakeMailbox m_mailbox;
    std::vector<Exchange> m_exchanges;
};

bool Answered(const Exchange& exchange) {
    return exchange.written && exchange.read == ReadResult::reply;
}

void Require(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "RefreshDeviceInfo fuzzer: %s\n", what);
    std::abort();
}

QLineEdit& Field(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return *qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
}

std::vector<CommandBlock> ExpectedRequests() {
    std::vector<CommandBlock> requests(2 + std::size(kModules));
    BuildGetAddress(requests[0], kCachedAddress);
    BuildGetBatteryCapacity(requests[1]);
    for (std::size_t i = 0; i < std::size(kModules); ++i)
        BuildGetModuleInfo(requests[2 + i], kModules[i].selector);
    return requests;
}

// What the window should show after the exchanges the routines saw.
struct Shown {
    QStringList fields{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
    QStringList log;
    Address address = kCachedAddress;
    std::uint8_t capacity = kCachedCapacity;
};

Shown ExpectedShown(const std::vector<Exchange>& exchanges) {
    Shown shown;
    if (!exchanges.empty() && Answered(exchanges[0])) {
        std::copy_n(exchanges[0].buffer.bytes.begin(), kAddressLength, shown.address.begin());
        const auto end = std::find(shown.address.begin(), shown.address.end(), 0);
        shown.fields[0] = QString::fromLocal8Bit(
            reinterpret_cast<const char*>(shown.address.data()), end - shown.address.begin());
    }
    if (exchanges.size() > 1 && Answered(exchanges[1])) {
        shown.capacity = exchanges[1].buffer.bytes[0];
        shown.fields[1] = QString::number(shown.capacity * 10);
    }
    for (std::size_t i = 0; i < std::size(kModules) && 2 + i < exchanges.size(); ++i) {
        const Exchange& exchange = exchanges[2 + i];
        if (exchange.read == ReadResult::deviceError)
            break;
        const char* tag = kModules[i].tag;
        if (Answered(exchange) &&
            std::memcmp(exchange.buffer.bytes.data() + 64, tag, std::strlen(tag) + 1) == 0)
            shown.fields[2 + i] = QStringLiteral("%1.%2.%3")
                                      .arg(GetU16LE(exchange.buffer.bytes, 76))
                                      .arg(GetU16LE(exchange.buffer.bytes, 78))
                                      .arg(GetU16LE(exchange.buffer.bytes, 80));
        else
            shown.log << kModules[i].failureLine;
    }
    return shown;
}

void CheckRun(const CKestaKeyboardUpdateDlg& dlg, const std::vector<Exchange>& exchanges,
              bool deviceErrorLeft) {
    const std::vector<CommandBlock> requests = ExpectedRequests();
    const auto deviceError = std::ranges::find(exchanges, ReadResult::deviceError, &Exchange::read);
    // A device error ends the refresh at its exchange; otherwise all five are made.
    Require(deviceErrorLeft == (deviceError != exchanges.end()),
            "a device error must leave the refresh, and nothing else may");
    Require(deviceErrorLeft ? deviceError + 1 == exchanges.end()
                            : exchanges.size() == requests.size(),
            "wrong number of exchanges");
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        Require(exchanges[i].request.bytes == requests[i].bytes, "a request was not as built");
        Require(exchanges[i].written || exchanges[i].read == ReadResult::notAsked,
                "a reply was read after a failed write");
    }

    const Shown expected = ExpectedShown(exchanges);
    QStringList fields;
    for (int id : kInfoFields)
        fields << Field(dlg, id).text();
    Require(fields == expected.fields, "the fields do not show what the replies said");
    Require(LogText(dlg) == ExpectedLogText(expected.log),
            "the log does not name the failed modules");
    Require(g_address == expected.address, "the address cache does not hold the last reply");
    Require(g_batteryCapacity == expected.capacity,
            "the capacity cache does not hold the last reply");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& dlg = ProcessLifetime<CKestaKeyboardUpdateDlg>();
    for (int id : kInfoFields)
        Field(dlg, id).setText(kUntouched);
    ResetLog(dlg);
    g_address = kCachedAddress;
    g_batteryCapacity = kCachedCapacity;

    ScriptedMailbox mailbox(std::span(data, size));
    bool deviceErrorLeft = false;
    try {
        dlg.RefreshDeviceInfo();
    } catch (const CFileException&) {
        deviceErrorLeft = true;
    }
    CheckRun(dlg, mailbox.Exchanges(), deviceErrorLeft);
    return 0;
}
