/*
 * Builds and clears a per-area view: a temporary order in an index file in the session folder that
 * holds only the non-deleted records a predicate accepts. It is keyed like the controlling order,
 * or by record number when none controls. DBSETVIEW notes the area's index files and scope, builds
 * the view, then reopens the noted files with the view file last and makes the view control.
 * DBCLEARVIEW removes the file and returns to the order remembered for the area number, or keeps
 * the current number. Each has an overload acting on currentArea().
 */
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/storage/file_layer.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"

namespace zup::support {

namespace {

// A clear that throws DbError is tried again from the start up to this many times; the last
// failure goes to DEFERROR instead of leaving DBCLEARVIEW.
constexpr int kClearAttempts = 3;

// One name per area number: buildOrder gives an unnamed order its file's base name, and the view
// file is this name plus .NTX, so orderNumber(viewName(n)) finds the view order.
std::string viewName(int areaNumber) {
    return "\x7fVIEW" + std::to_string(areaNumber);
}
std::string viewFile(int areaNumber) {
    return sessionFolder() + viewName(areaNumber) + ".NTX";
}

void applyScope(WorkArea& target, const std::optional<std::string>& top,
                const std::optional<std::string>& bottom) {
    if (top || bottom) target.setScope(top, bottom);
}

// One attempt at clearing the view: its file goes, the other index files open again and the
// remembered order controls. Throws DbError when any of it fails.
void clearOnce(WorkArea& target, int controllingBefore, bool keepCurrent,
               const std::optional<std::string>& top, const std::optional<std::string>& bottom) {
    const std::string view = viewFile(target.number());
    const std::vector<std::string> noted = ORDLIST(target, view);
    target.closeIndexFiles();
    storage::fileLayer().remove(indexFilePath(view));
    for (const std::string& path : noted)
        target.addIndexFile(path);
    const std::optional<int> remembered = rememberedOrder(target.number());
    // The view file is not reopened, so controllingBefore now counts among the noted files only;
    // setOrder ignores a number past them and leaves natural order from closeIndexFiles.
    target.setOrder(keepCurrent ? controllingBefore : remembered.value_or(0));
    applyScope(target, top, bottom);
    target.goTop();
}

}  // namespace

bool hasView(const WorkArea& target) {
    // Natural order (0) has no order and so an empty name, which cannot start with the prefix.
    return target.orderName(target.controllingOrder()).rfind("\x7fVIEW", 0) == 0;
}

void DBSETVIEW(WorkArea& target, const RecordPredicate& condition, const ViewOptions& options) {
    const int number = target.number();
    const std::string view = viewFile(number);
    const std::vector<std::string> noted = ORDLIST(target, view);
    const auto top = target.topScope();
    const auto bottom = target.bottomScope();
    const int controlling = target.controllingOrder();
    const std::string key =
        options.keyText.value_or(controlling > 0 ? target.orderKey(controlling) : "RECNO()");
    // By default the progress message shows only when no other message is current.
    const bool silent = options.silent.value_or(!CURMSG().empty());
    if (!silent) POPMSG("Elaborazione in corso...");
    // A view set over a view keeps the order remembered before the first one, so clearing goes
    // back past both.
    if (!options.keepRemembered && !hasView(target))
        rememberedOrder(number) = controlling > 0 ? std::optional(controlling) : std::nullopt;
    underErrorRule([&] {
        // With the index files left open, buildOrder visits only what the controlling order
        // reaches in scope; with them closed, it reads the whole table.
        if (!options.fromCurrentOrder) target.closeIndexFiles();
        target.setCondition({"!DELETED()", condition, options.fromCurrentOrder});
        target.buildOrder(indexFilePath(view), "", key, options.unique);
        target.closeIndexFiles();
        for (const std::string& path : noted)
            target.addIndexFile(path);
        target.addIndexFile(indexFilePath(view));
        target.setOrder(target.orderNumber(viewName(number)));
        applyScope(target, top, bottom);
    });
    if (!silent) POPMSG(std::nullopt);
    target.goTop();
}

void DBSETVIEW(const RecordPredicate& condition, const ViewOptions& options) {
    DBSETVIEW(currentArea(), condition, options);
}

void DBCLEARVIEW(WorkArea& target, bool keepCurrent) {
    const auto top = target.topScope();
    const auto bottom = target.bottomScope();
    const int controllingBefore = target.controllingOrder();
    for (int attempt = 1;; ++attempt) {
        try {
            clearOnce(target, controllingBefore, keepCurrent, top, bottom);
            return;
        } catch (const DbError& error) {
            if (attempt == kClearAttempts) {
                DEFERROR(error.info());
                return;
            }
        }
    }
}

void DBCLEARVIEW(bool keepCurrent) {
    DBCLEARVIEW(currentArea(), keepCurrent);
}

}  // namespace zup::support
