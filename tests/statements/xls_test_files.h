/*
 * Builds test workbooks from the inside out. Little-endian helpers feed a type-and-length record
 * wrapper, and cell records are made from that. workbookStream joins global and sheet records into
 * one BIFF stream, and compoundFile wraps named streams in an OLE2 container. compoundFile lays
 * sectors down in a fixed order: large streams, mini stream, mini table, directory, then FAT and
 * DIFAT. That way every start index is known before the header that points at them is written.
 */
#pragma once

// Writes small old-Excel workbooks for the reader's tests: BIFF records, and the OLE2 compound
// file around them, laid out as the tests need (sector size, mini stream, DIFAT).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zup::statements::xls_test {

// Low byte first; bits above 16 are dropped, so le16(0x12345) writes 0x45, 0x23.
inline std::string le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

inline std::string le32(std::uint32_t value) {
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// Writes the double's IEEE bits as two little-endian words, low word first, the way a NUMBER
// record stores them.
inline std::string le64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
}

// Type, then body length, both 16-bit, then the body; eof() is just the four bytes 0A 00 00 00.
inline std::string record(unsigned type, std::string_view body) {
    return le16(type) + le16(static_cast<unsigned>(body.size())) + std::string(body);
}

inline std::string cell(unsigned row, unsigned column, unsigned style) {
    return le16(row) + le16(column) + le16(style);
}

// Strings as BIFF8 writes them: Latin-1 bytes with a zero flag.
inline std::string biff8Text(std::string_view latin1) {
    return le16(static_cast<unsigned>(latin1.size())) + '\0' + std::string(latin1);
}

inline std::string labelSst(unsigned row, unsigned column, std::uint32_t index) {
    return record(0x00FD, cell(row, column, 0) + le32(index));
}

inline std::string number(unsigned row, unsigned column, unsigned style, double value) {
    return record(0x0203, cell(row, column, style) + le64(value));
}

inline std::string rk(unsigned row, unsigned column, unsigned style, std::uint32_t value) {
    return record(0x027E, cell(row, column, style) + le32(value));
}

// Body is 16 bytes: version, kind (5 for the globals, 0x10 for a worksheet in workbookStream) and
// 12 zero bytes.
inline std::string bof(unsigned kind, unsigned version = 0x0600) {
    return record(0x0809, le16(version) + le16(kind) + std::string(12, '\0'));
}

inline std::string eof() {
    return record(0x000A, "");
}

struct SheetSpec {
    std::string name;
    std::string records;  // between its BOF and EOF
};

// A workbook stream: the globals' records between BOF and the sheets' BOUNDSHEETs, then the
// sheets. BIFF5 (version 0x0500) writes names as bytes without the flag.
inline std::string workbookStream(std::string_view globals, const std::vector<SheetSpec>& sheets,
                                  unsigned version = 0x0600) {
    // Each offset takes a fixed four bytes, so the records' size can be measured first with zero
    // offsets.
    const auto boundSheets = [&](const std::vector<std::uint32_t>& offsets) {
        std::string out;
        for (std::size_t k = 0; k < sheets.size(); ++k) {
            // The name length takes one byte; BIFF8 adds a zero flag byte after it.
            std::string name(1, static_cast<char>(sheets[k].name.size()));
            if (version == 0x0600) name += '\0';
            out += record(0x0085, le32(offsets[k]) + std::string(2, '\0') + name + sheets[k].name);
        }
        return out;
    };
    std::vector<std::uint32_t> offsets(sheets.size());
    // Where the first sheet's BOF begins: globals BOF, globals, BOUNDSHEETs and the 4-byte EOF.
    // With no globals and one sheet named Foglio1 that is 20 + 0 + 19 + 4 = 43.
    std::size_t at = bof(5, version).size() + globals.size() + boundSheets(offsets).size() + 4;
    std::string body;
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        offsets[k] = static_cast<std::uint32_t>(at + body.size());
        body += bof(0x10, version) + sheets[k].records + eof();
    }
    return bof(5, version) + std::string(globals) + boundSheets(offsets) + eof() + body;
}

struct Stream {
    std::string name;
    std::string data;
};

