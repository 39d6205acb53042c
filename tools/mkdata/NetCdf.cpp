#include "tools/mkdata/NetCdf.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>

namespace mkdata {

namespace {

constexpr uint32_t kDimension = 0x0A, kVariable = 0x0B, kAttribute = 0x0C;

size_t TypeSize(int type) {
  switch (type) {
    case 1: case 2: return 1;
    case 3: return 2;
    case 4: case 5: return 4;
    case 6: return 8;
  }
  throw NetCdfError("netCDF: unknown type " + std::to_string(type));
}

class Cursor {
 public:
  Cursor(const std::string& b, size_t at) : b_(b), at_(at) {}
  void Need(uint64_t n) const {
    if (n > b_.size() || at_ > b_.size() - n) throw NetCdfError("netCDF: header runs past the end");
  }
  uint32_t U32() {
    Need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b_[at_ + i]);
    at_ += 4;
    return v;
  }
  uint64_t U64() {
    const uint64_t hi = U32();
    return (hi << 32) | U32();
  }
  std::string Name() {
    const uint32_t n = U32();
    Need(n);
    std::string s = b_.substr(at_, n);
    at_ += (n + 3u) / 4u * 4u;
    return s;
  }
  std::string_view Bytes(uint64_t n) {
    Need(n);
    std::string_view v(b_.data() + at_, n);
    at_ += (n + 3) / 4 * 4;
    return v;
  }

 private:
  const std::string& b_;
  size_t at_;
};

double Value(const char* p, int type) {
  auto be = [&](int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
  };
  switch (type) {
    case 1: return static_cast<int8_t>(p[0]);
    case 2: return static_cast<unsigned char>(p[0]);
    case 3: return static_cast<int16_t>(be(2));
    case 4: return static_cast<int32_t>(be(4));
    case 5: return std::bit_cast<float>(static_cast<uint32_t>(be(4)));
    case 6: return std::bit_cast<double>(be(8));
  }
  return 0;
}

std::vector<NetCdf::Attr> Attrs(Cursor& c) {
  std::vector<NetCdf::Attr> out;
  const uint32_t tag = c.U32();
  const uint32_t n = c.U32();
  if (tag == 0 && n == 0) return out;
  if (tag != kAttribute) throw NetCdfError("netCDF: attribute list expected");
  for (uint32_t i = 0; i < n; ++i) {
    NetCdf::Attr a;
    a.name = c.Name();
    a.type = static_cast<int>(c.U32());
    const uint32_t count = c.U32();
    const size_t size = TypeSize(a.type);
    const std::string_view v = c.Bytes(static_cast<uint64_t>(count) * size);
    if (a.type == 2) {
      a.text = std::string(v);
    } else {
      for (uint32_t k = 0; k < count; ++k) a.values.push_back(Value(v.data() + k * size, a.type));
    }
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace

NetCdf NetCdf::Open(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw NetCdfError("netCDF: cannot open " + path.string());
  std::ostringstream s;
  s << f.rdbuf();
  return FromBytes(std::move(s).str());
}

NetCdf NetCdf::FromBytes(std::string bytes) {
  NetCdf nc;
  nc.bytes_ = std::move(bytes);
  const std::string& b = nc.bytes_;
  if (b.size() < 4 || b.compare(0, 3, "CDF") != 0 || (b[3] != 1 && b[3] != 2))
    throw NetCdfError("netCDF: not a classic netCDF file");
  const bool wide = b[3] == 2;
  Cursor c(b, 4);
  c.U32();  // number of records
  {
    const uint32_t tag = c.U32(), n = c.U32();
    if (!(tag == 0 && n == 0)) {
      if (tag != kDimension) throw NetCdfError("netCDF: dimension list expected");
      for (uint32_t i = 0; i < n; ++i) {
        Dim d;
        d.name = c.Name();
        d.length = c.U32();
        nc.dims_.push_back(std::move(d));
      }
    }
  }
  nc.gattrs_ = Attrs(c);
  const uint32_t tag = c.U32(), n = c.U32();
  if (!(tag == 0 && n == 0)) {
    if (tag != kVariable) throw NetCdfError("netCDF: variable list expected");
    for (uint32_t i = 0; i < n; ++i) {
      Var v;
      v.name = c.Name();
      const uint32_t nd = c.U32();
      for (uint32_t k = 0; k < nd; ++k) {
        const uint32_t id = c.U32();
        if (id >= nc.dims_.size()) throw NetCdfError("netCDF: bad dimension id");
        v.dims.push_back(id);
      }
      v.attrs = Attrs(c);
      v.type = static_cast<int>(c.U32());
      TypeSize(v.type);
      c.U32();  // vsize: recomputed from the shape
      v.begin = wide ? c.U64() : c.U32();
      nc.vars_.push_back(std::move(v));
    }
  }
  return nc;
}

const NetCdf::Var* NetCdf::FindVar(std::string_view name) const {
  for (const Var& v : vars_)
    if (v.name == name) return &v;
  return nullptr;
}

std::vector<size_t> NetCdf::Shape(const Var& v) const {
  std::vector<size_t> s;
  for (size_t d : v.dims) s.push_back(dims_[d].length);
  return s;
}

std::vector<double> NetCdf::Read(const Var& v) const {
  uint64_t count = 1;
  for (size_t d : v.dims) {
    if (dims_[d].length == 0) throw NetCdfError("netCDF: record variables are not supported");
    count *= dims_[d].length;
    if (count > (uint64_t{1} << 32)) throw NetCdfError("netCDF: variable too large");
  }
  const size_t size = TypeSize(v.type);
  if (v.begin > bytes_.size() || count * size > bytes_.size() - v.begin)
    throw NetCdfError("netCDF: variable " + v.name + " runs past the end");
  std::vector<double> out(count);
  const char* p = bytes_.data() + v.begin;
  for (uint64_t i = 0; i < count; ++i) out[i] = Value(p + i * size, v.type);
  return out;
}

double NetCdf::AttrValue(const Var& v, std::string_view name, double fallback) {
  for (const Attr& a : v.attrs)
    if (a.name == name && !a.values.empty()) return a.values[0];
  return fallback;
}

}  // namespace mkdata
