#pragma once
// Picture: an image value, as the original's picture objects (a picture
// box's Picture and Image, LoadPicture, SavePicture, the clipboard's
// bitmap). Copies share their pixels until one is changed; a picture never
// changes once made.
//
// Sizes: PixelWidth/PixelHeight in pixels; Width/Height in HiMetric
// (hundredths of a millimetre) as the original measured pictures, at 96
// pixels an inch (26.458 HiMetric a pixel, rounded to the nearest).
#include <cstdint>
#include <memory>

#include "runtime/Strings.h"

namespace platform {

class Picture {
 public:
  enum Kind : int { None = 0, Bitmap = 1, Icon = 3 };

  Picture();  // the empty picture (no image)
  ~Picture();
  Picture(const Picture&);
  Picture& operator=(const Picture&);
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;

  // A bitmap of width x height pixels in one colour (0x00BBGGRR).
  static Picture Blank(int width, int height, int32_t color);
  // A bitmap from 0x00BBGGRR pixels, row by row from the top.
  static Picture FromPixels(int width, int height, const int32_t* pixels);

  bool IsEmpty() const;
  int Type() const;  // Kind
  int PixelWidth() const;
  int PixelHeight() const;
  int32_t Width() const;   // HiMetric
  int32_t Height() const;  // HiMetric
  // The colour at (x, y) as 0x00BBGGRR; -1 outside and at transparent icon
  // pixels.
  int32_t PixelColor(int x, int y) const;

  struct Impl;
  const Impl* impl() const { return d_.get(); }
  explicit Picture(std::shared_ptr<const Impl> d);

 private:
  std::shared_ptr<const Impl> d_;
};

// Loads a BMP, PNG, GIF, ICO or JPEG file. An empty path gives the empty
// picture. The path is resolved as runtime::ResolvePath does ("\" works,
// letter case is matched where the exact name is missing). The file errors
// of runtime::ReadAllBytes (53 missing, 76 folder missing, 75 a folder ...);
// 481 for a file that is not a picture.
Picture LoadPicture(runtime::ustring_view path);

// Saves as an uncompressed 24-bit BMP (bottom-up rows, pixels exactly as in
// the picture; transparent icon pixels become black). The name is used as it
// is given: no extension is added; the file is replaced whole or not at all
// (runtime::WriteAllBytes, whose file errors it raises). Error 380 for an
// empty picture.
void SavePicture(const Picture& picture, runtime::ustring_view path);

}  // namespace platform
