#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "movements/categories.h"

namespace zup::movements {

// The shipped category list as text: one category per line, "name | offset | DARE or AVERE",
// blank lines and lines starting with "#" skipped. Texts are UTF-8.
struct CategorySourceError {
    int line = 0;
    std::string reason{};
};
struct ParsedCategories {
    std::vector<Category> rows{};
    std::optional<CategorySourceError> error{};
};
ParsedCategories parseCategorySource(std::string_view text);

// Writes the rows as a new category table at `path` (Windows-1252), replacing any file there.
// Throws the table layer's DbError on a file error.
void writeCategoryTable(const std::string& path, const std::vector<Category>& rows);

}  // namespace zup::movements
