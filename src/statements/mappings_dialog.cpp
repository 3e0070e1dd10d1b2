/*
 * Shows the column mappings an account keeps and lets the user forget one. TRACCIATI loads them
 * with accountMappings inside support::guarded and builds a MappingsDialog whose forgetter calls
 * forgetAccountMapping for the same base path. The dialog keeps its own copy of the mappings and
 * fills the list from it through show. After each successful forget it replaces that copy with the
 * list the forgetter returns and redraws, keeping the selection near the same row. forgetCurrent
 * asks for confirmation first; forget does not.
 */
#include "statements/mappings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "statements/column_mapping_dialog.h"
#include "statements/mapping_editing.h"
#include "statements/statement_import.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"

namespace zup::statements {

// Only columns whose role is not Ignored are listed, numbered from 1; the date order and the
// decimal mark are always added, so a mapping with every column ignored still gives two parts.
// With roles {Ignored, X} the text begins "colonna 2: ...".
QString mappingText(const ColumnMapping& mapping) {
    QStringList parts;
    for (std::size_t c = 0; c < mapping.roles.size(); ++c)
        if (mapping.roles[c] != ColumnRole::Ignored)
            parts << QString("colonna %1: %2").arg(c + 1).arg(roleCaption(mapping.roles[c]));
    // Any date order other than MonthFirst reads as day first, and any mark other than Point reads
    // as the comma.
    parts << (mapping.dates == DateOrder::MonthFirst ? "date mese, giorno, anno"
                                                     : "date giorno, mese, anno");
    parts << (mapping.figures == DecimalMark::Point ? "decimali con il punto"
                                                    : "decimali con la virgola");
    return parts.join("; ");
}

MappingsDialog::MappingsDialog(std::vector<ColumnMapping> mappings, MappingForgetter forget,
                               QWidget* parent)
    : QDialog(parent), mappings_(std::move(mappings)), forgetter_(std::move(forget)) {
    setWindowTitle("Tracciati del conto");
    auto* heading = new QLabel(
        "Le colonne indicate per gli estratti conto che il programma non conosceva: il conto le "
        "usa per ogni file con gli stessi titoli. Un tracciato dimenticato si indica di nuovo "
        "alla prossima importazione di quel file.",
        this);
    heading->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setWordWrap(true);
    forget_ = new QPushButton("&Dimentica...", this);
    forget_->setAutoDefault(false);
    auto* close = new QPushButton("&Chiudi", this);
    close->setDefault(true);
    connect(forget_, &QPushButton::clicked, this, &MappingsDialog::forgetCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(forget_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(body, 1);
    // show needs list_ and forget_ already built; it selects the first row, or none when there are
    // no mappings.
    show(0);
    resize(760, 360);
}

void MappingsDialog::show(int current) {
    list_->clear();
    for (std::size_t i = 0; i < mappings_.size(); ++i)
        list_->addItem(QString("%1. %2").arg(i + 1).arg(mappingText(mappings_[i])));
    // With no mappings a placeholder line is added, and the list and the button are disabled, so
    // the placeholder cannot be chosen for forgetting.
    if (mappings_.empty()) list_->addItem("(il conto non ha tracciati)");
    list_->setEnabled(!mappings_.empty());
    // clamp keeps the selection in range after a forget shortens the list: forgetting index 2 of 3
    // leaves 2 rows, and clamp(2, 0, 1) selects index 1.
    list_->setCurrentRow(mappings_.empty() ? -1 : std::clamp(current, 0, list_->count() - 1));
    forget_->setEnabled(!mappings_.empty());
}

void MappingsDialog::forget(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= mappings_.size()) return;
    // The forgetter gets the header key, not the row, and returns the whole remaining list; when
    // it returns nothing, the dialog keeps its list and selection as they were.
    const auto left = forgetter_(mappings_[static_cast<std::size_t>(row)].headerKey);
    if (!left) return;
    mappings_ = *left;
    show(row);
}

void MappingsDialog::forgetCurrent() {
    const int row = list_->currentRow();
    // currentRow is -1 when nothing is selected, which this check turns away.
    if (row < 0 || static_cast<std::size_t>(row) >= mappings_.size()) return;
    if (support::POPMSG("Il conto dimentica questo tracciato: il prossimo file con gli stessi "
                        "titoli chiederà di nuovo le colonne.;Confermi?",
                        support::MessageKind::YesNo))
        forget(row);
}

void TRACCIATI(const std::string& basePath, QWidget* parent) {
    std::vector<ColumnMapping> mappings;
    // When guarded reports that reading failed, no dialog opens.
    if (!support::guarded([&] { mappings = accountMappings(basePath); })) return;
    MappingsDialog dialog(
        std::move(mappings),
        [&basePath](const std::string& headerKey) {
            return forgetAccountMapping(basePath, headerKey);
        },
        parent);
    dialog.exec();
}

}  // namespace zup::statements
