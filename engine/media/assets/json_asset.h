#pragma once

#include <any>
#include <nlohmann/json.hpp>

namespace mogu {

using Json = nlohmann::json;

// The document of a loaded JSON asset (`data()` of what `loadJSON` returns). Throws
// "Not a JSON value" for a value of another kind.
const Json& asJSON(const std::any& value);

} // namespace mogu
