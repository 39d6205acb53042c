#pragma once
// MapColors: the rules that turn a style code into a pen, from the parts of
// the map palette (numbers 1..26, see CMapComm.h for the list).
//
// A pen is a fore colour (lines and outlines), a fill colour (areas), a
// draw width and a draw style (0 solid, 2 dotted, 3 dash-dot). Colours are
// R + 256 G + 65536 B.
//
// Style codes are the map files' codes 0xA5A50000 + feature (MapRecord.h)
// and the engine's own small codes: -1 start of a drawing, 1 sky, 2 sea,
// 10 equator, 11 tropics and polar circles, 12 date line, 24 scale bar,
// 999 black. A code without a rule of its own (the second-series depth
// classes 0x31..0x39, the break 0x10, any unknown code) keeps the colours
// of the pen as it was; only the width (1) and the style (solid) are reset.
//
// Most palette colours pass through the adjustment Tune, switched by the
// mode cTune that the layer drawer sets around its passes:
//   0        no change
//   1        pale: each component x becomes 255 - (255 - x) * 0.35
//   10..19   toward the coastline colour (part 3): s - (s - x) * f with
//            f = (20 - cTune) / 10 (10 leaves x, 19 gives 90 % coastline)
//   20       the shadow colour: 70 % of the sea colour (part 2), whatever c
//   other    black (999 among them: under it only the land codes keep a
//            colour, the raw shadow colour of part 4)
// The factors are single precision; each component is rounded to the
// nearest integer, halves to even.
#include <cstdint>

namespace mapengine::MapColors {

struct Pen {
  int32_t fore = 0;
  int32_t fill = 0;
  int32_t width = 0;
  int32_t style = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// The palette values the rules read, for part k = 1..26.
class Palette {
 public:
  virtual ~Palette() = default;
  virtual int32_t Col(int k) = 0;   // P(k)
  virtual bool Sel(int k) = 0;      // S(k): the part is shown
  virtual int16_t Img(int k) = 0;   // W(k): the width step
  // The colour of part k as the adjustment reads it (the coastline and sea
  // colours); the same as Col unless the owner wants to tell the two apart.
  virtual int32_t TuneCol(int k) { return Col(k); }
};

// The colour c adjusted by the mode cTune.
int32_t Tune(int32_t c, int16_t cTune, Palette& pal);

// Sets the pen for a style code: width 1 and solid first, then the code's
// rule; a colour the rule leaves alone keeps its value in pen.
void Choose(int32_t code, int16_t cTune, Palette& pal, Pen& pen);

}  // namespace mapengine::MapColors
