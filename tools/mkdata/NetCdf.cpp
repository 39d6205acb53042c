/*
 * Wraps a netCDF handle in a movable owner and turns library status codes into exceptions. Open
 * and FromBytes both obtain a handle and then call List, which copies the names, shapes and
 * numeric attributes into dims_ and vars_. Lookups then use those copies, while Read goes back to
 * the library and so needs the handle still open.
 */
#include "tools/mkdata/NetCdf.h"

#include <netcdf.h>
#include <netcdf_mem.h>

#include <cstdint>
#include <utility>

namespace mkdata {

namespace {

void Check(int status, const std::string& what) {
  if (status != NC_NOERR) throw NetCdfError("netCDF: " + what + ": " + nc_strerror(status));
}

// The buffer is turned into a string only after the status check, so a failed call never has its
// unfilled buffer read.
std::string NameOf(int status, const char* name, const std::string& what) {
  Check(status, what);
  return name;
}

}  // namespace

NetCdf NetCdf::Open(const std::filesystem::path& path) {
  NetCdf nc;
  Check(nc_open(path.c_str(), NC_NOWRITE, &nc.ncid_), path.string());
  nc.List();
  return nc;
}

NetCdf NetCdf::FromBytes(std::string bytes) {
  NetCdf nc;
  // The library reads from this buffer while the file is open. Holding it through a pointer keeps
  // its address unchanged when the NetCdf object is moved.
  nc.bytes_ = std::make_unique<std::string>(std::move(bytes));
  Check(nc_open_mem("memory", NC_NOWRITE, nc.bytes_->size(), nc.bytes_->data(), &nc.ncid_),
        "bytes in memory");
  nc.List();
  return nc;
}

// The source is left with -1, so its destructor does not close the handle that has moved here.
NetCdf::NetCdf(NetCdf&& o) noexcept
    : ncid_(std::exchange(o.ncid_, -1)), bytes_(std::move(o.bytes_)), dims_(std::move(o.dims_)),
      vars_(std::move(o.vars_)) {}

NetCdf& NetCdf::operator=(NetCdf&& o) noexcept {
  if (this != &o) {
    // The old file is closed before bytes_ is replaced, since an in-memory file may still refer to
    // those bytes.
    if (ncid_ >= 0) nc_close(ncid_);
    ncid_ = std::exchange(o.ncid_, -1);
    bytes_ = std::move(o.bytes_);
    dims_ = std::move(o.dims_);
    vars_ = std::move(o.vars_);
  }
  return *this;
}

NetCdf::~NetCdf() {
  if (ncid_ >= 0) nc_close(ncid_);
}

void NetCdf::List() {
  int ndims = 0, nvars = 0;
  Check(nc_inq_ndims(ncid_, &ndims), "dimensions");
  Check(nc_inq_nvars(ncid_, &nvars), "variables");
  // One buffer serves dimension, variable and attribute names in turn, so each name is copied out
  // before the next call overwrites it.
  char name[NC_MAX_NAME + 1];
  for (int d = 0; d < ndims; ++d) {
    Dim dim;
    const int status = nc_inq_dim(ncid_, d, name, &dim.length);
    dim.name = NameOf(status, name, "dimension");
    dims_.push_back(std::move(dim));
  }
  for (int v = 0; v < nvars; ++v) {
    Var var;
    var.id = v;
    int nd = 0, na = 0;
    nc_type type;
    // The number of dimensions is asked first so that ids is large enough when nc_inq_var fills
    // it.
    Check(nc_inq_varndims(ncid_, v, &nd), "variable");
    std::vector<int> ids(static_cast<size_t>(nd));
    var.name = NameOf(nc_inq_var(ncid_, v, name, &type, &nd, ids.data(), &na), name, "variable");
    for (int id : ids) {
      // Shape and Read index dims_ with these ids without a further check.
      if (id < 0 || id >= ndims) throw NetCdfError("netCDF: bad dimension id");
      var.dims.push_back(static_cast<size_t>(id));
    }
    for (int a = 0; a < na; ++a) {
      Attr attr;
      attr.name = NameOf(nc_inq_attname(ncid_, v, a, name), name, "attribute");
      nc_type at;
      size_t len = 0;
      Check(nc_inq_att(ncid_, v, name, &at, &len), "attribute " + attr.name);
      // Text and empty attributes keep their name but get no values, so AttrValue answers the
      // fallback for them.
      if (at != NC_CHAR && at != NC_STRING && len > 0) {
        attr.values.resize(len);
        Check(nc_get_att_double(ncid_, v, name, attr.values.data()), "attribute " + attr.name);
      }
      var.attrs.push_back(std::move(attr));
    }
    vars_.push_back(std::move(var));
  }
}

// The pointer refers into vars_, so it must not be used after this object is destroyed or assigned
// to; null means no such variable.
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
  // Starting at 1 gives a variable without dimensions one value. A 3 by 4 variable gives 12, and a
  // zero length gives an empty result without a library call.
  uint64_t count = 1;
  for (size_t d : v.dims) {
    count *= dims_[d].length;
    if (count > (uint64_t{1} << 32)) throw NetCdfError("netCDF: variable " + v.name + " too large");
  }
  std::vector<double> out(count);
  if (count > 0) Check(nc_get_var_double(ncid_, v.id, out.data()), "variable " + v.name);
  return out;
}

double NetCdf::AttrValue(const Var& v, std::string_view name, double fallback) {
  for (const Attr& a : v.attrs)
    if (a.name == name && !a.values.empty()) return a.values[0];
  return fallback;
}

}  // namespace mkdata
