// Queued figures drawn in bands of rows on several threads (see
// RasterQueue_p.h).
#include "platform/RasterQueue_p.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::raster {

namespace {

// Below this much queued work the helpers would cost more to wake than they
// save: the calling thread draws it alone.
constexpr std::size_t kSharedWork = 4096;
// While figures come, a part of about this much work is handed to the
// helpers: a few parts to a map, so that drawing keeps pace with queuing.
constexpr std::size_t kPartWork = 16384;
// So many points are drawn at once rather than queued further.
constexpr std::size_t kFullPoints = std::size_t{1} << 23;
// Bands are at least this many rows, and about three to a thread, so that
// a thread that finds its band light takes another.
constexpr int kBandRows = 24;
constexpr int kBandsPerThread = 3;

std::atomic<int> gThreads{0};

int DrawThreads() {
  const int set = gThreads.load(std::memory_order_relaxed);
  if (set > 0) return set;
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 8u));
}

// The helper threads, started when first needed and kept for the life of
// the process. A round runs one job on the first `wanted` helpers, each
// with its own working space; rounds follow one another.
class Pool {
 public:
  using Job = void (*)(void* context, Coverage& cov, PolygonBuffers& polygon);

  // Starts a round of job on up to `helpers` threads and answers its
  // ticket, or 0 when no helper could be had.
  uint64_t Start(int helpers, Job job, void* context) {
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return pending_ == 0; });
    try {
      while (static_cast<int>(workers_.size()) < helpers) {
        auto w = std::make_unique<Worker>();
        Worker* self = w.get();
        const int index = static_cast<int>(workers_.size());
        workers_.push_back(std::move(w));
        try {
          self->thread = std::thread([this, self, index] { Loop(*self, index); });
        } catch (...) {
          workers_.pop_back();
          throw;
        }
        self->thread.detach();
      }
    } catch (const std::system_error&) {
      // No more threads to be had: the ones there are do the work.
    }
    const int n = std::min(helpers, static_cast<int>(workers_.size()));
    if (n <= 0) return 0;
    job_ = job;
    context_ = context;
    wanted_ = n;
    pending_ = n;
    const uint64_t ticket = ++round_;
    lock.unlock();
    wake_.notify_all();
    return ticket;
  }

  bool Done(uint64_t ticket) const { return finished_.load(std::memory_order_acquire) >= ticket; }

  void Wait(uint64_t ticket) {
    if (Done(ticket)) return;
    std::unique_lock lock(m_);
    done_.wait(lock, [&] { return Done(ticket); });
  }

 private:
  struct Worker {
    std::thread thread;
    Coverage cov;
    PolygonBuffers polygon;
  };

  void Loop(Worker& w, int index) {
    uint64_t seen = 0;
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (index >= wanted_) continue;
      const Job job = job_;
      void* const context = context_;
      lock.unlock();
      job(context, w.cov, w.polygon);
      lock.lock();
      if (--pending_ == 0) {
        finished_.store(round_, std::memory_order_release);
        done_.notify_all();
      }
    }
  }

  std::mutex m_;
  std::condition_variable wake_, done_;
  std::vector<std::unique_ptr<Worker>> workers_;
  Job job_ = nullptr;
  void* context_ = nullptr;
  uint64_t round_ = 0;
  std::atomic<uint64_t> finished_{0};
  int wanted_ = 0, pending_ = 0;
};

// Never destroyed: a surface may still draw while the process's statics
// go, and the helpers wait on it until the process ends.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

