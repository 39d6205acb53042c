#pragma once
// MoFile: the translations of a gettext message catalogue (.mo), as a map
// from message id to text, both UTF-8. Either byte order; contexts and
// plural forms are kept as stored (the first form). Offsets and lengths are
// checked against the file: a fault throws MoError.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace mkdata {

class MoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::map<std::string, std::string> ReadMo(const std::string& bytes);
std::map<std::string, std::string> ReadMoFile(const std::filesystem::path& path);

}  // namespace mkdata
