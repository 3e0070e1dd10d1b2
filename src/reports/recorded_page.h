#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zup::reports {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    constexpr auto operator<=>(const Rgb&) const = default;
};

// The report colours: attention and negative balances, balances of zero or more, row stripes.
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kLightGrey{220, 220, 220};

// A printer font: its height is already in device units of the job that created it, so a
// recorded page replays at the size it was laid out with.
struct PrintFont {
    std::string family{};
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    auto operator<=>(const PrintFont&) const = default;
};

enum class Align { Left, Right, Centre };

// A text whose top edge is at y; x is its left end, right end or centre as `align` says.
struct TextItem {
    int x = 0, y = 0;
    std::string text{};  // UTF-8
    PrintFont font{};
    Rgb color = kBlack;
    std::optional<Rgb> background{};  // opaque background behind the text when set
    Align align = Align::Left;
    auto operator<=>(const TextItem&) const = default;
};

struct Pen {
    int width = 1;  // device units; 0 draws the thinnest line the device has
    Rgb color = kBlack;
    auto operator<=>(const Pen&) const = default;
};

struct LineItem {
    int top = 0, left = 0, bottom = 0, right = 0;
    Pen pen{};
    auto operator<=>(const LineItem&) const = default;
};

// Filled with `color`, edges included on top and left, excluded on bottom and right.
struct RectItem {
    int top = 0, left = 0, bottom = 0, right = 0;
    Rgb color = kBlack;
    auto operator<=>(const RectItem&) const = default;
};

using PageItem = std::variant<TextItem, LineItem, RectItem>;

// One page as it was drawn, in the device units of the job that drew it. It is replayed
// scaled on the screen, on another printer or into a PDF, so the report runs only once.
struct RecordedPage {
    std::vector<PageItem> items{};

    std::vector<TextItem> texts() const;
};

}  // namespace zup::reports
