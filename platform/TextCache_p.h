#pragma once
// The texts a surface has measured and drawn, kept by font and text: their
// widths, and the pixels of their first drawing as runs of a mask, so that
// a redraw of the same names (a map's, every frame) neither shapes them
// again nor starts a painter for them.
#include <QFont>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Strings.h"

namespace platform {

class TextCache {
 public:
  // Everything of a surface's font that can change a drawing (the name a
  // view of the caller's while it asks).
  struct FontKey {
    runtime::ustring_view name;
    int pixels = 0;
    bool bold = false, italic = false, underline = false, strikethru = false;
    int charset = 0;
    bool operator==(const FontKey&) const = default;
  };

  // The font's line metrics in device pixels.
  struct Metrics {
    int ascent = 0, height = 0;
  };

  // Picks the font the following calls measure and draw with; font is its
  // Qt font, made only when the key is new to the cache.
  template <class MakeFont>
  void Use(const FontKey& key, MakeFont&& font) {
    if (current_ && current_->key == key) return;
    UseFont(key, [&]() -> QFont { return font(); });
  }

  const Metrics& Line() const { return current_->metrics; }
  // The advance of one line of text.
  int Width(runtime::ustring_view text);

  // Draws one line of text with its top left at (x, y) (the font's line box
  // filled with back when not transparent), as Qt's painter draws it.
  void Draw(QImage& target, int64_t x, int64_t y, runtime::ustring_view text, uint32_t fore, uint32_t back,
            bool transparent);

  // The bounds: texts and mask bytes kept in all, fonts known.
  static constexpr size_t kMaxTexts = 4096;
  static constexpr size_t kMaxMaskBytes = size_t(4) << 20;
  static constexpr size_t kMaxFonts = 64;
  size_t Texts() const { return texts_; }
  size_t MaskBytes() const { return maskBytes_; }
  size_t Fonts() const { return fonts_.size(); }
  // How many drawings went through the masks (for tests).
  size_t MaskDrawings() const { return maskDrawings_; }

 private:
  // A run of covered pixels of one row, relative to the text's top left;
  // x1 is past the run.
  struct Run {
    int32_t dy, x0, x1;
  };
  enum class State : uint8_t { Measured, Masked, Painted };
  struct Text {
    int width = -1;  // measured when first asked for
    State state = State::Measured;
    std::vector<Run> runs;
    // The resolution of the picture the runs were taken on (tab stops
    // follow it).
    int dpmX = 0, dpmY = 0;
    // The runs' bounds: top and bottom row (past it), left and right (past it).
    int32_t top = 0, bottom = 0, left = 0, right = 0;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };
  struct Eq {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
  };
  struct FontEntry {
    runtime::ustring name;
    FontKey key;  // its name a view of the name above
    QFont font;
    Metrics metrics;
    std::unordered_map<runtime::ustring, Text, Hash, Eq> texts;
  };

  void UseFont(const FontKey& key, const std::function<QFont()>& font);
  Text& Find(runtime::ustring_view text);
  int Measure(Text& t, runtime::ustring_view text);
  void Capture(Text& t, runtime::ustring_view text, const QImage& like);
  void Paint(QImage& target, int x, int y, const QString& text, int width, uint32_t fore, uint32_t back,
             bool transparent) const;
  static bool Maskable(const QImage& target);

  std::vector<std::unique_ptr<FontEntry>> fonts_;
  FontEntry* current_ = nullptr;
  size_t texts_ = 0, maskBytes_ = 0, maskDrawings_ = 0;
};

}  // namespace platform
