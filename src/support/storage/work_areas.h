#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/storage/work_area.h"

namespace zup::support {

constexpr int kLockTableArea = 65534;
constexpr int kRememberedOrderSlots = 249;

// The work areas of the process. Area 1 is selected at start. The logic names the area it acts
// on; the selection only serves the commands that work on "the current table".
WorkArea& currentArea();
int currentAreaNumber();
// Selects area `number` (from 1; it need not be in use).
void SELECT(int number);

// The one way to select for a while: the area selected when the guard was made is selected
// again when it goes, on every way out, exceptions included.
class AreaSelection {
  public:
    // Remembers the selection only (a command that selects on its own, such as DBOPEN).
    AreaSelection();
    explicit AreaSelection(int number);
    explicit AreaSelection(const WorkArea& area);
    ~AreaSelection();
    AreaSelection(const AreaSelection&) = delete;
    AreaSelection& operator=(const AreaSelection&) = delete;

  private:
    int previous_;
};
// Selects the first area not in use and returns its number.
int selectFirstFree();
WorkArea& area(int number);
// The area in use under `alias` (case-insensitive), nullptr when none.
WorkArea* findArea(std::string_view alias);
// Its number, 0 when none.
int areaNumberOf(std::string_view alias);
// The numbers of the areas in use, in ascending order.
std::vector<int> areasInUse();

// Process-wide settings; both start on.
bool deletedHidden();
void setDeletedHidden(bool hidden);
bool upperCaseFileNames();
void setUpperCaseFileNames(bool upper);
// `name` as it is opened on disk: `defaultExtension` added when the name part has no "." (a final
// "." means no extension and is dropped), the name part upper-cased when the setting is on, or
// the name of an existing file that differs from that only in letter case.
std::string diskFileName(std::string_view name, std::string_view defaultExtension);
// The full path of an index file: ".NTX" by default, name part upper-cased.
std::string indexFilePath(std::string_view name);

// The per-run session: folder of the view files (kept with a trailing "/"), and name (eight
// blanks until the session is set up; while blank the lock table is left alone).
void setSessionFolder(std::string folder);
const std::string& sessionFolder();
void setSessionName(std::string name);
const std::string& sessionName();

// The order that controlled area `number` when a view was set there (slots 1 to 249).
std::optional<int>& rememberedOrder(int number);

// "ALIAS" + the first free area's number in three digits; the selection does not change.
std::string GETNEWALIAS();
// chr(127) + today's date (YYYYMMDD) + hundredths of a second since midnight; never the same
// text twice in one run.
std::string GETNEWFNAME();

}  // namespace zup::support
