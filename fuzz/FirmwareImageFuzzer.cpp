// SPDX-License-Identifier: MIT
// Writes arbitrary firmware images to a mailbox in memory that takes every block, and
// checks that exactly write-enable, the erase of the image's page count and every page
// once, 2 to n-1 and then 0 and 1, with its 256 bytes (the last one zero-padded) go
// out before the closing refresh; that the bar never goes back and ends at 100; and
// that an image of 512 bytes or less, or of more than 65,535 pages, is refused with
// its line and nothing erased.
//
// The input:
//   byte 0:   whole pages, 0 to 16 (missing is 0);
//   byte 1:   the bytes after them (missing is 0);
//             with byte 0 above 16 the image is instead longer than the largest one
//             the keyboard takes, by 1 + (byte 0 - 17) * 256 + byte 1 bytes;
//   the rest: the image's content, repeated to its length (all zero when empty).
// Images the keyboard takes are fuzzed up to 16 whole pages and a part: in the
// sanitized build a page costs several microseconds of core code, so anything longer
// would keep a minute from making the million runs. Lengths just past the limit stay
// cheap and are fuzzed; the largest images taken (65,535 pages, half a second each
// here) are not: libFuzzer would keep mutating such an input into more of them.
#include "ExpectedBlocks.h"
#include "FuzzCheck.h"
#include "InProcessMailbox.h"
#include "RecordingReport.h"
#include "core/DeviceInfo.h"
#include "core/FirmwareUpdate.h"
#include "protocol/FlashImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kPageBytes = 256;
constexpr std::uint64_t kMostPages = 65535;
constexpr std::uint64_t kSmallestImage = 2 * kPageBytes + 1;
// A page block: the code, the page number, then the page's bytes.
constexpr std::uint16_t kWritePageCode = 7;
constexpr std::size_t kPageDataOffset = 4;

const std::vector<std::string> kRefreshFailures = {
    "ERROR! Reading main module version failed!",
    "ERROR! Reading bootloader module version failed!",
    "ERROR! Reading update module version failed!"};

constexpr std::uint64_t kMostFuzzedPages = 8;

struct ImageRequest {
    std::uint64_t length;
    std::span<const std::uint8_t> content;
};

ImageRequest ReadRequest(std::span<const std::uint8_t> data) {
    const std::uint64_t pages = data.empty() ? 0 : data[0];
    const std::uint64_t tail = data.size() > 1 ? data[1] : 0;
    const std::uint64_t length =
        pages <= kMostFuzzedPages
            ? pages * kPageBytes + tail
            : kMostPages * kPageBytes + 1 + (pages - kMostFuzzedPages - 1) * kPageBytes + tail;
    return {length, data.size() > 2 ? data.subspan(2) : data.subspan(0, 0)};
}

// The content repeated: the image's byte at offset i is Pattern()[i % period], and the
// 256 bytes from any offset can be read in one piece.
class RepeatedContent {
public:
    explicit RepeatedContent(std::span<const std::uint8_t> content)
        : m_period(content.empty() ? 1 : content.size()), m_pattern(m_period + kPageBytes) {
        if (!content.empty())
            for (std::size_t i = 0; i < m_pattern.size(); ++i)
                m_pattern[i] = content[i % m_period];
    }

    std::vector<std::uint8_t> Image(std::uint64_t length) const {
        std::vector<std::uint8_t> image(length);
        std::size_t filled = std::min<std::size_t>(m_period, image.size());
        std::copy_n(m_pattern.begin(), filled, image.begin());
        // Doubling what is there keeps the copies few even for 16 MiB.
        while (filled < image.size()) {
            const std::size_t copied = std::min(filled, image.size() - filled);
            std::memcpy(image.data() + filled, image.data(), copied);
            filled += copied;
        }
        return image;
    }

    // Whether the page block carries the page's bytes and zeros after the image's end.
    bool PageBytesMatch(const CommandBlock& block, std::uint64_t pageNumber,
                        std::uint64_t length) const {
        static constexpr std::array<std::uint8_t, kBlockSize> kZeros{};
        const std::uint64_t offset = pageNumber * kPageBytes;
        const std::size_t count = std::min(kPageBytes, length - offset);
        const std::uint8_t* data = block.bytes.data() + kPageDataOffset;
        return std::memcmp(data, m_pattern.data() + offset % m_period, count) == 0 &&
               std::memcmp(data + count, kZeros.data(), kBlockSize - kPageDataOffset - count) == 0;
    }

private:
    std::size_t m_period;
    std::vector<std::uint8_t> m_pattern;
};

