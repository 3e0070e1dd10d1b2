#pragma once

#include <string>
#include <vector>

namespace zup::cli {

// "riconcilia FILE ESTRATTO [--saldo IMPORTO] [--tutti] [--password P]": checks the account
// against a bank statement and prints the rows matched, those on the statement only, the
// movements of its days in the books only, the value dates that differ, the rows that are no
// movement (with why), the bank's and the book's balance and their difference. A statement of
// another account is refused unless --tutti. 0 when they agree, 1 when they do not, 2 when the
// check could not be made.
int reconcileCommand(const std::vector<std::string>& arguments);

}  // namespace zup::cli
