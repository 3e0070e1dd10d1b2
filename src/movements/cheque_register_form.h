#pragma once

#include <string>

#include "movements/cheque_register.h"
#include "support/drawn_window.h"
#include "support/forms/form_template.h"
#include "support/storage/work_area.h"

namespace zup::movements {

// Form "ASSEGNI": the register text, read-only, with "Chiudi" and "Stampa".
const support::FormTemplate& chequeRegisterForm();
inline constexpr int kRegisterTextField = 101;
inline constexpr int kRegisterPrintButton = 202;

// The printed register, in the preview: margin 3, the page header of the register on every
// page and the page number at the foot.
void printChequeRegister(const ChequeRegister& chequeRegister);

// The issued-cheque command of an account window: builds the register and shows it.
void ASSEGNI(support::WorkArea& area, const std::string& basePath,
             support::DrawnWindow* window = nullptr);

}  // namespace zup::movements
