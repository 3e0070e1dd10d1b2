#pragma once

#include <string>
#include <vector>

namespace zup::support {

struct FormControl;

// What a control of a form is. Edit fields differ by what they bind: a text, a number shown
// through a numeric picture, or a date.
enum class ControlKind {
    Label,             // static text; a bound label shows its value instead of its caption
    TextField,         // single-line text, "@!" upper-cases it; hidden input for passwords
    NumberField,       // single-line number through its picture, right-aligned
    DateField,         // single-line date, "dd/mm/yyyy"
    DropDownList,      // one of its items
    EditableDropDown,  // an edit with a list of proposals
    BrowseList,        // rows of a browse source, with columns
    MultiLineText,     // read-only text with a vertical scroll bar, fixed-pitch
    PushButton,
    RadioButton,  // radio buttons sharing a variable exclude each other
    GroupFrame,   // a titled frame around other controls
    Bitmap,       // a bitmap resource, named by the caption
    Folder,       // pages, each a form of its own
};

enum class Alignment { Left, Center, Right };

// A rectangle in dialog units (x and width in quarters of the dialog font's average character
// width, y and height in eighths of its height).
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A font by name; an empty family means the dialog's own font.
struct FontSpec {
    std::string family{};
    int points = 0;  // 0: take pixels
    int pixels = 0;
    bool bold = false;
};

struct BrowseColumn {
    std::string header{};
    int width = 0;  // pixels; kRestOfRow takes what the other columns leave
    Alignment alignment = Alignment::Left;
    bool bitmap = false;  // the cell shows the bitmap its source names instead of a text
};
inline constexpr int kRestOfRow = -1;

// A control's own check, run by the close check on confirmation.
using FieldRule = bool (*)(const FormControl&);

struct FormTemplate;

inline constexpr int kNoId = -1;  // unnumbered statics

struct ControlTemplate {
    int id = kNoId;
    ControlKind kind = ControlKind::Label;
    std::string caption{};  // label, button and frame text; the bitmap name of a Bitmap
    DialogRect rect{};
    std::string variable{};  // the bound variable's name, found by CTL
    std::string picture{};   // edit fields: "@!", "@E 999,999.99", "999"...
    int length = 0;          // text fields: characters of the value (blank-padded); 0: no limit
    bool defaultButton = false;
    bool hiddenInput = false;
    bool allowMinus = false;  // number fields: a minus sign may be typed
    bool hidden = false;      // created hidden
    bool readOnly = false;    // edit fields: shown and selectable, never typed into
    Alignment alignment = Alignment::Left;
    FontSpec font{};
    FieldRule rule = nullptr;
    std::vector<BrowseColumn> columns{};
    std::vector<FormTemplate> pages{};  // Folder: one template per page, caption = tab title
};

// A dialog as plain data: what the generic dialog builds, modal and centred.
struct FormTemplate {
    std::string name{};  // "PASSWD"
    std::string caption{};
    int width = 0;  // dialog units
    int height = 0;
    FontSpec font{};
    bool entry = true;            // entry dialog: button 202 cancels; else 202 is a command
    bool confirmAbandon = false;  // the close check asks before changes are dropped
    std::vector<ControlTemplate> controls{};
};

// The ids shared by every dialog.
inline constexpr int kConfirmButton = 201;
inline constexpr int kCancelButton = 202;

}  // namespace zup::support
