#include "support/file_copy.h"

#include <vector>

#include "support/storage/errors.h"
#include "support/storage/file_layer.h"

namespace zup::support {

void copyFile(const std::string& from, const std::string& to) {
    using storage::OpenMode;
    auto source = storage::fileLayer().open(from, OpenMode::ReadOnly);
    auto target = storage::fileLayer().open(to, OpenMode::Create);
    std::vector<char> buffer(1 << 20);
    std::uint64_t offset = 0;
    for (std::size_t got; (got = source->readAt(offset, buffer.data(), buffer.size())) > 0;) {
        target->writeAt(offset, buffer.data(), got);
        offset += got;
    }
    target->sync();
}

}  // namespace zup::support
