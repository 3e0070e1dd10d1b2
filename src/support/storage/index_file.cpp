#include "support/storage/index_file.h"

#include <cstring>
#include <string_view>

#include "support/storage/errors.h"
#include "support/storage/file_layer.h"

namespace zup::support::storage {

namespace {

constexpr std::string_view kMagic("ZUPIDX2\x1a", 8);
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kMaxOrders = 1000;

// FNV-1a taken eight bytes at a time, then byte by byte for the rest.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 1099511628211ULL;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
    return hash;
}

void putU(char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t getU(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)])}
                 << (8 * i);
    return value;
}

}  // namespace

std::uint64_t IndexFile::changeMark() const {
    std::uint64_t mark = orders.size();
    for (const Order& o : orders)
        mark += o.changes();
    return mark;
}

void IndexFile::write(Table& table) {
    std::string bytes(kHeaderSize, '\0');
    for (const Order& o : orders)
        o.serialize(bytes);
    bytes.replace(0, kMagic.size(), kMagic);
    putU(&bytes[16], table.recordCount(), 4);
    putU(&bytes[20], orders.size(), 4);
    putU(&bytes[8], checksum(std::string_view(bytes).substr(16)), 8);
    auto file = fileLayer().open(path, OpenMode::CreateNew);
    try {
        file->writeAt(0, bytes.data(), bytes.size());
    } catch (...) {
        // A half-written index (a full disk) would only be refused as corrupt later.
        file.reset();
        fileLayer().remove(path);
        throw;
    }
    writtenAt = changeMark();
}

IndexFile IndexFile::read(const std::string& path, Table& table) {
    auto file = fileLayer().open(path, OpenMode::ReadOnly);
    std::string bytes(file->size(), '\0');
    bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
    const std::string_view all(bytes);
    if (all.size() < kHeaderSize || all.substr(0, kMagic.size()) != kMagic)
        throw corruptionError(path, "not an index file");
    if (getU(all, 8, 8) != checksum(all.substr(16))) throw corruptionError(path, "bad checksum");
    const std::uint64_t orderCount = getU(all, 20, 4);
    if (getU(all, 16, 4) != table.recordCount() || orderCount == 0 || orderCount > kMaxOrders)
        throw corruptionError(path, "index does not match the table");
    IndexFile index;
    index.path = path;
    std::string_view rest = all.substr(kHeaderSize);
    for (std::uint64_t i = 0; i < orderCount; ++i)
        index.orders.push_back(Order::deserialize(rest, table, path));
    if (!rest.empty()) throw corruptionError(path, "trailing bytes");
    index.writtenAt = index.changeMark();
    return index;
}

}  // namespace zup::support::storage
