#pragma once

#include <string>

namespace zup::movements {

// Adds a movement to the account whose table is the current work area (`newMovement`), or
// changes its current movement, through form "MOVIMENTO". True when a record was written;
// the current record is then the new or changed movement.
bool MOVIMENTO(bool newMovement, const std::string& basePath);

inline constexpr const char* kNoCategoriesMessage =
    "La tabella delle causali è vuota.;Aggiungere almeno una causale con \"Tabella causali...\".";

}  // namespace zup::movements
