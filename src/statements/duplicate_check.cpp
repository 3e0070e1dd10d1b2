/*
 * Indexes the account's movements twice, by booking day and amount in groups_ and by cheque digits
 * in cheques_, and hands each movement out at most once through the shared taken_ flags.
 * takeImported claims the movements behind rows imported before, and the reasons pass then skips
 * them. Rows with a cheque are matched first, at any date. Then, for each day distance from 0 up
 * to kDuplicateDays, every row looks for a movement that far from its booking day.
 */
#include "statements/duplicate_check.h"

#include "statements/movement_text.h"

namespace zup::statements {

DuplicateCheck::DuplicateCheck(AccountMovements movements, const ImportMemory& memory)
    : movements_(std::move(movements)), taken_(movements_.size(), false) {
    for (std::size_t i = 0; i < movements_.size(); ++i) {
        groups_[{movements_[i].date, movements_[i].amount}].movements.push_back(i);
        // A cheque whose text gives no digits enters no cheque bucket, so such a movement can only
        // be found by day and amount.
        const std::string_view number = chequeDigits(movements_[i].cheque);
        if (!number.empty()) cheques_[std::string(number)].push_back(i);
    }
    // A movement's value date is the bank's only when an import wrote it; the memory tells how
    // many of a day and amount it wrote, not which.
    for (auto& [day, group] : groups_)
        group.imported =
            memory.imported(day.first, day.second) >= static_cast<int>(group.movements.size());
}

// Prefers an untaken movement whose value date matches, else falls back to the first untaken one.
// Example: two untaken movements on 10 March for -50 with value dates 11 and 12. Asking for 12
// takes the second; asking for 13 takes the first.
const AccountMovement* DuplicateCheck::takeImported(Date date, Amount amount, Date valueDate) {
    const auto found = groups_.find({date, amount});
    if (found == groups_.end()) return nullptr;
    const std::size_t* any = nullptr;
    for (const std::size_t& i : found->second.movements) {
        if (taken_[i]) continue;
        if (movements_[i].valueDate == valueDate) {
            taken_[i] = true;
            return &movements_[i];
        }
        // Remembers only the first untaken index as the fallback; later untaken ones are passed
        // over unless their value date matches.
        if (!any) any = &i;
    }
    if (!any) return nullptr;
    taken_[*any] = true;
    return &movements_[*any];
}

std::vector<std::string> DuplicateCheck::reasons(const std::vector<DuplicateQuery>& rows) {
    std::vector<std::string> reasons(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].cheque.empty()) reasons[r] = chequeReason(rows[r]);
    // Distance is the outer loop so that every row tries its own day before any row reaches a day
    // further off. Example: rows booked on the 5th and the 6th and one movement on the 6th. At
    // distance 0 the second row takes it, and the first finds nothing at distance 1.
    for (int distance = 0; distance <= kDuplicateDays; ++distance)
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const int day : {-distance, distance})
                if (reasons[r].empty()) reasons[r] = dayReason(rows[r], day);
    return reasons;
}

// Rejects a movement only when both sides have cheque digits and they differ. Value dates are
// compared only in an imported group where both are present.
bool DuplicateCheck::fits(const DuplicateQuery& row, std::size_t movement,
                          const Group& group) const {
    const AccountMovement& m = movements_[movement];
    const std::string_view ours = chequeDigits(m.cheque), theirs = chequeDigits(row.cheque);
    if (!ours.empty() && !theirs.empty() && ours != theirs) return false;
    // The value date of a movement typed by hand is worked out from its category, not the bank's.
    return !group.imported || row.valueDate.isEmpty() || m.valueDate.isEmpty() ||
           m.valueDate == row.valueDate;
}

// Takes the first untaken movement with the same cheque digits and the same amount, whatever its
// booking day.
std::string DuplicateCheck::chequeReason(const DuplicateQuery& row) {
    const std::string_view number = chequeDigits(row.cheque);
    const auto found = cheques_.find(std::string(number));
    if (found == cheques_.end()) return {};
    for (const std::size_t i : found->second) {
        const AccountMovement& m = movements_[i];
        if (taken_[i] || m.amount != row.amount) continue;
        taken_[i] = true;
        return "assegno n. " + std::string(number) + " già registrato il " + m.date.toText();
    }
    return {};
}

std::string DuplicateCheck::dayReason(const DuplicateQuery& row, int day) {
    // Looks in the group `day` days from the row's booking day, with the same amount.
    const Date date = row.booking + day;
    const auto found = groups_.find({date, row.amount});
    if (found == groups_.end()) return {};
    for (const std::size_t i : found->second.movements) {
        if (taken_[i] || !fits(row, i, found->second)) continue;
        taken_[i] = true;
        // The wording follows the whole group's imported flag, not the single movement taken.
        return std::string(found->second.imported ? "stesso importo registrato il "
                                                  : "stesso importo inserito a mano il ") +
               date.toText();
    }
    return {};
}

}  // namespace zup::statements
