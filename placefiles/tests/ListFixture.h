#pragma once
// Small builders for the list tests: a set filled item by item, a page read
// into a fresh set, and a page written to a temporary file and read back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "placefiles/CShsFHtm.h"
#include "placefiles/CShsFsub.h"
#include "placefiles/CshsFMake.h"
#include "placestore/CShsData.h"
#include <unistd.h>

#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Strings.h"

namespace placefiles::test {

using placestore::CShsData;
using runtime::ustring;

// Error notices raised by a reader or writer.
struct Notices : CShsFHtm::Events, CshsFMake::Events {
  std::vector<std::pair<int32_t, ustring>> errors;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    if (cmd == 102) errors.emplace_back(pval, pstr);
  }
};

// One item as a test describes it.
struct ItemSpec {
  ustring name, yomi;
  uint8_t kind = 130;
  uint8_t level = 0;
  int32_t x = 0, y = 0;               // point items
  std::vector<std::pair<int32_t, int32_t>> points;  // line items (x, y)
  int32_t code = 0;
  int16_t size = 0;                    // stored size
  ustring links[3];
  ustring info;                        // plain text
};

// Appends items to a list set as a reader would leave it: items 1..n in
// group 0, line points from 0.
class SetBuilder {
 public:
  explicit SetBuilder(CShsData& sx) : sx_(sx) {}
  int32_t Add(const ItemSpec& s) {
    const int32_t n = ++last_;
    sx_.RedimPreserve_Shs(n + 1);
    sx_.setSno(n);
    sx_.setName(s.name);
    sx_.setYomi(s.yomi);
    sx_.setKubun(s.kind);
    sx_.setPlevel(s.level);
    sx_.setCode(s.code);
    sx_.setVsize_Real(s.size);
    if (placestore::ShsKind::IsLineKind(s.kind)) {
      const int32_t first = nextPoint_;
      sx_.RedimPreserve_Line(nextPoint_ + static_cast<int32_t>(s.points.size()) + 1);
      for (const auto& [x, y] : s.points) {
        sx_.setLineno(nextPoint_++);
        sx_.setLineX(x);
        sx_.setLineY(y);
      }
      sx_.setSno(n);
      sx_.setPx(first);
      sx_.setPy(nextPoint_ - 1);
    } else {
      sx_.setPx(s.x);
      sx_.setPy(s.y);
    }
    for (int16_t j = 1; j <= 3; ++j) sx_.Set_flink(n, j, s.links[j - 1]);
    sx_.Set_Johostr(n, CShsFsub::InfoForPage(s.info));
    sx_.Let_KenEndsno(0, n);
    sx_.SetKs(0, 0, nextPoint_ - 1);
    return n;
  }
  std::vector<int32_t> All() const {
    std::vector<int32_t> v;
    for (int32_t n = 1; n <= last_; ++n) v.push_back(n);
    return v;
  }

 private:
  CShsData& sx_;
  int32_t last_ = 0;
  int32_t nextPoint_ = 0;
};

inline void ReadPage(const ustring& page, CShsData& sx, Notices* notices = nullptr,
                     bool linkMode = false, int16_t layer = 0) {
  CShsFHtm parser(notices);
  parser.setLinkMode(linkMode);
  parser.setLayer(layer);
  int32_t lineofset = 0;
  parser.JFilereadsubHTML(linkMode ? 0 : 1, lineofset, page, sx);
}

// A file name in a fresh temporary folder of the test.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("zvlist-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  ustring File(const std::string& name) const {
    return runtime::FromUtf8((path_ / name).string());
  }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  std::filesystem::path path_;
};

}  // namespace placefiles::test
