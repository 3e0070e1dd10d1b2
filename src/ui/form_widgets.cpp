/*
 * Creates and refreshes the Qt widget of each kind of form control and wires its signals back to
 * the control's form. createControlWidget picks the widget by kind, applies the template's font
 * and places it in dialog units. Folders build their pages recursively through the caller's
 * PageBuilder. User actions run inside react, so an exception from the form closes the dialog
 * instead of escaping into Qt's event loop. showControlState later copies the form's state onto
 * the widget. It changes a property only when it differs, so the view does not fight the user's
 * caret or selection.
 */
#include "ui/form_widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include "support/forms/browse_source.h"
#include "ui/browse_view.h"
#include "ui/combo_items_model.h"
#include "ui/dialog_units.h"
#include "ui/form_dialog.h"
#include "ui/icons.h"
#include "ui/picture_edit.h"

namespace zup::ui {

namespace {

using support::ControlKind;
using support::FormControl;

const QColor kAlarm(255, 0, 0);

// A combo box that says when its list closes.
class DropDown : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Set by createComboBox so the form hears when the list closes, however it closed.
    std::function<void()> onPopupHidden;

    // The base class closes the list first, so the callback sees the popup already gone.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopupHidden) onPopupHidden();
    }
};

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Runs what the user's action sets off in the form; an exception (the error rule's abort) is
// handed to the dialog, which closes and passes it on to the code that showed the form, since
// it must not cross Qt's event loop.
template <typename Reaction>
void react(QWidget* widget, Reaction reaction) {
    // The catch takes every exception type, because nothing may leave a slot called from the event
    // loop.
    try {
        reaction();
    } catch (...) {
        FormDialog::abandon(widget, std::current_exception());
    }
}

Qt::Alignment labelAlignment(support::Alignment alignment) {
    switch (alignment) {
        case support::Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case support::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The edit is built from the control's layout template. When the form refuses an edit, the text
// the form holds is put back, so the widget never shows a value the form rejected.
QWidget* createEdit(FormControl& control, QWidget* parent) {
    auto* edit = new PictureEdit(*control.layout, parent);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, &control] {
        react(edit, [&] {
            if (!control.owner->userEdit(control, edit->fieldText().toStdString()))
                edit->showText(qt(control.shown));
        });
    });
    return edit;
}

// The open list shows at least 5 items, or as many as fit the template's height. For example, a
// 120-pixel area with a 15-pixel font shows 8. The height is floored at 1, so a zero font height
// cannot divide by zero.
QWidget* createComboBox(FormControl& control, QWidget* parent, const QRect& area) {
    auto* combo = new DropDown(parent);
    combo->setModel(new ComboItemsModel(combo));
    // The box's size is the template's: no pass over every item to find the widest.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
    // The template's rectangle includes the open list; the closed box keeps its own height.
    const int itemHeight = std::max(combo->fontMetrics().height(), 1);
    combo->setMaxVisibleItems(std::max(5, area.height() / itemHeight));
    QObject::connect(combo, &QComboBox::activated, combo, [combo, &control](int item) {
        react(combo, [&] { control.owner->userSelect(control, item); });
    });
    combo->onPopupHidden = [combo, &control] {
        react(combo, [&] { control.owner->userDropDownClosed(control); });
    };
    // The editable kind takes typed text. Entries are not added to the list, there is no
    // completion, and the layout's picture validates the input.
    if (control.kind() == ControlKind::EditableDropDown) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QLineEdit* edit = combo->lineEdit();
        edit->setValidator(new PictureValidator(*control.layout, edit));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, &control](const QString& t) {
            if (!control.owner->userEdit(control, t.toStdString()))
                edit->setText(qt(control.shown));
        });
    }
    return combo;
}

