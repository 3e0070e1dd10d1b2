/*
 * Tells whether a number format is a date. A code counts as one if 'd' or 'y', in either case,
 * appears outside quoted literals and [ ] sections. A built-in id counts as one if it falls in the
 * ranges listed.
 */
#include "statements/date_formats.h"

namespace zup::statements {

bool isDateFormatCode(std::string_view code) {
    bool quoted = false, bracket = false;
    for (const char c : code) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '[') bracket = true;
        if (c == ']') bracket = false;
        if (bracket) continue;
        if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') return true;
    }
    return false;
}

bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

}  // namespace zup::statements
