#pragma once

#include <optional>
#include <string>

namespace zup::support {

// Whether balances count only movements whose value date has been reached: section
// "Parametri", key "Saldo valuta" of the program ini file, on when the value begins with "Si"
// in exactly that case.
bool valueDateBalance(const std::string& programIni = "ZUP.INI");

// The size the user last gave an account window, in pixels, and whether it was maximised.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool maximised = false;

    bool operator==(const WindowSize&) const = default;
};

// Kept in section "Finestra conto" of the user file (keys "Larghezza", "Altezza" and
// "Ingrandita", "Si" or "No"); none while the file lacks a usable size.
std::optional<WindowSize> accountWindowSize(const std::string& userFile);
// A user file that cannot be written is left as it was: the next window opens at its own size.
void rememberAccountWindowSize(const std::string& userFile, const WindowSize& size);

}  // namespace zup::support
