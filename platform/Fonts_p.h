#pragma once
// The Qt font for a font name of the original (see platform/Fonts.h).
#include <QFont>

#include "platform/Fonts.h"

namespace platform::Fonts {

// The font for the name, pixelSize device pixels high (at least 1), bold and
// italic as given. Qt never substitutes another family for it silently.
QFont Resolve(runtime::ustring_view name, int pixelSize, bool bold, bool italic);

}  // namespace platform::Fonts
