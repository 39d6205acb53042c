/*
 * Places three splitter bars, derives the pane rectangles from them and lets the mouse drag them.
 * Init must come first, as it supplies the controls and the font cell that the sizes are built on;
 * PosInit then replaces negative stored positions. WindowSet2 turns the stored offsets into
 * rectangles and drag limits, SepTrack uses those limits while dragging and writes new offsets
 * back, and the Resize event asks the owner to lay out again. A splitter's black colour is itself
 * the drag state that these steps share.
 */
#include "mainwindow/CfmPicSep.h"

#include <cmath>

#include "hostkit/WinIni.h"
#include "mainwindow/ErrorMes.h"
#include "platform/Keys.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace {

constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kBlack = 0;
constexpr char16_t kSection[] = u"SEPPOS";

int32_t Whole(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
float Right(const platform::Control& c) { return c.Left() + c.Width(); }
float Bottom(const platform::Control& c) { return c.Top() + c.Height(); }

}  // namespace

CfmPicSep::CfmPicSep(Events* events) : events_(events) { SepposIO(u"READ"); }

CfmPicSep::~CfmPicSep() {
  try {
    SepposIO(u"WRITE");
  } catch (...) {
  }
}

// One table of member pointers serves both directions, and each key has its own try, so a key that
// fails does not stop the rest. A failed read leaves its field as it was, which is -1 in the
// constructor.
void CfmPicSep::SepposIO(const char16_t* mode) {
  struct Key {
    const char16_t* name;
    int32_t CfmPicSep::*field;
  };
  static constexpr Key kKeys[] = {{u"Sepl", &CfmPicSep::sepalst_},
                                  {u"Sep2", &CfmPicSep::sepaTree_},
                                  {u"Sep3", &CfmPicSep::sepaJoho_}};
  const bool read = std::u16string_view(mode) == u"READ";
  for (const auto& k : kKeys) {
    try {
      if (read)
        this->*k.field = hostkit::WinIni::IniGetInt(kSection, k.name, -1);
      else
        hostkit::WinIni::IniPutStr(kSection, k.name, runtime::Str(static_cast<long long>(this->*k.field)));
    } catch (const runtime::Error& e) {
      if (e.number != 13) mainwin::ErrorMes::ErrorReport(e.number, u"initfile");
    }
  }
}

void CfmPicSep::Init(platform::Form& form, platform::PictureBox& listSplitter,
                     platform::PictureBox& treeSplitter, platform::PictureBox& infoSplitter) {
  form_ = &form;
  pics_[0] = &listSplitter;
  pics_[1] = &treeSplitter;
  pics_[2] = &infoSplitter;
  geo::WinFonWP::GetFontCell(cell_, &form, &listSplitter);
}

bool CfmPicSep::Black(const platform::PictureBox* p) { return p && p->BackColor() == kBlack; }

void CfmPicSep::SetRest(platform::PictureBox& p) { p.setBackColor(kButtonFace); }

bool CfmPicSep::Nowmove() const { return Black(pics_[0]) || Black(pics_[1]) || Black(pics_[2]); }

void CfmPicSep::PosInit(float scaleHeight) {
  if (sepaTree_ < 0) sepaTree_ = cell_.FormCellHeight * 15;
  if (sepalst_ < 0) sepalst_ = cell_.FormCellWidth * 15;
  // sepaJoho_ stays negative here; only the splitter is placed. With a height of 6000 and a cell
  // height of 240 its top becomes 6000 - 1920 = 4080.
  if (pics_[2]) pics_[2]->setTop(sepaJoho_ >= 0 ? float(sepaJoho_) : scaleHeight - 8.0f * cell_.FormCellHeight);
}

void CfmPicSep::WindowSet2(int32_t hsbHeight, int32_t vsbWidth) {
  // Init sets the form and the three splitters together, so this one test covers the pointers used
  // below.
  if (!form_) return;
  auto& list = *pics_[0];
  auto& tree = *pics_[1];
  auto& info = *pics_[2];
  const int32_t SW = Whole(form_->ScaleWidth());
  const int32_t px = cell_.TwipsPerPixelX, py = cell_.TwipsPerPixelY;
  const int32_t H = cell_.FormCellHeight;
  const bool listShown = listHyoji_ || listCollapsed_;

  // 1, 2: the list splitter goes by the tree splitter's right edge as it was.
  const float treeRight = Right(tree);
  list.setVisible(listShown);
  float listLeft = treeHyoji_ ? sepalst_ + treeRight : float(sepalst_);
  if (listCollapsed_ && !listHyoji_) listLeft = treeHyoji_ ? treeRight : 0.0f;
  list.Move(listLeft, haniTop_, 6.0f * px, haniHeight_);
  tree.setVisible(treeHyoji_);
  tree.Move(sepaTree_, haniTop_, 6.0f * px, haniHeight_);

  // 3: left to right.
  if (treeHyoji_) {
    // Keeps four text heights between the splitter's left edge and the form's right side: with SW
    // 9000 and H 240 it goes no further than 8040. sepaTree_ is left alone, so a wider window
    // brings the old place back.
    if (tree.Left() > SW - 4 * H) tree.setLeft(float(SW - 4 * H));
    if (listShown) {
      listLeft_ = Whole(Right(tree));
      mapLeft_ = Whole(Right(list));
    } else {
      mapLeft_ = Whole(Right(tree));
    }
  } else if (listShown) {
    if (list.Left() > SW - 3 * H) list.setLeft(float(SW - 3 * H));
    mapLeft_ = Whole(Right(list));
    listLeft_ = 0;
  } else {
    mapLeft_ = 0;
  }
  // 4.
  mapWidth_ = SW - mapLeft_ - vsbWidth - px;
  if (mapWidth_ <= 0) mapWidth_ = 1;

  // 5 to 7: the information pane under the map.
  info.setVisible(johogyo_ > 1);
  if (johogyo_ > 1) {
    // Leaves johogyo_ + 1 text heights under the splitter: with top 0, height 6000, johogyo_ 3, H
    // 240 and py 15 its top is 6000 - 960 - 90 = 4950 and its bottom 5040, which is 960 above the
    // end.
    info.Move(mapLeft_, haniTop_ + list.Height() - (johogyo_ + 1) * H - 6.0f * py, mapWidth_, 6.0f * py);
    if (info.Top() > Bottom(list) - 2 * H)
      info.setTop(Bottom(list) - 2 * H);
    else if (info.Top() < haniTop_ + 2 * H)
      info.setTop(float(haniTop_ + 2 * H));
    const int32_t A = Whole(info.Top()), B = Whole(Bottom(info));
    mapTop_ = haniTop_ + py;
    mapHeight_ = A - py - haniTop_ - hsbHeight;
    johoTop_ = B;
    // The tree splitter is moved even while hidden, so its bottom edge marks the end of the pane
    // area in either case.
    johoHeight_ = Whole(Bottom(tree)) - B;
  } else {
    johoHeight_ = 1;
    mapTop_ = haniTop_ + py;
    mapHeight_ = haniHeight_ - 2 * py - hsbHeight;
    johoTop_ = haniTop_ + haniHeight_;
  }
  // 8.
  listDragLimit_ = SW - vsbWidth - 5 * px;
  // Takes off sepalst_ because the list splitter travels along with the tree splitter during that
  // drag.
  treeDragLimit_ = mapLeft_ + mapWidth_ - 7 * px - sepalst_;
}

