#pragma once
// DataTexts: the hand-made files of the data folder - palettes, the user
// mark strip, the contents tree, the system link list and the marker file.
//
// Texts are code page 932 with CR LF line ends. A palette file is HTML
// around one line per part,
//   KEY=sel,&Hcolour&,img,alfa,font,size,&Hfont colour&,bold,italic
// and names every part of its kind (a part a file leaves out would come up
// hidden with a random colour).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  int32_t Code() const { return r + 256 * g + 65536 * b; }
};

struct PalLine {
  std::u16string key;
  bool shown = true;
  Rgb colour;
  int16_t img = 0;   // mark number or width step
  int16_t alfa = 0;  // name-form step
  std::u16string font;  // empty: the owner's font
  int size = 9;
  Rgb fontColour;
  bool bold = false;
};

// One part line as a palette file carries it (without CR LF).
std::u16string PartLine(const PalLine& p);
// A whole palette file as text (UTF-16; ToCp932 makes the bytes).
std::u16string PaletteText(std::u16string_view title, const std::vector<PalLine>& parts);

// The default map palette (26 parts) and place-name palette (60 parts).
std::vector<PalLine> MapPalette();
std::vector<PalLine> NamePalette();

// The user mark strip: a 24-bit BMP of 320 x 32 pixels, 20 marks of 16 x 16
// side by side, images in the upper 16 rows and their AND masks below.
std::string UserMarkBmp();

// The system link list: an empty native list titled LINKS.
std::u16string SysLinkText();

struct TreeLine {
  std::u16string kind, key, text, image, selectedImage, tag;
};
// A contents tree file: a comment line, then one line per node. A field
// holding a comma cannot be written (the file has no quoting):
// std::invalid_argument.
std::u16string TreeText(std::u16string_view comment, const std::vector<TreeLine>& lines);

// Writes text as code page 932 with CR LF, making folders.
void WriteText(const std::filesystem::path& path, std::u16string_view text);

// Writes the palette folder (ap00.pal, ap00.pas and the copies the guide
// map, the flight and the boundary groups look for, usermark0.bmp), the
// system folder (syslink.zml; tree.csv is written with the place lists) and
// zarvo.url.
void WriteFixedFiles(const std::filesystem::path& folder);

}  // namespace mkdata
