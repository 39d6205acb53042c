// libFuzzer target for the text importers. The first byte chooses the
// reader (bits 0-1: the CSV reader, which hands waypoint and track texts on
// to the GPS reader by their first line; mountain data; national land data;
// plain name lists against a small built-in set) and how the rest becomes
// text (bit 2: UTF-16 units two bytes at a time, else code page 932 as
// files are read). The set is then checked and walked as the working
// copy's writer walks it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ImportCheck.h"
#include "placefiles/CShsFCsv.h"
#include "placefiles/CShsFEx.h"
#include "placefiles/CShsFKok.h"
#include "runtime/Cp932.h"

namespace {

// A built-in set of a point item and a line item; names answer by length.
struct Gazetteer : placefiles::CShsFEx::Events {
  placestore::CShsData sys;
  Gazetteer() {
    sys.RedimPreserve_Shs(3);
    sys.RedimPreserve_Line(2);
    sys.setSno(1);
    sys.setKubun(27);
    sys.setCode(13101);
    sys.setPx(1397533);
    sys.setPy(356940);
    sys.setSno(2);
    sys.setKubun(201);
    sys.setPx(0);
    sys.setPy(1);
    sys.Let_KenEndsno(0, 2);
    sys.SetKs(0, 0, 1);
  }
  void SeaName(const std::u16string& sname, int32_t& sno) override {
    sno = static_cast<int32_t>(sname.size() % 5) - 1;  // -1 .. 3: misses and strays too
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::u16string text;
  if ((mode & 4) != 0) {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    text = runtime::FromCp932(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  }
  placestore::CShsData sx;
  int32_t lineofset = 0;
  switch (mode & 3) {
    case 0: placefiles::CShsFCsv().JFilereadsubCSV(1, lineofset, text, sx); break;
    case 1: placefiles::CShsFEx().JFilereadsubYAMA(1, text, sx); break;
    case 2: placefiles::CShsFKok().JFilereadsubKOK(1, lineofset, text, sx); break;
    default: {
      static Gazetteer gazetteer;
      placefiles::CShsFEx(&gazetteer).JFilereadsubTXT(1, lineofset, text, sx, gazetteer.sys);
    }
  }
  placefiles::fuzz::CheckSet(sx);
  return 0;
}
