#pragma once

// The table layer the rest of the program calls: opening, creating and closing tables, locks
// that wait instead of failing, appends and deletions, orders and views. Each operation takes
// the work area it acts on; the form without one acts on the current work area (work_areas.h),
// for the commands that work on "the current table". Run-time errors of files and
// tables inside these functions go through the error rule (error_rule.h): callers see
// AbortSignal after the user has been told, never a raw file error. The WorkArea methods used
// for record and field access throw DbError instead; a caller runs them under underErrorRule.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/dbf_layout.h"
#include "support/storage/work_area.h"

namespace zup::support {

using FieldSpec = storage::FieldSpec;

// Opens a table in the current area, or in the first free one when `newArea` is true (which
// is then the current one); the file name gets ".DBF" when its name part has none, and the
// alias defaults to the file's base name. While another process prevents the open, shows its
// wait window over a disabled active window and tries again until it succeeds. Returns the area.
WorkArea& DBOPEN(bool newArea, std::string_view file, std::string_view alias = {},
                 bool shared = false, bool readOnly = false);
// Creates an empty table after the free-space check of the file's folder (AbortSignal when it
// fails). The table is left closed.
void DBGEN(std::string_view file, const std::vector<FieldSpec>& fields,
           std::uint64_t minimumFree = 8192);
// Closes the area's table and deletes its view file.
void DBCLOSE(WorkArea& target);
// The same for the area of `alias` (default: the current area).
void DBCLOSE(std::string_view alias = {});
// Closes every table, selects area 1 and deletes every view file of the session folder.
void CLOSEALL();

// Locks the current record (true) or the whole file (false): silent tries for three seconds,
// then the wait window "Il sistema è momentaneamente occupato..." until it succeeds.
void DBLOCK(WorkArea& target, bool record);
void DBLOCK(bool record);
// Appends a blank record under the file lock and leaves exactly that record locked.
void DBAPP(WorkArea& target);
void DBAPP();
// Deletes the current record and moves to the one that followed it in the controlling order.
void DBDEL(WorkArea& target, bool commit = true);
void DBDEL(bool commit = true);
// The confirmed deletion of the browses: true when a record was deleted.
bool DELREC(WorkArea& target);
bool DELREC();
// True when another open of the file (any process, any area) would make an exclusive open fail.
bool NETUSED(std::string_view file);

// The condition of the next ORDBUILD in the area.
void ORDCONDSET(WorkArea& target, OrderCondition condition);
void ORDCONDSET(OrderCondition condition);
// Builds an order in the area into `indexFile` (".NTX" added when its name part has none),
// with `keyText` a field name, "RECNO()" or ".T." ("FIELD -> " removed), and makes it
// controlling.
void ORDBUILD(WorkArea& target, std::string_view indexFile, std::string_view orderName,
              std::string_view keyText, bool unique = false);
void ORDBUILD(std::string_view indexFile, std::string_view orderName, std::string_view keyText,
              bool unique = false);
// Opens one more index file in the area.
void ORDADD(WorkArea& target, std::string_view indexFile);
void ORDADD(std::string_view indexFile);
// The full paths of the index files of orders 1, 2, 3 ...
std::vector<std::string> ORDLIST(const WorkArea& target);
std::vector<std::string> ORDLIST();
// The same, leaving out every order of `except`.
std::vector<std::string> ORDLIST(const WorkArea& target, std::string_view except);
std::vector<std::string> ORDLIST(std::string_view except);
// Opens the files in turn in the current area; returns an empty list.
std::vector<std::string> ORDLIST(const std::vector<std::string>& reopen);

struct ViewOptions {
    std::optional<std::string> keyText{};  // default: the controlling order's key, or RECNO()
    std::optional<bool> silent{};          // default: true when a wait window is shown
    bool unique = false;
    bool fromCurrentOrder = false;
    bool keepRemembered = false;
};
// Builds the view order of the current area (the records that satisfy `condition` now, in the
// session folder under chr(127) + "VIEW" + area) and makes it controlling, positioned on its
// first record. Records appended or edited while it is active enter it.
void DBSETVIEW(WorkArea& target, const RecordPredicate& condition, const ViewOptions& options = {});
void DBSETVIEW(const RecordPredicate& condition, const ViewOptions& options = {});
// Removes the view order and gives control back to the order remembered by DBSETVIEW (the view's
// own when `keepCurrent`), with the same scope, on the first record.
void DBCLEARVIEW(WorkArea& target, bool keepCurrent = false);
void DBCLEARVIEW(bool keepCurrent = false);
// True when a view order controls the area. Clearing where there is none would give control to
// whatever order the area last remembered, or to none: the account's own order would be lost.
bool hasView(const WorkArea& target);

// What KEYLOCATE needs of a browse.
class BrowseHook {
  public:
    virtual ~BrowseHook() = default;
    virtual void refresh() = 0;
};
// Type-ahead: moves to the next record, in the controlling order and scope, whose `expression`
// (a field name, "FIELD -> " allowed) begins with the typed character, cycling from the top.
void KEYLOCATE(WorkArea& target, BrowseHook& browse, int keyCode, std::string_view expression);
void KEYLOCATE(BrowseHook& browse, int keyCode, std::string_view expression);

}  // namespace zup::support
