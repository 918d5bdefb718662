// SPDX-License-Identifier: MIT
// The keyboard unplugged before each mailbox access of each operation, through the
// main window's buttons against the simulated keyboard: what the user is told, what
// the keyboard saw, and that the window is left usable.
#include "ExpectedBlocks.h"
#include "FirmwareImage.h"
#include "ImageFiles.h"
#include "MainWindowAtTheKeyboard.h"
#include "UnplugPlan.h"
#include "UpdateBlocks.h"
#include "WindowProbe.h"
#include "core/Connection.h"
#include "core/DeviceInfo.h"
#include "device/Mailbox.h"
#include "res/resource.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <ostream>

namespace {

enum class Operation { connect, changeAddress, changeBattery, updateFirmware };

// For example, {changeAddress, 1} lets the write-enable through and fails the block that sets the
// address.
struct MatrixRow {
    Operation operation;
    // Every mailbox access from this one on (counting from 0) fails; none without it.
    std::optional<std::size_t> unplugBefore;
};

const char* NameOf(Operation operation) {
    switch (operation) {
    case Operation::connect:
        return "Connect";
    case Operation::changeAddress:
        return "ChangeAddress";
    case Operation::changeBattery:
        return "ChangeBattery";
    case Operation::updateFirmware:
        return "UpdateFirmware";
    }
    return "?";
}

// gtest finds this by argument-dependent lookup and prints the row with it in failure messages, so
// it must stay in the namespace of MatrixRow.
void PrintTo(const MatrixRow& row, std::ostream* out) {
    *out << NameOf(row.operation);
    if (row.unplugBefore)
        *out << ", unplugged before access " << *row.unplugBefore;
}

// The same address as block bytes here and as typed text below. KeyboardReports holds it a third
// time, so the three must change together.
const Address kNewAddress{'Q', 'X', '7', '7', '7'};
const char kAddressEntry[] = "QX777";
const char kCapacityEntry[] = "2005 mAh";
// The capacity goes out in tens: 2005 / 10 = 200, the remainder dropped. The keyboard therefore
// reports 2000 afterwards, while the success line repeats the entry as typed.
constexpr std::uint8_t kCapacityUnitsSent = 200;
// A small image (four pages, the last one short) whose header carries the version the
// keyboard already runs, so that every row finds the same keyboard.
const std::vector<std::uint8_t> kImage = MakeFirmwareImage(1000, {1, 0, 12});

const std::string kWriteModeFailure = "ERROR! Can't switch to write mode!";
// Box first, then log line. This is built from kWriteModeFailure, which must stay defined above
// it, because the constants of one source file are initialised in order.
const std::vector<std::string> kWriteModeFailureSeen = {BoxSeen("Error!", kWriteModeFailure),
                                                        kWriteModeFailure};

// readsReply stays false, so a write-enable counts as a single mailbox access.
PlannedExchange WriteEnable(std::vector<std::string> onFailure, AfterFailure afterFailure) {
    PlannedExchange exchange;
    exchange.block = WriteEnableBlock();
    exchange.onFailure = std::move(onFailure);
    exchange.afterFailure = afterFailure;
    return exchange;
}

// Exchange 0 is the write-enable, 1 the set block and 2 to 6 the refresh. The set block keeps the
// default AfterFailure::stop, so a refused one ends the operation without a refresh.
OperationPlan ChangePlan(const CommandBlock& setBlock, std::vector<std::string> onFailure,
                         const Address& cachedAddress) {
    OperationPlan plan;
    plan.exchanges.push_back(WriteEnable(kWriteModeFailureSeen, AfterFailure::stop));
    // The reference is good only until the vector grows again, so the set block must be filled in
    // before the refresh is inserted.
    PlannedExchange& set = plan.exchanges.emplace_back();
    set.block = setBlock;
    set.onFailure = std::move(onFailure);
    const std::vector<PlannedExchange> refresh = RefreshExchanges(cachedAddress);
    plan.exchanges.insert(plan.exchanges.end(), refresh.begin(), refresh.end());
    return plan;
}

// For kImage the exchanges are two write-enables, the erase, four pages and the five of the
// refresh, 12 in all. Only the first failure stops the handler; from the second write-enable on, a
// failure goes on with the refresh.
OperationPlan FirmwarePlan(const Address& cachedAddress) {
    const std::vector<CommandBlock> blocks = UpdateBlocks(kImage, cachedAddress);
    // Between the two write-enables and the erase before and the refresh after.
    const std::size_t pages = blocks.size() - 3 - 5;
    OperationPlan plan;
    plan.exchanges.push_back(WriteEnable(kWriteModeFailureSeen, AfterFailure::stop));
    // Unlike the first write-enable, a failure here brings only the log line, no box, and the
    // refresh still follows.
    PlannedExchange& secondEnable =
        plan.exchanges.emplace_back(WriteEnable({kWriteModeFailure}, AfterFailure::closing));
    secondEnable.before = {"File opened successfully."};

    PlannedExchange& erase = plan.exchanges.emplace_back();
    erase.block = blocks[2];
    erase.before = {"Flash erase started."};
    erase.onFailure = {"ERROR! Erasing flash failed."};
    erase.afterFailure = AfterFailure::closing;
    erase.afterSuccess = {"Flash erase finished successfully.", "Writing flash memory started."};

    for (std::size_t k = 0; k < pages; ++k) {
        PlannedExchange& page = plan.exchanges.emplace_back();
        page.block = blocks[3 + k];
        // The number in the message is read from the page's own block, at byte 2, rather than
        // taken from the loop counter.
        page.onFailure = {"ERROR! Failed to write flash page number " +
                          std::to_string(GetU16LE(page.block.bytes, 2)) + "!"};
        page.afterFailure = AfterFailure::closing;
    }
    // This must run before the refresh is appended: back() is still the last page here, so the
    // line appears only once every page has gone out.
    plan.exchanges.back().afterSuccess = {"Writing flash memory finished successfully."};

    // Also taken before the refresh is appended, so that it is the index of the refresh's first
    // exchange: 3 + 4 = 7 for kImage.
    plan.closing = plan.exchanges.size();
    const std::vector<PlannedExchange> refresh = RefreshExchanges(cachedAddress);
    plan.exchanges.insert(plan.exchanges.end(), refresh.begin(), refresh.end());
    return plan;
}

OperationPlan PlanOf(Operation operation, const Address& cachedAddress) {
    switch (operation) {
    case Operation::connect:
        // "Connected." comes at the end even when every write of the refresh failed; only a failed
        // reply read keeps it away.
        return {RefreshExchanges(cachedAddress), {"Connected."}, std::nullopt};
    case Operation::changeAddress: {
        CommandBlock set;
        BuildSetAddress(set, kNewAddress);
        const std::string failure = "ERROR! Address not changed!";
        OperationPlan plan = ChangePlan(set, {failure, BoxSeen("Error!", failure)}, cachedAddress);
        // Attached to the set block, so the success line comes before the refresh and is seen even
        // if the keyboard is unplugged during it. The battery's line waits for the end, and a
        // failed reply read suppresses it.
        plan.exchanges[1].afterSuccess = {"Address succesfully changed to " +
                                          std::string(kAddressEntry) + "!"};
        return plan;
    }
    case Operation::changeBattery: {
        CommandBlock set;
        BuildSetBatteryCapacity(set, kCapacityUnitsSent);
        // Here the box comes before the log line, the reverse of the address change. The order
        // counts, since the test compares everything seen as one sequence.
        const std::string failure = "ERROR! Battery capacity not changed!";
        OperationPlan plan = ChangePlan(set, {BoxSeen("Error!", failure), failure}, cachedAddress);
        plan.atEnd = {"Battery capacity succesfully changed to " + std::string(kCapacityEntry) +
                      "!"};
        return plan;
    }
    case Operation::updateFirmware:
        return FirmwarePlan(cachedAddress);
    }
    return {};
}

int ButtonOf(Operation operation) {
    switch (operation) {
    case Operation::connect:
        return IDC_CONNECT;
    case Operation::changeAddress:
        return IDC_CHANGE_ADDRESS;
    case Operation::changeBattery:
        return IDC_CHANGE_BATTERY;
    case Operation::updateFirmware:
        return IDC_CHANGE_FIRMWARE;
    }
    return 0;
}

constexpr int kInfoFieldIds[] = {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                                 IDC_UPDATER_VERSION};

// What the keyboard reports once the operation went through.
std::map<int, std::string> KeyboardReports(Operation operation) {
    return {{IDC_ADDRESS, operation == Operation::changeAddress ? "QX777" : "KB001"},
            {IDC_BATTERY, operation == Operation::changeBattery ? "2000" : "1200"},
            {IDC_FW_VERSION, "1.0.12"},
            {IDC_BOOT_VERSION, "1.0.3"},
            {IDC_UPDATER_VERSION, "1.1.0"}};
}

// The accesses as the keyboard's trace records them.
std::vector<PlannedAccess> AccessesIn(const std::vector<TraceRecord>& trace) {
    // The check in the loop is an EXPECT because gtest's ASSERT macros only compile in functions
    // returning void.
    std::vector<PlannedAccess> accesses;
    for (const TraceRecord& record : trace) {
        // The unplugged keyboard fails every access with EIO, nothing else.
        EXPECT_TRUE(record.error == 0 || record.error == EIO) << record.error;
        accesses.push_back({record.kind, record.error != 0, record.block});
    }
    return accesses;
}

// Kinds, command codes and outcomes, for a readable comparison.
std::vector<std::string> Described(const std::vector<PlannedAccess>& accesses) {
    // The first two bytes of a written block, little-endian, are its command code. Replies are
    // left out of the text, since a planned read carries an empty block.
    std::vector<std::string> described;
    for (const PlannedAccess& access : accesses) {
        std::string text =
            access.kind == TraceKind::write
                ? "write of command " + std::to_string(GetU16LE(access.block.bytes, 0))
                : std::string("read");
        described.push_back(text + (access.fails ? " fails" : ""));
    }
    return described;
}

// Every block handed to the keyboard, taken or refused.
std::vector<CommandBlock> BlocksWritten(const std::vector<PlannedAccess>& accesses) {
    std::vector<CommandBlock> blocks;
    for (const PlannedAccess& access : accesses)
        if (access.kind == TraceKind::write)
            blocks.push_back(access.block);
    return blocks;
}

class FaultMatrix : public MainWindowAtTheKeyboard,
                    public ::testing::WithParamInterface<MatrixRow> {
protected:
    void SetUp() override {
        MainWindowAtTheKeyboard::SetUp();
        user.entry =
            GetParam().operation == Operation::changeBattery ? kCapacityEntry : kAddressEntry;
        user.imagePath = files.Write("update.bin", kImage);
    }

    // The window must be disconnected on entry, because the same button disconnects a connected
    // one. Filled fields are asserted so that a later emptying can be told from a field that never
    // had a value.
    void ConnectWithTheKeyboardPluggedIn() {
        Keyboard().SetFaults("");
        const ClickSeen click = user.Click(IDC_CONNECT);
        ASSERT_EQ(click.seen, std::vector<std::string>{"Connected."});
        for (int id : kInfoFieldIds)
            ASSERT_FALSE(FieldText(dlg, id).isEmpty()) << "field " << id;
    }

    std::map<int, std::string> Fields() const {
        std::map<int, std::string> fields;
        for (int id : kInfoFieldIds)
            fields[id] = FieldText(dlg, id).toStdString();
        return fields;
    }

    // Emptying comes first, then the fields read since. A firmware update unplugged before access
    // 9 has read only the address (accesses 7 and 8), so the other four are expected empty. An
    // address change unplugged before access 4 shows the new address and keeps the other four as
    // they were.
    std::map<int, std::string> ExpectedFields(const std::map<int, std::string>& before,
                                              const PlannedOutcome& outcome) const {
        std::map<int, std::string> fields = before;
        if (outcome.fieldsEmptied)
            for (auto& field : fields)
                field.second.clear();
        const std::map<int, std::string> reported = KeyboardReports(GetParam().operation);
        for (int id : outcome.fieldsRead)
            fields[id] = reported.at(id);
        return fields;
    }

    // Holds for every row: a failed access, even the very first of a Connect, neither closes the
    // mailbox nor disconnects the window.
    void ExpectConnectedAndIdle() const {
        EXPECT_TRUE(dlg.isEnabled());
        EXPECT_TRUE(g_bConnected);
        EXPECT_TRUE(g_mailboxFile.IsOpen());
        EXPECT_EQ(ButtonText(dlg, IDC_CONNECT), "Disconnect");
        for (int id : {IDC_CONNECT, IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE})
            EXPECT_TRUE(IsEnabled(dlg, id)) << "button " << id;
        EXPECT_EQ(dlg.findChild<CProgressDialog*>(), nullptr);
    }

    ImageFiles files;
};

TEST_P(FaultMatrix, ToldAsPlannedNothingMoreSentAndTheWindowStaysUsable) {
    const MatrixRow& row = GetParam();
    // A Connect row starts from the disconnected window, as a click on a connected one would
    // disconnect. The macro is needed because a fatal failure in the helper returns only from the
    // helper.
    if (row.operation != Operation::connect) {
        ASSERT_NO_FATAL_FAILURE(ConnectWithTheKeyboardPluggedIn());
    }
    const std::map<int, std::string> fieldsBefore = Fields();
    const std::string guardBox =
        BoxSeen(ApplicationName(),
                CFileException(CFileException::hardIO, EIO, Keyboard().MailboxPath()).Description(),
                QMessageBox::Critical);
    // Planned before the click: the address request carries the address cached at that moment, and
    // the refresh then overwrites g_address with the reply.
    const PlannedOutcome expected =
        PlanOutcome(PlanOf(row.operation, g_address), row.unplugBefore, guardBox);

    // The value is the number of accesses that still succeed, so 0 fails the first one. It is set
    // after the connecting above, whose accesses are not part of the row.
    Keyboard().SetFaults(row.unplugBefore
                             ? "unplug_after_accesses=" + std::to_string(*row.unplugBefore) + "\n"
                             : "");
    Keyboard().ClearTrace();
    const ClickSeen click = user.Click(ButtonOf(row.operation));
    // Read before the Disconnect and Connect below add accesses of their own.
    const std::vector<PlannedAccess> accesses = AccessesIn(Keyboard().Trace());

    EXPECT_EQ(click.seen, expected.seen);
    EXPECT_TRUE(click.allAnswered);
    // The entry is asked for before anything is sent, so the input box comes first in every row,
    // also when access 0 fails.
    if (row.operation == Operation::changeAddress || row.operation == Operation::changeBattery) {
        ASSERT_FALSE(click.modalWindows.empty());
        EXPECT_EQ(click.modalWindows.front(), "CInputBox");
    }
    if (row.operation == Operation::updateFirmware) {
        // The file dialog comes only after the first write-enable went out.
        const bool fileDialog =
            !click.modalWindows.empty() && click.modalWindows.front() == "QFileDialog";
        // An empty optional compares unequal to 0, so the row without an unplug expects the dialog
        // too.
        EXPECT_EQ(fileDialog, row.unplugBefore != 0);
    }
    // The descriptions show kind, order and outcome at a glance; the blocks are then compared in
    // full, which catches a wrong payload under the right command code.
    EXPECT_EQ(Described(accesses), Described(expected.accesses));
    EXPECT_EQ(BlocksWritten(accesses), BlocksWritten(expected.accesses));
    EXPECT_EQ(Fields(), ExpectedFields(fieldsBefore, expected));
    ExpectConnectedAndIdle();

    // Plugged in again, Disconnect and Connect work as ever.
    Keyboard().SetFaults("");
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, std::vector<std::string>{"Disconnected."});
    ConnectWithTheKeyboardPluggedIn();
}

