// SPDX-License-Identifier: MIT
// The simulator's keyboard model in place of the mailbox, for unit tests without a
// device or a window: it is installed in g_pfnWriteBlock/g_pfnReadBlock, hands every
// block written to a KeyboardModel and answers every read with the model's sector.
// Chosen writes and reads can be made to fail or raise a device error, and a reply can
// be changed on its way back, for what a working keyboard never does; every write can
// be watched as it goes out.
#pragma once

#include "ConnectionStateGuard.h"
#include "KeyboardModel.h"
#include "device/Mailbox.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

class ModelKeyboard {
public:
    // Installs the stand-in; the previous routines come back when it is destroyed, and
    // the connection is reset (ConnectionStateGuard).
    // Only one may be installed at a time.
    explicit ModelKeyboard(const KeyboardSettings& settings = {});
    ~ModelKeyboard();
    ModelKeyboard(const ModelKeyboard&) = delete;
    ModelKeyboard& operator=(const ModelKeyboard&) = delete;

    // A write fails when its block's command code, or its index among all writes
    // (from 0), is listed; a failed write does not reach the model.
    std::set<std::uint16_t> failingWrites;
    std::set<std::size_t> failingWriteIndices;
    // A read fails, leaving the caller's block as it was, when the command code of
    // the block written last, or the read's index among all reads (from 0), is listed.
    std::set<std::uint16_t> failingReads;
    std::set<std::size_t> failingReadIndices;
    // A read raises CFileException (hardIO, EIO), as an unplugged drive does, when the
    // command code of the block written last is listed.
    std::set<std::uint16_t> throwingReads;
    // A write raises the same error, and does not reach the model, when its index among
    // all writes (from 0) is listed: a drive unplugged in the middle of an update.
    std::set<std::size_t> throwingWriteIndices;
    // Called with every block handed to the write routine, before its outcome: the
    // program waits for the keyboard there, so a test can look at what it shows or holds
    // while that block goes out (the windows in the page loop, logind's inhibitors).
    std::function<void(const CommandBlock& block)> observeWrite;
    // Called for every read answered, with the read's index and the code of the block
    // written last: may change the model's reply on its way back (a corrupted sector).
    std::function<void(std::size_t readIndex, std::uint16_t requestCode, CommandBlock& reply)>
        alterReply;

    // Every block written, in order, whatever the outcome.
    const std::vector<CommandBlock>& Written() const { return m_written; }
    // The number of reads asked for, whatever the outcome.
    std::size_t Reads() const { return m_reads; }

    KeyboardModel& Model() { return m_model; }
    const KeyboardModel& Model() const { return m_model; }

    // Changes the keyboard behind the tool's back, as another program would: the
    // blocks go straight to the model and are not recorded as written.
    void SetAddress(const Address& address);
    void SetCapacityUnits(std::uint8_t units);
    // Writes a two-page main module whose header carries this tag and version, the
    // way a firmware update does (write-enable, erase, page 1, page 0): from then on
    // the model answers the main module's request with them.
    void InstallMainModule(std::string_view tag, const Version& version);

private:
    friend bool ModelKeyboardWrite(const CommandBlock& block);
    friend bool ModelKeyboardRead(CommandBlock& block);
    bool Write(const CommandBlock& block);
    bool Read(CommandBlock& block);

    KeyboardModel m_model;
    std::vector<CommandBlock> m_written;
    std::size_t m_reads = 0;
    ConnectionStateGuard m_restore;
};
