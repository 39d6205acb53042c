#pragma once
// Surface: the drawing engine of picture boxes, forms and the printer.
//
// A surface is an image of PixelWidth() x PixelHeight() device pixels with
// the drawing state of the original's picture box: fore, back and fill
// colours, fill style, pen width, style and mode, font, the current point and
// the scale. Two families of members draw on it:
//
//  - the picture-box members (Line, Circle, PSet, Point, Print, Cls,
//    PaintPicture, TextWidth/TextHeight) take coordinates in the surface's
//    scale units (ScaleMode) and move the current point;
//  - the device calls (Polyline, Polygon, Rectangle, Ellipse, BitBlt,
//    TextOut, GetTextExtentPoint, SetPixel/GetPixel, FloodFill, FillRgn)
//    take device pixels, use the same pen, brush and font, and leave the
//    current point alone.
//
// Colours are 0x00BBGGRR numbers; 0x800000nn names the system colour nn
// (window text, button face, ...). Pixels are exact: no antialiasing, and
// the edge rules of the original's device interface:
//  - a thin line (DrawWidth 1) leaves out its end point; Polyline leaves out
//    its last point; wide pens have round ends and cover both end points;
//  - Rectangle and Ellipse cover left..right-1 and top..bottom-1; Polygon
//    fills the pixels whose centres lie inside and outlines all its edges;
//  - Line with B covers both corners, BF fills them too;
//  - the draw mode (DrawMode 1..16) combines pen and fill pixels with the
//    destination; text, SetPixel and BitBlt ignore it.
//
// Text is drawn at its top-left corner in the fore colour, on a box of the
// back colour unless FontTransparent. The original's font names resolve to
// the installed fonts (see platform/Fonts.h). Font sizes are points at the
// surface's resolution and read back rounded to whole device pixels, as the
// original did (10 pt reads back as 9.75 at 96 dpi).
//
// Errors are runtime::Error: 380 for an invalid property value (a zero
// ScaleWidth or ScaleHeight, a DrawWidth below 1, a draw mode, style or fill
// style out of range), 481 for an empty picture handed to PaintPicture.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Picture.h"
#include "runtime/Strings.h"

