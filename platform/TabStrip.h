#pragma once
// TabStrip: a row of tabs over a framed page area. The strip shows which
// page is chosen; the page's controls are the form's own, laid over the
// page area by the program (they are not children of the strip).
//
// Tabs are numbered from 1. SelectedIndex is the chosen tab (0 while there
// are none; the first tab added is chosen). An index outside 1..TabCount
// is error 380.
//
// Choosing a tab - a press on it, the Left/Right (Up/Down) arrow keys
// while the strip has the focus, Home/End, or Ctrl+Tab and Ctrl+Shift+Tab
// anywhere in the strip's window (the next and the previous tab, round the
// ends) - raises Click once the strip shows the new tab; so does the
// program's setSelectedIndex when it chooses another tab. Choosing the tab
// already chosen raises nothing. After Ctrl+Tab the focus moves into the
// page: to the first control after the strip in the window's tab order
// that can take it. Arrow keys leave the focus on the strip. The mouse,
// key and focus events of the strip come too (KeyDown sees the arrow keys
// before they choose).
//
// A new strip: 2400 x 1800 twips, no tabs.
#include <memory>

#include "platform/Control.h"
#include "runtime/Strings.h"

namespace platform {

class TabStrip : public Control {
 public:
  TabStrip(Control& container, runtime::ustring_view name, int index = -1);
  ~TabStrip() override;

  int TabCount() const;
  // Adds a tab with caption at the end; answers its index.
  int AddTab(runtime::ustring_view caption);
  runtime::ustring TabCaption(int index) const;
  void setTabCaption(int index, runtime::ustring_view caption);
  int SelectedIndex() const;
  void setSelectedIndex(int index);

 protected:
  std::unique_ptr<Control> NewElement(Control& container, int index) const override;

 private:
  struct Data;
  void Chosen(int index, bool intoPage);
  void Step(int by);
  void CheckIndex(int index) const;
  std::unique_ptr<Data> t_;
};

}  // namespace platform
