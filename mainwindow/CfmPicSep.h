#pragma once
// CfmPicSep: the three splitters of the main window's pane area and the
// pane rectangles they give.
//
// Left to right the pane area holds the left pane (contents tree or edit
// strip), the result list and the map column (the map, and below it the
// information pane when that is more than one line high). Splitter 0 is
// right of the list, 1 right of the left pane, 2 (horizontal) above the
// information pane. All values are twips of the form; H and W are the
// form's text height and width of "88", px and py the twips per pixel.
//
// Kept in section "SEPPOS" (read when made, written when released): "Sepl"
// the list width Sepalst, "Sep2" the left pane width SepaTree, "Sep3" the
// information splitter's first top SepaJoho; -1 (any negative value) for
// the default position (15 W, 15 H, the form's height - 8 H).
//
// WindowSet2 (called by the window's layout after it set SepHaniTop,
// SepHaniHeight, TreeHyoji and ListHyoji) places the splitters and gives
// ListLeft, MapLeft, MapWidth, MapTop, MapHeight, JohoTop, JohoHeight and
// the two drag limits. A list hidden by the list width 1.0 while a list is
// open (ListCollapsed) keeps its splitter, at the left edge of the map, so
// that it can always be dragged out again; nothing else differs.
//
// Dragging: MouseDown on a splitter (vertical ones with the left button,
// at least 20 pixels below their top; the horizontal one with any button)
// starts it: the splitter turns black (the drag state, and Nowmove) and
// thin. Setpicsep(1, x, y) moves it within its limits; Setpicsep(2, ...)
// ends it: the list width, the left pane width or the information pane's
// lines (Johogyo, at least 2) are taken from where the splitter is, its
// colour comes back and Resize is raised so that the window lays itself
// out. Panes move only then.
#include <cstdint>

#include "geo/WinFonWP.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class CfmPicSep {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    virtual void Resize() {}
  };

  explicit CfmPicSep(Events* events = nullptr);  // reads SEPPOS
  ~CfmPicSep();                                   // writes SEPPOS
  CfmPicSep(const CfmPicSep&) = delete;
  CfmPicSep& operator=(const CfmPicSep&) = delete;

  void setMousePoints(bool on) { mousePoints_ = on; }
  void setTreeHyoji(bool on) { treeHyoji_ = on; }
  void setListHyoji(bool on) { listHyoji_ = on; }
  void setListCollapsed(bool on) { listCollapsed_ = on; }
  int32_t SepHaniTop() const { return haniTop_; }
  void setSepHaniTop(int32_t v) { haniTop_ = v; }
  int32_t SepHaniHeight() const { return haniHeight_; }
  void setSepHaniHeight(int32_t v) { haniHeight_ = v; }
  int32_t ListLeft() const { return listLeft_; }
  int32_t MapLeft() const { return mapLeft_; }
  int32_t MapWidth() const { return mapWidth_; }
  int32_t MapTop() const { return mapTop_; }
  int32_t MapHeight() const { return mapHeight_; }
  int32_t JohoTop() const { return johoTop_; }
  int32_t JohoHeight() const { return johoHeight_; }
  int32_t ListDragLimit() const { return listDragLimit_; }
  int32_t TreeDragLimit() const { return treeDragLimit_; }
  int16_t Picsepno() const { return picsepno_; }
  void setPicsepno(int16_t v) { picsepno_ = v; }
  bool Johoistop() const { return johoistop_; }
  void setJohoistop(bool v) { johoistop_ = v; }
  float Johogyo() const { return johogyo_; }
  void setJohogyo(float v) { johogyo_ = v; }
  float Listwidth() const { return listwidth_; }
  void setListwidth(float v) { listwidth_ = v; }
  int32_t Sepalst() const { return sepalst_; }
  void setSepalst(int32_t v) { sepalst_ = v; }
  int32_t SepaTree() const { return sepaTree_; }
  int32_t SepaJoho() const { return sepaJoho_; }

  void Init(platform::Form& form, platform::PictureBox& listSplitter,
            platform::PictureBox& treeSplitter, platform::PictureBox& infoSplitter);
  bool Nowmove() const;
  void Setpicsep(int16_t phase, float x, float y);
  void PosInit(float scaleHeight);
  void MouseDown(int16_t index, int16_t button, float x, float y);
  void MouseMove(int16_t index, float x, float y);
  void WindowSet2(int32_t hsbHeight, int32_t vsbWidth);

  // The fields behind SEPPOS and the metrics (for the window's layout).
  const geo::FontCellMetrics& Metrics() const { return cell_; }

 private:
  void SepTrack(int16_t phase, float x, float y);
  void SepposIO(const char16_t* mode);
  platform::PictureBox* Pic(int i) const { return i >= 0 && i <= 2 ? pics_[i] : nullptr; }
  static bool Black(const platform::PictureBox* p);
  void SetRest(platform::PictureBox& p);

  Events* events_;
  platform::Form* form_ = nullptr;
  platform::PictureBox* pics_[3] = {nullptr, nullptr, nullptr};
  geo::FontCellMetrics cell_{};
  bool mousePoints_ = false, treeHyoji_ = false, listHyoji_ = false, listCollapsed_ = false;
  bool johoistop_ = false;
  int32_t sepalst_ = -1, sepaTree_ = -1, sepaJoho_ = -1;
  int16_t picsepno_ = 0;
  float johogyo_ = 0, listwidth_ = 0;
  int32_t listDragLimit_ = 0, treeDragLimit_ = 0;
  int32_t haniTop_ = 0, haniHeight_ = 0, listLeft_ = 0, mapLeft_ = 0, mapWidth_ = 0;
  int32_t mapTop_ = 0, mapHeight_ = 0, johoTop_ = 0, johoHeight_ = 1;
  float treeToList_ = 0;  // tree splitter's left to the list splitter's, at the press
};
