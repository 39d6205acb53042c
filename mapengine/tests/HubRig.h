#pragma once
// A test host of the map hub: it records every event the hub raises,
// answers the settings from a store of its own (as a settings file would,
// with the default when a key is missing), and starts the hub on a data
// folder of its own with the fixture map and palette of the drawing rig.
// Its clock moves on by itself at every reading, so the waits of the
// opening and the pacing of animations end at once.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MapDrawRig.h"
#include "MapTestFolder.h"
#include "geo/CMpm.h"
#include "mapengine/CMapA.h"
#include "mapengine/CMapComm.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "runtime/Clock.h"
#include "runtime/Cp932.h"

namespace hubtest {

using runtime::ustring;

// A clock that advances by step milliseconds at every reading.
class MovingClock : public runtime::FakeClock {
 public:
  uint32_t step = 7;
  uint32_t milliseconds() override { return ticks += step; }
};

inline std::string Narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

class Host : public mapengine::CMapA::Events {
 public:
  // What the host heard, one line an event: the event's name, and for
  // Command its number ("C110"); errors as "E<number>:<routine>".
  std::vector<std::string> log;
  // The settings file: (section, key) -> text.
  std::map<std::pair<std::string, std::string>, ustring> ini;
  // The hub, to look at its flags while an event is raised.
  const mapengine::CMapA* hub = nullptr;
  bool remakeNoInViewEvents = true;
  // Scales seen in MapHyojiSub1, in order.
  std::vector<float> scales;
  std::vector<int32_t> centresX;
  // When set, every notice 110 calls the hub back with a redraw request,
  // as a host timer step between two frames would.
  mapengine::CMapA* reenter = nullptr;
  int16_t reenterCode = 0;
  bool inside = false;
  // Thrown from MapHyojiSub1 when not 0.
  int throwInSub1 = 0;
  // When not 0, Command notices of that number throw error 5 after being
  // logged (a host whose handler fails).
  int throwOnCommand = 0;
  // Settings of this section throw error 5 (a settings file that cannot
  // be read).
  std::string throwIniSection;
  // Answer of ChooseFile.
  ustring chooseFileName;
  int16_t chooseFileRet = 0;

  void clear() {
    log.clear();
    scales.clear();
    centresX.clear();
    targets.clear();
  }
  // The log without the errors.
  std::vector<std::string> events() const {
    std::vector<std::string> v;
    for (const auto& s : log)
      if (s[0] != 'E') v.push_back(s);
    return v;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> v;
    for (const auto& s : log)
      if (s[0] == 'E') v.push_back(s);
    return v;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& s : log) n += s == what;
    return n;
  }

  void MapMouseMove(int16_t mode, int16_t, int16_t, const ustring& hstr,
                    const ustring& tstr) override {
    log.push_back("MouseMove");
    lastHstr = hstr;
    lastTstr = tstr;
  }
  ustring lastHstr, lastTstr;
  void MapNotMove(int16_t mode, float, float, float, float) override {
    log.push_back("NotMove" + std::to_string(mode));
  }
  void MapHyojiMain2(int16_t, const ustring&, int16_t, int32_t, int16_t, int16_t) override {
    log.push_back("Main2");
  }
  void MapHyojiSub1(int32_t x, int32_t, float bai, float, float) override {
    log.push_back("Sub1");
    scales.push_back(bai);
    centresX.push_back(x);
    if (hub && !hub->MapRemakeNo()) remakeNoInViewEvents = false;
    if (throwInSub1) throw runtime::Error(throwInSub1);
  }
  void MapHyojiSub2(int16_t, int16_t, int32_t, int32_t, int32_t, int32_t, float, float, float,
                    int32_t, int32_t, int16_t, float, float, int32_t) override {
    log.push_back("Sub2");
    if (hub && !hub->MapRemakeNo()) remakeNoInViewEvents = false;
  }
  void MapHyojiSubBaseMaked(int16_t, int16_t pp, float, int16_t, int32_t, int32_t, int32_t,
                            int32_t) override {
    log.push_back("BaseMaked");
    targets.push_back(pp);
  }
  std::vector<int16_t> targets;  // of MapHyojiSubBaseMaked
  void MaphyojixyRote2(int32_t, int32_t) override { log.push_back("Rote2"); }
  std::vector<ustring> palFiles;
  void PalchangeM2(int16_t mode, const ustring&, const ustring&, runtime::Array<ustring>& files,
                   runtime::Array<ustring>&) override {
    log.push_back("PalchangeM2");
    palFiles.clear();
    for (long i = 0; i < files.Count(); ++i) palFiles.push_back(files[i]);
  }
  void ChooseFile(int16_t, ustring& FName, const ustring&, const ustring&, int16_t,
                  const ustring&, const ustring&, int16_t& ret) override {
    FName = chooseFileName;
    ret = chooseFileRet;
  }
  void IniGetForm(platform::Form*, ustring& Tname, int32_t& ll, int32_t& tt, int32_t& ww,
                  int32_t& hh) override {
    log.push_back("IniGetForm:" + Narrow(Tname));
    ll = 40000;  // a window far out on a wide desktop
    tt = 35000;
    ww = 6000;
    hh = 4000;
  }
  void GetShsCS(const ustring& stxt, ustring& Name, int32_t& px, int32_t& py, bool& ok) override {
    log.push_back("GetShsCS");
    px = 1390000;
    py = 357000;
    ok = true;
  }
  void IniGet(ustring& Tname, ustring& Kom, runtime::Variant& defs,
              runtime::Variant& dd) override {
    if (!throwIniSection.empty() && Narrow(Tname) == throwIniSection) throw runtime::Error(5);
    auto it = ini.find({Narrow(Tname), Narrow(Kom)});
    dd = it != ini.end() ? runtime::Variant(it->second) : defs;
  }
  void IniPutStr(ustring& Tname, ustring& Kom, ustring& dd) override {
    ini[{Narrow(Tname), Narrow(Kom)}] = dd;
  }
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    if (cmd == 102)
      log.push_back("E" + std::to_string(pval) + ":" + Narrow(pstr));
    else
      log.push_back("C" + std::to_string(cmd));
    if (throwOnCommand != 0 && cmd == throwOnCommand) throw runtime::Error(5);
    if (cmd == 110 && reenter && !inside) {
      inside = true;
      reenter->setMapremake(reenterCode);
      int32_t force = 0;
      ustring text;
      reenter->Command(22, force, text);
      inside = false;
    }
  }
};

