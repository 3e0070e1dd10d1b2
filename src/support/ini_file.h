#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zup::support {

// A profile (ini) file held as its lines, byte for byte: section and key names match without
// regard to case, values are single-byte text and come back exactly as written. Changing a key
// rewrites only its line; a new key goes after the last key of its section; every other line,
// comments and unknown sections included, stays as it was.
class IniDocument {
  public:
    static IniDocument parse(std::string_view bytes);
    std::string serialize() const;  // CRLF line ends

    // The value of a key, blanks and tabs around it removed; nullopt when the key is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Key names of a section in file order; empty when the section is missing.
    std::vector<std::string> keys(std::string_view section) const;
    bool hasSection(std::string_view section) const;
    // Every key of a section with its value, in file order, in one pass: a section of
    // thousands of keys is read without looking each one up.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    // Adds keys the section does not hold yet after its last key, in one pass (a set per key
    // would search the section each time).
    void addNew(std::string_view section,
                const std::vector<std::pair<std::string, std::string>>& entries);
    // Removes the keys of a section that `keys` holds (in upper case), in one pass.
    void removeKeys(std::string_view section, const std::unordered_set<std::string>& keys);

  private:
    struct Range {
        std::size_t header, end;  // header line index; one past the section's last line
    };
    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
    std::vector<std::string> lines_;
};

// Reads a whole profile file; nullopt when it cannot be read.
std::optional<IniDocument> readIniFile(const std::string& path);
// Replaces the file with the document so that a crash leaves either the old or the new file,
// never a half-written one. A new file is created as the tables are (the umask decides who may
// read it); a replaced one keeps its mode and, where the user may give it, its group and owner.
// A link, or a file the user may not write, is not replaced (EACCES, or the open's errno).
// Returns 0 or the errno of the failure.
int writeIniFile(const std::string& path, const IniDocument& document);

}  // namespace zup::support
