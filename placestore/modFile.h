#pragma once
// modFile: the temporary files of the place-name control (working copies of
// list files, the list writer's scratch files).
//
// They live in a folder of this user alone: "zarvo-<uid>/" inside the
// system's temporary folder ($TMPDIR when it names a folder, else /tmp),
// made with access for the owner only. A folder of that name that is not a
// real folder of this user with no access for others (another user placed
// it first, or it is a link) is never used; the files then go straight
// into the system's temporary folder. Either way a file is created
// exclusively (never opened when something of its name exists, links
// included) with access for the owner only, so no other user can place or
// read it.
#include "runtime/Strings.h"

namespace placestore::modFile {

// The folder of the temporary files, with a trailing "/". Empty only when
// not even the system's temporary folder can be named.
runtime::ustring TempPath();

// Creates a new empty file "zvt" + four hexadecimal digits + ".tmp" in
// TempPath() and answers its full name; the empty text when none could be
// made (a full or unwritable folder). While the program has the file, it
// holds a lock on "zvt" + the same digits + ".lck" beside it; the lock ends
// with Release or with the program, however it ends.
runtime::ustring TempFileName();

// Gives up the lock of a file TempFileName made (the caller deletes the
// file itself); nothing for any other name.
void Release(const runtime::ustring& name);

// At start-up: deletes the files "zvt*.tmp" in the folder of this user
// alone (never in the shared temporary folder) that no running program
// holds and that are older than an hour - the working copies of programs
// that were killed or crashed. Answers how many were deleted.
int RemoveStale();

}  // namespace placestore::modFile
