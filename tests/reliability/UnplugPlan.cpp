// SPDX-License-Identifier: MIT
#include "UnplugPlan.h"

#include "res/resource.h"

namespace {

struct ModuleRow {
    std::uint16_t selector;
    int fieldId;
    const char* failureLine;
};

constexpr ModuleRow kModules[] = {
    {MODULE_MAIN, IDC_FW_VERSION, "ERROR! Reading main module version failed!"},
    {MODULE_BOOTLOADER, IDC_BOOT_VERSION, "ERROR! Reading bootloader module version failed!"},
    {MODULE_UPDATE, IDC_UPDATER_VERSION, "ERROR! Reading update module version failed!"},
};

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

} // namespace

// Walks the plan and uses the number of accesses recorded so far as its clock. Failed accesses are
// recorded too, so once the limit is reached every later one fails as well.
PlannedOutcome PlanOutcome(const OperationPlan& plan, std::optional<std::size_t> unplugBefore,
                           const std::string& guardBox) {
    PlannedOutcome outcome;
    // Whether the next access still reaches the keyboard.
    const auto pluggedIn = [&] { return !unplugBefore || outcome.accesses.size() < *unplugBefore; };
    std::size_t index = 0;
    while (index < plan.exchanges.size()) {
        const PlannedExchange& exchange = plan.exchanges[index];
        // Reached by a clean run and by a jump after a failure alike. Without a closing index the
        // comparison is never true.
        if (plan.closing == index) {
            outcome.fieldsEmptied = true;
            outcome.fieldsRead.clear();
        }
        Append(outcome.seen, exchange.before);
        // Must be asked before the access is recorded, or the count would be one too high.
        const bool written = pluggedIn();
        outcome.accesses.push_back({TraceKind::write, !written, exchange.block});
        if (!written) {
            Append(outcome.seen, exchange.onFailure);
            switch (exchange.afterFailure) {
            case AfterFailure::next:
                ++index;
                continue;
            case AfterFailure::closing:
                // A plan using AfterFailure::closing must set the index, or value() throws. The
                // closing exchanges must not use it themselves, or the walk would never end.
                index = plan.closing.value();
                continue;
            case AfterFailure::stop:
                return outcome;
            }
        }
        if (exchange.readsReply) {
            const bool read = pluggedIn();
            outcome.accesses.push_back({TraceKind::read, !read, {}});
            if (!read) {
                outcome.seen.push_back(guardBox);
                return outcome;
            }
        }
        if (exchange.fieldId != 0)
            outcome.fieldsRead.insert(exchange.fieldId);
        Append(outcome.seen, exchange.afterSuccess);
        ++index;
    }
    // Failed writes that went on to the next or closing exchange still arrive here; a stop or a
    // failed read does not.
    Append(outcome.seen, plan.atEnd);
    return outcome;
}

// Address and battery get no failure line, so a refused write of either passes silently.
std::vector<PlannedExchange> RefreshExchanges(const Address& cachedAddress) {
    std::vector<PlannedExchange> exchanges(2);
    BuildGetAddress(exchanges[0].block, cachedAddress);
    exchanges[0].fieldId = IDC_ADDRESS;
    BuildGetBatteryCapacity(exchanges[1].block);
    exchanges[1].fieldId = IDC_BATTERY;
    for (const ModuleRow& module : kModules) {
        PlannedExchange& exchange = exchanges.emplace_back();
        BuildGetModuleInfo(exchange.block, module.selector);
        exchange.fieldId = module.fieldId;
        exchange.onFailure = {module.failureLine};
    }
    // Runs after the modules are added, so that all five exchanges get both settings.
    for (PlannedExchange& exchange : exchanges) {
        exchange.readsReply = true;
        exchange.afterFailure = AfterFailure::next;
    }
    return exchanges;
}
