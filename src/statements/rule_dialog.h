#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

#include "movements/categories.h"
#include "statements/category_rules.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zup::statements {

// "Regola di importazione": one rule in its own small form: the text the description holds (or
// is), the rows it is for (money in, out or both) and the category it gives. "OK" accepts once
// the text and the category are there; "Annulla" and Esc leave the rule as it was.
class RuleDialog : public QDialog {
    Q_OBJECT

  public:
    RuleDialog(const CategoryRule& rule, const QStringList& categories, QWidget* parent = nullptr);

    // The rule as the form shows it now.
    CategoryRule rule() const;

    QLineEdit* text() const { return text_; }
    QComboBox* match() const { return match_; }
    QComboBox* sign() const { return sign_; }
    QComboBox* category() const { return category_; }
    QPushButton* acceptButton() const { return accept_; }

  private:
    void updateAccept();

    QLineEdit* text_ = nullptr;
    QComboBox* match_ = nullptr;
    QComboBox* sign_ = nullptr;
    QComboBox* category_ = nullptr;
    QPushButton* accept_ = nullptr;
};

// The names of the categories, as the lists of the import's windows offer them.
QStringList categoryNames(const std::vector<movements::Category>& categories);

}  // namespace zup::statements
