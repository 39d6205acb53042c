#pragma once
// CMapSave: the map picture to the clipboard, or to a BMP file with the
// view stamped into it (see CMpmF for the stamp).
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace geo {

class CMpm;

class CMapSave {
 public:
  // Empties the clipboard and puts the picture's persistent image on it as
  // a bitmap, exactly as it is: no stamp is drawn.
  void MapCopy(const platform::Surface& pp);

  // Stamps the view of mpmX (projection, centre, scale, and the half size
  // of its picture in pixels, whatever mpmX.psmx holds) into the bottom row
  // of its picture Mappic, refreshes the picture and saves its persistent
  // image to FName as a 24-bit BMP file. The name is used as given: no
  // extension is added. The stamp stays in the picture until it is drawn
  // again. Without a picture: error 91. File errors (SavePicture's) and
  // clipboard errors reach the caller.
  void Mapsave(runtime::ustring_view FName, const CMpm& mpmX);
};

}  // namespace geo
