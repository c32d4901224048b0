#pragma once

#include "shell/common/asset_table.h"

#include <string>
#include <string_view>

// The steps from a URL as written to a table key (serveRequest in asset_table.h runs them).
namespace mogu {

// The request's path with its leading "/" dropped: query and fragment cut, one trailing "/"
// dropped, percent escapes decoded (bad UTF-8 becomes U+FFFD); "index.html" when empty.
std::string requestPath(std::string_view url);

// The table key of a path: "/" in front, "/" and "\" separate, empty and "." components
// dropped, ".." kept (no key holds one, so it never escapes the table).
std::string pathToKey(std::string_view path);

} // namespace mogu
