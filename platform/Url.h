#pragma once
// Url: percent-encoding of address parts.
#include <string>
#include <string_view>

namespace platform {

// bytes with every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) and
// those listed in keep written as "%XX" (capital hex digits).
std::string PercentEncode(std::string_view bytes, std::string_view keep = {});

}  // namespace platform
