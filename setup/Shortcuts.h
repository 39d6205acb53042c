#pragma once
// The product's shortcuts, as desktop entries (platform/ShellLink.h), of
// three kinds:
//   0  the applications menu: with [Group] entries (M > 0) a folder named
//      Title holding one link per entry, named by its caption; else one
//      link named Title to file entry 1
//   1  the desktop: one link named Title to file entry 1
//   2  the session's autostart (a resident program): one link named Title
//      to file entry 1
// The applications menu also gets the removal entry, beside the product's
// own (in its menu folder when there is one): named the installer's file
// name + "の削除", it runs the installed setup program with "/r"; removing
// kind 0 takes it too.
// A link runs the entry's target up to the first comma of its relative
// part, with the words behind that comma as its arguments. Each link
// carries the install folder as its owner, and removing takes only links
// that carry it: another product's link of the same name stays, and so
// does anything else in the menu folder (which then stays too).
//
// An entry whose path leaves the install folder, or a Title or caption
// that cannot be a file name, makes no link. make_shortcut answers false
// when a link could not be made (or a folder not made); removing answers
// true unless one of our links could not be deleted.
#include "setup/SetupState.h"

namespace setup {

bool make_shortcut(SetupState& s, int kind, bool remove);

// The name of the removal entry: own_name + "の削除".
ustring removal_name(const SetupState& s);

// The file of the link named name of kind (without the menu folder).
ustring shortcut_file(int kind, ustring_view name);

}  // namespace setup
