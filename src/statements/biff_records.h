#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zup::statements::biff {

// The records of an Excel 5 to 2003 workbook stream (BIFF5 and BIFF8), and the strings they hold.
// Every length is checked against the record before use; a record or a string running past
// its end throws StatementError with the damaged-workbook message.

inline constexpr const char* kNotAWorkbook =
    "Il file è danneggiato o non è una cartella di lavoro XLS.";
[[noreturn]] void damaged();

struct Record {
    std::uint16_t type = 0;
    std::string_view body;
    std::size_t offset = 0;  // of its header in the stream
};

class RecordReader {
  public:
    RecordReader(std::string_view stream, std::size_t offset) : stream_(stream), at_(offset) {}
    // The next record; nullopt at the end of the stream, or where only zeros are left (writers
    // pad the stream to whole sectors).
    std::optional<Record> next();
    // The body of the next record when it is a CONTINUE of the record read last, which it
    // extends; nullopt, reading nothing, when it is not.
    std::optional<std::string_view> nextContinue();

  private:
    std::string_view stream_;
    std::size_t at_;
};

// Reads through a record and its CONTINUE records as one run of bytes, except that the
// characters of a string carry a fresh compressed/uncompressed flag at the start of each
// CONTINUE.
class ContinuedReader {
  public:
    // Reads `body`, then the CONTINUE records `records` has next, when it is given.
    explicit ContinuedReader(std::string_view body, RecordReader* records = nullptr)
        : part_(body), records_(records) {}
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::uint64_t bytes);
    bool atEnd();

    // A BIFF8 string of `chars` characters from its flag byte on (rich text runs and extended
    // data skipped), as UTF-8. Single-byte characters are read as Windows-1252, a superset of
    // the Latin-1 that BIFF8 means, which keeps the euro of writers that store it so.
    std::string biff8Chars(std::size_t chars);
    // A BIFF5 string of `chars` bytes as UTF-8, read as Windows-1252: the code page of the
    // Western versions of Excel that wrote BIFF5.
    std::string biff5Chars(std::size_t chars);

  private:
    bool nextPart();
    void appendChars(std::string& out, std::size_t& left, bool wide, char16_t& high);

    std::string_view part_;
    std::size_t at_ = 0;
    RecordReader* records_;
};

}  // namespace zup::statements::biff