// A compound file holding `streams` at its top, each one right of the one before. Streams under
// 4096 bytes go to the mini stream. The FAT's sectors come last, listed in the header and past
// 109 of them in DIFAT sectors.
inline std::string compoundFile(const std::vector<Stream>& streams, unsigned shift = 9) {
    constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    const std::size_t size = std::size_t{1} << shift;
    std::vector<std::string> sectors;
    std::vector<std::uint32_t> fat;
    // Cuts data into unit-sized pieces, zero-padding the last, and links each piece to the next
    // index. It returns the first index, or the end marker for empty data. into and next grow
    // together, so entry k of next describes piece k.
    const auto chain = [&](std::string data, std::size_t unit, std::vector<std::string>& into,
                           std::vector<std::uint32_t>& next) -> std::uint32_t {
        if (data.empty()) return kEnd;
        const auto first = static_cast<std::uint32_t>(into.size());
        for (std::size_t at = 0; at < data.size(); at += unit) {
            std::string piece = data.substr(at, unit);
            piece.resize(unit, '\0');
            into.push_back(piece);
            next.push_back(static_cast<std::uint32_t>(into.size()));
        }
        next.back() = kEnd;
        return first;
    };
    std::vector<std::string> mini;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> starts;
    for (const Stream& stream : streams)
        starts.push_back(stream.data.size() < 4096 ? chain(stream.data, 64, mini, miniFat)
                                                   : chain(stream.data, size, sectors, fat));
    std::string miniStream, miniTable;
    for (const std::string& piece : mini)
        miniStream += piece;
    for (const std::uint32_t next : miniFat)
        miniTable += le32(next);
    // The mini stream and its table are ordinary sector chains; the root entry and the header
    // point at them.
    const std::uint32_t miniStart = chain(miniStream, size, sectors, fat);
    const std::uint32_t miniFatStart = chain(miniTable, size, sectors, fat);
    // One 128-byte entry: the name widened byte by byte to UTF-16 in 64 bytes, its byte length
    // with terminator, type, colour, left, right and child links, 36 zero bytes, start sector, and
    // a 64-bit size with a zero high half.
    const auto entry = [](std::string_view name, unsigned type, std::uint32_t right,
                          std::uint32_t child, std::uint32_t start, std::size_t length) {
        std::string units;
        for (const char c : name)
            units += le16(static_cast<unsigned char>(c));
        units.resize(64, '\0');
        return units + le16(name.empty() ? 0 : static_cast<unsigned>(2 * name.size() + 2)) +
               static_cast<char>(type) + '\1' + le32(kFree) + le32(right) + le32(child) +
               std::string(36, '\0') + le32(start) + le32(static_cast<std::uint32_t>(length)) +
               le32(0);
    };
    std::string directory =
        entry("Root Entry", 5, kFree, streams.empty() ? kFree : 1, miniStart, miniStream.size());
    // Stream k is entry k+1 and links right to entry k+2, so the streams form one chain of right
    // siblings under the root.
    for (std::size_t k = 0; k < streams.size(); ++k)
        directory += entry(streams[k].name, 2,
                           k + 1 < streams.size() ? static_cast<std::uint32_t>(k + 2) : kFree,
                           kFree, starts[k], streams[k].data.size());
    // Pads to a whole sector: four entries per 512-byte sector, thirty-two per 4096-byte one.
    while (directory.size() % size != 0)
        directory += entry("", 0, kFree, kFree, 0, 0);
    const std::uint32_t directoryStart = chain(directory, size, sectors, fat);
    // FAT sectors, then DIFAT sectors, each counted in the FAT they make.
    const std::size_t perSector = size / 4;
    std::size_t fatCount = 0, difatCount = 0;
    for (;;) {
        // The header lists 109 FAT sectors and each DIFAT sector lists perSector − 1. So with
        // 512-byte sectors, 110 FAT sectors need (1 + 126) / 127 = 1 DIFAT sector. The loop stops
        // at the fewest FAT sectors covering every sector, their own and the DIFAT's included.
        difatCount = fatCount > 109 ? (fatCount - 109 + perSector - 2) / (perSector - 1) : 0;
        if ((sectors.size() + fatCount + difatCount) <= fatCount * perSector) break;
        ++fatCount;
    }
    const auto fatFirst = static_cast<std::uint32_t>(sectors.size());
    // FAT and DIFAT sectors carry their marker values in the FAT instead of chain links.
    for (std::size_t k = 0; k < fatCount; ++k)
        fat.push_back(0xFFFFFFFD);
    for (std::size_t k = 0; k < difatCount; ++k)
        fat.push_back(0xFFFFFFFC);
    fat.resize(fatCount * perSector, kFree);
    // Sector n lies at byte (n + 1) × size, the header filling the space before sector 0.
    std::string body;
    for (const std::string& sector : sectors)
        body += sector;
    for (std::size_t k = 0; k < fatCount * perSector; ++k)
        body += le32(fat[k]);
    std::vector<std::uint32_t> listed;
    for (std::size_t k = 0; k < fatCount; ++k)
        listed.push_back(fatFirst + static_cast<std::uint32_t>(k));
    const auto difatFirst = static_cast<std::uint32_t>(fatFirst + fatCount);
    for (std::size_t k = 0; k < difatCount; ++k) {
        std::string slots;
        for (std::size_t s = 0; s < perSector - 1; ++s) {
            // DIFAT sector k lists FAT sectors from 109 + k·(perSector − 1) on, free past the
            // last.
            const std::size_t index = 109 + k * (perSector - 1) + s;
            slots += le32(index < listed.size() ? listed[index] : kFree);
        }
        // The final four bytes link to the next DIFAT sector, or end the chain.
        body += slots +
                le32(k + 1 < difatCount ? difatFirst + static_cast<std::uint32_t>(k) + 1 : kEnd);
    }
    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Major version 3 goes with 512-byte sectors and 4 with 4096-byte ones; the mini sector shift
    // 6 gives 64 bytes. The mini FAT sector count is the table size rounded up to whole sectors.
    header += std::string(16, '\0') + le16(0x3E) + le16(shift == 9 ? 3 : 4) + le16(0xFFFE) +
              le16(shift) + le16(6) + std::string(10, '\0') +
              le32(static_cast<std::uint32_t>(fatCount)) + le32(directoryStart) + le32(0) +
              le32(4096) + le32(miniFatStart) +
              le32(static_cast<std::uint32_t>(miniTable.size() + size - 1) /
                   static_cast<std::uint32_t>(size)) +
              le32(difatCount ? difatFirst : kEnd) + le32(static_cast<std::uint32_t>(difatCount));
    for (std::size_t k = 0; k < 109; ++k)
        header += le32(k < listed.size() ? listed[k] : kFree);
    // The 109 listed entries bring the header to 512 bytes; with 4096-byte sectors it is padded to
    // a full sector.
    header.resize(size, '\0');
    return header + body;
}

}  // namespace zup::statements::xls_test
