// The picture's set-up for each MarkSlot: the parts' fonts through the
// font cache, the ranked name sizes, line pens and fills, relief shades.
#include <algorithm>
#include <array>

#include "composite/CMapShsMk.h"
#include "runtime/Error.h"
#include "runtime/Number.h"

namespace composite {

namespace {

constexpr const char16_t* kFontSet = u"Psetspfontset";
constexpr const char16_t* kLadder = u"Psetshsfont";
constexpr int kShiftJis = 128;
constexpr int32_t kBlack = 0;

// What the set-up of a MarkSlot does beside making the pen solid.
enum class SlotSetUp : uint8_t {
  Font,          // the part's font
  RankedFont,    // the part's font, sized from the ladder entry arg
  BlackPen,      // 1-pixel black pen, the font left as it was
  LinePen,       // the part's colour, width from its step and the constant arg
  FontLandFill,  // the part's font, fill colour of the land
  FontSeaFill,   // the part's font, fill colour of the sea
};

struct SlotRule {
  SlotSetUp setUp = SlotSetUp::Font;
  int16_t arg = 0;
};

constexpr int kSlots = 74;

constexpr std::array<SlotRule, kSlots> MakeSlotRules() {
  std::array<SlotRule, kSlots> r{};
  r[52] = {SlotSetUp::RankedFont, 0};
  r[51] = {SlotSetUp::RankedFont, 1};
  r[50] = {SlotSetUp::RankedFont, 3};
  r[49] = {SlotSetUp::RankedFont, 6};
  for (int s = 56; s <= 59; ++s) r[s] = {SlotSetUp::BlackPen, 0};
  r[60] = r[63] = r[66] = {SlotSetUp::LinePen, 25};
  r[61] = {SlotSetUp::LinePen, 20};
  r[62] = r[64] = {SlotSetUp::LinePen, 10};
  r[65] = {SlotSetUp::LinePen, 5};
  r[67] = r[73] = {SlotSetUp::FontLandFill, 0};
  r[72] = {SlotSetUp::FontSeaFill, 0};
  return r;
}
constexpr std::array<SlotRule, kSlots> kSlotRules = MakeSlotRules();

// The ranked name sizes by scale: the first row whose range (both ends
// included) holds the scale gives entry 0 and entry 3 as multiples of the
// nations' size; a scale no row holds takes the last factors.
struct LadderRow {
  double low, high, nation, city;
};
constexpr LadderRow kLadderRows[] = {
    {10000, 500000, 1, 1}, {6000, 10000, 1, 1},   {4800, 6000, 1.2, 1}, {3200, 4800, 1.3, 1},
    {2400, 3200, 1.5, 1},  {1600, 2400, 1.8, 1},  {1000, 1600, 2.2, 1.1}, {750, 1000, 2.5, 1.2},
    {500, 750, 3, 1.4},    {250, 500, 3.5, 1.7},  {125, 250, 4, 2},     {100, 125, 5, 2.2},
    {75, 100, 5, 2.4},     {50, 75, 5.5, 2.6},    {25, 50, 6.5, 3},     {12.5, 25, 8, 3.2},
};
constexpr LadderRow kLadderElse{0, 0, 10, 3.5};

const LadderRow& LadderRowOf(double scale) {
  for (const LadderRow& row : kLadderRows)
    if (scale >= row.low && scale <= row.high) return row;
  return kLadderElse;
}

// A component's three shades: dark, middle, light.
std::array<int32_t, 3> ShadesOf(int32_t v) {
  const int32_t middle = v <= 128 ? std::min(v + 32, 255) : std::max(v - 32, 0);
  return {std::max(v - 48, 0), middle, std::min(v + 48, 255)};
}

}  // namespace

template <class F>
void CMapShsMk::Step(const char16_t* routine, F&& step) {
  runtime::ResumeNext(step, [&](const runtime::Error& e) {
    // The printer's own failures are not worth a report here.
    if (!(routine == kFontSet && e.number == runtime::ErrPrinter)) Report(e.number, routine);
  });
}

void CMapShsMk::CacheFontOf(const platform::Surface& pic) {
  font_ = {pic.FontName(), pic.FontSize(), pic.FontBold(), pic.FontItalic()};
}

namespace {

// Gives the picture a font property through set only when it differs from
// what the cache says the picture has.
template <class T, class Set>
void UpdateCached(const T& now, T& cached, Set&& set) {
  if (now == cached) return;
  set(now);
  cached = now;
}

}  // namespace

void CMapShsMk::ApplyPartFont(int16_t part, platform::Surface& pic) {
  Step(kFontSet, [&] { pal_.setPno(part); });
  Step(kFontSet, [&] {
    UpdateCached(pal_.FontName(), font_.name, [&](const runtime::ustring& name) {
      pic.setFontCharset(kShiftJis);
      pic.setFontName(name);
    });
  });
  Step(kFontSet, [&] { UpdateCached(pal_.FontSize(), font_.size, [&](float v) { pic.setFontSize(v); }); });
  Step(kFontSet, [&] { UpdateCached(pal_.FontBold(), font_.bold, [&](bool v) { pic.setFontBold(v); }); });
  Step(kFontSet, [&] { UpdateCached(pal_.FontItalic(), font_.italic, [&](bool v) { pic.setFontItalic(v); }); });
  Step(kFontSet, [&] { pic.setForeColor(pal_.FontColor()); });
}

void CMapShsMk::Psetspfontset(int16_t slot, int16_t part, platform::Surface& pic) {
  Step(kFontSet, [&] { pic.setDrawStyle(platform::vbSolid); });
  const SlotRule rule = (slot >= 0 && slot < kSlots) ? kSlotRules[std::size_t(slot)] : SlotRule{};
  switch (rule.setUp) {
    case SlotSetUp::Font:
      ApplyPartFont(part, pic);
      break;
    case SlotSetUp::RankedFont:
      ApplyPartFont(part, pic);
      Step(kFontSet, [&] {
        pic.setFontSize(float(ladder_[std::size_t(rule.arg)]));
        font_.size = pic.FontSize();  // what the font could be made at
      });
      break;
    case SlotSetUp::BlackPen:
      Step(kFontSet, [&] { pic.setDrawWidth(1); });
      Step(kFontSet, [&] { pic.setForeColor(kBlack); });
      break;
    case SlotSetUp::LinePen:
      Step(kFontSet, [&] { pic.setDrawWidth(LineWidth(int16_t(pal_.Get_img(part) + 1), rule.arg)); });
      Step(kFontSet, [&] { pic.setForeColor(pal_.Get_col(part)); });
      break;
    case SlotSetUp::FontLandFill:
    case SlotSetUp::FontSeaFill:
      ApplyPartFont(part, pic);
      Step(kFontSet, [&] {
        pic.setFillColor(rule.setUp == SlotSetUp::FontLandFill ? colMap0_ : colSea_);
      });
      break;
  }
}

int16_t CMapShsMk::LineWidth(int16_t w, int16_t k) const {
  // Lines thicken as the map zooms in, except in the flight view.
  const int16_t c = runtime::CInt(double(k) / double(lpBai_) * 0.5);
  return (w < c && lpZarja_ != -1) ? c : w;
}

void CMapShsMk::Psetshsfont(float scale, float m, float s) {
  Step(kLadder, [&] { ladder_[6] = runtime::CInt(m); });
  Step(kLadder, [&] {
    const LadderRow& row = LadderRowOf(scale);
    ladder_[0] = runtime::CInt(row.nation * double(s));
    ladder_[3] = runtime::CInt(row.city * double(s));
    ladder_[1] = int16_t((int32_t(ladder_[0]) * 2 + int32_t(ladder_[3]) * 2) / 4);
  });
}

void CMapShsMk::MakeReliefShades() {
  const int32_t col = pal_.Get_col(mpYama3d_);
  const auto r = ShadesOf(col & 0xFF), g = ShadesOf((col >> 8) & 0xFF),
             b = ShadesOf((col >> 16) & 0xFF);
  for (std::size_t i = 0; i < shades_.size(); ++i) shades_[i] = r[i] + g[i] * 256 + b[i] * 65536;
}

}  // namespace composite
