#pragma once

// The dBASE table file, as this engine reads and writes it.
//
// File header (all numbers little-endian):
//
//   OFFSET  SIZE  DESCRIPTION
//   0       1     version: 0x03 dBASE III, 0x83 with memo; 0x04, 0x8B, 0x30, 0xF5 also read
//   1       3     date of the last update: year - 1900, month, day
//   4       4     number of records
//   8       2     header length: the offset of the first record
//   10      2     record length, deletion flag included
//   12      17    reserved (transaction, encryption, multi-user and index flags)
//   29      1     code page; 0x03 (Windows-1252) on the tables we create
//   30      2     reserved
//   32      32*n  field descriptors, below
//   32+32n  1     0x0D, the end of the descriptors
//   33+32n  1     0x00 from some dBASE III writers, or 263 bytes of Visual FoxPro's back link
//                 (versions 0x30 and 0x31); the header length says which
//
// Field descriptor:
//
//   OFFSET  SIZE  DESCRIPTION
//   0       11    name, upper case, NUL padded
//   11      1     type: C character, N numeric, F float, D date (YYYYMMDD), L logical, M memo
//   12      4     reserved
//   16      1     width in bytes
//   17      1     decimals (N, F)
//   18      14    reserved
//
// Records follow the header back to back: one flag byte (blank = live, "*" = deleted), then the
// fields in descriptor order, each its width in bytes. The byte 0x1A follows the last record;
// some writers leave it out. Readers trust the record count of the header: a record written but
// not yet counted (an append cut short) is simply not there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/amount.h"
#include "support/date.h"

namespace zup::support::storage {

constexpr std::uint8_t kHeaderTerminator = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kCodePage1252 = 0x03;
constexpr std::size_t kFixedHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kRecordCountOffset = 4;
constexpr std::size_t kUpdateDateOffset = 1;
// The byte dBASE IV calls its incomplete-transaction flag: set while more than one appended
// record may lie past the count.
constexpr std::size_t kAppendUnderwayOffset = 14;
constexpr std::size_t kBackLinkSize = 263;

struct FieldSpec {
    std::string name{};  // up to 10 characters
    char type = 'C';     // C, N, D, L
    int width = 0;
    int decimals = 0;
};

struct Field {
    std::string name{};
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0;  // in the record, after the flag byte
};

struct TableHeader {
    std::uint8_t version = 0x03;
    std::uint32_t recordCount = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    bool appendUnderway = false;
    std::vector<Field> fields{};
};

// Decodes and checks the header bytes of a file of `fileSize` bytes. `bytes` holds at least the
// header length, or everything the file has when it is shorter. Throws the corruption error
// naming `file` when any value cannot be trusted: short header, unknown version, descriptors
// past the header, a field type or width we cannot read, a header or record length that does not
// match the fields, or more records than the file holds.
TableHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& file);
// The header length stated by the first bytes (at least 12 of them), unchecked.
std::uint32_t statedHeaderLength(std::string_view first12);

// Checks a field list for a new table; throws a DbError (argument) for a bad name, type or width.
std::vector<Field> layoutFields(const std::vector<FieldSpec>& requested);
// The full header of a new table with `recordCount` records and today's date.
std::string buildHeader(const std::vector<Field>& fields, std::uint32_t recordCount);
// The three date bytes of the header for `day`.
std::string headerDate(Date day);
void putU32(char* out, std::uint32_t value);

// Field values. `raw` is exactly the field's bytes. Each throws the corruption error naming
// `file` when the bytes are no value of the field's type.
Amount decodeAmount(std::string_view raw, const std::string& file);
double decodeNumber(std::string_view raw, const std::string& file);
Date decodeDate(std::string_view raw, const std::string& file);
bool decodeLogical(std::string_view raw);
// The field's bytes for a value; throws a DbError (data width) when the value does not fit.
std::string encodeAmount(Amount value, const Field& field);
std::string encodeNumber(double value, const Field& field);
std::string encodeText(std::string_view bytes, const Field& field);

}  // namespace zup::support::storage
