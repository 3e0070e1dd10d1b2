/*
 * Decodes and checks the headers of existing tables, lays out and builds the headers of new ones,
 * and converts field bytes to and from amounts, numbers, dates and logicals. parseHeader walks the
 * 32-byte descriptors up to the terminator and checks each one with readDescriptor. It then checks
 * the header length, the record length and the record count against the fields and the file size,
 * and any mismatch throws the corruption error. layoutFields assigns the record offsets that
 * buildHeader writes. decodeAmount tries a vectorized parse of this program's own format, then a
 * plain scan, then the checked strtod path.
 */
#include "support/storage/dbf_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>

#include "support/clock.h"
#include "support/storage/errors.h"
#include "support/storage/field_bytes.h"
#include "support/storage/record_check.h"
#include "support/text.h"

namespace zup::support::storage {

namespace {

// Little-endian; the caller keeps at + 1 inside b. For example the bytes 0x41 0x01 give 0x0141,
// which is 321.
constexpr std::uint32_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}

// The low half is at `at` and the high half at at + 2.
constexpr std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// parseHeader rejects any version byte not listed here as an unknown version.
bool knownVersion(std::uint8_t v) {
    switch (v) {
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x30:
        case 0x31:
        case 0x83:
        case 0x8B:
        case 0x8E:
        case 0xF5:
            return true;
        default:
            return false;
    }
}

DbError argumentError(const std::string& what,
                      std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenArgument;
    info.subsystem = "DBF";
    info.description = what;
    info.operation = "create";
    return DbError(std::move(info), where);
}

DbError widthError(const Field& field,
                   std::source_location where = std::source_location::current()) {
    ErrorInfo info;
    info.genCode = kGenDataWidth;
    info.subCode = 1021;
    info.subsystem = "DBF";
    info.description = "Data width error";
    info.operation = field.name;
    return DbError(std::move(info), where);
}

// Field widths that a reader of the type can decode.
bool plausibleField(char type, int width, int decimals) {
    switch (type) {
        case 'C':
            return width >= 1;
        case 'N':
        case 'F':
            // Decimals stay below the width, so width 5 allows 0 to 4 decimals.
            return width >= 1 && width <= 20 && decimals < std::max(width, 1);
        case 'D':
            return width == 8;
        case 'L':
            return width == 1;
        case 'M':
            return width == 10 || width == 4;
        default:
            return false;
    }
}

Field readDescriptor(std::string_view d, int offset, const std::string& file) {
    Field f;
    const std::string_view name = d.substr(0, 11);
    // The name ends at the first NUL. Without one, npos makes min take all 11 bytes, which the
    // length check below rejects.
    f.name = std::string(name.substr(0, std::min(name.find('\0'), name.size())));
    // The type is upper-cased before plausibleField sees it, so lower-case type letters are
    // accepted.
    f.type = upperAscii(static_cast<char>(d[11]));
    f.width = static_cast<std::uint8_t>(d[16]);
    f.decimals = static_cast<std::uint8_t>(d[17]);
    f.offset = offset;
    if (f.name.empty() || f.name.size() > 10) throw corruptionError(file, "bad field name");
    for (unsigned char c : f.name)
        if (c <= 0x20 || c >= 0x7F) throw corruptionError(file, "bad field name");
    if (!plausibleField(f.type, f.width, f.decimals))
        throw corruptionError(file, "bad field descriptor " + f.name);
    return f;
}

// The first record starts right after the descriptors' terminator, after one NUL that some
// dBASE III writers leave there, or after Visual FoxPro's 263-byte database back link. Any other
// length would read every record shifted.
bool headerLengthFits(const TableHeader& h, std::string_view bytes, std::size_t end) {
    // end is the position just after the terminator. With 3 fields it is 32 + 96 + 1 = 129, so 129
    // is accepted, 130 is accepted if byte 129 is NUL, and 392 is accepted for versions 0x30 and
    // 0x31. bytes[end] is in range because headerLength never exceeds bytes.size().
    if (h.headerLength == end) return true;
    if (h.headerLength == end + 1) return bytes[end] == '\0';
    return (h.version == 0x30 || h.version == 0x31) && h.headerLength == end + kBackLinkSize;
}

bool blank(std::string_view raw) {
    // An empty field also counts as blank.
    return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}

#if defined(__SSE2__)
// The form this program writes, read without a branch on its bytes: blanks, an optional sign,
// digits, a point and two decimals, 8 to 16 bytes in all. A pass sums a million of them, and
// the branches of a scan byte by byte guess wrong wherever the digits start. Anything else
// returns nullopt.
std::optional<std::int64_t> writtenCents(std::string_view raw) {
    using namespace bytes;
    const std::size_t n = raw.size();
    if (n < 8 || n > 16) return std::nullopt;
    const NumberBytes b = NumberBytes::of(raw);
    // Bit i stands for byte i of raw, so content marks the bytes that are not blank.
    const unsigned content = ~b.blanks & ((1u << n) - 1);
    // x & -x keeps the lowest set bit, which marks the first byte that is not blank. An all-blank
    // field gives 0, and the run check below then fails.
    const unsigned first = content & (0u - content);
    const unsigned point = 1u << (n - 3);
    const unsigned sign = b.signs & first;
    // One run of content to the end, the point before the last two, digits everywhere else
    // but the sign (none before the point reads as 0).
    if (content + first != 1u << n || b.points != point ||
        (b.digits & 0xFFFFu) != (content & ~point & ~sign))
        return std::nullopt;
    const std::size_t units = n - 3;
    // Bytes shifted in from outside the units are no digits and count as leading zeros.
    std::int64_t whole;
    // For n = 16 there are 13 units: the high part keeps bytes 0 to 4 of the first load after a
    // 3-byte shift, and the low part reads bytes 5 to 12. The result is high * 10^8 + low.
    if (units >= 8) {
        const std::uint64_t high =
            units > 8 ? eightDigits(load8(raw.data()) << (8 * (16 - units))) : 0;
        whole = static_cast<std::int64_t>(high * 100000000 +
                                          eightDigits(load8(raw.data() + units - 8)));
    } else {
        whole = eightDigits(load8(raw.data()) << (8 * (8 - units)));
    }
    // For "   -123.45", whole 123 becomes 12300, plus 45 gives 12345 before the sign is applied.
    const std::int64_t cents = whole * 100 + twoDigits(raw.data() + n - 2);
    // ctz gives the index of the sign byte; only '-' negates, so '+' leaves the value as it is.
    return sign != 0 && raw[static_cast<std::size_t>(__builtin_ctz(sign))] == '-' ? -cents : cents;
}
#endif

// The common case without a copy: blanks, an optional sign, up to 16 digits, at most two
// decimals, blanks. Anything else (more decimals, exponent-free oddities, damage) returns nullopt
// and takes the checked path.
std::optional<std::int64_t> plainCents(std::string_view raw) {
    std::size_t i = 0;
    const std::size_t n = raw.size();
    while (i < n && raw[i] == ' ')
        ++i;
    bool negative = false;
    // Only one sign is taken, and only right after the leading blanks.
    if (i < n && (raw[i] == '-' || raw[i] == '+')) negative = raw[i++] == '-';
    std::int64_t units = 0;
    int digits = 0, decimals = -1;
    for (; i < n; ++i) {
        const char c = raw[i];
        if (c >= '0' && c <= '9') {
            // Digits on both sides of the point build one integer: "12.5" gives 125 with one
            // decimal.
            units = units * 10 + (c - '0');
            ++digits;
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    while (i < n && raw[i] == ' ')
        ++i;
    // 16 digits keep the value within int64 after the scaling below: 10^16 * 100 = 10^18.
    if (i != n || digits == 0 || digits > 16 || decimals > 2) return std::nullopt;
    // The value is scaled up to cents: "12.5" gives 125 * 10 = 1250, and "7" (no point, decimals
    // -1) gives 700.
    for (int d = std::max(decimals, 0); d < 2; ++d)
        units *= 10;
    return negative ? -units : units;
}

std::string rightAligned(const std::string& text, const Field& field) {
    // Text that is too long throws instead of being cut. For example "1.5" in width 5 becomes "
    // 1.5".
    if (text.size() > static_cast<std::size_t>(field.width)) throw widthError(field);
    return std::string(static_cast<std::size_t>(field.width) - text.size(), ' ') + text;
}

}  // namespace

// Lets a reader learn how many bytes to read before parseHeader checks them.
std::uint32_t statedHeaderLength(std::string_view first12) {
    return u16(first12, 8);
}

TableHeader parseHeader(std::string_view bytes, std::uint64_t fileSize, const std::string& file) {
    // The minimum is the 32-byte fixed part plus the terminator byte.
    if (bytes.size() < kFixedHeaderSize + 1 || fileSize < kFixedHeaderSize + 1)
        throw corruptionError(file, "short header");
    TableHeader h;
    h.version = static_cast<std::uint8_t>(bytes[0]);
    h.recordCount = u32(bytes, 4);
    h.headerLength = u16(bytes, 8);
    h.recordLength = u16(bytes, 10);
    h.appendUnderway = bytes[kAppendUnderwayOffset] != 0;
    if (!knownVersion(h.version)) throw corruptionError(file, "unknown version");
    // The smallest header holds one descriptor and the terminator, 65 bytes. The header must also
    // fit within both the file and the bytes passed in.
    if (h.headerLength < kFixedHeaderSize + kDescriptorSize + 1 || h.headerLength > fileSize ||
        h.headerLength > bytes.size())
        throw corruptionError(file, "bad header length");
    // Byte 0 of a record is the deletion flag, so the first field starts at offset 1.
    int offset = 1;
    std::size_t at = kFixedHeaderSize;
    while (true) {
        // The first check keeps the terminator read in range, and the second one refuses a
        // descriptor cut off by the header length.
        if (at >= h.headerLength) throw corruptionError(file, "descriptors past the header");
        if (static_cast<std::uint8_t>(bytes[at]) == kHeaderTerminator) break;
        if (at + kDescriptorSize > h.headerLength)
            throw corruptionError(file, "descriptors past the header");
        h.fields.push_back(readDescriptor(bytes.substr(at, kDescriptorSize), offset, file));
        // Offsets add up the widths: C width 10 then N width 8 give offsets 1 and 11, and a record
        // length of 19.
        offset += h.fields.back().width;
        at += kDescriptorSize;
    }
    if (h.fields.empty()) throw corruptionError(file, "no fields");
    if (!headerLengthFits(h, bytes, at + 1))
        throw corruptionError(file, "header length does not match the fields");
    if (static_cast<std::uint32_t>(offset) != h.recordLength)
        throw corruptionError(file, "record length does not match the fields");
    // Computed in 64 bits, so 2^32 records of up to 2^16 bytes cannot overflow. Bytes past the
    // counted records are allowed; a file too short for them is not.
    const std::uint64_t needed =
        std::uint64_t{h.headerLength} + std::uint64_t{h.recordCount} * h.recordLength;
    if (needed > fileSize) throw corruptionError(file, "record count beyond the file");
    return h;
}

std::vector<Field> layoutFields(const std::vector<FieldSpec>& requested) {
    // Between 1 and 255 fields are accepted.
    if (requested.empty() || requested.size() > 255) throw argumentError("bad field list");
    std::vector<Field> fields;
    int offset = 1;
    for (const FieldSpec& s : requested) {
        Field f{upperAscii(s.name), upperAscii(s.type), s.width, s.decimals, offset};
        const bool nameOk = !f.name.empty() && f.name.size() <= 10 &&
                            std::all_of(f.name.begin(), f.name.end(), [](unsigned char c) {
                                return std::isalnum(c) || c == '_';
                            });
        // Memo fields are refused for new tables, and the width must fit one descriptor byte.
        // Names allow only letters, digits and underscores.
        if (!nameOk || f.type == 'M' || f.width > 254 ||
            !plausibleField(f.type, f.width, f.decimals))
            throw argumentError("bad field " + s.name);
        offset += f.width;
        fields.push_back(std::move(f));
    }
    // The final offset is the record length, which must fit the 16-bit header field.
    if (offset > 65535) throw argumentError("record too long");
    return fields;
}

// Writes the value little-endian, the order u32 reads.
void putU32(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Each part is one byte, with the year stored as an offset from 1900.
std::string headerDate(Date day) {
    return {static_cast<char>(day.year() - 1900), static_cast<char>(day.month()),
            static_cast<char>(day.day())};
}

std::string buildHeader(const std::vector<Field>& fields, std::uint32_t recordCount) {
    // 32 + 32 * n + 1, so 2 fields give 97. No padding byte or back link is added, so
    // headerLengthFits accepts it as an exact fit.
    const std::size_t length = kFixedHeaderSize + kDescriptorSize * fields.size() + 1;
    std::string h(length, '\0');
    h[0] = 0x03;
    h.replace(kUpdateDateOffset, 3, headerDate(today()));
    putU32(&h[kRecordCountOffset], recordCount);
    h[8] = static_cast<char>(length & 0xFF);
    h[9] = static_cast<char>(length >> 8);
    // An empty list would leave only the flag byte, but layoutFields never returns one.
    const int recordLength = fields.empty() ? 1 : fields.back().offset + fields.back().width;
    h[10] = static_cast<char>(recordLength & 0xFF);
    h[11] = static_cast<char>(recordLength >> 8);
    h[29] = static_cast<char>(kCodePage1252);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        char* d = &h[kFixedHeaderSize + kDescriptorSize * i];
        // The string starts zero-filled, and names have at most 10 characters, so each name ends
        // NUL-padded within its 11 bytes.
        std::copy(fields[i].name.begin(), fields[i].name.end(), d);
        d[11] = fields[i].type;
        d[16] = static_cast<char>(fields[i].width);
        d[17] = static_cast<char>(fields[i].decimals);
    }
    h[length - 1] = static_cast<char>(kHeaderTerminator);
    return h;
}

// The fallback rounds half away from zero: "1.125" (three decimals, refused by plainCents) gives
// 112.5 cents, which becomes 113. A blank field gives a default Amount.
Amount decodeAmount(std::string_view raw, const std::string& file) {
#if defined(__SSE2__)
    if (auto cents = writtenCents(raw)) return Amount::fromCents(*cents);
#endif
    if (auto cents = plainCents(raw)) return Amount::fromCents(*cents);
    if (blank(raw)) return Amount();
    return Amount::fromCents(std::llround(decodeNumber(raw, file) * 100.0));
}

double decodeNumber(std::string_view raw, const std::string& file) {
    // Blank returns 0.0 before validNumber, and strtod only ever sees bytes that validNumber
    // accepted.
    if (blank(raw)) return 0.0;
    if (!validNumber(raw)) throw corruptionError(file, "bad numeric value");
    return std::strtod(std::string(raw).c_str(), nullptr);
}

Date decodeDate(std::string_view raw, const std::string& file) {
    if (blank(raw)) return Date();
    if (auto d = Date::fromStorage(raw)) return *d;
    throw corruptionError(file, "bad date value");
}

bool decodeLogical(std::string_view raw) {
    // The bytes T, t, Y and y are true; anything else, and an empty field, is false.
    return !raw.empty() && std::string_view("TtYy").find(raw[0]) != std::string_view::npos;
}

std::string encodeAmount(Amount value, const Field& field) {
    const std::int64_t cents = value.cents();
    const std::uint64_t magnitude = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
    std::string digits;
    // With 2 or more decimals, cents are written exactly and padded with zeros: 1234 cents with 3
    // decimals gives "12.340".
    if (field.decimals >= 2) {
        digits = std::to_string(magnitude / 100) + "." + std::to_string(magnitude % 100 / 10) +
                 std::to_string(magnitude % 10) +
                 std::string(static_cast<std::size_t>(field.decimals - 2), '0');
    } else {
        const std::uint64_t scale = field.decimals == 1 ? 10 : 1;
        const std::uint64_t unitsPerStep = 100 / scale;
        // Rounds the magnitude half up. With 1 decimal, 1235 cents gives (1235 + 5) / 10 = 124,
        // written "12.4". With 0 decimals, 1250 cents gives (1250 + 50) / 100 = 13. Negative
        // values round away from zero.
        const std::uint64_t scaled = (magnitude + unitsPerStep / 2) / unitsPerStep;
        digits = std::to_string(scaled / scale);
        if (field.decimals == 1) digits += '.' + std::to_string(scaled % scale);
    }
    return rightAligned(cents < 0 ? "-" + digits : digits, field);
}

std::string encodeNumber(double value, const Field& field) {
    char buffer[64];
    // printf does the rounding to the field's decimals; rightAligned then checks the width.
    std::snprintf(buffer, sizeof buffer, "%.*f", field.decimals, value);
    return rightAligned(buffer, field);
}

std::string encodeText(std::string_view bytes, const Field& field) {
    // Text is cut to the width or padded with spaces: "AB" in width 4 gives "AB  ".
    std::string out(bytes.substr(0, static_cast<std::size_t>(field.width)));
    out.resize(static_cast<std::size_t>(field.width), ' ');
    return out;
}

}  // namespace zup::support::storage
