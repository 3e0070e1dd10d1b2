#pragma once

// The checks one of the program's tables passes when it is opened, before anything is written
// to it: the fields the program needs are there, and every record reads. A table that fails is
// refused whole, so every command that opens it says the same thing and none of them changes it.

#include <vector>

#include "support/storage/dbf_layout.h"
#include "support/storage/work_area.h"

namespace zup::support {

// Each field of `needed` is in the table open in `area`: same name (any case), same kind (a
// float field counts as numeric), at least as wide, and a numeric one with as many decimals.
// Other fields, another order and wider fields are fine. Throws the corruption error naming the
// table otherwise.
void requireFields(const WorkArea& area, const std::vector<storage::FieldSpec>& needed);

// Every record of the table open in `area`, deleted ones included, through storage::RecordCheck;
// the area is left on its first record. Throws the corruption error naming the table.
void checkRecords(WorkArea& area);

}  // namespace zup::support
