#include "reports/view_walk.h"

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"

namespace zup::reports {

namespace {

template <typename Body>
bool underRule(Body&& body) {
    try {
        return support::underErrorRule(body);
    } catch (const support::AbortSignal&) {
        return false;
    }
}

}  // namespace

std::optional<AccountHeading> walkView(support::WorkArea& area, const std::string& basePath,
                                       const support::RecordPredicate& condition,
                                       support::DrawnWindow* window, ViewReader& reader) {
    const std::uint32_t remembered = area.recno();
    if (!support::ISREADY(support::driveOf(basePath))) return std::nullopt;
    AccountHeading heading;
    support::DrawingSuspended drawing(window);
    const bool viewSet = underRule([&] {
        const accounts::AccountValues values(accounts::readAccountSettings(basePath));
        heading = {values.bank(), values.iban()};
        if (support::hasView(area)) support::DBCLEARVIEW(area);
        support::DBSETVIEW(area, condition);
    });
    if (!viewSet) {
        area.goTo(remembered);
        return std::nullopt;
    }
    drawing.resume();
    const bool walked = underRule([&] {
        reader.start(area.keyCount());
        for (area.goTop(); !area.eof(); area.skip())
            reader.add(area.record());
    });
    support::DBCLEARVIEW(area);
    area.goTo(remembered);
    if (!walked) return std::nullopt;
    return heading;
}

}  // namespace zup::reports
