/*
 * Reads, tests and lists files by package name, from a disk folder or from memory. The public
 * calls on FileSource vet the name with NameProblem and then pass it to the source's matching
 * Checked method, which therefore receives a relative name without ".." parts. FolderSource also
 * follows links and refuses to read a file whose real path lies outside its folder, while
 * MemorySource looks names up in its own table. Read reports failure as a status with a reason,
 * whereas Add and AddFolder throw.
 */
#include "platform/files/FileSource.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/json/JsonInput.h"

namespace files {

namespace fs = std::filesystem;

std::string NameProblem(std::string_view name) {
  if (name.empty()) return "is an empty name";
  if (name.find('\\') != std::string_view::npos) return "holds a backslash; names use '/' between parts";
  if (name.front() == '/') return "is an absolute path; only names inside the package are read";
  if (name.find('\0') != std::string_view::npos) return "holds a NUL character";
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    // Whole parts are compared, so "a/../b" is refused but "a..b" passes.
    if (part == "..") return "climbs out with '..'; only names inside the package are read";
    start = end + 1;
  }
  return {};
}

ReadResult FileSource::Read(std::string_view name, size_t maxBytes, std::string& bytes) const {
  // Cleared before the name test, so a refused name leaves the caller with no bytes from an
  // earlier read.
  bytes.clear();
  if (std::string p = NameProblem(name); !p.empty()) return {ReadStatus::BadName, p};
  return ReadChecked(std::string(name), maxBytes, bytes);
}

bool FileSource::Exists(std::string_view name) const {
  return NameProblem(name).empty() && ExistsChecked(std::string(name));
}

std::vector<std::string> FileSource::List(std::string_view dir) const {
  // An empty name means the top folder here, though NameProblem refuses it for files. A bad name
  // gives an empty list with no reason.
  if (!dir.empty() && !NameProblem(dir).empty()) return {};
  std::string d(dir);
  while (!d.empty() && d.back() == '/') d.pop_back();
  std::vector<std::string> out = ListChecked(d);
  // Directory iteration has no fixed order; sorting makes the result repeatable and the same for
  // both kinds of source.
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------------------------------

namespace {

// The folder's real path, without a trailing separator.
fs::path RealFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  // A trailing separator would add an empty last element to the path, which InsideFolder would
  // fail to match against a file's path.
  if (!root.has_filename()) root = root.parent_path();
  return root;
}

// True when `file`, with every link followed, lies inside `folder`.
bool InsideFolder(const fs::path& folder, const fs::path& file, fs::path& real) {
  std::error_code ec;
  real = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return false;
  fs::path root = RealFolder(folder);
  // Paths are compared element by element, since a plain text prefix would take "/data/pack2" to
  // be inside "/data/pack".
  auto r = root.begin();
  for (auto f = real.begin(); r != root.end(); ++r, ++f)
    if (f == real.end() || *f != *r) return false;
  return true;
}

}  // namespace

// Trailing slashes are dropped, but a lone "/" is kept because it names the root folder.
FolderSource::FolderSource(std::string folder, std::string what) : folder_(std::move(folder)), what_(std::move(what)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

ReadResult FolderSource::ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const {
  fs::path p = fs::path(folder_) / name;
  std::error_code ec;
  // The test follows links, so a link whose target is gone is reported as missing.
  if (!fs::exists(p, ec)) return {ReadStatus::Missing, "cannot be read"};
  fs::path real;
  if (!InsideFolder(folder_, p, real))
    return {ReadStatus::Outside, "leads outside the " + what_ + " (to " + real.string() + "); it is not read"};
  // Read the resolved path that was checked, so a link changed in between is not followed.
  std::string problem;
  switch (jsonin::ReadFile(real.string(), maxBytes, bytes, problem)) {
    case jsonin::FileRead::Ok: return {};
    case jsonin::FileRead::TooBig: return {ReadStatus::TooBig, problem};
    default: return {ReadStatus::Failed, problem};
  }
}

// A file there that Read refuses (a link out of the folder) still exists, so its reader gets the
// refusal's reason rather than "missing".
bool FolderSource::ExistsChecked(const std::string& name) const {
  std::error_code ec;
  fs::path p = fs::path(folder_) / name;
  // Directories don't count as existing files. On an error the first test gives false, so the name
  // counts as absent.
  return fs::exists(p, ec) && !fs::is_directory(p, ec);
}

std::vector<std::string> FolderSource::ListChecked(const std::string& dir) const {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path d = dir.empty() ? fs::path(folder_) : fs::path(folder_) / dir;
  if (!fs::is_directory(d, ec)) return out;
  for (auto& e : fs::directory_iterator(d, ec))
    if (e.is_regular_file(ec)) out.push_back(e.path().filename().string());
  return out;
}

// ---------------------------------------------------------------------------------------

MemorySource::MemorySource(std::string label) : label_(std::move(label)) {}

std::string MemorySource::Key() const {
  char id[32];
  // The address tells apart two sources that carry the same label while both exist.
  std::snprintf(id, sizeof id, "%p", static_cast<const void*>(this));
  return "memory:" + label_ + ":" + id;
}

void MemorySource::Add(const std::string& name, std::string bytes) {
  // Names are tested on the way in, because a name that Read would refuse could never be fetched
  // again.
  if (std::string p = NameProblem(name); !p.empty())
    throw std::invalid_argument("file name '" + name + "' " + p);
  files_[name] = std::move(bytes);
}

void MemorySource::AddFolder(const std::string& folder) {
  FolderSource disk(folder);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = fs::relative(it->path(), folder, ec).generic_string();
    std::string bytes;
    // Reading through the folder source applies its name and link checks to each file, with a
    // limit of 1073741824 bytes. The first failure throws, and files added before it stay.
    ReadResult r = disk.Read(name, size_t(1) << 30, bytes);
    if (!r) throw std::runtime_error(disk.Where(name) + ": " + r.problem);
    Add(name, std::move(bytes));
  }
  // A folder that can't be opened skips the loop and an error while advancing ends it, so both are
  // reported here.
  if (ec) throw std::runtime_error(folder + ": " + ec.message());
}

ReadResult MemorySource::ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const {
  auto it = files_.find(name);
  if (it == files_.end()) return {ReadStatus::Missing, "cannot be read"};
  if (it->second.size() > maxBytes)
    return {ReadStatus::TooBig, "is more than the limit of " + std::to_string(maxBytes) + " bytes"};
  // Counts successful reads only; missing and oversized files have returned by now.
  ++*reads_;
  bytes = it->second;
  return {};
}

bool MemorySource::ExistsChecked(const std::string& name) const { return files_.count(name) > 0; }

std::vector<std::string> MemorySource::ListChecked(const std::string& dir) const {
  std::vector<std::string> out;
  std::string prefix = dir.empty() ? "" : dir + "/";
  // Names are sorted, so those sharing the prefix are adjacent and the walk can stop at the first
  // that differs. For "Levels", the entry "Levels/1.json" gives "1.json", while "Levels/a/2.json"
  // is skipped as it lies a folder deeper.
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.rfind(prefix, 0) == 0; ++it) {
    std::string rest = it->first.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) out.push_back(rest);
  }
  return out;
}

}  // namespace files
