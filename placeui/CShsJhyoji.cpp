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

// What decides where the lines of a text break: the text and the picture's
// width, scale and font.
struct LayoutKey {
  ustring text;
  double scaleLeft = 0, scaleWidth = 0, left = 0, th = 0, tw = 0;
  ustring fontName;
  float fontSize = 0;
  bool bold = false, italic = false;
  bool operator==(const LayoutKey&) const = default;
};

// The lines of the text painted last. The pane is painted again on every
// paint request and scroll step with the same text, so its lines are found
// once and then only the lines in view are drawn.
struct LayoutMemo {
  LayoutKey key;
  std::vector<CShsJhyoji::Piece> lines;
  bool valid = false;
};
LayoutMemo& Memo() {
  static LayoutMemo memo;
  return memo;
}
}  // namespace

// The line breaks are those of adding one character at a time while the
// piece fits, found without measuring ever longer pieces: each character's
// own width (measured once) gives a first guess, which the piece's real
// width then confirms or moves, so a paragraph costs a few measures of one
// line each, not one of every prefix of the rest.
void CShsJhyoji::BreakParagraph(platform::Surface& picJ, ustring_view info, std::size_t from, std::size_t size,
                                double x, std::vector<Piece>& lines) const {
  double penX = x;  // the first piece starts at x, a later one where a printed line left the pen
  ustring_view text = info.substr(from, size);
  while (!text.empty()) {
    const double room = picJ.ScaleWidth() - penX - x;
    auto fits = [&](std::size_t n) { return room >= picJ.TextWidth(text.substr(0, n)); };
    const std::size_t take = LongestFitting(text, room, fits);
    lines.push_back({static_cast<std::size_t>(text.data() - info.data()), take});
    penX = picJ.ScaleLeft();
    text.remove_prefix(take);
  }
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
  th_ = picJ->TextHeight(u"88");
  const double tw = picJ->TextWidth(u"88");
  const double left = std::floor(tw / 2);
  const double top = std::floor(th_ / 2);

  LayoutKey key{store ? store->Get_Johoonly(item) : ustring(),
                picJ->ScaleLeft(),
                picJ->ScaleWidth(),
                left,
                th_,
                tw,
                picJ->FontName(),
                picJ->FontSize(),
                picJ->FontBold(),
                picJ->FontItalic()};
  LayoutMemo& memo = Memo();
  if (!memo.valid || !(memo.key == key)) {
    memo.valid = false;
    memo.lines.clear();
    charWidth_.clear();
    // Paragraph by paragraph; an empty one takes no line.
    const ustring_view info = key.text;
    for (std::size_t at = 0; at < info.size();) {
      std::size_t end = info.find(kCrLf, at);
      if (end == ustring_view::npos) end = info.size();
      BreakParagraph(*picJ, info, at, end - at, left, memo.lines);
      at = end + kCrLf.size();
    }
    memo.key = std::move(key);
    memo.valid = true;
  }

  picJ->Cls();
  picJ->setForeColor(kBlack);
  const ustring_view info = memo.key.text;
  const double from = picJ->ScaleTop(), to = from + picJ->ScaleHeight();
  double y = top - vsbval;
  for (const Piece& line : memo.lines) {
    const ustring_view piece = info.substr(line.start, line.size);
    // Drawn when it can show; a piece holding a line break of its own
    // prints more than one line and is always drawn.
    if ((y + th_ > from && y < to) || piece.find_first_of(u"\r\n") != ustring_view::npos) {
      picJ->setCurrentX(left);
      picJ->setCurrentY(y);
      picJ->Print(piece);
    }
    y += th_;
  }
  picJ->setCurrentX(memo.lines.empty() ? left : picJ->ScaleLeft());
  picJ->setCurrentY(y);
  const double total = vsbval + th_ + y;
  height = static_cast<int16_t>(std::clamp(std::nearbyint(total), 0.0, 32767.0));
}

}  // namespace placeui
