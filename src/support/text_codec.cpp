#include "support/text_codec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zup::support {

namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t decodeByte(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

int encodeChar(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5) return U'\uFFFD';
    char32_t c = lead & (0x3F >> extra);
    const std::size_t start = pos;
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            pos = start;
            return U'\uFFFD';
        }
        c = (c << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    return c;
}

char* writeUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, writeUtf8(bytes, c));
}

std::size_t utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count)
        nextCodePoint(utf8, pos);
    return count;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    appendCp1252AsUtf8(out, bytes);
    return out;
}

namespace {
constexpr std::uint64_t kHighBits = 0x8080808080808080;
}  // namespace

void appendCp1252AsUtf8(std::string& out, std::string_view bytes) {
    // Stored texts are mostly ASCII: runs of it go across whole, found eight bytes at a time.
    std::size_t run = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::uint64_t eight = 0;
        while (at + sizeof eight <= bytes.size() &&
               (std::memcpy(&eight, bytes.data() + at, sizeof eight), eight & kHighBits) == 0)
            at += sizeof eight;
        if (at == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b < 0x80) continue;
        out.append(bytes.substr(run, at - run));
        appendUtf8(out, decodeByte(b));
        run = at + 1;
    }
    out.append(bytes.substr(run));
}

char* writeCp1252AsUtf8(char* out, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        std::uint64_t eight = 0;
        if (at + sizeof eight <= bytes.size() &&
            (std::memcpy(&eight, bytes.data() + at, sizeof eight), eight & kHighBits) == 0) {
            std::memcpy(out, &eight, sizeof eight);
            out += sizeof eight;
            at += sizeof eight;
            continue;
        }
        out = writeUtf8(out, decodeByte(static_cast<unsigned char>(bytes[at++])));
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const int b = encodeChar(nextCodePoint(utf8, pos));
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

std::optional<Unstorable> firstUnstorable(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t c = nextCodePoint(utf8, pos);
        const auto lead = static_cast<unsigned char>(utf8[start]);
        if (c == U'\uFFFD' && utf8.substr(start, pos - start) != "\xEF\xBF\xBD")
            return Unstorable{Unstorable::Kind::NotUtf8, c, lead};
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return Unstorable{Unstorable::Kind::Control, c, lead};
        if (encodeChar(c) < 0) return Unstorable{Unstorable::Kind::OutsideCodePage, c, lead};
    }
    return std::nullopt;
}

std::string O2A(std::string_view utf8) {
    struct Pair {
        unsigned char dosByte;
        char32_t letter;
    };
    static constexpr Pair kPairs[] = {{133, U'à'}, {138, U'è'}, {130, U'é'},
                                      {141, U'ì'}, {149, U'ò'}, {151, U'ù'}};
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = nextCodePoint(utf8, pos);
        for (const auto& pair : kPairs)
            if (c == decodeByte(pair.dosByte)) c = pair.letter;
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace zup::support
