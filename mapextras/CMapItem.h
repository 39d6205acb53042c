#pragma once
// CMapItem: the controller of the map settings dialog (frmMapItem). Show
// takes the attribute text of a list's content comment and the palette
// choice list ("title(file.pal),...,情報ファイルパレット,"), shows the dialog
// on its map settings page, and on OK hands the new attribute text back
// (MapSetRet). The map position starts from the text's "POS=" (0, 0 without
// one) and changes only through the position dialog (Getpos).
#include <cstdint>
#include <memory>

#include "mapengine/MapExtras.h"
#include "mapextras/frmMapItem.h"

namespace mapextras {

class CMapItem : public mapengine::CMapItem, private frmMapItem::Events {
 public:
  explicit CMapItem(mapengine::CMapItem::Events& events);
  ~CMapItem() override;

  // Modal; `unused` is not read.
  void Show(int16_t unused, const runtime::ustring& fontName, float fontSize, int16_t charset,
            const runtime::ustring& linktext, const runtime::ustring& choice) override;
  bool ok() const { return ok_; }
  void setPage(int16_t v) { page_ = v; }
  void setHelpCont(int32_t v) { helpCont_ = v; }
  int32_t PosX() const { return x_; }
  int32_t PosY() const { return y_; }

  frmMapItem* Dialog() const { return form_.get(); }

 private:
  void GetFont(platform::Form& frm) override;
  void GetPage(int16_t& page) override { page = page_; }
  void SetOk(bool flag) override { ok_ = flag; }
  void SetPalMname(platform::ComboBox& cbo) override;
  void GetFileProp(runtime::ustring& fname, runtime::ustring& title, runtime::ustring& attrs,
                   runtime::ustring& lat, runtime::ustring& lon) override;
  void GetFilePosStr(runtime::ustring& pos) override;
  void OkFileProp(const runtime::ustring& title, const runtime::ustring& attrs) override;
  void ShowHelp(platform::Form& frm) override;
  void IdoKdoSet(runtime::ustring& lat, runtime::ustring& lon, bool& found) override;

  mapengine::CMapItem::Events& events_;
  std::unique_ptr<frmMapItem> form_;
  runtime::ustring text_, choice_;
  int32_t x_ = 0, y_ = 0;
  int16_t page_ = 0;
  bool ok_ = false;
  int32_t helpCont_ = 0;
  runtime::ustring fontName_;
  float fontSize_ = 0;
  int16_t charset_ = 0;
};

}  // namespace mapextras
