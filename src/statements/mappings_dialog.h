#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "statements/column_mapping.h"

class QListWidget;
class QPushButton;

namespace zup::statements {

// "Tracciati del conto": the column mappings the account keeps for statements no bank layout
// fits, each with what its columns hold, the date order and the decimal mark. "Dimentica..."
// takes the one chosen out after asking: the next file with its captions opens "Colonne
// dell'estratto conto" again.
class MappingsDialog : public QDialog {
    Q_OBJECT

  public:
    // The mappings after the one of the header `headerKey` was forgotten; nothing when that
    // could not be kept, the user having been told.
    using MappingForgetter =
        std::function<std::optional<std::vector<ColumnMapping>>(const std::string& headerKey)>;
    MappingsDialog(std::vector<ColumnMapping> mappings, MappingForgetter forget,
                   QWidget* parent = nullptr);

    // Forgets the mapping at `row` without asking.
    void forget(int row);

    QListWidget* list() const { return list_; }
    QPushButton* forgetButton() const { return forget_; }

  private:
    void show(int current);
    void forgetCurrent();

    std::vector<ColumnMapping> mappings_;
    MappingForgetter forgetter_;
    QListWidget* list_ = nullptr;
    QPushButton* forget_ = nullptr;
};

// A mapping in the user's words: "colonna 1: Data contabile; colonna 3: Descrizione; ...; date
// giorno, mese, anno; decimali con la virgola".
QString mappingText(const ColumnMapping& mapping);

// "Tracciati..." for the account at `basePath`.
void TRACCIATI(const std::string& basePath, QWidget* parent);

}  // namespace zup::statements
