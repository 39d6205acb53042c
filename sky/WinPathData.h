#pragma once
// The data-folder search the sky view shares with the main program, and the
// picture-font setter of its start-up.
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace sky {

// The last of the folders that holds the marker file: first programFolder
// itself, then each entry of the comma list (an entry that is not absolute -
// neither "/..." nor a drive form "X:..." - lies under programFolder; "\"
// and "/" both separate). The answer ends in a separator; "" when no folder
// holds the marker. The marker is a plain file name: one with a separator
// or ".." is never looked for, so the search cannot be turned to files
// outside the folders named.
runtime::ustring DataDirFind(runtime::ustring_view list, runtime::ustring_view marker,
                             runtime::ustring_view programFolder);

// The font record of a form or picture.
struct PicFont {
  runtime::ustring name;
  float size = 0;
  int charset = 0;
};
// Gives target the font's name, size and character set; a setting the
// target refuses is skipped.
void ApplyPicFont(platform::Surface& target, const PicFont& font);

}  // namespace sky
