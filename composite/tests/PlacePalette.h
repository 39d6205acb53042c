#pragma once
// A palette folder of the test's own with place-name palettes (.pas) made
// from part records, and the part lists the host hands the renderer.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geo/Cpal.h"
#include "runtime/Cp932.h"
#include "runtime/File.h"
#include "runtime/Number.h"

struct PalLine {
  std::u16string key;  // the part's key in the lists and the file
  geo::PalPart part;
};

class PlacePalette {
 public:
  PlacePalette() {
    char tmpl[] = "/tmp/composite-pal-XXXXXX";
    root_ = ::mkdtemp(tmpl) ? tmpl : "";
  }
  ~PlacePalette() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  PlacePalette(const PlacePalette&) = delete;
  PlacePalette& operator=(const PlacePalette&) = delete;

  // The folder with its trailing separator, as palettes take it.
  std::u16string Folder() const { return runtime::FromUtf8(root_.string()) + u"/"; }

  // Writes name (a plain file name) with one line per part.
  void Write(const std::u16string& name, const std::u16string& title,
             const std::vector<PalLine>& lines) const {
    std::u16string text = u"<html>\r\n<head>\r\n<title>" + title + u"</title>\r\n</head>\r\n<body>\r\n";
    for (const PalLine& l : lines) {
      const geo::PalPart& p = l.part;
      text += l.key + u"=" + runtime::CStr(int(p.sel)) + u",&H" + runtime::Hex(p.col) + u"&," +
              runtime::CStr(int(p.img)) + u"," + runtime::CStr(int(p.alfa)) + u"," + p.fontName +
              u"," + runtime::CStr(p.fontSize) + u",&H" + runtime::Hex(p.fontColor) + u"&," +
              (p.bold ? u"True" : u"False") + u"," + (p.italic ? u"True" : u"False") + u"\r\n";
    }
    text += u"\r\n</body>\r\n</html>\r\n";
    runtime::WriteAllText(Folder() + name, text);
  }

  // The display names (each marked as a part with a font, colour and
  // visibility) and the keys of the lines, as comma lists.
  static std::u16string Names(const std::vector<PalLine>& lines) {
    std::u16string s;
    for (const PalLine& l : lines) s += (s.empty() ? u"&" : u",&") + l.key;
    return s;
  }
  static std::u16string Keys(const std::vector<PalLine>& lines) {
    std::u16string s;
    for (const PalLine& l : lines) s += (s.empty() ? u"" : u",") + l.key;
    return s;
  }

 private:
  std::filesystem::path root_;
};
