#include "placeui/CShsJhyoji.h"

#include <algorithm>
#include <cmath>

#include "placestore/CShsData.h"
#include "platform/Surface.h"

namespace placeui {

using runtime::ustring;
using runtime::ustring_view;

namespace {
constexpr ustring_view kCrLf = u"\r\n";
constexpr int32_t kBlack = 0;
}  // namespace

double CShsJhyoji::PrintWrapped(platform::Surface& picJ, ustring_view text, double x, double y) const {
  while (!text.empty()) {
    auto fits = [&](ustring_view piece) { return picJ.ScaleWidth() - picJ.CurrentX() >= x + picJ.TextWidth(piece); };
    std::size_t take = text.size();
    if (!fits(text)) {
      take = 1;  // at least one character, even when it does not fit
      while (take < text.size() && fits(text.substr(0, take + 1))) ++take;
    }
    picJ.setCurrentX(x);
    picJ.setCurrentY(y);
    picJ.Print(text.substr(0, take));
    y += th_;
    text.remove_prefix(take);
  }
  return y;
}

void CShsJhyoji::ShsJohoHyoji(int32_t item, platform::Surface* picJ, int32_t& inoold,
                              const placestore::CShsData* store, int16_t& vsbval, int16_t& height) {
  height = 0;
  if (!picJ || item <= 0) return;
  if (item != inoold) {
    inoold = item;
    vsbval = 0;
  }
  th_ = picJ->TextHeight(u"88");
  const double tw = picJ->TextWidth(u"88");
  const double left = std::floor(tw / 2);
  const double top = std::floor(th_ / 2);
  const ustring info = store ? store->Get_Johoonly(item) : ustring();

  picJ->Cls();
  picJ->setCurrentY(top - vsbval);
  picJ->setForeColor(kBlack);
  double y = picJ->CurrentY();
  for (ustring_view rest = info; !rest.empty();) {
    const std::size_t end = rest.find(kCrLf);
    const ustring_view paragraph = rest.substr(0, end);
    rest = end == ustring_view::npos ? ustring_view() : rest.substr(end + kCrLf.size());
    picJ->setCurrentX(left);
    y = PrintWrapped(*picJ, paragraph, left, picJ->CurrentY());
    picJ->setCurrentY(y);
  }
  const double total = vsbval + th_ + y;
  height = static_cast<int16_t>(std::clamp(std::nearbyint(total), 0.0, 32767.0));
}

}  // namespace placeui
