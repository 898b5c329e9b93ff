#pragma once
// The content's own file reading, for the readers of scenes/content/ beside the loader: a file
// is read from the content's source, held to the content size and nesting limits; a folder
// refuses a file whose real path (links followed) leads outside it.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "scenes/content/Content.h"

namespace content {

// Reads and parses `rel` of `source` into `out`; false with the problem added to `errors`.
bool ReadContentJson(const files::FileSource& source, const std::string& rel, nlohmann::json& out,
                     std::vector<ContentError>& errors);
bool ReadContentJson(const std::string& folder, const std::string& rel, nlohmann::json& out,
                     std::vector<ContentError>& errors);

}  // namespace content
