#pragma once

namespace zup::support {

// The lock table "NET" in the current folder: one record whose lock makes a system operation
// exclusive among all the copies of the program that share the folder.

// Makes sure the lock table exists; ends the program when it cannot be created.
void SCREATE();
// Opens the lock table in its own area and locks its record (waits as DBLOCK does). Nothing
// while the session name is blank.
void SLOCK();
// Closes the lock table, releasing the lock. Nothing while the session name is blank.
void SUNLOCK();

}  // namespace zup::support
