#pragma once
// frmPaletto: the palette editor, a modeless window over one palette.
//
// It shows one row per part of the palette - the part's display text, its
// visibility box, a swatch (a colour, or a mark of the user mark strips), a
// step button (a width step, or the name form of a font part) and a font
// button (a font, or the background bitmap of a "#" part) - with only the
// controls the part's kind allows (PalPartKind), a list of the palette
// files of the folder, and the buttons Rename, Add, Delete, OK, Cancel and
// Update. Everything it shows, changes or saves goes through the palette's
// editor requests (PalEditorRequests); it opens no dialog of its own except
// the input and message boxes of Rename, Add and Delete, and it touches no
// file but the one Delete removes, a plain name inside the palette folder.
//
// Layout: every place is a multiple of the font cell of "88" (W across, H
// down, at least 12 pixels each) in the font the palette gives the window;
// rows are P = 1.8 H apart and scroll in a frame; the window keeps a width
// of 33 form cells, only its height follows the person.
//
// Edits act on the palette at once, but reach its file only when saved: OK,
// Update, a choice in the list, Add and Rename save pending edits first;
// Cancel and the close box read the file again and so drop them. Coming
// back to the window (after a colour, font or file dialog, or from another
// window) re-selects the current file's entry in the list without saving:
// only choosing another palette there saves first. Cancel while the mark
// grid is open only closes the grid. Rows above the 100th are shown but
// take no action. The mark picked in the grid goes to the row whose swatch
// opened the grid.
//
// Failures: a failing step of the set-up is reported through the Command
// request (102, the error number, the step's name) and the set-up goes on;
// a failing step of a row action is passed over. Add refuses a file name
// that is no plain name of the folder, and Delete one that cannot be
// removed, each as Command 102 with the error and "cmdB_Click".
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "geo/Cpal.h"
#include "geo/WinFonWP.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/CommandButton.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"
#include "runtime/Strings.h"

namespace geo {

class frmPaletto : public platform::Form {
 public:
  // The editor works on requests' palette (the palette object that made it)
  // and must not outlive it. The window is loaded by the first Show.
  explicit frmPaletto(PalEditorRequests& requests);
  ~frmPaletto() override;

  // Makes this window the editor that Cpal::Show opens for every palette
  // of the library; the owners of palettes call it before their first Show.
  static void Install();

  // The mark strips of the palette, shown in the swatches of mark parts
  // and in the mark grid.
  void SetMarkPicture(const platform::Picture& marks);

  // What a press on a swatch or in the mark grid does (picture boxes raise
  // these); a host that drives the window without a screen calls them.
  void SwatchClick(int row);
  void PickMark(float x, float y);  // pixels of the grid
  bool GridShown() const;

  // --- controls, named as the window's code knows them ---
  platform::PictureBox picPP;  // hidden: the stacked user mark strips
  platform::Frame fra1;        // around the rows
  platform::PictureBox picOpp;  // the mark grid, in fra1
  platform::PictureBox picCon;  // the visible part of the rows, in fra1
  platform::PictureBox picMv;   // all rows, sliding inside picCon
  platform::VScrollBar vsbNo;   // in fra1
  platform::ComboBox cboKS;     // the palette files

  // Row i shows part i + 1 (0 <= i < Rows()).
  platform::Label& lblJ(int i) { return *lblJ_.at(static_cast<std::size_t>(i)); }
  platform::CheckBox& chkM(int i) { return *chkM_.at(static_cast<std::size_t>(i)); }
  platform::PictureBox& picOp(int i) { return *picOp_.at(static_cast<std::size_t>(i)); }
  platform::CommandButton& cmdA(int i) { return *cmdA_.at(static_cast<std::size_t>(i)); }
  platform::CommandButton& cmdF(int i) { return *cmdF_.at(static_cast<std::size_t>(i)); }
  int Rows() const {
    const std::size_t made = std::min({lblJ_.size(), chkM_.size(), picOp_.size(), cmdA_.size(), cmdF_.size()});
    return std::min<int>(count_, static_cast<int>(made));
  }
  // 0 rename, 1 add, 2 delete, 3 OK, 4 Cancel, 5 Update.
  platform::CommandButton& cmdB(int i) { return *cmdB_.at(static_cast<std::size_t>(i)); }

  // Edits since the palette was last saved or switched.
  bool Changed() const { return changed_ != 0; }
  const FontCellMetrics& Cell() const { return cell_; }
  // The cell in twips: W across, H down, P the row pitch.
  float CellW() const { return W_; }
  float CellH() const { return H_; }
  int32_t RowPitch() const { return P_; }

 private:
  struct Handler;
  friend struct Handler;

  template <class F>
  void Try(const char16_t* step, F&& f);
  void report(int error, const char16_t* step);

  // Set-up and layout.
  void OnLoad();
  void LoadButtons();
  void LoadRows();
  void RowKinds();
  void Layout();
  void Scrolled();
  void Activated();
  // Rows.
  void RefreshRows();
  void PaintSwatch(int row);
  void PaintGrid();
  // What the palette holds for one part, as its editor row shows it.
  struct RowValues {
    int16_t sel = 0, alfa = 0, img = 0;
    int32_t col = 0;
    runtime::ustring font;
    float size = 0;
  };
  void ReadRow(int16_t part, RowValues& v);
  bool BeginRowAction(int row, RowValues& v);
  void EndRowAction();
  void VisibilityClicked(int row);
  void StepClicked(int row);
  void FontClicked(int row);
  // The list and the buttons.
  runtime::ustring SelectedFile() const;
  void SelectEntry(int index);
  void ListChosen();
  void ButtonClicked(int index);
  void Rename(const runtime::ustring& current, const runtime::ustring& title);
  void Add(const runtime::ustring& ext);
  void Delete(const runtime::ustring& folder, const runtime::ustring& current,
              const runtime::ustring& title);
  void Closing();
  static runtime::ustring FontCaption(const runtime::ustring& name, float size);

  PalEditorRequests& pal_;
  std::unique_ptr<Handler> handler_;
  std::vector<std::unique_ptr<platform::Label>> lblJ_;
  std::vector<std::unique_ptr<platform::CheckBox>> chkM_;
  std::vector<std::unique_ptr<platform::PictureBox>> picOp_;
  std::vector<std::unique_ptr<platform::CommandButton>> cmdA_;
  std::vector<std::unique_ptr<platform::CommandButton>> cmdF_;
  std::vector<std::unique_ptr<platform::CommandButton>> cmdB_;

  FontCellMetrics cell_;
  int16_t changed_ = 0;
  int16_t markRow_ = 0;
  int16_t busy_ = 0;
  int16_t count_ = 0;
  runtime::ustring kind_;
  float W_ = 0, H_ = 0;
  int32_t P_ = 0;
  int16_t ready_ = 0;
  int16_t userMarks_ = 0;
  bool closing_ = false;    // unloading or gone: no more requests
  bool selecting_ = false;  // the program sets the list: no list choice
};

}  // namespace geo