void CfmPicSep::MouseMove(int16_t index, float x, float y) {
  auto* p = Pic(index);
  if (!p || !form_) return;
  const bool vertical = index != 2;
  const double across = vertical ? x : y;
  const double thickness = vertical ? p->ScaleWidth() : p->ScaleHeight();
  int pointer = platform::vbDefault;
  if (mousePoints_ && (across < 5 || across > thickness - 5))
    pointer = vertical ? platform::vbSizeWE : platform::vbSizeNS;
  form_->setMousePointer(pointer);
}

void CfmPicSep::MouseDown(int16_t index, int16_t button, float x, float y) {
  picsepno_ = index;
  if (index < 0 || index > 2 || !form_) return;
  if (index == 1) treeToList_ = pics_[0]->Left() - pics_[1]->Left();
  if (index != 2 && (button != platform::vbLeftButton || y < 20)) return;
  SepTrack(0, x, y);
}

void CfmPicSep::Setpicsep(int16_t phase, float x, float y) { SepTrack(phase, x, y); }

void CfmPicSep::SepTrack(int16_t phase, float x, float y) {
  auto* p = Pic(picsepno_);
  if (!p || !form_) return;
  auto& list = *pics_[0];
  auto& tree = *pics_[1];
  auto& info = *pics_[2];
  const int32_t px = cell_.TwipsPerPixelX, py = cell_.TwipsPerPixelY;
  const int32_t H = cell_.FormCellHeight, W = cell_.FormCellWidth;
  auto grab = [&](platform::PictureBox& s, bool vertical) {
    s.setBackColor(kBlack);
    if (vertical)
      s.setWidth(3.0f * px);
    else
      s.setHeight(3.0f * py);
    s.ZOrder(0);
  };
  switch (phase) {
    case 0:
      grab(*p, picsepno_ != 2);
      // Both bars move in this drag, so both are marked, and phase 2 has to give both their colour
      // back.
      if (picsepno_ == 1) grab(list, true);
      return;
    case 1: {
      if (!Black(p)) return;
      if (picsepno_ == 0) {
        // The left limit is applied last and so wins when the two cross; in the other two drags
        // the right or lower limit wins.
        float v = std::min<float>(x, listDragLimit_ - list.Width());
        v = std::max<float>(v, treeHyoji_ ? Right(tree) + 4 * px : 4.0f * px);
        list.setLeft(v);
      } else if (picsepno_ == 1) {
        float v = std::max<float>(x, 4.0f * px);
        v = std::min<float>(v, treeDragLimit_ - 2 * tree.Width());
        tree.setLeft(v);
        list.setLeft(v + treeToList_);
      } else {
        float v = std::max<float>(y, mapTop_ + 3.0f * H);
        v = std::min<float>(v, mapTop_ + list.Height() - 3.0f * H);
        info.setTop(v);
      }
      sepaTree_ = Whole(tree.Left());
      sepaJoho_ = Whole(info.Top());
      form_->Refresh();
      return;
    }
    case 2: {
      if (picsepno_ == 0) {
        // Stores the offset that WindowSet2 adds back to the tree splitter's right edge, or the
        // plain left position when there is no left pane.
        sepalst_ = Whole(treeHyoji_ ? list.Left() - Right(tree) : list.Left());
        listwidth_ = W > 0 ? static_cast<float>(runtime::IDiv(sepalst_, W)) : 0.0f;
      } else if (picsepno_ == 1) {
        SetRest(list);
      } else {
        // Counts the text heights under the splitter, less one: with mapTop_ 15, list height 6000,
        // bottom 4815 and H 240 this is 1200 / 240 - 1 = 4 lines.
        johogyo_ = H > 0 ? (mapTop_ + list.Height() - Bottom(info)) / float(H) - 1 : 2.0f;
        if (johogyo_ < 2) johogyo_ = 2;
      }
      if (Black(p)) {
        // The colour goes back before the event, so Nowmove is already false when the owner lays
        // out.
        SetRest(*p);
        if (events_) events_->Resize();
      }
      return;
    }
    default:
      return;
  }
}
