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

// The line breaks are those of adding one character at a time while the
// piece fits, found without measuring ever longer pieces: each character's
// own width (measured once) gives a first guess, which the piece's real
// width then confirms or moves, so a paragraph costs a few measures of one
// line each, not one of every prefix of the rest. Only the pieces that can
// show are drawn; the others move the pen as a printed line would.
double CShsJhyoji::PrintWrapped(platform::Surface& picJ, ustring_view text, double x, double y) const {
  const double top = picJ.ScaleTop();
  const double bottom = top + picJ.ScaleHeight();
  while (!text.empty()) {
    const double room = picJ.ScaleWidth() - picJ.CurrentX() - x;
    auto fits = [&](std::size_t n) { return room >= picJ.TextWidth(text.substr(0, n)); };
    const std::size_t take = LongestFitting(text, room, fits);
    const ustring_view piece = text.substr(0, take);
    const bool breaks = piece.find_first_of(u"\r\n") != ustring_view::npos;  // prints more than one line
    if (breaks || (y + th_ > top && y < bottom)) {
      picJ.setCurrentX(x);
      picJ.setCurrentY(y);
      picJ.Print(piece);
    } else {
      picJ.setCurrentX(picJ.ScaleLeft());  // where a printed line leaves the pen
    }
    y += th_;
    text.remove_prefix(take);
  }
  return y;
}

// At least 1; else the longest leading part n with fits(n), fits taken to
// hold for every part shorter than one that fits (widths grow with the text).
template <class Fits>
std::size_t CShsJhyoji::LongestFitting(ustring_view text, double room, Fits&& fits) const {
  // The guess: the characters whose summed widths stay within room.
  double sum = 0;
  std::size_t guess = 0;
  while (guess < text.size()) {
    sum += CharWidth(text[guess]);
    if (sum > room) break;
    ++guess;
  }
  const std::size_t n = text.size();
  guess = std::clamp<std::size_t>(guess, 1, n);
  // Then lo fits (or is 1) and hi does not, found by steps that double.
  std::size_t lo = guess, hi = guess;
  if (fits(guess)) {
    for (std::size_t step = 1;; step *= 2) {
      if (lo == n) return n;
      hi = std::min(lo + step, n);
      if (!fits(hi)) break;
      lo = hi;
    }
  } else {
    for (std::size_t step = 1;; step *= 2) {
      if (hi == 1) return 1;
      lo = hi > step ? hi - step : 1;
      if (fits(lo)) break;
      hi = lo;
    }
  }
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

double CShsJhyoji::CharWidth(char16_t c) const {
  auto [at, added] = charWidth_.try_emplace(c, 0.0);
  if (added) at->second = surface_->TextWidth(ustring_view(&c, 1));
  return at->second;
}

void CShsJhyoji::ShsJohoHyoji(int32_t item, platform::Surface* picJ, int32_t& inoold,
                              const placestore::CShsData* store, int16_t& vsbval, int16_t& height) {
  height = 0;
  if (!picJ || item <= 0) return;
  if (item != inoold) {
    inoold = item;
    vsbval = 0;
  }
  surface_ = picJ;
  charWidth_.clear();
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
