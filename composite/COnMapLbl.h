#pragma once
// COnMapLbl: text labels tied to map positions, drawn on the map picture or
// the printer page - a caption at an offset from its anchor, with a leader
// line, a filled box, an underline or a speech balloon whose tail points at
// the anchor.
//
// The owner fills the table one label at a time: setting lno chooses the
// label the other properties read and write and grows the table to it
// (LnoMax follows the highest index set); then PicLabelAll draws labels
// 0..LnoMax. A new record is empty (type 0, black fill); the text colour is
// always black.
//
// Types (ltype): 0 leader line and filled box; 1 balloon; 2 filled box;
// 3 leader line and underline; 4 underline; any other value draws nothing
// (but still leaves the picture's colours and fill style as a drawing sets
// them). Offsets lbpx, lbpy are pixels from the anchor to the lower left
// corner of the text (a negative lbpy puts the text above the anchor); on
// the printer they are times the screen's twips per pixel. The balloon's
// margin is the text height \ 8; its tail's base ends yaw pixels from the
// text's left edge (8 x the margin when yaw is 0 or less).
//
// The anchor is converted through the owner's LHTtoPPXY1; a label whose
// anchor is not visible (ret <= 0, also when the owner does not answer) is
// skipped. A FontName left empty keeps the picture's font, a FontSize below
// 5 its size; the picture's size is given back after each label, its font
// name, colours, fill style and line width stay as the drawing set them.
//
// Indices: a negative lno is ignored; an LnoMax set above the table grows
// the table, so nothing is ever read or written outside it.
#include <cstdint>
#include <vector>

#include "platform/PictureBox.h"
#include "platform/Surface.h"
#include "runtime/Strings.h"

namespace composite {

class COnMapLbl {
 public:
  using ustring = runtime::ustring;

  class Events {
   public:
    virtual ~Events() = default;
    virtual void LHTtoPPXY1(int32_t& px, int32_t& py, int16_t picprn, float& ret) {}
  };

  explicit COnMapLbl(Events* events);
  COnMapLbl(const COnMapLbl&) = delete;
  COnMapLbl& operator=(const COnMapLbl&) = delete;

  platform::PictureBox* Pic() const { return pic_; }
  void setPic(platform::PictureBox* pic) { pic_ = pic; }
  void setPrinter(platform::Surface* printer) { printer_ = printer; }
  int16_t lno() const { return lno_; }
  void setLno(int16_t v);
  int16_t LnoMax() const { return lnoMax_; }
  void setLnoMax(int16_t v);
  int32_t Count() const { return int32_t(labels_.size()); }

  const ustring& Caption() const { return cur().caption; }
  void setCaption(const ustring& v) { cur().caption = v; }
  void setFontName(const ustring& v) { cur().fontName = v; }
  void setFontSize(int16_t v) { cur().fontSize = float(v); }
  int32_t px() const { return cur().px; }
  int32_t py() const { return cur().py; }
  void setPx(int32_t v) { cur().px = v; }
  void setPy(int32_t v) { cur().py = v; }
  int32_t lbpx() const { return cur().lbpx; }
  int32_t lbpy() const { return cur().lbpy; }
  void setLbpx(int32_t v) { cur().lbpx = v; }
  void setLbpy(int32_t v) { cur().lbpy = v; }
  int16_t ltype() const { return cur().ltype; }
  void setLtype(int16_t v) { cur().ltype = v; }
  void setLblcolor(int32_t v) { cur().lblcolor = v; }
  void setYaw(int16_t v) { cur().yaw = v; }
  void setMarktype(int16_t v) { cur().marktype = v; }

  // Draws labels 0..LnoMax (picprn 0 the picture, 1 the printer); the
  // current index is kept.
  void PicLabelAll(int16_t picprn);
  // Draws the current label.
  void PicLabel(int16_t picprn);

 private:
  struct Label {
    ustring caption, fontName;
    float fontSize = 0;
    int32_t textColor = 0;
    int32_t px = 0, py = 0;
    int32_t lbpx = 0, lbpy = 0;
    int16_t ltype = 0;
    int32_t lblcolor = 0;
    int16_t yaw = 0;
    int16_t marktype = 0;
  };
  Label& cur() { return labels_[std::size_t(lno_)]; }
  const Label& cur() const { return labels_[std::size_t(lno_)]; }
  void Grow(int16_t last);
  void PicBalloon(const Label& l, platform::TextSize s, int32_t x, int32_t y, int32_t dx,
                  int32_t dy, int16_t picprn);

  Events* events_;
  platform::PictureBox* pic_ = nullptr;
  platform::Surface* printer_ = nullptr;
  std::vector<Label> labels_{Label{}};
  int16_t lno_ = 0, lnoMax_ = 0;
};

}  // namespace composite
