#pragma once

#include <optional>
#include <string>

#include "support/amount.h"
#include "support/date.h"
#include "support/storage/file_layer.h"
#include "support/storage/work_area.h"

namespace zup::reports {

// The balance of the account whose movement table is open in `area`, as of today: the
// balance carried over from the previous year plus the movements, only those whose value
// date has been reached when the program's "Saldo valuta" setting says so. The current record
// is the same afterwards. No value when the settings file or the table cannot be read (the
// error handler has told the user). This is the one computation of the balance.
std::optional<support::Amount> computeBalance(support::WorkArea& area, const std::string& basePath,
                                              const std::string& programIni = "ZUP.INI");

// The balance of one account window, computed again only when what it depends on changed: the
// table, the settings file, the program's settings file, or the day. A repaint then only reads it.
class KeptBalance {
  public:
    std::optional<support::Amount> get(support::WorkArea& area, const std::string& basePath,
                                       const std::string& programIni = "ZUP.INI");

  private:
    struct Inputs {
        support::TableVersion table;
        std::optional<support::storage::FileIdentity> settings;
        std::optional<support::storage::FileIdentity> programSettings;
        support::Date today;
        bool sameAs(const Inputs& other) const;
    };
    static Inputs inputsOf(const support::WorkArea& area, const std::string& basePath,
                           const std::string& programIni);

    std::optional<Inputs> inputs_;
    std::optional<support::Amount> balance_;
};

// The balance as above; with `show` the dialog "Saldo movimenti" opens on it and the call
// returns when the dialog closes.
std::optional<support::Amount> SALDO(support::WorkArea& area, const std::string& basePath,
                                     bool show = true);

}  // namespace zup::reports
