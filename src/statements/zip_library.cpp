/*
 * Loads libzip at run time with dlopen and binds each function ZipLibrary lists by dlsym, once per
 * program; zipLibrary hands out the bound table or throws a StatementError naming the library.
 */
#include "statements/zip_library.h"

#include <dlfcn.h>

#include <optional>

#include "statements/statement_error.h"

namespace zup::statements {

namespace {

template <typename Function>
bool bind(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// By the name of the very library the program was built against: another version of it may
// lay out its structures otherwise.
std::optional<ZipLibrary> load() {
    // RTLD_NOW resolves every symbol at once, so a broken library fails here; RTLD_LOCAL keeps its
    // symbols out of the global namespace.
    void* library = ::dlopen(ZUP_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    ZipLibrary z{};
    // The && chain stops at the first name not found, and any one missing makes the whole load
    // fail.
    const bool bound = bind(library, z.errorInit, "zip_error_init") &&
                       bind(library, z.errorFini, "zip_error_fini") &&
                       bind(library, z.sourceBufferCreate, "zip_source_buffer_create") &&
                       bind(library, z.sourceFree, "zip_source_free") &&
                       bind(library, z.openFromSource, "zip_open_from_source") &&
                       bind(library, z.discard, "zip_discard") &&
                       bind(library, z.statInit, "zip_stat_init") &&
                       bind(library, z.stat, "zip_stat") && bind(library, z.fopen, "zip_fopen") &&
                       bind(library, z.fread, "zip_fread") && bind(library, z.fclose, "zip_fclose");
    if (!bound) return std::nullopt;
    return z;
}

}  // namespace

const ZipLibrary& zipLibrary() {
    // Initialised once and thread-safely; a failed load is remembered, so every later call throws
    // again without retrying.
    static const std::optional<ZipLibrary> library = load();
    if (!library)
        throw StatementError("Per leggere i file XLSX serve la libreria " ZUP_LIBZIP_SONAME
                             ", che non è installata.");
    return *library;
}

}  // namespace zup::statements
