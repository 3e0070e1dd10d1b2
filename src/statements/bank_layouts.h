#pragma once

#include <string>
#include <vector>

namespace zup::statements {

// Where a statement keeps each part of a movement, by the captions of its header row (compared
// without regard to case, blanks or a final colon). Empty names are columns the file lacks.
struct BankLayout {
    std::string name{};  // shown to the user: the bank and its export
    std::string booking{};
    std::string valueDate{};
    std::vector<std::string> descriptions{};  // the first one not empty describes the row
    std::string amount{};                     // a signed figure...
    std::string credit{}, debit{};            // ...or money in and out in two columns
    std::string fee{};                        // taken off the amount
    std::string state{};                      // with `bookedState`: only rows whose state
    std::string bookedState{};                // begins with it are booked
    std::string reference{};                  // the bank's own id of the row

    // Every caption the header row must hold.
    std::vector<std::string> captions() const;
};

// The exports of the banks the program knows, recognised by their header rows.
const std::vector<BankLayout>& bankLayouts();

// A header caption as compared: lower case, blanks collapsed, no final colon.
std::string captionKey(std::string_view caption);

}  // namespace zup::statements
