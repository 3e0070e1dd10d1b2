#include "support/storage/work_areas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

#include "support/clock.h"
#include "support/paths.h"
#include "support/storage/file_layer.h"
#include "support/text.h"

namespace zup::support {

namespace {

// The registry owns the areas, and they go with it at the end of the run, whatever way it ends
// (std::exit after an unknown error included): in number order, each committing and closing its
// table and removing the index files it built. They do that through the file layer, so the
// registry makes sure the layer exists before it does, and therefore goes after it.
struct Areas {
    Areas() { storage::posixFileLayer(); }
    ~Areas() {
        while (!areas.empty())
            areas.erase(areas.begin());
    }
    Areas(const Areas&) = delete;
    Areas& operator=(const Areas&) = delete;

    std::map<int, std::unique_ptr<WorkArea>> areas;
    int current = 1;
    bool deletedHidden = true;
    bool upperCaseNames = true;
    std::string sessionFolder;
    std::string sessionName = std::string(8, ' ');
    std::array<std::optional<int>, kRememberedOrderSlots + 1> remembered{};
};

Areas& state() {
    static Areas s;
    return s;
}

int firstFree() {
    int n = 1;
    for (const auto& [number, a] : state().areas) {
        if (number > n) break;
        if (number == n && a->used()) ++n;
    }
    return n;
}

long hundredthsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto centis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000 / 10;
    return (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec) * 100L + centis;
}

}  // namespace

WorkArea& area(int number) {
    auto& slot = state().areas[number];
    if (!slot) slot = std::make_unique<WorkArea>(number);
    return *slot;
}

WorkArea& currentArea() {
    return area(state().current);
}
int currentAreaNumber() {
    return state().current;
}

void SELECT(int number) {
    if (number >= 1) state().current = number;
}

AreaSelection::AreaSelection() : previous_(state().current) {}

AreaSelection::AreaSelection(int number) : AreaSelection() {
    SELECT(number);
}

AreaSelection::AreaSelection(const WorkArea& area) : AreaSelection(area.number()) {}

AreaSelection::~AreaSelection() {
    state().current = previous_;
}

int selectFirstFree() {
    state().current = firstFree();
    return state().current;
}

WorkArea* findArea(std::string_view alias) {
    for (const auto& [number, a] : state().areas)
        if (a->used() && sameTextIgnoringCase(a->alias(), alias)) return a.get();
    return nullptr;
}

int areaNumberOf(std::string_view alias) {
    const WorkArea* a = findArea(alias);
    return a ? a->number() : 0;
}

std::vector<int> areasInUse() {
    std::vector<int> numbers;
    for (const auto& [number, a] : state().areas)
        if (a->used()) numbers.push_back(number);
    return numbers;
}

bool deletedHidden() {
    return state().deletedHidden;
}
void setDeletedHidden(bool hidden) {
    state().deletedHidden = hidden;
}
bool upperCaseFileNames() {
    return state().upperCaseNames;
}
void setUpperCaseFileNames(bool upper) {
    state().upperCaseNames = upper;
}

std::string diskFileName(std::string_view name, std::string_view defaultExtension) {
    std::string path(name);
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', start) == std::string::npos)
        path += defaultExtension;
    else if (path.size() > start && path.back() == '.')
        path.pop_back();
    if (!state().upperCaseNames) return path;
    return existingCaseOf(path.substr(0, start) + upperAscii(path.substr(start)));
}

void setSessionFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    state().sessionFolder = std::move(folder);
}
const std::string& sessionFolder() {
    return state().sessionFolder;
}
void setSessionName(std::string name) {
    state().sessionName = std::move(name);
}
const std::string& sessionName() {
    return state().sessionName;
}

std::optional<int>& rememberedOrder(int number) {
    static std::optional<int> beyond;
    if (number < 1 || number > kRememberedOrderSlots) return beyond = std::nullopt;
    return state().remembered[static_cast<std::size_t>(number)];
}

std::string GETNEWALIAS() {
    char text[16];
    std::snprintf(text, sizeof text, "ALIAS%03d", firstFree());
    return text;
}

std::string GETNEWFNAME() {
    auto name = [] {
        return '\x7f' + today().toStorage() + std::to_string(hundredthsSinceMidnight());
    };
    const std::string first = name();
    while (name() == first)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return first;
}

}  // namespace zup::support
