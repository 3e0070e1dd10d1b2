// Build step: turns the shipped category list (causali.txt) into the category table that the
// launcher installs beside the program.
#include <fstream>
#include <iostream>
#include <sstream>

#include "movements/category_source.h"
#include "support/storage/errors.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: make_causali causali.txt CAUSALI.DBF\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto parsed = zup::movements::parseCategorySource(text.str());
    if (parsed.error) {
        std::cerr << argv[1] << ':' << parsed.error->line << ": " << parsed.error->reason << '\n';
        return 1;
    }
    if (parsed.rows.empty()) {
        std::cerr << argv[1] << ": no category\n";
        return 1;
    }
    try {
        zup::movements::writeCategoryTable(argv[2], parsed.rows);
    } catch (const zup::support::DbError& error) {
        std::cerr << argv[2] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
