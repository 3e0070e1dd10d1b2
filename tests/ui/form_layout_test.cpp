// Every form of the program laid out in the fonts this desktop has: captions, titles and the
// longest values show whole, and no control covers another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <functional>

#include "accounts/account_forms.h"
#include "accounts/general_data.h"
#include "accounts/parameters.h"
#include "accounts/password_form.h"
#include "movements/category_table.h"
#include "movements/cheque_books.h"
#include "movements/movement_form.h"
#include "reports/balance_form.h"
#include "reports/interest_form.h"
#include "reports/totals_form.h"
#include "support/forms/about_form.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "testing/scripted_port.h"
#include "ui/form_dialog.h"

namespace {

using namespace zup::support;
using zup::ui::FormDialog;

// Each field with the longest text it must show whole.
struct LongestValue {
    int id;
    QString text;
};

struct FormCase {
    const char* name;
    std::function<FormTemplate()> layout;
    std::vector<LongestValue> longest;
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<FormCase>& formCases() {
    static const std::vector<FormCase> cases = {
        {"INFOS", [] { return aboutForm(); }, {}},
        {"SALDO", [] { return zup::reports::balanceForm(); }, {{101, "-8.888.888,88"}}},
        {"TOTALI", [] { return zup::reports::totalsForm(); }, {}},
        {"SCALARE",
         [] { return zup::reports::interestForm(); },
         {{101, "28/08/2028"}, {102, "28/08/2028"}, {103, "100,0000"}, {104, "100,0000"}}},
        {"PASSWD", [] { return zup::accounts::passwordForm(); }, {{101, "SEGRETO123"}}},
        {"PASSWD2", [] { return zup::accounts::passwordRepeatForm(); }, {{101, "SEGRETO123"}}},
        {"PARAMETRI", [] { return zup::accounts::parametersForm(); }, {{101, "-8.888.888,88"}}},
        {"DATIGEN", [] { return zup::accounts::generalDataForm(); }, {{105, "SEGRETO123"}}},
        {"COPIAFILE", [] { return zup::accounts::copyForm(); }, {}},
        {"ELIMINA", [] { return zup::accounts::deleteForm(); }, {}},
        {"MOVIMENTO nuovo",
         [] { return zup::movements::movementForm(true); },
         {{101, "28/08/2028"}, {102, "888.888,88"}, {104, "28/08/2028"}}},
        {"MOVIMENTO modifica", [] { return zup::movements::movementForm(false); }, {}},
        {"CAUSALI", [] { return zup::movements::categoriesForm(); }, {}},
        {"CAUSALE", [] { return zup::movements::categoryForm(true, 30); }, {{102, "888"}}},
        {"LIBRETTI", [] { return zup::movements::chequeBooksForm(); }, {}},
    };
    return cases;
}

class FormLayout : public testing::TestWithParam<FormCase> {
  protected:
    FormLayout() : layout(GetParam().layout()), form(layout) {}

    zup::testing::ScriptedPort port;
    FormTemplate layout;
    Form form;
    FormPresenter presenter;
    std::unique_ptr<FormDialog> dialog;
};

QString withoutMnemonic(QString text) {
    return text.remove('&');
}

// How wide a widget must be for its caption not to be cut.
int captionNeeds(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->fontMetrics().horizontalAdvance(label->text());
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->fontMetrics().horizontalAdvance(withoutMnemonic(button->text())) +
               2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) return radio->sizeHint().width();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->fontMetrics().horizontalAdvance(frame->title());
    return 0;
}

QString captionOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
    return {};
}

TEST_P(FormLayout, CaptionsAndTitleShowWhole) {
    dialog = std::make_unique<FormDialog>(form, presenter);
    dialog->show();
    const std::string name = GetParam().name;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const QString caption = dialog->windowTitle().isEmpty() ? QApplication::applicationDisplayName()
                                                            : dialog->windowTitle();
    // The caption, the window's icon and its close box side by side.
    EXPECT_GE(dialog->width(), title.horizontalAdvance(caption) + 2 * title.height()) << name;
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Only the decorations asked for: the title and the close box, and the maximise box of a
    // form that shows a result text, which grows with the window.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << name;
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << name;
    bool showsResult = false;
    for (QObject* child : dialog->children())
        showsResult = showsResult || qobject_cast<QPlainTextEdit*>(child);
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), showsResult) << name;

    // Every child that shows a caption: numbered and unnumbered alike.
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (captionOf(widget).isEmpty() || qobject_cast<QTabWidget*>(widget->parentWidget()))
            continue;
        if (!dialog->isAncestorOf(widget) || widget->window() != dialog.get()) continue;
        EXPECT_GE(widget->width(), captionNeeds(widget))
            << name << ": \"" << captionOf(widget).toStdString() << "\" is cut";
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
            << name << ": \"" << captionOf(widget).toStdString() << "\" lies outside";
    }
}

TEST_P(FormLayout, LongestValuesShowWhole) {
    dialog = std::make_unique<FormDialog>(form, presenter);
    dialog->show();
    for (const LongestValue& value : GetParam().longest) {
        auto* edit = qobject_cast<QLineEdit*>(dialog->widgetFor(value.id));
        ASSERT_TRUE(edit) << value.id;
        edit->setText(value.text);
        edit->end(false);
        edit->grab();  // the line edit scrolls its text as it paints
        // With the caret at the end, a text wider than the field scrolls its start out of sight.
        const int textLeft = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
                             edit->fontMetrics().horizontalAdvance(edit->displayText());
        EXPECT_GE(textLeft, 0) << GetParam().name << ": field " << value.id << " cuts \""
                               << value.text.toStdString() << '"';
        EXPECT_TRUE(dialog->rect().contains(edit->geometry())) << value.id;
    }
}

TEST_P(FormLayout, NoControlCoversAnother) {
    dialog = std::make_unique<FormDialog>(form, presenter);
    dialog->show();
    std::vector<QWidget*> placed;
    for (QWidget* widget : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isHidden() || qobject_cast<QGroupBox*>(widget)) continue;
        placed.push_back(widget);
    }
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i]->geometry().intersects(placed[j]->geometry()))
                << GetParam().name << ": \"" << captionOf(placed[i]).toStdString() << "\" ("
                << placed[i]->metaObject()->className() << ") and \""
                << captionOf(placed[j]).toStdString() << "\" ("
                << placed[j]->metaObject()->className() << ") overlap";
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormLayout, testing::ValuesIn(formCases()),
                         [](const testing::TestParamInfo<FormCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
