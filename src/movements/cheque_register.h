#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "support/drawn_window.h"
#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::movements {

// The register of issued cheques as one fixed-pitch text of 93-character lines: the column
// heading, a rule and one line per cheque in date order (entry order on one date), CR LF
// between lines and none after the last. UTF-8, the fields as stored with their blank padding.
inline constexpr std::string_view kRegisterHeading =
    "   DATA           IMPORTO    VALUTA    N. ASSEGNO    NOTE                                    ";
inline constexpr std::size_t kRegisterWidth = 93;

struct ChequeRegister {
    std::string text;
    std::string bank, iban;  // of the account, for the printed page header
};

// Builds the register through a view of the account's table in its date order. The table is in
// the same order on the same record afterwards, and the window (if any) does not draw while the
// view is set. Nothing when the drive is not ready or a file could not be read: the user has
// been told.
std::optional<ChequeRegister> chequeRegister(support::WorkArea& area, const std::string& basePath,
                                             support::DrawnWindow* window = nullptr);

}  // namespace zup::movements
