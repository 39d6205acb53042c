#pragma once
// Figures queued to be drawn together. The picture's rows are split into
// bands that several threads draw side by side; each band draws, in the
// queue's order, every figure that reaches into it, and clips it to its own
// rows. No two bands share a pixel and a figure drawn band by band leaves
// exactly the pixels it leaves drawn whole, so the picture is the one the
// figures leave drawn one after another on one thread.
//
// While the figures come, what is queued so far is drawn by the helper
// threads as soon as it is worth waking them, and the next ones are queued
// meanwhile in a second part; a part is drawn only after the one before it
// is finished. The caller must leave the bitmap alone until Wait or Draw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Raster_p.h"

namespace platform::raster {

class Queue {
 public:
  Queue();
  ~Queue();  // waits for the helpers
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  // As raster::Polyline (open) with the pen.
  void Polyline(const int32_t* xy, int n, const Pen& pen);
  // A polygon's inside with the brush (fillMode 1 alternate, 2 winding),
  // then its closed outline with the pen.
  void Polygon(const int32_t* xy, int n, int fillMode, const Brush& brush, const Pen& pen);
  // One pixel set to an ARGB colour, as it is.
  void Pixel(int32_t x, int32_t y, uint32_t argb);

  // True when nothing is queued or being drawn.
  bool Empty() const;
  // True once enough is queued to be worth drawing while more comes and the
  // helpers are free for it: then Start.
  bool Ready() const;
  // Hands what is queued to the helper threads, to be drawn on bm while
  // further figures are queued.
  void Start(const Bitmap& bm);
  // True once the queue holds so many points that it should be drawn now
  // rather than grown further.
  bool Full() const;
  // Draws every queued figure on bm (after what the helpers are drawing)
  // and empties the queue. cov and polygon are the calling thread's working
  // space; the helpers have theirs.
  void Draw(const Bitmap& bm, Coverage& cov, PolygonBuffers& polygon);
  // Waits until the helpers have drawn what they were given.
  void Wait();

 private:
  enum Kind : uint8_t { kPolyline, kPolygon, kPixel };
  struct Figure {
    uint32_t first;       // its first coordinate in xy
    int32_t count;        // points
    int32_t top, bottom;  // the rows it can touch, top .. bottom - 1
    Kind kind;
    uint8_t fillMode;
    Pen pen;
    Brush brush;
  };
  // The figures of one part, and what is known of drawing them.
  struct Part {
    std::vector<int32_t> xy;
    std::vector<Figure> figures;
    std::size_t work = 0;  // a rough measure of the drawing queued
    void DrawBand(const Bitmap& bm, Rows rows, Coverage& cov, PolygonBuffers& polygon) const;
    void Clear();
  };
  // What the helpers share while they draw a part.
  struct Round;

  // The threads that draw a part on bm.
  static int Threads(const Bitmap& bm);
  // Hands the part to the helpers; answers their round's ticket, 0 when
  // there are none.
  uint64_t Launch(const Part& part, const Bitmap& bm, int threads);
  // Appends the points to the queuing part and answers the figure, with the
  // rows the points span widened by the pen.
  Figure& Add(Kind kind, const int32_t* xy, int n, int penWidth);

  Part parts_[2];
  int queuing_ = 0;          // the part figures go to; the other may be drawing
  uint64_t ticket_ = 0;      // the helpers' round drawing the other part, 0 for none
  std::unique_ptr<Round> round_;  // its shared state
};

// The threads that draw a queue's bands, the calling one included; 0 goes
// back to the default (the machine's processors, at most 8). For tests.
void SetDrawThreads(int threads);

}  // namespace platform::raster