namespace platform {

namespace raster {
class Queue;
}

class Region;

// Scale modes (ScaleMode, ScaleX/ScaleY).
enum ScaleModeConstants : int {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbCharacters = 4,  // 120 twips across, 240 down
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
  vbHimetric = 8,  // the unit of Picture::Width/Height
};

// Draw modes: how a pen or fill pixel P combines with the destination D.
enum DrawModeConstants : int {
  vbBlackness = 1,     // 0
  vbNotMergePen = 2,   // ~(P | D)
  vbMaskNotPen = 3,    // ~P & D
  vbNotCopyPen = 4,    // ~P
  vbMaskPenNot = 5,    // P & ~D
  vbInvert = 6,        // ~D
  vbXorPen = 7,        // P ^ D
  vbNotMaskPen = 8,    // ~(P & D)
  vbMaskPen = 9,       // P & D
  vbNotXorPen = 10,    // ~(P ^ D)
  vbNop = 11,          // D
  vbMergeNotPen = 12,  // ~P | D
  vbCopyPen = 13,      // P
  vbMergePenNot = 14,  // P | ~D
  vbMergePen = 15,     // P | D
  vbWhiteness = 16,    // 1
};

// Pen styles. The dashed styles apply to thin pens only (DrawWidth 1); a
// wider pen draws them solid. Dash 18 on 6 off, dot 3/3, dash-dot 9/6/3/6,
// dash-dot-dot 9/3/3/3/3/3 pixels; the gaps stay untouched.
enum DrawStyleConstants : int {
  vbSolid = 0,
  vbDash = 1,
  vbDot = 2,
  vbDashDot = 3,
  vbDashDotDot = 4,
  vbInvisible = 5,
  vbInsideSolid = 6,  // drawn as solid
};

// Fill styles of closed figures (Line B, Circle, Polygon, Rectangle,
// Ellipse, FloodFill). Hatches repeat every 8 device pixels from the
// surface's origin and leave the pixels between their lines untouched.
enum FillStyleConstants : int {
  vbFSSolid = 0,
  vbFSTransparent = 1,
  vbHorizontalLine = 2,
  vbVerticalLine = 3,
  vbUpwardDiagonal = 4,
  vbDownwardDiagonal = 5,
  vbCross = 6,
  vbDiagonalCross = 7,
};

// Block-transfer raster operations (BitBlt, PaintPicture). Any ternary code
// works; these are the named ones. The pattern is the fill colour.
enum RasterOpConstants : uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,    // S | D
  SRCAND = 0x008800C6,      // S & D
  SRCINVERT = 0x00660046,   // S ^ D
  SRCERASE = 0x00440328,    // S & ~D
  NOTSRCCOPY = 0x00330008,  // ~S
  NOTSRCERASE = 0x001100A6, // ~(S | D)
  MERGECOPY = 0x00C000CA,   // P & S
  MERGEPAINT = 0x00BB0226,  // ~S | D
  PATCOPY = 0x00F00021,     // P
  PATPAINT = 0x00FB0A09,    // P | ~S | D
  PATINVERT = 0x005A0049,   // P ^ D
  DSTINVERT = 0x00550009,   // ~D
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Polygon fill modes (SetPolyFillMode, Region::FromPolygon).
enum PolyFillModeConstants : int { ALTERNATE = 1, WINDING = 2 };

// Flood fill kinds (ExtFloodFill).
enum FloodFillConstants : int { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };

// The box forms of Line: none, B (outline, filled with FillColor/FillStyle)
// and BF (filled with the line's colour).
enum class LineBox { None, Box, BoxFill };

// A point of a device-call point array; arrays of it are contiguous x, y
// pairs, so `const int32_t*` views of them are accepted too.
struct PointL {
  int32_t x;
  int32_t y;
};

struct TextSize {
  int32_t cx;
  int32_t cy;
};

// The colour a 0x00BBGGRR number or a 0x800000nn system-colour number
// stands for (system colours as the classic desktop's defaults).
int32_t ResolveColor(int32_t color);

class Surface {
 public:
  // A surface of widthPx x heightPx device pixels (at least 1 x 1), cleared
  // to white, in twips at 15 twips per pixel, black pen, ScaleMode twips.
  Surface(int widthPx, int heightPx);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int PixelWidth() const;
  int PixelHeight() const;
  // Twips per device pixel (15 on a 96 dpi screen).
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

  // --- drawing state ---
  int32_t ForeColor() const;
  void setForeColor(int32_t color);
  int32_t BackColor() const;
  // Setting the back colour clears the surface to it, as the original did.
  void setBackColor(int32_t color);
  int32_t FillColor() const;
  void setFillColor(int32_t color);
  int FillStyle() const;
  void setFillStyle(int style);  // 0..7
  int DrawWidth() const;
  void setDrawWidth(int width);  // device pixels, 1..32767
  int DrawStyle() const;
  void setDrawStyle(int style);  // 0..6
  int DrawMode() const;
  void setDrawMode(int mode);  // 1..16
  bool FontTransparent() const;
  void setFontTransparent(bool on);

  runtime::ustring FontName() const;
  void setFontName(runtime::ustring_view name);
  float FontSize() const;  // points, rounded to whole device pixels
  void setFontSize(float points);  // sizes above 2160 points are held at 2160
  bool FontBold() const;
  void setFontBold(bool on);
  bool FontItalic() const;
  void setFontItalic(bool on);
  bool FontUnderline() const;
  void setFontUnderline(bool on);
  bool FontStrikethru() const;
  void setFontStrikethru(bool on);
  int FontCharset() const;  // kept for the callers; 128 is the Japanese set
  void setFontCharset(int charset);

  double CurrentX() const;
  void setCurrentX(double x);
  double CurrentY() const;
  void setCurrentY(double y);

  // --- scale ---
  // Setting a ScaleMode other than 0 puts the origin at the top-left corner
  // and makes ScaleWidth/ScaleHeight the size in that unit. Setting any of
  // ScaleLeft/Top/Width/Height switches to user scale (0) and keeps the
  // others; negative widths and heights turn the axis round.
  int ScaleMode() const;
  void setScaleMode(int mode);
  double ScaleLeft() const;
  void setScaleLeft(double v);
  double ScaleTop() const;
  void setScaleTop(double v);
  double ScaleWidth() const;
  void setScaleWidth(double v);
  double ScaleHeight() const;
  void setScaleHeight(double v);
  // Scale (x1, y1)-(x2, y2): user scale with (x1, y1) the top-left corner and
  // (x2, y2) the bottom-right one. Scale(): back to twips.
  void Scale(double x1, double y1, double x2, double y2);
  void Scale();
  // A width or height converted between units (ScaleModeConstants; -1 for
  // "the surface's own ScaleMode").
  double ScaleX(double width, int fromScale = vbHimetric, int toScale = -1) const;
  double ScaleY(double height, int fromScale = vbHimetric, int toScale = -1) const;

