// The texts a surface has measured and drawn (see TextCache_p.h).
#include "platform/TextCache_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

#include "platform/Application_p.h"

namespace platform {

namespace {

// Qt's painter draws the glyphs of fonts up to this many pixels from its
// glyph cache, each at a whole pixel of the text's origin: the same text
// moved by whole pixels has the same pixels moved. Larger glyphs are
// filled as outlines, which are left to Qt.
int CachedGlyphPixels() {
  static const int limit = [] {
    const int env = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return env > 0 ? std::min(env, 64) : 64;
  }();
  return limit;
}

// A text whose capture would need more pixels than this is always drawn by Qt.
constexpr int64_t kMaxCapturePixels = int64_t(1) << 20;
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
constexpr uint64_t kBlackPair = 0xFF000000FF000000u;

}  // namespace

void TextCache::UseFont(const FontKey& key, const std::function<QFont()>& font) {
  for (auto& f : fonts_)
    if (f->key == key) {
      current_ = f.get();
      return;
    }
  if (fonts_.size() >= kMaxFonts) {
    fonts_.clear();
    texts_ = maskBytes_ = 0;
  }
  auto f = std::make_unique<FontEntry>();
  f->name = runtime::ustring(key.name);
  f->key = key;
  f->key.name = f->name;
  f->font = font();
  const QFontMetrics fm(f->font);
  f->metrics = Metrics{fm.ascent(), fm.height()};
  current_ = f.get();
  fonts_.push_back(std::move(f));
}

TextCache::Text& TextCache::Find(runtime::ustring_view text) {
  auto& texts = current_->texts;
  if (auto it = texts.find(text); it != texts.end()) return it->second;
  if (texts_ >= kMaxTexts || maskBytes_ > kMaxMaskBytes) {
    for (auto& f : fonts_) f->texts.clear();
    texts_ = maskBytes_ = 0;
  }
  ++texts_;
  return texts.emplace(runtime::ustring(text), Text{}).first->second;
}

int TextCache::Measure(Text& t, runtime::ustring_view text) {
  if (t.width < 0) t.width = QFontMetrics(current_->font).horizontalAdvance(ToQString(text));
  return t.width;
}

int TextCache::Width(runtime::ustring_view text) {
  if (text.empty()) return 0;
  return Measure(Find(text), text);
}

bool TextCache::Maskable(const QImage& target) {
  const QImage::Format f = target.format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) &&
         target.devicePixelRatio() == 1.0;
}

void TextCache::Paint(QImage& target, int x, int y, const QString& text, int width, uint32_t fore, uint32_t back,
                      bool transparent) const {
  QPainter p(&target);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(current_->font);
  if (!transparent) p.fillRect(x, y, width, current_->metrics.height, QColor::fromRgb(back));
  p.setPen(QColor::fromRgb(fore));
  p.drawText(x, y + current_->metrics.ascent, text);
}

