/*
 * Moves a borrowed label and image to a map position and keeps two look settings between runs.
 * ShsNow_Main writes both place keys and the item number into the label's Tag; PlaceFromTag reads
 * them back, asks the owner for picture pixels, then moves or hides the controls. The Tag is the
 * only channel between the two, and it is emptied after a placement. The picture size has to be
 * set first: at size zero no point passes the range test and the marker stays hidden.
 */
#include "composite/CMapShsL.h"

#include <cmath>

#include "hostapi/Codes.h"
#include "hostkit/WinIni.h"
#include "platform/Application.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

using runtime::ustring;
using runtime::ustring_view;

namespace {

constexpr char16_t kSection[] = u"CONT";
constexpr float kMaxFontSize = 2160;
constexpr int32_t kWhite = 0xFFFFFF;  // entry 15 of the 16-colour palette
constexpr int32_t kBlack = 0;

// Compares with what the control holds now, not with a remembered value, so a look changed
// elsewhere is put back at the next placement.
template <class T, class Get, class Set>
void SetIfDiffers(const T& wanted, Get get, Set set) {
  if (!(get() == wanted)) set(wanted);
}

}  // namespace

CMapShsL::CMapShsL(Events* events) : events_(events) {
  const double size = runtime::Val(hostkit::WinIni::IniGetStr(kSection, u"LabelFontsize", u"14"));
  labelFontsize_ = (size >= 1 && size <= kMaxFontSize) ? float(size) : 14.0f;
  labelcol_ = hostkit::WinIni::IniGetInt(kSection, u"Labelcol", kWhite);
}

CMapShsL::~CMapShsL() {
  hostkit::WinIni::IniPutStr(kSection, u"LabelFontsize", runtime::Str(labelFontsize_));
  hostkit::WinIni::IniPutStr(kSection, u"Labelcol", runtime::Str(labelcol_));
}

void CMapShsL::Set_ShsNowObj(platform::Label* label, platform::Image* image) {
  label_ = label;
  image_ = image;
  if (label_) {
    label_->setAutoSize(true);
    label_->ZOrder(0);
  }
}

void CMapShsL::ShsNow_Setname(ustring_view name) {
  if (!label_) return;
  const ustring t = runtime::Trim(name);
  label_->setCaption(t.empty() ? ustring(u"   ") : t);
}

// The minus sign takes one of the places, so negative values get one zero less: (-5, 12) gives
// "-0000005" and "0000012". A value too wide for its field would shift those behind it.
ustring CMapShsL::PosKey(int32_t x, int32_t y) {
  return runtime::Format(x, x < 0 ? u"0000000" : u"00000000") +
         runtime::Format(y, y < 0 ? u"000000" : u"0000000");
}

void CMapShsL::Report(int error, const char16_t* routine) {
  if (events_) events_->Command(hostapi::kEvError, error, routine);
}

void CMapShsL::Hide() {
  image_->setVisible(false);
  label_->setVisible(false);
}

void CMapShsL::ShsNow_Main(int16_t, int32_t item, int16_t line, uint8_t, int32_t x, int32_t y,
                           bool smooth) {
  if (!label_ || !image_) return;
  // Every step goes on after an error; overflow passes silently.
  auto step = [this](auto&& f) {
    runtime::ResumeNext(f, [this](const runtime::Error& e) {
      if (e.number != runtime::ErrOverflow) Report(e.number, u"ShsNowflash");
    });
  };
  // A Tag still filled on entry is placed with its old values first, and unless cleared it also
  // forces the placement below.
  if (!label_->Tag().empty()) step([&] { PlaceFromTag(); });
  if (item == 0) {
    step([&] {
      Hide();
      label_->setTag(u"");
    });
  } else if (!label_->Tag().empty() || item != lastItem_ || line != lastLine_ || x != lastX_ ||
             y != lastY_ || smooth) {
    step([&] {
      image_->setVisible(true);
      label_->setVisible(true);
      label_->setTag(PosKey(x, y) + PosKey(x, y) + runtime::CStr(item));
      PlaceFromTag();
      label_->setTag(u"");
    });
  }
  // Recorded for item 0 too, so the same item is placed again after a hide.
  lastItem_ = item;
  lastLine_ = line;
  lastX_ = x;
  lastY_ = y;
}

// The Tag: image place key (1..15), label place key (16..30), item (31..).
void CMapShsL::PlaceFromTag() {
  try {
    const ustring tag = label_->Tag();
    if (tag.size() < 31 || runtime::Val(runtime::Mid(tag, 31)) == 0) return;
    auto num = [&](long start, long len) {
      return runtime::CLng(runtime::Val(runtime::Mid(tag, start, len)));
    };
    // The label's point is tested for range, the image's bai for visibility. Zeroing bai first
    // makes an unanswered request count as not visible.
    int32_t lx = num(16, 8), ly = num(24, 7);
    float bai = 0;
    if (events_) events_->LHTtoPICXY(lx, ly, bai);
    int32_t ix = num(1, 8), iy = num(9, 7);
    bai = 0;
    if (events_) events_->LHTtoPICXY(ix, iy, bai);
    if (!(bai > 0 && -mapscW_ < lx && lx < 2 * mapscW_ && -mapscH_ < ly && ly < 2 * mapscH_)) {
      Hide();
      return;
    }
    const int tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
    // With 15 twips per pixel an image 240 wide is 16 pixels; at ix 100 its left becomes (100 - 8)
    // * 15 = 1380.
    const int32_t iw = runtime::CLng(image_->Width() / tx), ih = runtime::CLng(image_->Height() / ty);
    image_->Move(float(ix - iw / 2) * tx, float(iy - ih / 2) * ty);
    // The look never stops the placement.
    runtime::ResumeNext([&] { SetIfDiffers(labelcol_, [&] { return label_->BackColor(); }, [&](int32_t c) { label_->setBackColor(c); }); });
    runtime::ResumeNext([&] { SetIfDiffers(kBlack, [&] { return label_->ForeColor(); }, [&](int32_t c) { label_->setForeColor(c); }); });
    runtime::ResumeNext([&] { SetIfDiffers(false, [&] { return label_->FontBold(); }, [&](bool b) { label_->setFontBold(b); }); });
    runtime::ResumeNext([&] { SetIfDiffers(false, [&] { return label_->FontItalic(); }, [&](bool b) { label_->setFontItalic(b); }); });
    runtime::ResumeNext([&] {
      if (std::fabs(label_->FontSize() - labelFontsize_) > 0.5f) label_->setFontSize(labelFontsize_);
    });
    // Read after the font is set, because the label sizes itself and a new font changes the height
    // used for centring.
    const int32_t lh = runtime::CLng(label_->Height() / ty);
    const float left = float(lx + 12) * tx, top = float(ly - lh / 2) * ty;
    if (label_->Left() != left || label_->Top() != top) label_->Move(left, top);
    if (!label_->Visible() && !label_->Caption().empty()) {
      label_->setVisible(true);
      image_->setVisible(true);
    }
  } catch (const runtime::Error& e) {
    Report(e.number, u"z_lblmapset1");
  }
}

}  // namespace composite
