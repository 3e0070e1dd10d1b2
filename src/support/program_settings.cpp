#include "support/program_settings.h"

#include <charconv>

#include "support/ini_file.h"

namespace zup::support {

namespace {

constexpr const char* kWindowSection = "Finestra conto";
constexpr int kLargestSide = 100000;

// A side of a window: a whole number of pixels, at least one, within any screen.
std::optional<int> sideOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int side = 0;
    const auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), side);
    if (failure != std::errc() || end != text->data() + text->size()) return std::nullopt;
    if (side < 1 || side > kLargestSide) return std::nullopt;
    return side;
}

}  // namespace

bool valueDateBalance(const std::string& programIni) {
    const auto document = support::readIniFile(programIni);
    if (!document) return false;
    return document->get("Parametri", "Saldo valuta").value_or("No").starts_with("Si");
}

std::optional<WindowSize> accountWindowSize(const std::string& userFile) {
    const auto document = support::readIniFile(userFile);
    if (!document) return std::nullopt;
    const auto width = sideOf(document->get(kWindowSection, "Larghezza"));
    const auto height = sideOf(document->get(kWindowSection, "Altezza"));
    if (!width || !height) return std::nullopt;
    const bool maximised = document->get(kWindowSection, "Ingrandita").value_or("No") == "Si";
    return WindowSize{*width, *height, maximised};
}

void rememberAccountWindowSize(const std::string& userFile, const WindowSize& size) {
    if (accountWindowSize(userFile) == size) return;
    auto document = support::readIniFile(userFile).value_or(support::IniDocument::parse(""));
    document.set(kWindowSection, "Larghezza", std::to_string(size.width));
    document.set(kWindowSection, "Altezza", std::to_string(size.height));
    document.set(kWindowSection, "Ingrandita", size.maximised ? "Si" : "No");
    support::writeIniFile(userFile, document);
}

}  // namespace zup::support