// A Connect makes 5 writes and 5 reads, so it gets 10 unplug rows and one clean row. Only the
// count is used: the address merely fills a block, and the box text goes unused when no read
// fails.
std::vector<MatrixRow> RowsOf(Operation operation) {
    // As many accesses as a clean run makes; the row without an unplug checks that
    // number against the keyboard's trace.
    const std::size_t accesses =
        PlanOutcome(PlanOf(operation, Address{}), std::nullopt, "").accesses.size();
    std::vector<MatrixRow> rows{{operation, std::nullopt}};
    for (std::size_t k = 0; k < accesses; ++k)
        rows.push_back({operation, k});
    return rows;
}

// Two digits keep the names in access order when sorted: 3 gives UnplugBeforeAccess03. gtest needs
// each name to be unique within its suite and free of spaces and punctuation.
std::string RowName(const ::testing::TestParamInfo<MatrixRow>& info) {
    if (!info.param.unplugBefore)
        return "NoUnplug";
    const std::size_t k = *info.param.unplugBefore;
    return "UnplugBeforeAccess" + std::string(k < 10 ? "0" : "") + std::to_string(k);
}

INSTANTIATE_TEST_SUITE_P(Connect, FaultMatrix, ::testing::ValuesIn(RowsOf(Operation::connect)),
                         RowName);
INSTANTIATE_TEST_SUITE_P(ChangeAddress, FaultMatrix,
                         ::testing::ValuesIn(RowsOf(Operation::changeAddress)), RowName);
INSTANTIATE_TEST_SUITE_P(ChangeBattery, FaultMatrix,
                         ::testing::ValuesIn(RowsOf(Operation::changeBattery)), RowName);
// 3 accesses before the pages, 4 pages and 10 for the refresh make 17, hence 18 rows. A change in
// the page count of kImage changes the rows with it.
INSTANTIATE_TEST_SUITE_P(UpdateFirmware, FaultMatrix,
                         ::testing::ValuesIn(RowsOf(Operation::updateFirmware)), RowName);

} // namespace
