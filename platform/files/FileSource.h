#pragma once
// Where the game's packaged files come from: the content (JSON), the animator files, the
// layouts and the fonts are read by relative name through one of these. On the desktop a
// folder; on a phone the app package's assets (the asset manager); in tests memory.
//
// Names are relative, with '/' between parts ("animators/archer.json"). A name that is empty,
// absolute, climbs out ("..") or holds a backslash is refused with a clear problem before
// anything is opened, whichever source it is asked of, so data can never point the game at a
// file outside its package. Sources are read from the main thread while scenes build; a source
// is not changed once the game reads from it.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class ReadStatus { Ok, BadName, Missing, Outside, TooBig, Failed };

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::string problem;  // what went wrong, in words that follow the file's name
  explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Empty when `name` is a relative name a source may serve; otherwise why it is refused.
std::string NameProblem(std::string_view name);

class FileSource {
 public:
  virtual ~FileSource() = default;

  // Reads `name` whole into `bytes` (cleared on failure); at most `maxBytes`.
  ReadResult Read(std::string_view name, size_t maxBytes, std::string& bytes) const;
  bool Exists(std::string_view name) const;
  // The names of the files directly in the folder `dir` ("" for the top), sorted; none for a
  // folder that does not exist or a refused name.
  std::vector<std::string> List(std::string_view dir) const;

  // Where a file of this source is, for messages ("/usr/share/archery/content/game.json").
  virtual std::string Where(const std::string& name) const = 0;
  // Tells sources apart, for caches of what was read from them.
  virtual std::string Key() const = 0;

 protected:
  // `name` has passed NameProblem.
  virtual ReadResult ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const = 0;
  virtual bool ExistsChecked(const std::string& name) const = 0;
  virtual std::vector<std::string> ListChecked(const std::string& dir) const = 0;
};

// A folder of the file system. A file whose real path (links followed) leads outside the
// folder is not read: a link in the package must not pull in a file from elsewhere on the
// device. `what` names the folder in messages ("content folder").
class FolderSource final : public FileSource {
 public:
  explicit FolderSource(std::string folder, std::string what = "folder");
  const std::string& folder() const { return folder_; }
  std::string Where(const std::string& name) const override { return folder_ + "/" + name; }
  std::string Key() const override { return "folder:" + folder_; }

 protected:
  ReadResult ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const override;
  bool ExistsChecked(const std::string& name) const override;
  std::vector<std::string> ListChecked(const std::string& dir) const override;

 private:
  std::string folder_, what_;
};

// Files held in memory, by name: what a test serves the game from, and the shape of an app
// package's assets. Counts the reads it served.
class MemorySource final : public FileSource {
 public:
  explicit MemorySource(std::string label = "memory");
  // Throws std::invalid_argument naming the name when NameProblem refuses it.
  void Add(const std::string& name, std::string bytes);
  // Every file under `folder` (links followed, the same containment as FolderSource). Throws
  // std::runtime_error naming the file that cannot be read.
  void AddFolder(const std::string& folder);
  size_t size() const { return files_.size(); }
  size_t reads() const { return *reads_; }
  std::string Where(const std::string& name) const override { return label_ + ":" + name; }
  std::string Key() const override;

 protected:
  ReadResult ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const override;
  bool ExistsChecked(const std::string& name) const override;
  std::vector<std::string> ListChecked(const std::string& dir) const override;

 private:
  std::string label_;
  std::map<std::string, std::string> files_;
  std::shared_ptr<size_t> reads_ = std::make_shared<size_t>(0);
};

}  // namespace files