  // --- picture-box members (scale units) ---
  // Clears the surface to the back colour (and its background picture) and
  // sets the current point to (0, 0).
  virtual void Cls();
  // Line (x1, y1)-(x2, y2), colour (default: ForeColor), B or BF. The current
  // point becomes (x2, y2).
  virtual void Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color = {},
                    LineBox box = LineBox::None);
  // Line -(x2, y2): from the current point.
  void LineTo(double x2, double y2, std::optional<int32_t> color = {}, LineBox box = LineBox::None);
  // The Step forms: a Step first point is relative to the current point, a
  // Step second point is relative to the first point.
  void LineStep(bool step1, double x1, double y1, bool step2, double x2, double y2,
                std::optional<int32_t> color = {}, LineBox box = LineBox::None);
  // Circle (x, y), radius [, colour, start, end, aspect]. The radius is in
  // horizontal units; aspect = vertical / horizontal half-axis (below 1 the
  // radius is the horizontal half-axis, above 1 the vertical one). Without
  // start and end a whole ellipse, filled by FillStyle; with them an arc from
  // |start| to |end| radians counter-clockwise from 3 o'clock, and a negative
  // value draws the radius to that end and makes a filled pie. The current
  // point becomes the centre.
  virtual void Circle(double x, double y, double radius, std::optional<int32_t> color = {},
                      std::optional<double> start = {}, std::optional<double> end = {}, double aspect = 1.0);
  // A point (a dot of DrawWidth across for wider pens) in the colour (default
  // ForeColor), through the draw mode. The current point becomes (x, y).
  virtual void PSet(double x, double y, std::optional<int32_t> color = {});
  // The colour at (x, y), or -1 outside the surface.
  int32_t Point(double x, double y) const;
  // Prints text at the current point. With newLine the current point moves
  // to ScaleLeft on the next line (CurrentY + TextHeight of the text);
  // without, it moves to the end of the text. CR LF, CR or LF inside the text
  // start new lines at ScaleLeft.
  virtual void Print(runtime::ustring_view text, bool newLine = true);
  // Size of the text in the current font and scale units; lines as in Print.
  // TextHeight("") is the height of one line.
  double TextWidth(runtime::ustring_view text) const;
  double TextHeight(runtime::ustring_view text) const;
  // PaintPicture picture, x1, y1 [, width1, height1 [, x2, y2, width2,
  // height2]] [, opcode]: the source part (x2, y2, width2, height2; default
  // the whole picture) drawn into the destination rectangle (default the
  // source part's own size), stretched to fit. All in the surface's scale units;
  // the picture measures 15 twips a pixel. Transparent pixels of icons leave
  // the surface as it is.
  virtual void PaintPicture(const platform::Picture& picture, double x1, double y1,
                            std::optional<double> width1 = {}, std::optional<double> height1 = {},
                            std::optional<double> x2 = {}, std::optional<double> y2 = {},
                            std::optional<double> width2 = {}, std::optional<double> height2 = {},
                            uint32_t opcode = SRCCOPY);
  // The persistent image as a picture (a copy).
  platform::Picture Image() const;

