#pragma once
// NetCdf: gridded elevation data read through the netCDF library (libnetcdf),
// from a file or from bytes in memory.
//
// Dimensions, variables and their numeric attributes are listed when the
// file is opened; a variable's values are read as doubles on request. Every
// fault the library reports (no netCDF file, a truncated one, a variable
// that runs past the end) throws NetCdfError naming the library's reason.
#include <cstddef>
#include <filesystem>
#include <memory>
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
    std::vector<double> values;  // numeric attributes only
  };
  struct Var {
    std::string name;
    int id = 0;
    std::vector<size_t> dims;  // indices into dims()
    std::vector<Attr> attrs;
  };
  struct Dim {
    std::string name;
    size_t length = 0;
  };

  static NetCdf Open(const std::filesystem::path& path);
  static NetCdf FromBytes(std::string bytes);

  NetCdf(NetCdf&&) noexcept;
  NetCdf& operator=(NetCdf&&) noexcept;
  ~NetCdf();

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
  NetCdf() = default;
  void List();

  int ncid_ = -1;
  // The bytes an in-memory file is read from, kept while it is open.
  std::unique_ptr<std::string> bytes_;
  std::vector<Dim> dims_;
  std::vector<Var> vars_;
};

}  // namespace mkdata
