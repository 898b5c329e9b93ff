#pragma once
// The content folder's own file reading, for the readers of scenes/content/ beside the loader:
// a file is held to the content size and nesting limits and is refused when its real path
// (links followed) leads outside the folder.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "scenes/content/Content.h"

namespace content {

// Reads and parses `rel` of `folder` into `out`; false with the problem added to `errors`.
bool ReadContentJson(const std::string& folder, const std::string& rel, nlohmann::json& out,
                     std::vector<ContentError>& errors);

}  // namespace content
