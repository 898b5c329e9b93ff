#pragma once
// The game's files read through SDL's file streams (SDL_RWFromFile): on Android a relative
// path is read from the app package's assets through the asset manager, on the desktop from the
// working folder. Assets cannot be listed, so the package carries an index: one relative name
// a line, written when the package is built (cmake: the content index); List and Exists answer
// from it, and only indexed names are read. Made once at start on the main thread.

#include <set>
#include <string>
#include <vector>

#include "platform/files/FileSource.h"

namespace frontend {

class SdlFileSource final : public files::FileSource {
 public:
  // `root`: the assets' folder ("content"); `index`: the index's name inside it. Throws
  // std::runtime_error naming the index when it cannot be read.
  SdlFileSource(std::string root, const std::string& index);
  std::string Where(const std::string& name) const override { return root_ + "/" + name; }
  std::string Key() const override { return "sdl:" + root_; }

 protected:
  files::ReadResult ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const override;
  bool ExistsChecked(const std::string& name) const override { return names_.count(name) > 0; }
  std::vector<std::string> ListChecked(const std::string& dir) const override;

 private:
  // Reads a whole stream; false with `problem` set.
  bool ReadStream(const std::string& path, size_t maxBytes, std::string& bytes, std::string& problem) const;
  std::string root_;
  std::set<std::string> names_;
};

}  // namespace frontend
