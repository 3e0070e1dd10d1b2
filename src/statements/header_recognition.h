#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "statements/cell_grid.h"
#include "statements/statement_columns.h"

namespace zup::statements {

// The caption row of a statement sheet and what its columns hold.
struct RecognisedHeader {
    std::size_t row = 0;   // the caption row: the first of two when the captions spread over two
    std::size_t rows = 1;  // how many rows the captions take
    StatementColumns columns{};
    std::string name{};  // the bank whose export it is, when its captions tell; else generic
};

// The first row among the top ones whose captions name a booking date, an amount (or money in
// and out) and a description, each by the meaning of its words (caption_roles.h); a caption
// that could mean two things ("Valuta": value date or currency) is settled by what the column
// holds. Captions spread over two rows ("Data" over "Operaz.") are read joined. Nothing when no
// row is such a header.
std::optional<RecognisedHeader> recogniseHeader(const CellGrid& grid);

// The joined captions of a header spread over two rows, cell by cell.
CellRow joinedCaptions(const CellRow& top, const CellRow& bottom);

// The Italian IBAN written in the rows above a header ("IBAN: IT60 X054 ..."), upper case
// without blanks; empty when there is none, or more than one.
std::string ibanAbove(const CellGrid& grid, std::size_t headerRow);

// The layout name of a statement whose captions no bank's known export has.
inline constexpr const char* kRecognisedLayoutName = "colonne riconosciute dai titoli";

}  // namespace zup::statements
