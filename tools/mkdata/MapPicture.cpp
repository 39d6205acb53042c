/*
 * Renders one view of a data folder and writes the picture to a file. DrawMapPicture connects a
 * picture box, the projection objects and the drawing engine, loads the palette and the three map
 * files, sets the view and then runs the drawing steps in order. During drawing the engine calls
 * back into a local Hub, which answers coverage questions and counts errors; that count is the
 * return value.
 */
#include "tools/mkdata/MapPicture.h"

#include <iostream>

#include "geo/CLhtPic.h"
#include "geo/CMpm.h"
#include "geo/CMpmstr.h"
#include "hostapi/Codes.h"
#include "mapengine/CMapBar.h"
#include "mapengine/CMapComm.h"
#include "mapengine/CMapIn.h"
#include "mapengine/CMapMake.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Picture.h"
#include "platform/PictureBox.h"
#include "runtime/Cp932.h"

namespace mkdata {

namespace {

// The hub's part in a drawing: answers the drawer's coverage questions
// from the coverage and collects the reports.
class Hub : public mapengine::CMapMake::Events, public mapengine::CMapComm::Events {
 public:
  mapengine::CMapIn in;
  int errors = 0;

  void InmapUsgs(int16_t uno, bool mode, bool& ret) override { ret = in.InmapUsgs(uno, mode ? 1 : 0); }
  void Inmapdatmode(int16_t& ret) override { ret = in.inmapdatmode(); }
  void Inmap4(int32_t px, int32_t py, int32_t px2, int32_t py2, int32_t& newari, int16_t& w,
              bool& ret) override {
    ret = in.Inmap4(px, py, px2, py2, newari, w);
  }
  // The two names differ only in case and are separate virtual functions. Both pass to Note, so an
  // error arriving through either one is counted.
  void command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override { Note(cmd, pval, pstr); }
  void Command(int16_t cmd, int32_t pval, const runtime::ustring& pstr) override { Note(cmd, pval, pstr); }
  void MsgBox(const runtime::ustring& prompt) override {
    ++errors;
    std::cerr << "map: " << runtime::ToUtf8(prompt) << "\n";
  }

 private:
  void Note(int16_t cmd, int32_t pval, const runtime::ustring& pstr) {
    // Other commands are ignored; only error events are logged and counted.
    if (cmd != hostapi::kEvError) return;
    ++errors;
    std::cerr << "map: error " << pval << " in " << runtime::ToUtf8(pstr) << "\n";
  }
};

}  // namespace

int DrawMapPicture(const std::filesystem::path& dataFolder, const MapView& view,
                   const std::filesystem::path& path) {
  platform::EnsureApplication();
  // Declared before comm and make, which receive its address, so it is destroyed after them.
  Hub hub;
  platform::Form form(u"frmPicture");
  platform::PictureBox pic(form, u"picMap");
  geo::CMpm mpm;
  geo::CLhtPic lpx;
  mapengine::CMapComm comm(&hub);
  mapengine::CMapMake make(&hub);
  pic.setBorderStyle(0);
  // An 800 by 600 view gives 12000 by 9000 here. The same factor 15 goes to setSctwX and setSctwY
  // below.
  pic.Move(0, 0, static_cast<float>(view.width * 15), static_cast<float>(view.height * 15));
  pic.setScaleMode(platform::vbPixels);
  mpm.setMappic(&pic);
  mpm.setSctwX(15);
  mpm.setSctwY(15);
  mpm.setFukakubai(1);
  comm.setMappic(&pic);
  comm.setLpx(&lpx);
  make.mcomX(&comm);
  make.SetProjection(&lpx);
  make.SpMapMode(500);  // as the main program sets it at start-up
  hub.in.ClpX(&lpx);
  // The slash is needed because the palette folder is appended to dd directly.
  const runtime::ustring dd = runtime::FromUtf8(dataFolder.string()) + u"/";
  comm.PalSet(dd + u"Palette/", u"ap00.pal");
  make.Read_Mapfile(dd, u"mapdata\\ZARVO1.MAP", u"mapdata\\ZARVO2.MAP", u"mapdata\\ZARVO3.MAP");

  mpm.setZuho(view.projection);
  mpm.setSbnowx(view.cx);
  mpm.setSbnowy(view.cy);
  mpm.setBai(view.bai);
  mpm.setFukaku(0);
  mpm.setHoui(0);
  mpm.Make_LpxProperty(lpx, comm.Picprn());

  pic.setBackColor(comm.Pal().Get_col(mapengine::CMapComm::SEA));
  // When this answers false, the layers are skipped but the picture is still saved, showing the
  // background colour set above.
  if (comm.Maphyoji_PicA(0)) {
    hub.in.SetInmapUsgs(lpx.psmx(), lpx.psmy(), lpx.Get_w123mode() ? -1 : 0);
    hub.in.InmapDataset2(lpx.psmx(), lpx.psmy(), lpx.bai(), lpx.sbnowx(), lpx.sbnowy(), lpx.Zarja(),
                         mpm.bai());
    make.Maphyoji_PicA1(1, 0, u"ap00.pal");
    make.Maphyoji_PicA2(mpm.bai(), 0, 0);
    // The distance scale in the bottom-left corner, as the map control
    // finishes a view, so that the pictures show the palette's box too.
    try {
      mapengine::CMapBar bar;
      const geo::CMpmstr names;
      bar.BarScale(comm, names.Scastr(view.bai), names.prjstr(view.projection, 0), view.bai);
    } catch (const std::exception& e) {
      // A failed scale bar counts as one error, and the picture is still finished and saved.
      ++hub.errors;
      std::cerr << "map: scale bar: " << e.what() << "\n";
    }
    comm.Maphyoji_PicB();
  }
  std::filesystem::create_directories(path.parent_path());
  platform::SavePicture(pic.Image(), runtime::FromUtf8(path.string()));
  return hub.errors;
}

}  // namespace mkdata
