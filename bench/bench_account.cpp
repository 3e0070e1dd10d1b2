/*
 * Builds the benchmark accounts and computes the floor they are measured against. writeAccount has
 * the program make an empty account, then rewrites its table with fixed-width records and the new
 * count in the header; recordCount reads that count back so a matching account is reused.
 * MappedTable maps a table read-only and sums each record's amount field, and bareSum wraps it for
 * a single pass.
 */
#include "bench_account.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "accounts/account_files.h"
#include "accounts/base_path.h"

namespace zup::bench {

namespace {

std::string readFile(const std::string& path) {
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.append(buffer, got);
    std::fclose(in);
    return bytes;
}

void appendRecord(std::string& file, const Movement& m) {
    char record[kRecordLength + 1];
    // Fields in record order are the deletion flag, DATA, IMPORTO, VALUTA, category (25), 12
    // blanks and note (40), for 104 bytes; -12345 cents prints as "   -123.45".
    std::snprintf(record, sizeof record, " 2024%02d%02d%10.2f2024%02d%02d%-25s%-12s%-40s", m.month,
                  m.day, static_cast<double>(m.cents) / 100.0, m.month, m.day, m.category.c_str(),
                  "", m.note.c_str());
    file.append(record, kRecordLength);
}

}  // namespace

void writeAccount(const std::string& base, std::int64_t count,
                  const std::function<Movement(std::int64_t)>& movement) {
    const std::string table = accounts::tableFile(base);
    // The header count is the only check made; the records themselves are not compared.
    if (recordCount(table) == count) return;
    support::WorkArea* area = accounts::createAccountFiles(base);
    accounts::closeAccountTable(area->alias(), base);
    std::string file = readFile(table);
    file.pop_back();  // the end mark
    file.reserve(file.size() + static_cast<std::size_t>(count) * kRecordLength + 1);
    for (std::int64_t i = 0; i < count; ++i)
        appendRecord(file, movement(i));
    file += '\x1a';
    // The count goes into header bytes 4 to 7, low byte first: 1,000,000 is 0x000F4240, written as
    // 40 42 0F 00.
    for (int b = 0; b < 4; ++b)
        file[4 + b] = static_cast<char>((count >> (8 * b)) & 0xFF);
    std::FILE* out = std::fopen(table.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
}

std::int64_t recordCount(const std::string& table) {
    std::FILE* in = std::fopen(table.c_str(), "rb");
    if (!in) return -1;
    unsigned char head[8];
    const bool read = std::fread(head, 1, sizeof head, in) == sizeof head;
    std::fclose(in);
    if (!read) return -1;
    return std::int64_t{head[4]} | std::int64_t{head[5]} << 8 | std::int64_t{head[6]} << 16 |
           std::int64_t{head[7]} << 24;
}

MappedTable::MappedTable(const std::string& table) {
    const int fd = ::open(table.c_str(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    size_ = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // If the map fails, bytes_ stays null and sum returns 0; the mapping stays valid after the
    // descriptor is closed.
    if (mapped != MAP_FAILED) bytes_ = static_cast<const unsigned char*>(mapped);
}

MappedTable::~MappedTable() {
    if (bytes_) ::munmap(const_cast<unsigned char*>(bytes_), size_);
}

std::int64_t MappedTable::sum() const {
    if (!bytes_) return 0;
    // Records start after the header, whose length is in bytes 8 and 9, low byte first; the
    // one-byte end mark never fills a whole record, so the loop skips it.
    const std::size_t header = bytes_[8] | (bytes_[9] << 8);
    std::int64_t sum = 0;
    for (std::size_t at = header; at + kRecordLength <= size_; at += kRecordLength) {
        const unsigned char* amount = bytes_ + at + 9;
        std::int64_t value = 0;
        bool negative = false;
        for (int k = 0; k < 10; ++k) {
            if (amount[k] == '-') negative = true;
            // Only the sign and the digits count, so the decimal point drops out: "   -123.45"
            // becomes -12345 cents.
            if (amount[k] >= '0' && amount[k] <= '9') value = value * 10 + (amount[k] - '0');
        }
        sum += negative ? -value : value;
    }
    return sum;
}

std::int64_t bareSum(const std::string& table) {
    return MappedTable(table).sum();
}

}  // namespace zup::bench
