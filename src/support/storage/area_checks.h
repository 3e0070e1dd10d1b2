#pragma once

// The checks one of the program's tables passes when it is opened, before anything is written
// to it: every record reads. A table that fails is refused whole, so every command that opens it
// says the same thing and none of them changes it.

#include "support/storage/work_area.h"

namespace zup::support {

// Every record of the table open in `area`, deleted ones included, through storage::RecordCheck;
// the area is left on its first record. Throws the corruption error naming the table.
void checkRecords(WorkArea& area);

}  // namespace zup::support