QWidget* createBrowse(FormControl& control, QWidget* parent) {
    auto* browse = new BrowseView(parent);
    browse->setColumns(control.layout->columns);
    browse->setSource(control.source);
    // The form moves the current row itself, so returning no row leaves the view's own type-ahead
    // with nothing to do.
    browse->typeAhead = [browse, &control](char32_t character) -> std::optional<int> {
        react(browse, [&] { control.owner->userTypeAhead(control, character); });
        return std::nullopt;  // the form has moved the row already
    };
    QObject::connect(browse, &BrowseView::rowActivated, browse, [browse, &control] {
        react(browse, [&] { control.owner->userActivate(control); });
    });
    QObject::connect(browse, &BrowseView::currentRowChanged, browse, [browse, &control](int row) {
        react(browse, [&] { control.owner->userRowChanged(control, row); });
    });
    QObject::connect(browse, &BrowseView::readFailed, browse,
                     [browse](std::exception_ptr error) { FormDialog::abandon(browse, error); });
    return browse;
}

QWidget* createText(const FormControl& control, QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (control.layout->font.family.empty())
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return text;
}

QWidget* createButton(FormControl& control, QWidget* parent) {
    auto* button = new QPushButton(qt(control.layout->caption), parent);
    button->setAutoDefault(control.layout->defaultButton);
    button->setDefault(control.layout->defaultButton);
    QObject::connect(button, &QPushButton::clicked, button, [button, &control] {
        react(button, [&] { control.owner->userPress(control.id()); });
    });
    return button;
}

// Radio buttons are made exclusive per variable. The group is looked up by a name built from the
// variable among the parent's direct children. Radios of one variable on the same parent therefore
// share one group, and the first of them creates it.
QWidget* createRadio(FormControl& control, QWidget* parent) {
    auto* radio = new QRadioButton(qt(control.layout->caption), parent);
    const QString groupName = QStringLiteral("radio:") + qt(control.variable());
    auto* group = parent->findChild<QButtonGroup*>(groupName, Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QButtonGroup(parent);
        group->setObjectName(groupName);
    }
    group->addButton(radio);
    QObject::connect(radio, &QRadioButton::clicked, radio, [radio, &control] {
        react(radio, [&] { control.owner->userCheck(control); });
    });
    return radio;
}

// The icon is drawn square, sized to the shorter side of the template's area. The parent's device
// pixel ratio keeps it sharp on scaled screens, and centring places it in the rest of the area.
QWidget* createBitmap(const FormControl& control, QWidget* parent, const QRect& area) {
    auto* picture = new QLabel(parent);
    picture->setAlignment(Qt::AlignCenter);
    const int side = std::min(area.width(), area.height());
    picture->setPixmap(programIcon(qt(control.layout->caption))
                           .pixmap(QSize(side, side), parent->devicePixelRatioF()));
    return picture;
}

// Each page widget is added as a tab before its controls are built, so the page's controls are
// created with their tab already in place.
QWidget* createFolder(FormControl& control, QWidget* parent, const PageBuilder& buildPage) {
    auto* tabs = new QTabWidget(parent);
    for (std::size_t i = 0; i < control.pages.size(); ++i) {
        auto* page = new QWidget(tabs);
        tabs->addTab(page, qt(control.layout->pages[i].caption));
        buildPage(*control.pages[i], page);
    }
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     [&control](int page) { control.owner->userPageChanged(control, page); });
    return tabs;
}

// Label is the one listed kind without a case returning inside the switch. It falls through to the
// plain-text label built after it.
QWidget* createWidget(FormControl& control, QWidget* parent, const QRect& area,
                      const PageBuilder& buildPage) {
    switch (control.kind()) {
        case ControlKind::TextField:
        case ControlKind::NumberField:
        case ControlKind::DateField:
            return createEdit(control, parent);
        case ControlKind::DropDownList:
        case ControlKind::EditableDropDown:
            return createComboBox(control, parent, area);
        case ControlKind::BrowseList:
            return createBrowse(control, parent);
        case ControlKind::MultiLineText:
            return createText(control, parent);
        case ControlKind::PushButton:
            return createButton(control, parent);
        case ControlKind::RadioButton:
            return createRadio(control, parent);
        case ControlKind::GroupFrame:
            return new QGroupBox(qt(control.layout->caption), parent);
        case ControlKind::Bitmap:
            return createBitmap(control, parent, area);
        case ControlKind::Folder:
            return createFolder(control, parent, buildPage);
        case ControlKind::Label:
            break;
    }
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(labelAlignment(control.layout->alignment));
    return label;
}

