#pragma once
// Builders and checks for the importer tests: what a read item must be, a
// legacy binary list made record by record, and the notices of a reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "placefiles/CShsFCsv.h"
#include "placefiles/CShsFZar.h"
#include "placestore/CShsData.h"
#include "runtime/Cp932.h"
#include "runtime/Strings.h"

namespace placefiles::test {

using placestore::CShsData;
using runtime::ustring;

// An item as a reader must leave it.
struct Want {
  ustring name;
  ustring yomi;
  uint8_t kind;
  uint8_t level;
  int32_t x, y;     // the position (a line's first point)
  int points = -1;  // a line's point count; -1 for point items
};

// The set holds exactly the wanted items from first on, in group 0.
inline void ExpectItems(const CShsData& sx, const std::vector<Want>& want, const char* what,
                        int32_t first = 1) {
  SCOPED_TRACE(what);
  const int32_t last = first + static_cast<int32_t>(want.size()) - 1;
  EXPECT_EQ(sx.Get_KenEndsno(0), last);
  EXPECT_EQ(sx.Shsmax(), last);
  for (size_t i = 0; i < want.size(); ++i) {
    const int32_t n = first + static_cast<int32_t>(i);
    const Want& w = want[i];
    SCOPED_TRACE(n);
    EXPECT_EQ(sx.Get_Shsname(n), w.name);
    EXPECT_EQ(sx.Get_Shssyomi(n), w.yomi);
    EXPECT_EQ(sx.Get_Shskubun(n), w.kind);
    EXPECT_EQ(sx.Get_Shspl(n), w.level);
    EXPECT_EQ(sx.Get_Shspx(n), w.x);
    EXPECT_EQ(sx.Get_Shspy(n), w.y);
    if (w.points >= 0) {
      ASSERT_TRUE(sx.IsLine(n));
      EXPECT_EQ(sx.LinePointmax(n) + 1, w.points);
      EXPECT_GE(sx.Item(n)->px, 0);
      EXPECT_LE(sx.Item(n)->py, sx.TotalLineEnd());
    } else {
      EXPECT_FALSE(sx.IsLine(n));
    }
  }
}

// Notices and message boxes of a reader or writer.
struct ImportNotices : CShsFCsv::Events, CShsFZar::Events {
  std::vector<std::pair<int32_t, ustring>> errors;
  std::vector<std::pair<ustring, ustring>> boxes;
  void Command(int16_t cmd, int32_t pval, const ustring& pstr) override {
    if (cmd == 102) errors.emplace_back(pval, pstr);
  }
  void MsgBox(const ustring& prompt, const ustring& title) override {
    boxes.emplace_back(prompt, title);
  }
};

// A legacy binary list, record by record (little-endian, packed).
class LegacyFile {
 public:
  explicit LegacyFile(std::string magic) : bytes_(std::move(magic)) {}

  // A 32-byte record and its text.
  LegacyFile& A(int16_t type, const ustring& name, int32_t code, int16_t dx, int16_t dy,
                const std::string& info) {
    I16(type);
    Fixed(u"", 6);
    Fixed(name, 16);
    I32(code);
    I16(dx);
    I16(dy);
    return Info(info);
  }
  // A 62-byte record and its text.
  LegacyFile& B(int16_t type, const ustring& name, const ustring& yomi, int32_t code, int16_t dx,
                int16_t dy, const std::string& info) {
    I16(type);
    Fixed(name, 16);
    Fixed(yomi, 18);
    I32(code);
    I16(dx);
    I16(dy);
    Fixed(u"", 18);
    return Info(info);
  }
  // A 98-byte record and its text.
  LegacyFile& W(int16_t type, uint8_t kind, const ustring& name, const ustring& yomi, int16_t x,
                int16_t y, const std::string& info) {
    I16(type);
    bytes_.push_back(static_cast<char>(kind));
    bytes_.push_back(0);
    Fixed(name, 24);
    Fixed(yomi, 24);
    Fixed(u"", 24);
    I16(x);
    I16(y);
    Fixed(u"", 18);
    return Info(info);
  }
  LegacyFile& Raw(const std::string& b) {
    bytes_ += b;
    return *this;
  }
  LegacyFile& Length(int16_t n) {
    I16(n);
    return *this;
  }
  // The file without its last count bytes.
  std::string Cut(size_t count) const { return bytes_.substr(0, bytes_.size() - count); }
  const std::string& bytes() const { return bytes_; }

 private:
  LegacyFile& Info(const std::string& info) {
    I16(static_cast<int16_t>(info.size()));
    bytes_ += info;
    return *this;
  }
  void I16(int16_t v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    bytes_.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  // A code page 932 field, NUL-padded (a full field has no NUL).
  void Fixed(const ustring& text, size_t width) {
    std::string b = runtime::ToCp932(text);
    b.resize(width, '\0');
    bytes_ += b;
  }
  std::string bytes_;
};

}  // namespace placefiles::test
