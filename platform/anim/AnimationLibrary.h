#pragma once
// The animation content: clips and controllers read from JSON files (format in README.md),
// looked up by name. A file is taken whole or not at all; a load error names the file and
// the field, for example
//   "content/animators/enemy.json: controllers[0].layers[0].transitions[1].to: no state 'Rnu'".

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace anim {

struct LoadResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

class AnimationLibrary {
 public:
  LoadResult LoadFile(const std::string& path);
  // `fileName` is only used in error messages.
  LoadResult LoadText(std::string_view text, std::string_view fileName);
  // Every *.json file of the folder, in name order; stops at the first error.
  LoadResult LoadDirectory(const std::string& folder);

  void AddClip(ClipPtr clip);
  void AddController(ControllerPtr controller);
  ClipPtr clip(std::string_view name) const;
  ControllerPtr controller(std::string_view name) const;
  size_t clipCount() const { return clips_.size(); }
  size_t controllerCount() const { return controllers_.size(); }

 private:
  std::vector<ClipPtr> clips_;
  std::vector<ControllerPtr> controllers_;
};

}  // namespace anim
