/*
 * Checks a category name against the category lists and tells the user when the name is unknown.
 */
#include "cli/known_category.h"

#include "movements/categories.h"
#include "support/message_service.h"
#include "support/text.h"

namespace zup::cli {

// Trailing spaces are trimmed on both sides, so "Affitto  " matches "Affitto". An incomplete list
// gives false without a message from this function.
bool knownCategory(const std::string& name) {
    const movements::CategoryLists categories = movements::ACAUSALI();
    if (!categories.complete) return false;
    for (const movements::Category& c : categories.rows)
        if (support::trimRight(c.name) == support::trimRight(name)) return true;
    support::POPMSG(
        "Causale sconosciuta: " + name + ".;Le causali sono quelle della tabella CAUSALI.DBF.",
        support::MessageKind::Info);
    return false;
}

}  // namespace zup::cli
