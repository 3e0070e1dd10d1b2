/*
 * Lets the user say what each column of an unknown file holds, and shows the result on a sample of
 * its first rows. The constructor copies at most kSampleRows rows into grid_ and shows up to
 * kShownRows of them in a table, with a role list over each column. A change to a role list runs
 * rolesChanged, which sets the date order and decimal mark from mappingOf and then runs
 * showProblem. A change to the caption row refills the table and does the same. A change to either
 * format list only runs showProblem, which disables "Avanti" while mapping() reports a problem.
 */
#include "statements/column_mapping_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zup::statements {

namespace {

// The rows shown: enough to see the header block, the captions and the first movements.
constexpr std::size_t kShownRows = 40;
// The rows the date order and the decimal mark are told from while the user chooses: a file of
// many thousands of rows would make every choice wait for a pass over all of them.
constexpr std::size_t kSampleRows = kHeaderSearchRows + 2000;

// One entry of each column's list. The order of kRoleChoices is the order of the list, so a new
// list starts on its first entry, Ignored.
struct RoleChoice {
    ColumnRole role;
    const char* text;
    const char* hint;
};

constexpr RoleChoice kRoleChoices[] = {
    {ColumnRole::Ignored, "(da ignorare)", "La colonna non serve all'importazione"},
    {ColumnRole::Booking, "Data contabile", "La data dell'operazione"},
    {ColumnRole::ValueDate, "Data valuta", "La data da cui l'operazione conta per gli interessi"},
    {ColumnRole::Description, "Descrizione", "Il testo che descrive l'operazione"},
    {ColumnRole::Amount, "Importo (uscite negative)", "Un importo con il segno: - per le uscite"},
    {ColumnRole::AmountReversed, "Importo (uscite positive)",
     "Un importo con il segno: - per le entrate"},
    {ColumnRole::Credit, "Entrate", "Gli importi delle sole entrate"},
    {ColumnRole::Debit, "Uscite", "Gli importi delle sole uscite"},
    {ColumnRole::Status, "Stato",
     "Le righe il cui stato dice \"Autorizzato\", \"Non contabilizzato\", \"In attesa\", "
     "\"Pending\" o \"Reverted\" non si importano"},
    {ColumnRole::Fee, "Commissione", "La commissione della banca, tolta dall'importo"},
};

// Every later detection and the table read only this copy, so a choice never waits for a pass over
// a very long file.
CellGrid sampleOf(const CellGrid& grid) {
    return CellGrid(grid.begin(),
                    grid.begin() + static_cast<std::ptrdiff_t>(std::min(grid.size(), kSampleRows)));
}

// The widest of the shown rows sets the column count. For example, rows of 3, 5 and 4 cells give 5
// columns, and cells beyond that in later rows get no list.
std::size_t widthOf(const CellGrid& grid) {
    std::size_t width = 0;
    for (std::size_t r = 0; r < grid.size() && r < kShownRows; ++r)
        width = std::max(width, grid[r].size());
    return width;
}

// Each item stores its role as an int, which chosenRoles casts back, and carries its hint as a
// tooltip.
QComboBox* roleCombo(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (const RoleChoice& choice : kRoleChoices) {
        list->addItem(choice.text, static_cast<int>(choice.role));
        list->setItemData(list->count() - 1, choice.hint, Qt::ToolTipRole);
    }
    return list;
}

}  // namespace

// A role missing from kRoleChoices takes the first caption.
QString roleCaption(ColumnRole role) {
    for (const RoleChoice& choice : kRoleChoices)
        if (choice.role == role) return choice.text;
    return kRoleChoices[0].text;
}

