#pragma once
// One-dimensional arrays with a lower bound, as the original's dynamic arrays.
//
//  - A new Array is never dimensioned: LBound and UBound raise error 9, Count
//    is 0 and iteration visits nothing. Erase brings an array back there.
//  - ReDim(lb, ub) makes ub - lb + 1 value-initialised elements (0, empty
//    text, empty Variant); everything held before is dropped. ub == lb - 1
//    gives a dimensioned array without elements (UBound = LBound - 1), as the
//    original answers for an empty split; ub below that is error 9. Bounds
//    are the original's 32-bit Long range; outside it is error 9.
//  - ReDimPreserve(ub) keeps the lower bound and the elements up to ub;
//    new elements are value-initialised. On a never-dimensioned array the
//    lower bound is 0.
//  - a(i) and a[i] check i against the bounds: outside (or never dimensioned)
//    is error 9.
//  - A size that cannot be allocated is error 7.
// Arrays are values: copying an array copies its elements. Array<bool> holds
// real bools (element access gives bool&).
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "runtime/Error.h"

namespace runtime {

template <class T>
class Array {
 public:
  Array() = default;
  Array(long lb, long ub) { ReDim(lb, ub); }

  // An array holding the given values from index lb on.
  static Array Of(std::initializer_list<T> values, long lb = 0) {
    Array a(lb, lb + static_cast<long>(values.size()) - 1);
    std::copy(values.begin(), values.end(), a.items_.get());
    return a;
  }

  Array(const Array& o) : size_(o.size_), lb_(o.lb_), dimensioned_(o.dimensioned_) {
    items_ = allocate(size_);
    std::copy(o.begin(), o.end(), items_.get());
  }
  Array(Array&& o) noexcept
      : items_(std::move(o.items_)), size_(o.size_), lb_(o.lb_), dimensioned_(o.dimensioned_) {
    o.clear();
  }
  Array& operator=(const Array& o) {
    if (this != &o) {
      Array copy(o);
      swap(copy);
    }
    return *this;
  }
  Array& operator=(Array&& o) noexcept {
    if (this != &o) {
      items_ = std::move(o.items_);
      size_ = o.size_;
      lb_ = o.lb_;
      dimensioned_ = o.dimensioned_;
      o.clear();
    }
    return *this;
  }
  ~Array() = default;

  void ReDim(long lb, long ub) {
    long n = checkedSize(lb, ub);
    items_ = allocate(n);
    size_ = n;
    lb_ = lb;
    dimensioned_ = true;
  }
  void ReDim(long ub) { ReDim(0, ub); }

  void ReDimPreserve(long ub) {
    long lb = dimensioned_ ? lb_ : 0;
    long n = checkedSize(lb, ub);
    auto fresh = allocate(n);
    std::move(items_.get(), items_.get() + std::min(n, size_), fresh.get());
    items_ = std::move(fresh);
    size_ = n;
    lb_ = lb;
    dimensioned_ = true;
  }

  void Erase() { clear(); }

  bool IsDimensioned() const { return dimensioned_; }
  long LBound() const {
    if (!dimensioned_) throw Error(ErrSubscript);
    return lb_;
  }
  long UBound() const {
    if (!dimensioned_) throw Error(ErrSubscript);
    return lb_ + size_ - 1;
  }
  // Number of elements; 0 when never dimensioned.
  long Count() const { return size_; }

  T& operator()(long i) { return items_[offset(i)]; }
  const T& operator()(long i) const { return items_[offset(i)]; }
  T& operator[](long i) { return items_[offset(i)]; }
  const T& operator[](long i) const { return items_[offset(i)]; }

  T* begin() { return items_.get(); }
  T* end() { return items_.get() + size_; }
  const T* begin() const { return items_.get(); }
  const T* end() const { return items_.get() + size_; }

  void swap(Array& o) noexcept {
    std::swap(items_, o.items_);
    std::swap(size_, o.size_);
    std::swap(lb_, o.lb_);
    std::swap(dimensioned_, o.dimensioned_);
  }

  // Same dimensioned state, bounds and elements.
  friend bool operator==(const Array& a, const Array& b) {
    return a.dimensioned_ == b.dimensioned_ && a.lb_ == b.lb_ && a.size_ == b.size_ &&
           std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  static constexpr long kMinBound = INT32_MIN;
  static constexpr long kMaxBound = INT32_MAX;

  static long checkedSize(long lb, long ub) {
    if (lb < kMinBound || lb > kMaxBound || ub < kMinBound || ub > kMaxBound || ub < lb - 1)
      throw Error(ErrSubscript);
    return ub - lb + 1;
  }

  static std::unique_ptr<T[]> allocate(long n) {
    if (n == 0) return nullptr;
    try {
      return std::make_unique<T[]>(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
      throw Error(ErrOutOfMemory);
    }
  }

  long offset(long i) const {
    // Bounds stay within 32 bits, so lb_ + size_ cannot overflow (i - lb_
    // could, for a wild index).
    if (!dimensioned_ || i < lb_ || i >= lb_ + size_) throw Error(ErrSubscript);
    return i - lb_;
  }

  void clear() noexcept {
    items_.reset();
    size_ = 0;
    lb_ = 0;
    dimensioned_ = false;
  }

  std::unique_ptr<T[]> items_;
  long size_ = 0;
  long lb_ = 0;
  bool dimensioned_ = false;
};

}  // namespace runtime
