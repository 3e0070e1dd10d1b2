#pragma once

#include <optional>
#include <string>

#include "support/forms/browse_source.h"
#include "support/forms/form_presenter.h"
#include "support/forms/form_template.h"
#include "support/storage/table_access.h"

namespace zup::movements {

inline constexpr int kCategoryList = 101;
inline constexpr int kAddCategoryButton = 202;
inline constexpr int kEditCategoryButton = 203;
inline constexpr int kDeleteCategoryButton = 204;

inline constexpr int kCategoryNameField = 101;
inline constexpr int kCategoryOffsetField = 102;
inline constexpr int kCategoryDirectionField = 103;

inline constexpr const char* kCategoriesInUseMessage =
    "L'operazione non può essere effettuata in quanto il file è attualmente utilizzato da un "
    "altro utente.";

// Form "CAUSALI": the category table's live rows, with "&Chiudi", "&Aggiungi", "&Modifica"
// and "&Elimina".
const support::FormTemplate& categoriesForm();
// Form "CAUSALE": one category, captioned "Aggiungi" or "Modifica"; the name field is as wide
// as the table's name field.
support::FormTemplate categoryForm(bool adding, int nameWidth);

// The category table's maintenance dialog. It holds the table exclusively while it is open
// and removes the deleted rows when it closes.
void CAUSALI();

// The rows of the category table open in work area `area`, in record order.
class CategoryRows : public support::BrowseSource {
  public:
    explicit CategoryRows(int area) : area_(area) {}
    int rowCount() const override;
    std::string cellText(int row, int column) const override;

  private:
    int area_;
};

// The reactions of form "CAUSALI" on the category table open in work area `area`.
class CategoriesPresenter : public support::FormPresenter, private support::BrowseHook {
  public:
    explicit CategoriesPresenter(int area) : rows_(area), area_(area) {}
    void onInit(support::Form& form) override;
    void onButton(support::Form& form, int id) override;
    void onActivate(support::Form& form, support::FormControl& browse) override;
    void onRowChanged(support::Form& form, support::FormControl& browse) override;
    std::optional<int> onTypeAhead(support::Form& form, support::FormControl& browse,
                                   char32_t character) override;

  private:
    void refresh() override {}
    void redrawList(support::Form& form);

    CategoryRows rows_;
    int area_;
};

}  // namespace zup::movements