// Compares every block with the one expected at its place as it comes, so that no
// run keeps 65,535 pages around; pages are compared field by field, without building
// a block to compare with, as they are most of what a run costs.
class CheckingMailbox : public InProcessMailbox {
public:
    CheckingMailbox(const RepeatedContent& content, std::uint64_t length, bool refused)
        : m_content(content), m_length(length),
          m_pageCount(refused ? 0 : (length + kPageBytes - 1) / kPageBytes),
          m_refresh(RefreshBlocks(g_address)) {}

    bool Write(const CommandBlock& block) override {
        const std::uint64_t index = m_written++;
        if (m_pageCount == 0) {
            Require(index < m_refresh.size() && block == m_refresh[index],
                    "a refused image sent more than the refresh");
            return true;
        }
        if (index == 0) {
            Require(block == WriteEnableBlock(), "the update did not start with write enable");
        } else if (index == 1) {
            CommandBlock erase;
            BuildEraseFlash(erase, static_cast<std::uint16_t>(m_pageCount));
            Require(block == erase, "the erase does not name the image's page count");
        } else if (const std::uint64_t sent = index - 2; sent < m_pageCount) {
            // Pages 2 to n-1 first, then 0 and 1.
            const std::uint64_t pageNumber =
                sent + 2 < m_pageCount ? sent + 2 : sent + 2 - m_pageCount;
            Require(GetU16LE(block.bytes, 0) == kWritePageCode &&
                        GetU16LE(block.bytes, 2) == pageNumber,
                    "a page went out of turn");
            Require(m_content.PageBytesMatch(block, pageNumber, m_length),
                    "a page went out with other bytes");
        } else {
            const std::uint64_t refreshIndex = sent - m_pageCount;
            Require(refreshIndex < m_refresh.size() && block == m_refresh[refreshIndex],
                    "the pages were not followed by the refresh alone");
        }
        return true;
    }
    bool Read(CommandBlock&) override { return false; }

    std::uint64_t Written() const { return m_written; }
    std::uint64_t ExpectedBlocks() const { return 2 * (m_pageCount > 0) + m_pageCount + 5; }

private:
    const RepeatedContent& m_content;
    std::uint64_t m_length;
    std::uint64_t m_pageCount; // 0 for a refused image
    std::vector<CommandBlock> m_refresh;
    std::uint64_t m_written = 0;
};

// Checks the bar as it moves instead of keeping a progress per page.
class ProgressCheckingReport : public RecordingReport {
public:
    int lastPercent = 0;
    std::uint64_t pagesReported = 0;

    void PageWritten(const PageProgress& page) override {
        Require(page.percent >= lastPercent && page.percent <= 100, "the bar went back");
        Require(page.pagesWritten == ++pagesReported, "a page's progress counts wrong");
        lastPercent = page.percent;
    }
};

std::string ExpectedRefusal(std::uint64_t length) {
    const std::string size = std::to_string(length) + " bytes";
    if (length < kSmallestImage)
        return "ERROR! Firmware image too small (" + size + ", more than 512 bytes needed)!";
    return "ERROR! Firmware image too large (" + size + ", at most 16776960 bytes = 65535 pages)!";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImageRequest request = ReadRequest(std::span(data, size));
    const bool refused =
        request.length < kSmallestImage || request.length > kMostPages * kPageBytes;
    const std::string refusal = ImageSizeError(request.length);
    Require(refusal.empty() == !refused, "an image was refused or taken against its size");

    const RepeatedContent content(request.content);
    const ImageLoad load = refused ? ImageLoad{std::nullopt, refusal}
                                   : ImageLoad{FlashImage(content.Image(request.length)), {}};
    ProgressCheckingReport report;
    CheckingMailbox mailbox(content, request.length, refused);
    WriteFirmware(load, report);

    Require(mailbox.Written() == mailbox.ExpectedBlocks(), "blocks are missing at the end");
    Require(!report.writingFirmware, "the update did not end");
    Require(report.seen == report.log, "the update brought up a message box");
    std::vector<std::string> log;
    if (refused) {
        log = {ExpectedRefusal(request.length)};
        Require(report.pagesStarted.empty() && report.pagesEnded == 0,
                "a refused image started the pages");
    } else {
        const auto pageCount = static_cast<std::uint32_t>(mailbox.ExpectedBlocks() - 7);
        log = {"Flash erase started.", "Flash erase finished successfully.",
               "Writing flash memory started.", "Writing flash memory finished successfully."};
        Require(report.pagesStarted == std::vector<std::uint32_t>{pageCount} &&
                    report.pagesEnded == 1,
                "the pages did not start and end once");
        Require(report.pagesReported == pageCount && report.lastPercent == 100,
                "the bar did not end at 100 after the last page");
    }
    log.insert(log.end(), kRefreshFailures.begin(), kRefreshFailures.end());
    Require(report.log == log, "the update logged other lines");
    return 0;
}
