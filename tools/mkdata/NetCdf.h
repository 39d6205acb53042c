#pragma once
// NetCdf: a reader of netCDF classic files (format versions 1 and 2, the
// 32-bit and 64-bit offset forms), enough for gridded elevation data.
//
// The whole file is held in memory. Dimensions, attributes and variables
// are read from the header; every count, name length and data range is
// checked against the file's size, and a fault throws NetCdfError. Record
// variables (those along the unlimited dimension) are not supported.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

class NetCdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NetCdf {
 public:
  struct Attr {
    std::string name;
    int type = 0;  // 1 byte, 2 char, 3 short, 4 int, 5 float, 6 double
    std::string text;            // type 2
    std::vector<double> values;  // numeric types
  };
  struct Var {
    std::string name;
    std::vector<size_t> dims;  // indices into dims()
    std::vector<Attr> attrs;
    int type = 0;
    uint64_t begin = 0;
  };
  struct Dim {
    std::string name;
    size_t length = 0;  // 0: the unlimited dimension
  };

  static NetCdf Open(const std::filesystem::path& path);
  static NetCdf FromBytes(std::string bytes);

  const std::vector<Dim>& dims() const { return dims_; }
  const std::vector<Var>& vars() const { return vars_; }
  const Var* FindVar(std::string_view name) const;

  // The lengths of a variable's dimensions, slowest first.
  std::vector<size_t> Shape(const Var& v) const;
  // All values of a variable as doubles, in storage order.
  std::vector<double> Read(const Var& v) const;
  // A numeric attribute's first value, or fallback.
  static double AttrValue(const Var& v, std::string_view name, double fallback);

 private:
  std::string bytes_;
  std::vector<Dim> dims_;
  std::vector<Attr> gattrs_;
  std::vector<Var> vars_;
};

}  // namespace mkdata