// The log of one drawing of the given kind.
inline std::vector<std::string> FullDrawing() {
  return {"Main2", "Sub1", "Sub2", "C999", "BaseMaked", "C120", "C107"};
}
inline std::vector<std::string> Frame(bool scaleBar) {
  std::vector<std::string> v = {"Sub1", "Sub2", "C999", "BaseMaked", "C120"};
  if (scaleBar) v.push_back("C107");
  return v;
}

// The hub on the fixture folder, in a picture of W x H pixels.
class HubRig {
 public:
  static constexpr int W = 400, H = 300;

  explicit HubRig(mapengine::MapExtras* extras = nullptr)
      : clockScope(clock), form(u"frmHub"), pic(form, u"picMap"), hub(&host) {
    host.hub = &hub;
    hub.setExtras(extras);
    pic.setBorderStyle(0);
    pic.Move(0, 0, float(W * 15), float(H * 15));
    maptest::WriteFixtureMap(folder.path());
    WritePalette("ap00.pal");
    // The view of the continent, flat.
    setIni("MAP", "PosX", u" 1125000");
    setIni("MAP", "PosY", u" 265000");
    setIni("MAP", "Mapzu", u" 7");
    setIni("MAP", "Mbais", u" 4000");
  }

  // The drawing rig's palette with a white scale-bar box.
  void WritePalette(const std::string& name) {
    const auto path = folder.path() / "Palette" / name;
    maptest::WritePalette(path.parent_path(), name);
    std::string text;
    {
      std::ifstream in(path, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string black = "DIS=-1,&H0&", white = "DIS=-1,&HFFFFFF&";
    const size_t at = text.find(black);
    if (at != std::string::npos) text.replace(at, black.size(), white);
    std::ofstream(path, std::ios::binary) << text;
  }

  void setIni(const std::string& section, const std::string& key, const ustring& text) {
    host.ini[{section, key}] = text;
  }
  const ustring* ini(const std::string& section, const std::string& key) const {
    auto it = host.ini.find({section, key});
    return it == host.ini.end() ? nullptr : &it->second;
  }

  // Init0 and Init1; answers Init1's answer.
  bool Start(bool quick, const ustring& map1 = maptest::kMap1) {
    hub.Init0(pic, nullptr);
    return hub.Init1(u"Atlas", u"1.0", u"", folder.dd(), form, quick, map1, maptest::kMap2,
                     maptest::kMap3, u"Palette/");
  }
  // Draws the view in full now.
  void Draw() {
    hub.setMapremake(102);
    hub.Command(23);
  }
  int16_t Cmd(int16_t cmd, int32_t pval = 0, ustring text = {}) {
    return hub.Command(cmd, pval, text);
  }
  void Mouse(int16_t mode, float x, float y, int16_t button = 1, int16_t shift = 0) {
    hub.Cont_Mouse(0, mode, button, shift, x, y);
  }

  // The colour at a position of the drawn map.
  int32_t At(int32_t x, int32_t y) {
    hub.lpx().LHTtoPICXY1(x, y);
    return pic.Image().PixelColor(x, y);
  }

  maptest::App app;
  MovingClock clock;
  runtime::ScopedClock clockScope;
  maptest::TestFolder folder;
  platform::Form form;
  platform::PictureBox pic;
  Host host;
  mapengine::CMapA hub;
};

}  // namespace hubtest