ColumnMappingDialog::ColumnMappingDialog(const CellGrid& grid, QWidget* parent)
    : QDialog(parent), grid_(sampleOf(grid)) {
    setWindowTitle("Colonne dell'estratto conto");
    auto* heading = new QLabel(
        "Il programma non conosce le colonne di questo file. Indicare la riga con i titoli "
        "delle colonne (\"nessuna\" se le righe dei movimenti cominciano dalla prima) e, sopra "
        "ogni colonna, che cosa contiene: il conto se ne ricorderà, dopo l'importazione, per i "
        "file con gli stessi titoli.",
        this);
    heading->setWordWrap(true);

    // At most 40 rows are shown, fewer for a short file.
    const int shown = static_cast<int>(std::min(grid.size(), kShownRows));
    // 0 is a file without a caption row.
    headerRow_ = new QSpinBox(this);
    // Values are 1-based rows, with 0 meaning none. The upper bound is kept at least 1 so that
    // "nessuna" and one row stay selectable even for an empty file.
    headerRow_->setRange(0, std::max(1, std::min(shown, static_cast<int>(kHeaderSearchRows))));
    headerRow_->setSpecialValueText("nessuna");
    const std::size_t likely = likelyHeaderRow(grid_);
    // The 0-based guess becomes a 1-based value. It is set before valueChanged is connected, since
    // fill needs table_, which does not exist yet.
    headerRow_->setValue(likely == kNoHeaderRow ? 0 : static_cast<int>(likely) + 1);
    dateOrder_ = new QComboBox(this);
    // Index 0 is day first and 1 is month first. rolesChanged and mapping() both depend on this
    // order, as they do on the order of the decimal-mark list below.
    dateOrder_->addItems({"giorno, mese, anno (31/12/2026)", "mese, giorno, anno (12/31/2026)"});
    decimalMark_ = new QComboBox(this);
    decimalMark_->addItems({"virgola (1.234,50)", "punto (1,234.50)"});

    // Row 0 holds the role lists, so grid row i appears at table row i + 1.
    table_ = new QTableWidget(shown + 1, static_cast<int>(widthOf(grid_)), this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setVisible(false);
    for (int c = 0; c < table_->columnCount(); ++c) {
        // roles_[c] belongs to column c. Both fill and chosenRoles index roles_ by column.
        roles_.push_back(roleCombo(table_));
        table_->setCellWidget(0, c, roles_.back());
        connect(roles_.back(), &QComboBox::currentIndexChanged, this,
                &ColumnMappingDialog::rolesChanged);
    }
    fill();
    connect(headerRow_, &QSpinBox::valueChanged, this, [this] {
        fill();
        rolesChanged();
    });
    connect(dateOrder_, &QComboBox::currentIndexChanged, this, &ColumnMappingDialog::showProblem);
    connect(decimalMark_, &QComboBox::currentIndexChanged, this, &ColumnMappingDialog::showProblem);

    problem_ = new QLabel(this);
    problem_->setStyleSheet("color: #a03000");
    accept_ = new QPushButton("A&vanti", this);
    auto* cancel = new QPushButton("&Annulla", this);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow("Riga dei &titoli:", headerRow_);
    form->addRow("&Date:", dateOrder_);
    form->addRow("&Decimali:", decimalMark_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(problem_, 1);
    buttons->addWidget(accept_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    // Runs last because showProblem writes to problem_ and accept_. It sets the two format lists
    // from the guessed caption row with every column still ignored.
    rolesChanged();
    resize(1100, 560);
}

// Converts the 1-based spin value back to 0-based, with 0 becoming kNoHeaderRow.
std::size_t ColumnMappingDialog::chosenHeaderRow() const {
    return headerRow_->value() == 0 ? kNoHeaderRow
                                    : static_cast<std::size_t>(headerRow_->value() - 1);
}

void ColumnMappingDialog::fill() {
    // Holds -1 when there is no caption row, so no row is bold and none is grey.
    const int header = headerRow_->value() - 1;
    QStringList rowNames{"Contiene"};
    for (int r = 1; r < table_->rowCount(); ++r) {
        // rowCount is the number of shown rows plus 1, and the shown rows never exceed the sample,
        // so r - 1 always indexes grid_.
        const CellRow& cells = grid_[static_cast<std::size_t>(r - 1)];
        rowNames << QString::number(r);
        for (int c = 0; c < table_->columnCount(); ++c) {
            const auto column = static_cast<std::size_t>(c);
            auto* item = new QTableWidgetItem(
                column < cells.size() ? QString::fromStdString(cells[column]) : QString());
            QFont font = item->font();
            font.setBold(r - 1 == header);
            item->setFont(font);
            // Rows above the captions are greyed out. With a spin value of 3, header is 2: table
            // rows 1 and 2 are grey and row 3 is bold.
            if (r - 1 < header) item->setForeground(QColor(128, 128, 128));
            table_->setItem(r, c, item);
        }
    }
    table_->setVerticalHeaderLabels(rowNames);
    table_->resizeColumnsToContents();
    // Widths are clamped between the role list's size hint and 360 pixels.
    for (int c = 0; c < table_->columnCount(); ++c)
        table_->setColumnWidth(
            c, std::clamp(table_->columnWidth(c),
                          roles_[static_cast<std::size_t>(c)]->sizeHint().width(), 360));
}

std::vector<ColumnRole> ColumnMappingDialog::chosenRoles() const {
    std::vector<ColumnRole> roles;
    // The roles come out in column order, one for each list.
    for (const QComboBox* list : roles_)
        roles.push_back(static_cast<ColumnRole>(list->currentData().toInt()));
    return roles;
}

// The date order and decimal mark follow the columns chosen, as the rows under the captions
// show them; the user may still change them after.
void ColumnMappingDialog::rolesChanged() {
    const ColumnMapping detected = mappingOf(grid_, chosenHeaderRow(), chosenRoles());
    // Blocking the signals keeps the two setCurrentIndex calls from each running showProblem; it
    // runs once, below.
    const QSignalBlocker quietDates(dateOrder_), quietMarks(decimalMark_);
    dateOrder_->setCurrentIndex(detected.dates == DateOrder::MonthFirst ? 1 : 0);
    decimalMark_->setCurrentIndex(detected.figures == DecimalMark::Point ? 1 : 0);
    showProblem();
}

ColumnMapping ColumnMappingDialog::mapping() const {
    ColumnMapping mapping = mappingOf(grid_, chosenHeaderRow(), chosenRoles());
    // The user's choice in either list overrides what mappingOf detected.
    mapping.dates = dateOrder_->currentIndex() == 1 ? DateOrder::MonthFirst : DateOrder::DayFirst;
    mapping.figures = decimalMark_->currentIndex() == 1 ? DecimalMark::Point : DecimalMark::Comma;
    return mapping;
}

void ColumnMappingDialog::showProblem() {
    // mapping() reads the format lists, so an override the user made counts here.
    const ColumnMapping shown = mapping();
    std::optional<std::string> problem = shown.problem();
    // Even a mapping that reports no problem is refused when firstRowOf finds nothing for it.
    if (!problem && !firstRowOf(grid_, shown)) problem = "La riga dei titoli è vuota.";
    problem_->setText(QString::fromStdString(problem.value_or("")));
    // "Avanti" is enabled only while there is no problem.
    accept_->setEnabled(!problem);
}

}  // namespace zup::statements