// Draws the text white on black, with room around its box: the white
// pixels are the text's. A pixel of any other colour (a blended edge, which
// would depend on what lies under it) or ink at the edge of the room (which
// may go on beyond it) leaves the text to Qt.
void TextCache::Capture(Text& t, runtime::ustring_view text, const QImage& like) {
  t.state = State::Painted;
  // Qt places what follows a tab or another control character by more than
  // the text (its first drawing of a tab in a process can differ from the
  // later ones): such texts are always Qt's.
  for (char16_t c : text)
    if (c < 0x20 || c == 0x7F) return;
  const int height = current_->metrics.height;
  const int room = std::max(height / 2, 4);
  // A text not measured yet is given one and a half line heights a
  // character, which spares a second shaping of it.
  const int64_t advance =
      t.width >= 0 ? t.width : int64_t(text.size()) * 3 * std::max(height, current_->key.pixels) / 2;
  const int64_t w = advance + 2 * room, h = int64_t(height) + 2 * room;
  if (w * h > kMaxCapturePixels) return;
  QImage on(int(w), int(h), like.format());
  on.setDotsPerMeterX(like.dotsPerMeterX());
  on.setDotsPerMeterY(like.dotsPerMeterY());
  on.fill(kBlack);
  Paint(on, room, room, ToQString(text), 0, kWhite, 0, true);
  std::vector<Run> runs;
  const int W = int(w), H = int(h);
  for (int r = 0; r < H; ++r) {
    const auto* a = reinterpret_cast<const uint32_t*>(on.constScanLine(r));
    int c = 0;
    while (c < W) {
      // Two pixels at a time over the ground.
      while (c + 2 <= W) {
        uint64_t two;
        std::memcpy(&two, a + c, sizeof two);
        if (two != kBlackPair) break;
        c += 2;
      }
      while (c < W && a[c] == kBlack) ++c;
      if (c == W) break;
      if (a[c] != kWhite) return;
      const int start = c;
      while (c < W && a[c] == kWhite) ++c;
      if (r == 0 || r == H - 1 || start == 0 || c == W) return;
      runs.push_back(Run{r - room, start - room, c - room});
    }
  }
  const size_t bytes = runs.size() * sizeof(Run);
  if (bytes > kMaxMaskBytes / 16) return;
  runs.shrink_to_fit();
  if (!runs.empty()) {
    t.top = runs.front().dy;
    t.bottom = runs.back().dy + 1;
    t.left = runs.front().x0;
    t.right = runs.front().x1;
    for (const Run& run : runs) t.left = std::min(t.left, run.x0), t.right = std::max(t.right, run.x1);
  }
  t.runs = std::move(runs);
  t.dpmX = like.dotsPerMeterX();
  t.dpmY = like.dotsPerMeterY();
  t.state = State::Masked;
  maskBytes_ += bytes;
}

void TextCache::Draw(QImage& target, int64_t x, int64_t y, runtime::ustring_view text, uint32_t fore,
                     uint32_t back, bool transparent) {
  if (text.empty()) return;
  Text& t = Find(text);
  if (!transparent) Measure(t, text);
  const int px = static_cast<int>(std::clamp<int64_t>(x, -(1 << 24), 1 << 24));
  const int py = static_cast<int>(std::clamp<int64_t>(y, -(1 << 24), 1 << 24));
  const bool maskable = Maskable(target) && current_->key.pixels <= CachedGlyphPixels();
  // The first drawing takes the text's pixels, and lays them on as every
  // later drawing does.
  if (maskable && t.state == State::Measured) Capture(t, text, target);
  if (maskable && t.state == State::Masked && t.dpmX == target.dotsPerMeterX() &&
      t.dpmY == target.dotsPerMeterY()) {
    // Qt's painter takes the pixels for writing whether or not the text
    // shows, and so does this.
    auto* bits = reinterpret_cast<uint32_t*>(target.bits());
    const int64_t stride = target.bytesPerLine() / 4, W = target.width(), H = target.height();
    if (!transparent) {
      const int64_t x0 = std::max<int64_t>(px, 0), x1 = std::min<int64_t>(int64_t(px) + t.width, W);
      const int64_t y0 = std::max<int64_t>(py, 0), y1 = std::min<int64_t>(int64_t(py) + current_->metrics.height, H);
      for (int64_t r = y0; r < y1 && x0 < x1; ++r) std::fill(bits + r * stride + x0, bits + r * stride + x1, back);
    }
    if (px + int64_t(t.left) >= 0 && px + int64_t(t.right) <= W && py + int64_t(t.top) >= 0 &&
        py + int64_t(t.bottom) <= H) {
      // Wholly inside: no run needs cutting.
      uint32_t* origin = bits + int64_t(py) * stride + px;
      for (const Run& run : t.runs) {
        uint32_t* row = origin + int64_t(run.dy) * stride;
        std::fill(row + run.x0, row + run.x1, fore);
      }
      ++maskDrawings_;
      return;
    }
    for (const Run& run : t.runs) {
      const int64_t r = int64_t(py) + run.dy;
      if (r < 0 || r >= H) continue;
      const int64_t x0 = std::max<int64_t>(int64_t(px) + run.x0, 0), x1 = std::min<int64_t>(int64_t(px) + run.x1, W);
      if (x0 < x1) std::fill(bits + r * stride + x0, bits + r * stride + x1, fore);
    }
    ++maskDrawings_;
    return;
  }
  Paint(target, px, py, ToQString(text), t.width, fore, back, transparent);
}

}  // namespace platform
