#pragma once

#include <string>

namespace zup::app {

// The program's identifier, written into every new account as its signature.
inline constexpr const char* PRG_ID = "VELT_Software_ZUP";
inline constexpr const char* kProgramVersion = "1.43";
inline constexpr const char* kProgramTitle = "ZUP - Brivatta";

// Whether balances count only movements whose value date has been reached: section
// "Parametri", key "Saldo valuta" of the program ini file, on when the value begins with "Si"
// in exactly that case.
bool valueDateBalance(const std::string& programIni = "ZUP.INI");

}  // namespace zup::app
