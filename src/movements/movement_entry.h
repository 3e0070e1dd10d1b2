#pragma once

#include <string>

#include "movements/notes_history.h"
#include "support/storage/work_area.h"

namespace zup::movements {

// Adds a movement to the account whose table is open in `area` (`newMovement`), or changes its
// current movement, through form "MOVIMENTO". True when a record was written; the current
// record is then the new or changed movement.
bool MOVIMENTO(support::WorkArea& area, bool newMovement, const std::string& basePath);
// The same, offering the notes of the account's kept history, or no notes at all where nobody
// would see the list (null).
bool MOVIMENTO(support::WorkArea& area, bool newMovement, const std::string& basePath,
               NotesHistory* notes);

inline constexpr const char* kNoCategoriesMessage =
    "La tabella delle causali è vuota.;Aggiungere almeno una causale con \"Tabella causali...\".";

}  // namespace zup::movements
