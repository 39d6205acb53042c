/*
 * Copies a map picture's image to the clipboard, or writes the view into the picture's own pixels
 * before saving that image.
 */
#include "geo/CMapSave.h"

#include "geo/CMpm.h"
#include "geo/CMpmF.h"
#include "platform/Clipboard.h"
#include "platform/Control.h"
#include "platform/Picture.h"
#include "runtime/Error.h"

namespace geo {

void CMapSave::MapCopy(const platform::Surface& pp) {
  platform::Clipboard::Clear();
  platform::Clipboard::SetData(pp.Image());
}

void CMapSave::Mapsave(runtime::ustring_view FName, const CMpm& mpmX) {
  platform::Surface* pic = mpmX.Mappic();
  if (!pic) throw runtime::Error(runtime::ErrObjectNotSet);
  CMpmF stamp;
  // Halves are measured here because mpmX.psmx may be in twips after printing; a width of 641
  // pixels gives 320.
  stamp.PutMappara(*pic, pic->PixelWidth() / 2, pic->PixelHeight() / 2, mpmX.zuho(), mpmX.sbnowx(),
                   mpmX.sbnowy(), mpmX.bai());
  if (auto* ctl = dynamic_cast<platform::Control*>(pic)) ctl->Refresh();
  platform::SavePicture(pic->Image(), FName);
}

}  // namespace geo