// Signals are blocked while the items and selection are replaced, so the form's own changes do not
// come back to it as user actions. The index and the edit text are set only when they differ.
void showItems(QComboBox* combo, const FormControl& control) {
    QSignalBlocker quiet(combo);
    static_cast<ComboItemsModel*>(combo->model())->show(control.items, control.itemsChanges);
    if (combo->currentIndex() != control.current) combo->setCurrentIndex(control.current);
    if (combo->isEditable() && combo->currentText() != qt(control.shown))
        combo->setEditText(qt(control.shown));
}

void showValue(QWidget* widget, const FormControl& control) {
    switch (control.kind()) {
        case ControlKind::TextField:
        case ControlKind::NumberField:
        case ControlKind::DateField:
            static_cast<PictureEdit*>(widget)->showText(qt(control.shown));
            break;
        case ControlKind::DropDownList:
        case ControlKind::EditableDropDown:
            showItems(static_cast<QComboBox*>(widget), control);
            break;
        case ControlKind::BrowseList:
            static_cast<BrowseView*>(widget)->setCurrentRow(control.current);
            break;
        case ControlKind::MultiLineText: {
            auto* text = static_cast<QPlainTextEdit*>(widget);
            // The form's CRLF line ends become LF before comparing. Unchanged text is not set
            // again, which keeps the scroll position.
            const QString shown = qt(control.shown).replace(QLatin1String("\r\n"), "\n");
            if (text->toPlainText() != shown) text->setPlainText(shown);
            break;
        }
        case ControlKind::RadioButton: {
            QSignalBlocker quiet(widget);
            // A value that does not hold a bool leaves the radio unchecked.
            const auto* on = std::get_if<bool>(&control.value);
            static_cast<QRadioButton*>(widget)->setChecked(on && *on);
            break;
        }
        case ControlKind::Label:
            static_cast<QLabel*>(widget)->setText(qt(control.shown));
            break;
        default:
            break;
    }
}

}  // namespace

// The "alarm" property records that this function set the palette. Clearing therefore resets the
// palette only on widgets it painted, and leaves any other palette alone.
void showAlarm(QWidget* widget, bool alarm) {
    if (alarm) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, kAlarm);
        palette.setColor(QPalette::Button, kAlarm);
        widget->setPalette(palette);
        widget->setProperty("alarm", true);
    } else if (widget->property("alarm").toBool()) {
        widget->setPalette(QPalette());
        widget->setProperty("alarm", false);
    }
}

// The widget takes the template's font only when one is named; otherwise it keeps the font it
// inherits from its parent. A group frame is lowered beneath its siblings so it does not cover the
// controls inside its area.
QWidget* createControlWidget(FormControl& control, QWidget* parent, const DialogUnits& units,
                             const PageBuilder& buildPage) {
    QWidget* widget =
        createWidget(control, parent, units.toPixels(control.layout->rect), buildPage);
    if (!control.layout->font.family.empty())
        widget->setFont(qtFont(control.layout->font, parent->font()));
    placeControlWidget(widget, control, units);
    if (control.kind() == ControlKind::GroupFrame) widget->lower();
    return widget;
}

// A combo box's template rectangle includes the open list, so the box itself takes the height of
// its own size hint.
void placeControlWidget(QWidget* widget, const FormControl& control, const DialogUnits& units) {
    QRect placed = units.toPixels(control.layout->rect);
    if (control.isComboBox()) placed.setHeight(widget->sizeHint().height());
    widget->setGeometry(placed);
}

// isHidden equal to visible means the two disagree, so only then is the widget shown or hidden.
// The same compare-first rule keeps enabling from churning the widget.
void showControlState(QWidget* widget, const FormControl& control) {
    if (widget->isEnabled() != control.enabled) widget->setEnabled(control.enabled);
    if (widget->isHidden() == control.visible) widget->setHidden(!control.visible);
    showAlarm(widget, control.alarm);
    showValue(widget, control);
}

// A combo box that is not editable has no line edit, so null comes back for it too.
QLineEdit* lineEditOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
    return nullptr;
}

}  // namespace zup::ui
