#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace zup::support::storage {

// A pass over a big table's records is cut into parts, one per core, each on a thread of its own;
// a part smaller than this is not worth a thread. Tests lower it to cut small tables.
inline std::uint32_t& recordsPerPart() {
    static std::uint32_t records = 1U << 16;
    return records;
}

inline unsigned partsFor(std::uint32_t records) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    return std::clamp(records / recordsPerPart(), 1U, cores);
}

// Runs `work(part, begin, end)` for each of `parts` parts of the records [0, count), in order of
// their record numbers, and waits for all; an exception is rethrown afterwards, the one of the
// first part that failed, as one pass would have met it first.
template <typename Work>
void inParts(std::uint32_t count, unsigned parts, Work&& work) {
    std::vector<std::exception_ptr> failure(parts);
    const auto run = [&](unsigned part) {
        const auto begin = static_cast<std::uint32_t>(std::uint64_t{count} * part / parts);
        const auto end = static_cast<std::uint32_t>(std::uint64_t{count} * (part + 1) / parts);
        try {
            work(part, begin, end);
        } catch (...) {
            failure[part] = std::current_exception();
        }
    };
    if (parts <= 1) {
        run(0);
    } else {
        // Every part on a helper, this thread waiting: were it to run one, its stack writes
        // would share cache lines with the closures the helpers read at every record.
        std::vector<std::jthread> helpers;
        unsigned part = 0;
        try {
            for (; part < parts; ++part)
                helpers.emplace_back(run, part);
        } catch (const std::system_error&) {
            for (; part < parts; ++part)  // no thread to be had: this one does the rest
                run(part);
        }
    }
    for (const std::exception_ptr& f : failure)
        if (f) std::rethrow_exception(f);
}

}  // namespace zup::support::storage
