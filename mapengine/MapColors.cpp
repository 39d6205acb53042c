#include "mapengine/MapColors.h"

#include "mapengine/MapRecord.h"
#include "runtime/Number.h"

namespace mapengine::MapColors {

namespace {

enum class Tuning : int8_t { Any, Edge999, Shadow20, Other };  // which cTune a row applies to

enum class Colour : int8_t {
  Unchanged,
  Tuned,          // t(P(a))
  Raw,            // P(a)
  TunedIfShown,   // t(P(a)) when S(a), else t(P(b))
  TunedIfCoast,   // t(P(3)) when S(3) and not S(4), else t(P(b))
  SameAsFore,
  Black,
};

enum class Width : int8_t { One, StepPlusOne, Shadow };  // 1, W(a) + 1, 3 W(4) + 1

struct ColourRule {
  Colour how = Colour::Unchanged;
  int8_t a = 0, b = 0;
};

struct Rule {
  int32_t code;
  Tuning tuning;
  ColourRule fore, fill;
  Width width;
  int8_t widthPart;
  int8_t style;
};

constexpr int32_t F(int nn) { return MapStyleCode(nn); }

constexpr ColourRule kKeep{Colour::Unchanged};
constexpr ColourRule kSame{Colour::SameAsFore};
constexpr ColourRule T(int k) { return {Colour::Tuned, static_cast<int8_t>(k)}; }
constexpr ColourRule R(int k) { return {Colour::Raw, static_cast<int8_t>(k)}; }
constexpr ColourRule Shown(int k, int otherwise) {
  return {Colour::TunedIfShown, static_cast<int8_t>(k), static_cast<int8_t>(otherwise)};
}
constexpr ColourRule Coast(int otherwise) {
  return {Colour::TunedIfCoast, 3, static_cast<int8_t>(otherwise)};
}

// The pens of the style codes. For the land codes the first row whose
// tuning matches wins (999 and 20 before the plain one).
constexpr Rule kRules[] = {
    // map-file features
    {F(0x09), Tuning::Any, Shown(3, 2), T(2), Width::One, 0, 0},  // coast
    {F(0x44), Tuning::Any, Shown(3, 2), T(2), Width::One, 0, 0},
    {F(0x0A), Tuning::Any, T(2), kKeep, Width::One, 0, 0},  // sea
    {F(0x20), Tuning::Edge999, R(4), R(4), Width::One, 0, 0},  // land
    {F(0x20), Tuning::Shadow20, T(2), T(2), Width::Shadow, 4, 0},
    {F(0x20), Tuning::Other, Coast(9), T(9), Width::StepPlusOne, 3, 0},
    {F(0x40), Tuning::Edge999, R(4), R(4), Width::One, 0, 0},
    {F(0x40), Tuning::Shadow20, T(2), T(2), Width::Shadow, 4, 0},
    {F(0x40), Tuning::Other, Coast(9), T(9), Width::StepPlusOne, 3, 0},
    {F(0x21), Tuning::Any, T(10), kSame, Width::One, 0, 0},  // elevation classes
    {F(0x22), Tuning::Any, T(11), kSame, Width::One, 0, 0},
    {F(0x23), Tuning::Any, T(12), kSame, Width::One, 0, 0},
    {F(0x24), Tuning::Any, T(13), kSame, Width::One, 0, 0},
    {F(0x25), Tuning::Any, T(14), kSame, Width::One, 0, 0},
    {F(0x26), Tuning::Any, T(15), kSame, Width::One, 0, 0},
    {F(0x27), Tuning::Any, T(16), kSame, Width::One, 0, 0},
    {F(0x28), Tuning::Any, T(17), kSame, Width::One, 0, 0},
    {F(0x29), Tuning::Any, T(18), kSame, Width::One, 0, 0},
    {F(0x2A), Tuning::Edge999, R(4), R(4), Width::One, 0, 0},  // polar land
    {F(0x2A), Tuning::Any, Coast(19), T(19), Width::StepPlusOne, 3, 0},
    {F(0x30), Tuning::Any, T(9), kKeep, Width::One, 0, 0},   // land area
    {F(0x3A), Tuning::Any, T(19), kKeep, Width::One, 0, 0},  // polar area
    {F(0x41), Tuning::Any, Shown(22, 9), T(9), Width::StepPlusOne, 22, 0},  // prefecture border
    {F(0x42), Tuning::Any, Shown(20, 9), T(9), Width::StepPlusOne, 20, 0},  // national border
    {F(0x43), Tuning::Any, R(5), kKeep, Width::StepPlusOne, 5, 0},          // graticule
    {F(0x45), Tuning::Any, T(23), kSame, Width::One, 0, 0},                 // municipal border
    {F(0x46), Tuning::Any, Shown(21, 9), T(9), Width::StepPlusOne, 21, 0},  // state border
    {F(0x47), Tuning::Any, Shown(20, 9), T(9), Width::StepPlusOne, 20, 3},  // national, dash-dot
    // the engine's own codes
    {-1, Tuning::Any, kKeep, kKeep, Width::One, 0, 0},    // start of a drawing
    {1, Tuning::Any, T(1), T(1), Width::One, 0, 0},       // sky
    {2, Tuning::Any, T(2), T(2), Width::One, 0, 0},       // sea background
    {10, Tuning::Any, R(6), kKeep, Width::StepPlusOne, 6, 0},  // equator
    {11, Tuning::Any, R(7), kKeep, Width::StepPlusOne, 7, 2},  // tropics, polar circles
    {12, Tuning::Any, R(8), kKeep, Width::StepPlusOne, 8, 0},  // date line
    {24, Tuning::Any, R(24), R(24), Width::One, 0, 0},         // scale bar
    {999, Tuning::Any, {Colour::Black}, {Colour::Black}, Width::One, 0, 0},
};

bool Applies(Tuning t, int16_t cTune) {
  switch (t) {
    case Tuning::Any: return true;
    case Tuning::Edge999: return cTune == 999;
    case Tuning::Shadow20: return cTune == 20;
    case Tuning::Other: return cTune != 999 && cTune != 20;
  }
  return false;
}

const Rule* Find(int32_t code, int16_t cTune) {
  for (const Rule& r : kRules)
    if (r.code == code && Applies(r.tuning, cTune)) return &r;
  return nullptr;
}

int32_t Apply(const ColourRule& c, int32_t current, int32_t fore, int16_t cTune, Palette& pal) {
  switch (c.how) {
    case Colour::Unchanged: return current;
    case Colour::Tuned: return Tune(pal.Col(c.a), cTune, pal);
    case Colour::Raw: return pal.Col(c.a);
    case Colour::TunedIfShown: return Tune(pal.Col(pal.Sel(c.a) ? c.a : c.b), cTune, pal);
    case Colour::TunedIfCoast:
      return Tune(pal.Col(pal.Sel(3) && !pal.Sel(4) ? 3 : c.b), cTune, pal);
    case Colour::SameAsFore: return fore;
    case Colour::Black: return 0;
  }
  return current;
}

// A component rounded to the nearest integer, halves to even.
int Round(double v) { return static_cast<int>(runtime::CLng(v)); }

}  // namespace

int32_t Tune(int32_t c, int16_t cTune, Palette& pal) {
  if (cTune == 0) return c;
  // Components as the classic arithmetic splits them: Mod and \ keep the
  // sign of the dividend, so an out-of-range colour still gives numbers.
  auto parts = [](int32_t v, int out[3]) {
    out[0] = v % 256;
    out[1] = (v / 256) % 256;
    out[2] = v / 65536;
  };
  int x[3];
  parts(c, x);
  int y[3] = {0, 0, 0};
  if (cTune == 1) {
    constexpr float k = 0.35f;
    for (int i = 0; i < 3; ++i) y[i] = Round(255.0 - (255.0 - x[i]) * static_cast<double>(k));
  } else if (cTune >= 10 && cTune <= 19) {
    const float f = static_cast<float>((20 - cTune) / 10.0);
    int s[3];
    parts(pal.TuneCol(3), s);
    for (int i = 0; i < 3; ++i) y[i] = Round(s[i] - (s[i] - x[i]) * static_cast<double>(f));
  } else if (cTune == 20) {
    constexpr float k = 0.7f;
    int s[3];
    parts(pal.TuneCol(2), s);
    for (int i = 0; i < 3; ++i) y[i] = Round(static_cast<double>(k) * s[i]);
  } else {
    return 0;
  }
  return runtime::RGB(y[0], y[1], y[2]);
}

void Choose(int32_t code, int16_t cTune, Palette& pal, Pen& pen) {
  pen.width = 1;
  pen.style = 0;
  const Rule* r = Find(code, cTune);
  if (!r) return;
  pen.fore = Apply(r->fore, pen.fore, pen.fore, cTune, pal);
  pen.fill = Apply(r->fill, pen.fill, pen.fore, cTune, pal);
  switch (r->width) {
    case Width::One: pen.width = 1; break;
    case Width::StepPlusOne: pen.width = pal.Img(r->widthPart) + 1; break;
    case Width::Shadow: pen.width = 3 * pal.Img(4) + 1; break;
  }
  pen.style = r->style;
}

}  // namespace mapengine::MapColors
