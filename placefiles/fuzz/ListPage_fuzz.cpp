// libFuzzer target for the native list reader: any text, read as a list
// page into a fresh set (and, every other input, in link mode into a set
// that already holds municipality items), then every item and point walked
// the way the writer walks them. Sanitizers catch every read or write
// outside the store's arrays.
//
// The input is taken as UTF-16 units two bytes at a time when its first
// byte is odd, else byte by byte (tags and attributes are ASCII, so short
// inputs reach the parser's branches quickly).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "placefiles/CShsFHtm.h"
#include "placefiles/CShsFsub.h"
#include "placestore/CShsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  if (size > 0 && (data[0] & 1) != 0) {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  }
  const bool linkMode = size > 1 && (data[1] & 3) == 3;
  placestore::CShsData sx;
  if (linkMode) {
    sx.RedimPreserve_Shs(3);
    for (int32_t n = 1; n <= 2; ++n) {
      sx.setSno(n);
      sx.setKubun(27);
      sx.setCode(13100 + n);
    }
    sx.Let_KenEndsno(0, 2);
    sx.SetKs(0, 0, 0);
  }
  placefiles::CShsFHtm parser;
  parser.setLinkMode(linkMode);
  parser.setLayer(size > 2 ? static_cast<int16_t>(data[2] % 4) : 0);
  int32_t lineofset = 0;
  parser.JFilereadsubHTML(linkMode ? 0 : 1, lineofset, text, sx);

  placefiles::CShsFsub sub;
  volatile size_t sum = 0;
  for (int32_t n = sx.Shsmin(); n <= sx.Shsmax(); ++n) {
    sum = sum + sub.HtmlTag(n, static_cast<int16_t>(n % 3), sx, placefiles::CShsFsub::PlainInfo(sx, n)).size();
    if (sx.IsLine(n)) {
      const placestore::ShsItem* it = sx.Item(n);
      if (it == nullptr || it->px < 0 || it->py > sx.TotalLineEnd() || it->py < it->px - 1) __builtin_trap();
    }
  }
  return 0;
}