  // --- device calls (pixels) ---
  // The pen: ForeColor, DrawWidth, DrawStyle, DrawMode. The brush: FillColor
  // and FillStyle. All answer false when nothing could be drawn because the
  // arguments are invalid (fewer than 2 points, a null array).
  bool Polyline(const int32_t* xy, int count);
  bool Polyline(const PointL* points, int count);
  bool Polygon(const int32_t* xy, int count);
  bool Polygon(const PointL* points, int count);
  bool Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
  int SetPolyFillMode(int mode);  // answers the previous mode; starts ALTERNATE
  int GetPolyFillMode() const;
  // Copies width x height pixels from (srcX, srcY) of the source to (x, y).
  // The source may be this surface; parts outside either image are skipped.
  bool BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const Surface& src, int32_t srcX,
              int32_t srcY, uint32_t rop);
  bool BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const platform::Picture& src,
              int32_t srcX, int32_t srcY, uint32_t rop);
  // Text at (x, y) (top-left). byteCount limits the text to its first
  // byteCount bytes in code page 932 (a double-byte character cut in half is
  // left out); -1 takes it all.
  bool TextOut(int32_t x, int32_t y, runtime::ustring_view text, int byteCount = -1);
  // Extent of the text (limited as in TextOut) in device pixels; cy is the
  // font's height.
  TextSize GetTextExtentPoint(runtime::ustring_view text, int byteCount = -1) const;
  // SetPixel answers the colour set, or -1 outside; GetPixel answers -1
  // outside.
  int32_t SetPixel(int32_t x, int32_t y, int32_t color);
  int32_t GetPixel(int32_t x, int32_t y) const;
  // Fills with the brush the 4-connected area around (x, y): bounded by the
  // colour (FloodFill, ExtFloodFill FLOODFILLBORDER) or of the colour
  // (FLOODFILLSURFACE). False when (x, y) is outside or not fillable.
  bool FloodFill(int32_t x, int32_t y, int32_t color);
  bool ExtFloodFill(int32_t x, int32_t y, int32_t color, int type);
  // Fills a region with a solid colour (through the draw mode) or with the
  // brush.
  bool FillRgn(const Region& region, int32_t color);
  bool PaintRgn(const Region& region);

  // While a batch is open (BeginBatch .. EndBatch; batches nest), Polyline,
  // Polygon and SetPixel queue their figures and answer at once; the queue
  // is drawn in bands of rows on several threads when the last batch ends,
  // or first when anything else draws on or reads the surface. The pixels
  // are those the figures leave drawn one by one. Batch opens one for its
  // life (none for a null surface).
  void BeginBatch();
  void EndBatch();
  class Batch {
   public:
    explicit Batch(Surface* surface);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Surface* surface_;
  };

  // The inside (platform/Surface_p.h), for the platform library's own
  // classes built on surfaces; what is queued is drawn first.
  struct Impl;
  Impl& impl() {
    Settle();
    return *d_;
  }
  const Impl& impl() const {
    Settle();
    return *d_;
  }

 protected:
  // Called before every member that draws or reads pixels (the printer
  // starts its page here) and after every member that drew (a picture box
  // repaints). The defaults do nothing.
  virtual void BeforeDraw() {}
  virtual void AfterDraw() {}
  // Resizes the image, keeping what is drawn at the top-left; new parts get
  // the back colour. A non-user scale follows the new size.
  void ResizePixels(int widthPx, int heightPx);
  // Device resolution (the printer's pixels are smaller than the screen's).
  void setTwipsPerPixel(double x, double y);

 private:
  // The open batch's queue, or null when none is open.
  raster::Queue* Queued();
  // After a figure is queued: draws what is queued when it has grown too
  // big, or hands it to the helpers when it is worth it.
  void Advance(raster::Queue& q);
  // Draws what is queued.
  void Settle() const;
  // Settles, then BeforeDraw: the start of every other member that draws.
  void Prepare();
  std::unique_ptr<Impl> d_;
};

// A set of device pixels (a region of the original's device interface),
// built from a polygon or a rectangle; it holds exactly the pixels that
// Polygon or Rectangle would fill.
class Region {
 public:
  Region();
  ~Region();
  Region(const Region&);
  Region& operator=(const Region&);
  Region(Region&&) noexcept;
  Region& operator=(Region&&) noexcept;

  static Region FromPolygon(const int32_t* xy, int count, int fillMode);
  static Region FromPolygon(const PointL* points, int count, int fillMode);
  // The pixels left..right-1, top..bottom-1.
  static Region FromRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

  bool IsEmpty() const;
  bool Contains(int32_t x, int32_t y) const;  // PtInRegion
  // Bounding box (right and bottom exclusive); all 0 when empty.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Right() const;
  int32_t Bottom() const;

  struct Data;
  const Data& data() const { return *d_; }

 private:
  std::unique_ptr<Data> d_;
};

}  // namespace platform
