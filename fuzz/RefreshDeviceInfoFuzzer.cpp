// SPDX-License-Identifier: MIT
// Feeds arbitrary replies to RefreshDeviceInfo through the block routine pointers,
// and checks after every run that the report shows exactly what the replies said:
// any five bytes as the address, any byte as the capacity, the three versions only
// under their module's tag, one failure line per module that did not answer, nothing
// past a device error, and the caches changed only by replies read successfully.
//
// The input is read front to back as the exchanges happen; once it runs out every
// write fails, as with a keyboard that went away:
//   each write: 1 byte, even = written, odd = failed;
//   each read:  1 byte, modulo 3: 0 = a reply follows, 1 = nothing arrived,
//               2 = a device error (CFileException);
//   a reply:    2 bytes, little-endian, modulo 513: how many bytes arrived (0 is
//               nothing), then those bytes, copied over the start of the buffer; the
//               rest of it keeps the request, as after a short read of the file.
#include "ExpectedBlocks.h"
#include "FuzzCheck.h"
#include "InProcessMailbox.h"
#include "RecordingReport.h"
#include "core/DeviceInfo.h"
#include "device/CFile.h"
#include "protocol/CommandBlock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr Address kCachedAddress{'P', 'R', 'E', 'V', '1'};
constexpr std::uint8_t kCachedCapacity = 33;

// What the keyboard has to say about each module, written out here rather than taken
// from the program's own table.
struct ExpectedModule {
    InfoField field;
    const char* tag;
    const char* failureLine;
};
constexpr ExpectedModule kModules[] = {
    {InfoField::firmwareVersion, "DEVEDIDED", "ERROR! Reading main module version failed!"},
    {InfoField::bootloaderVersion, "ORVKBBOOT0",
     "ERROR! Reading bootloader module version failed!"},
    {InfoField::updaterVersion, "ORVKBMSC", "ERROR! Reading update module version failed!"},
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

class ScriptedMailbox : public InProcessMailbox {
public:
    explicit ScriptedMailbox(std::span<const std::uint8_t> data) : m_script(data) {}
    std::span<const Exchange> Exchanges() const { return std::span(m_exchanges).first(m_count); }

    bool Write(const CommandBlock& block) override {
        Require(m_count < m_exchanges.size(), "the refresh made more than five exchanges");
        const std::optional<std::uint8_t> byte = m_script.Byte();
        m_exchanges[m_count] = {block, byte && *byte % 2 == 0, ReadResult::notAsked, block};
        return m_exchanges[m_count++].written;
    }

    bool Read(CommandBlock& buffer) override {
        Require(m_count > 0, "a reply was read before any request");
        Exchange& exchange = m_exchanges[m_count - 1];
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

private:
    ReplyScript m_script;
    // In place rather than on the heap: a refresh makes five at most, and every
    // execution would otherwise allocate kilobytes the sanitizer then quarantines.
    std::array<Exchange, 5> m_exchanges;
    std::size_t m_count = 0;
};

bool Answered(const Exchange& exchange) {
    return exchange.written && exchange.read == ReadResult::reply;
}

// What the report should hold after the exchanges the routines saw.
struct Shown {
    std::map<InfoField, std::string> fields;
    std::vector<std::string> log;
    Address address = kCachedAddress;
    std::uint8_t capacity = kCachedCapacity;
};

Shown ExpectedShown(std::span<const Exchange> exchanges) {
    Shown shown;
    if (!exchanges.empty() && Answered(exchanges[0])) {
        std::copy_n(exchanges[0].buffer.bytes.begin(), kAddressLength, shown.address.begin());
        const auto end = std::ranges::find(shown.address, std::uint8_t{0});
        shown.fields[InfoField::address] = std::string(shown.address.begin(), end);
    }
    if (exchanges.size() > 1 && Answered(exchanges[1])) {
        shown.capacity = exchanges[1].buffer.bytes[0];
        shown.fields[InfoField::batteryCapacity] = std::to_string(shown.capacity * 10);
    }
    for (std::size_t i = 0; i < std::size(kModules) && 2 + i < exchanges.size(); ++i) {
        const Exchange& exchange = exchanges[2 + i];
        if (exchange.read == ReadResult::deviceError)
            break;
        const char* tag = kModules[i].tag;
        const auto& reply = exchange.buffer.bytes;
        if (Answered(exchange) && std::memcmp(reply.data() + 64, tag, std::strlen(tag) + 1) == 0)
            shown.fields[kModules[i].field] = std::to_string(GetU16LE(reply, 76)) + '.' +
                                              std::to_string(GetU16LE(reply, 78)) + '.' +
                                              std::to_string(GetU16LE(reply, 80));
        else
            shown.log.push_back(kModules[i].failureLine);
    }
    return shown;
}

void CheckRun(const RecordingReport& report, std::span<const Exchange> exchanges,
              bool deviceErrorLeft) {
    static const std::vector<CommandBlock> requests = RefreshBlocks(kCachedAddress);
    const auto deviceError = std::ranges::find(exchanges, ReadResult::deviceError, &Exchange::read);
    // A device error ends the refresh at its exchange; otherwise all five are made.
    Require(deviceErrorLeft == (deviceError != exchanges.end()),
            "a device error must leave the refresh, and nothing else may");
    Require(deviceErrorLeft ? deviceError + 1 == exchanges.end()
                            : exchanges.size() == requests.size(),
            "wrong number of exchanges");
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        Require(exchanges[i].request == requests[i], "a request was not as built");
        Require(exchanges[i].written || exchanges[i].read == ReadResult::notAsked,
                "a reply was read after a failed write");
    }

    const Shown expected = ExpectedShown(exchanges);
    Require(report.fields == expected.fields, "the fields do not show what the replies said");
    Require(report.log == expected.log, "the log does not name the failed modules");
    Require(report.seen == report.log, "the refresh brought up a message box");
    Require(g_address == expected.address, "the address cache does not hold the last reply");
    Require(g_batteryCapacity == expected.capacity,
            "the capacity cache does not hold the last reply");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_address = kCachedAddress;
    g_batteryCapacity = kCachedCapacity;

    RecordingReport report;
    ScriptedMailbox mailbox(std::span(data, size));
    bool deviceErrorLeft = false;
    try {
        RefreshDeviceInfo(report);
    } catch (const CFileException&) {
        deviceErrorLeft = true;
    }
    CheckRun(report, mailbox.Exchanges(), deviceErrorLeft);
    return 0;
}
