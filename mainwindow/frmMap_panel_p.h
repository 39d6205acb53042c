#pragma once
// What the window keeps for its flight panel, web search and help: the
// panel's controls (element 0 of each array made with the window, hidden;
// the further elements only while flying), the panel object, the pane's
// rows from before the flight, the help document and the F1 numbers.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/CfmAirPanel.h"
#include "mainwindow/frmMap.h"

struct frmMap::PanelParts {
  explicit PanelParts(frmMap& f)
      : picBan0(f, u"picBan", 0), lblHt0(f, u"lblHt", 0), cmdAT0(f, u"cmdAT", 0) {}

  platform::PictureBox picBan0;
  platform::Label lblHt0;
  platform::CommandButton cmdAT0;
  std::unique_ptr<platform::PictureBox> picBan1;
  std::array<std::unique_ptr<platform::Label>, 2> lblHtX;          // 1, 2
  std::array<std::unique_ptr<platform::CommandButton>, 6> cmdATX;  // 1..6
  std::unique_ptr<CfmAirPanel> air;
  // The information pane as it was before the flight.
  float johogyo = 0;
  bool johoistop = true;
  runtime::ustring helpFile;
  std::vector<std::pair<const platform::Control*, int>> helpIds;
};
