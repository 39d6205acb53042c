#pragma once
// TextBox: an edit field, one line or many.
//
// Text: what the box holds. Setting it replaces the whole text (MaxLength
// does not cut what the program sets), clears the selection and puts the
// caret at the start; Change is raised when the text differs from before,
// by the program or by the person. A multi-line box keeps its line breaks as
// CR LF (a lone CR or LF set by the program breaks the line too and reads
// back as CR LF).
//
// Selection: SelStart (0 = before the first character) and SelLength count
// UTF-16 units, a line break two. Setting SelStart clears the selection and
// moves the caret there; setting SelLength selects that many units from
// SelStart. Both are cut to the text; negative values are error 380.
// SelText is the selected text; setting it replaces the selection (or
// inserts at the caret), as typing would, and raises Change.
//
// MultiLine: Enter starts a new line (Ctrl+Enter when the form has a
// Default command button, which Enter presses); Tab still moves the focus.
// Meant to be set up front: the box is made anew with its text and
// properties. ScrollBars (multi-line only): 0 none and 2 vertical wrap the
// lines at the box's width; 1 horizontal and 3 both keep each line whole.
// Locked: the person can select and copy but not change the text (the
// program still can). MaxLength: the most units the person can bring the
// text to (0 = no limit); what is typed or pasted beyond it is dropped.
// PasswordChar (one line only): every character shows as this one ("" shows
// the text); the text cannot be copied out then.
//
// Events: Change, KeyDown, KeyPress, KeyUp, GotFocus, LostFocus and the
// mouse events (twips), Click and DblClick.
//
// A new text box: 1215 x 495 twips, text = its name, one line, back colour
// window background (&H80000005), fore colour window text (&H80000008),
// font "ＭＳ Ｐゴシック" 9 pt.
#include <cstdint>
#include <memory>

#include "platform/Control.h"
#include "platform/ControlColors.h"
#include "platform/ControlFont.h"
#include "runtime/Strings.h"

namespace platform {

enum ScrollBarConstants : int { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };

class TextBox : public Control, public ControlFont, public ControlColors {
 public:
  TextBox(Control& container, runtime::ustring_view name, int index = -1);
  ~TextBox() override;

  runtime::ustring Text() const;
  void setText(runtime::ustring_view text);

  long SelStart() const;
  void setSelStart(long start);
  long SelLength() const;
  void setSelLength(long length);
  runtime::ustring SelText() const;
  void setSelText(runtime::ustring_view text);

  bool MultiLine() const;
  void setMultiLine(bool on);
  int ScrollBars() const;
  void setScrollBars(int bars);  // 0..3, else error 380
  bool Locked() const;
  void setLocked(bool on);
  long MaxLength() const;
  void setMaxLength(long units);  // negative: error 380
  const runtime::ustring& PasswordChar() const;
  void setPasswordChar(runtime::ustring_view ch);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;
  void FontChanged() override;
  void ColorsChanged() override;

 private:
  struct Data;
  friend struct LineWidget;
  friend struct PageWidget;
  void Build();
  void Apply();
  void Edited();
  std::unique_ptr<Data> t_;
};

}  // namespace platform