int32_t ClampRow(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void SetDrawThreads(int threads) { gThreads.store(std::max(threads, 0), std::memory_order_relaxed); }

struct Queue::Round {
  const Part* part = nullptr;
  Bitmap bm;
  int bands = 0;
  std::atomic<int> next{0};

  void Set(const Part& p, const Bitmap& b, int threads) {
    part = &p;
    bm = b;
    bands = std::max(1, std::min(threads * kBandsPerThread, b.h / kBandRows));
    next.store(0, std::memory_order_relaxed);
  }
  // Takes bands until none is left.
  static void Job(void* context, Coverage& cov, PolygonBuffers& polygon) {
    Round& r = *static_cast<Round*>(context);
    const int64_t h = r.bm.h;
    for (int b; (b = r.next.fetch_add(1, std::memory_order_relaxed)) < r.bands;) {
      const Rows rows{static_cast<int>(h * b / r.bands), static_cast<int>(h * (b + 1) / r.bands)};
      r.part->DrawBand(r.bm, rows, cov, polygon);
    }
  }
};

Queue::Queue() : round_(std::make_unique<Round>()) {}
Queue::~Queue() { Wait(); }

Queue::Figure& Queue::Add(Kind kind, const int32_t* xy, int n, int penWidth) {
  Part& part = parts_[queuing_];
  const std::size_t first = part.xy.size();
  part.xy.insert(part.xy.end(), xy, xy + 2 * static_cast<std::size_t>(n));
  int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
  for (int i = 0; i < n; ++i) {
    lo = std::min(lo, xy[2 * i + 1]);
    hi = std::max(hi, xy[2 * i + 1]);
  }
  // A wide pen reaches half its width beyond the points, and a pixel more
  // for the half-pixel shift of even widths.
  const int64_t reach = penWidth > 1 ? penWidth / 2 + 2 : 0;
  Figure& f = part.figures.emplace_back();
  f.first = static_cast<uint32_t>(first);
  f.count = n;
  f.top = ClampRow(int64_t{lo} - reach);
  f.bottom = ClampRow(int64_t{hi} + 1 + reach);
  f.kind = kind;
  part.work += static_cast<std::size_t>(n) + static_cast<std::size_t>(std::clamp<int64_t>(int64_t{hi} - lo, 0, 4096));
  return f;
}

void Queue::Polyline(const int32_t* xy, int n, const Pen& pen) {
  if (n < 2 || !pen.visible()) return;
  Add(kPolyline, xy, n, pen.width).pen = pen;
}

void Queue::Polygon(const int32_t* xy, int n, int fillMode, const Brush& brush, const Pen& pen) {
  if (n < 2) return;
  Figure& f = Add(kPolygon, xy, n, pen.visible() ? pen.width : 1);
  f.fillMode = static_cast<uint8_t>(fillMode);
  f.brush = brush;
  f.pen = pen;
}

void Queue::Pixel(int32_t x, int32_t y, uint32_t argb) {
  const int32_t xy[2] = {x, y};
  Add(kPixel, xy, 1, 1).pen.color = argb;
}

void Queue::Part::Clear() {
  xy.clear();
  figures.clear();
  work = 0;
}

void Queue::Part::DrawBand(const Bitmap& bm, Rows rows, Coverage& cov, PolygonBuffers& polygon) const {
  for (const Figure& f : figures) {
    if (f.bottom <= rows.top || f.top >= rows.bottom) continue;
    const int32_t* p = xy.data() + f.first;
    switch (f.kind) {
      case kPixel:
        if (p[0] >= 0 && p[0] < bm.w && p[1] >= 0 && p[1] < bm.h) bm.row(p[1])[p[0]] = f.pen.color;
        break;
      case kPolyline:
        raster::Polyline(bm, cov, p, f.count, false, f.pen, rows);
        break;
      case kPolygon:
        raster::Polygon(bm, cov, polygon, p, f.count, f.fillMode, f.brush, f.pen, rows);
        break;
    }
  }
}

bool Queue::Empty() const { return parts_[queuing_].figures.empty() && ticket_ == 0; }

bool Queue::Full() const { return parts_[queuing_].xy.size() >= kFullPoints; }

bool Queue::Ready() const {
  return parts_[queuing_].work >= kPartWork && (ticket_ == 0 || ThePool().Done(ticket_)) && DrawThreads() > 1;
}

void Queue::Wait() {
  if (ticket_ == 0) return;
  ThePool().Wait(ticket_);
  ticket_ = 0;
  parts_[1 - queuing_].Clear();
}

int Queue::Threads(const Bitmap& bm) { return std::min(DrawThreads(), bm.h / kBandRows); }

uint64_t Queue::Launch(const Part& part, const Bitmap& bm, int threads) {
  round_->Set(part, bm, threads);
  return ThePool().Start(threads - 1, &Round::Job, round_.get());
}

void Queue::Start(const Bitmap& bm) {
  const int threads = Threads(bm);
  if (parts_[queuing_].figures.empty() || threads <= 1) return;
  Wait();
  ticket_ = Launch(parts_[queuing_], bm, threads);
  if (ticket_ != 0) queuing_ = 1 - queuing_;  // else it waits for Draw
}

void Queue::Draw(const Bitmap& bm, Coverage& cov, PolygonBuffers& polygon) {
  Wait();
  Part& part = parts_[queuing_];
  if (part.figures.empty()) return;
  const int threads = Threads(bm);
  if (threads <= 1 || part.work < kSharedWork) {
    part.DrawBand(bm, Rows{0, bm.h}, cov, polygon);
  } else {
    const uint64_t ticket = Launch(part, bm, threads);
    Round::Job(round_.get(), cov, polygon);  // the caller takes bands too
    if (ticket != 0) ThePool().Wait(ticket);
  }
  part.Clear();
}

}  // namespace platform::raster
