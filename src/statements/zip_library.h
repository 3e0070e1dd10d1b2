#pragma once

#include <zip.h>

namespace zup::statements {

// libzip is loaded when a workbook is first read, not at every start of the program: with the
// libraries it brings (cryptography among them) it takes longer to load than a small account's
// whole balance takes to compute.
struct ZipLibrary {
    decltype(&::zip_error_init) errorInit;
    decltype(&::zip_error_fini) errorFini;
    decltype(&::zip_source_buffer_create) sourceBufferCreate;
    decltype(&::zip_source_free) sourceFree;
    decltype(&::zip_open_from_source) openFromSource;
    decltype(&::zip_discard) discard;
    decltype(&::zip_stat_init) statInit;
    decltype(&::zip_stat) stat;
    decltype(&::zip_fopen) fopen;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
};

// The library, loaded on the first call; a StatementError saying what is missing when it cannot
// be loaded.
const ZipLibrary& zipLibrary();

}  // namespace zup::statements
