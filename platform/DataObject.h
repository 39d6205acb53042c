#pragma once
// Dropping files onto a window: the OLE drop mode of a control and the
// OLEDragDrop event with the dropped data.
//
// setOLEDropMode(control, vbOLEDropManual) lets the person drop files on
// the control (a form, a picture box, any control); vbOLEDropNone (the
// mode of every control to begin with) takes no drops there. A drop on a
// control without drops goes to the nearest container around it that takes
// them. A drop that holds no local files is refused. A mode outside 0..1 is
// error 380.
//
// The drop raises OLEDragDrop on the control's handler when it is an
// OLEDragDropEvents as well: the data with the files in the order dropped,
// the effect (vbDropEffectCopy offered; the handler may answer
// vbDropEffectNone to refuse it), the mouse buttons and shift keys held
// (bits as in platform/Keys.h), and the position in the control's scale
// units (twips for controls without a scale of their own).
//
// DataObject: Files(i) is the i-th file (from 1) as a path of this system;
// an index that is not there is error 9 (subscript out of range).
// GetFormat(vbCFFiles) tells whether it holds files, GetFormat(vbCFText)
// whether it holds text, which GetData answers ("" for none).
#include <cstdint>
#include <vector>

#include "platform/Control.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace platform {

enum OLEDropConstants : int { vbOLEDropNone = 0, vbOLEDropManual = 1 };
enum OLEDropEffectConstants : int { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
enum DataFormatConstants : int { vbCFText = 1, vbCFFiles = 15 };

class DataObject : public runtime::Object {
 public:
  DataObject(std::vector<runtime::ustring> files, runtime::ustring text);

  int FilesCount() const { return static_cast<int>(files_.size()); }
  const runtime::ustring& Files(int index) const;
  bool GetFormat(int format) const;
  const runtime::ustring& GetData() const { return text_; }

 private:
  std::vector<runtime::ustring> files_;
  runtime::ustring text_;
};

class OLEDragDropEvents {
 public:
  virtual ~OLEDragDropEvents() = default;
  virtual void OLEDragDrop(Control& sender, DataObject& data, int32_t& effect, int16_t button, int16_t shift,
                           float x, float y) {}
};

int OLEDropMode(const Control& control);
void setOLEDropMode(Control& control, int mode);

}  // namespace platform
