/*
 * Serves files by name out of a set filled once from an index. The constructor reads that index
 * through the same ReadStream that later fetches file contents, then keeps one name per line.
 * Lookups and listings consult only the set, so a file present on disk but not indexed counts as
 * missing.
 */
#include "platform/frontend/SdlFileSource.h"

#include <SDL.h>

#include <stdexcept>

namespace frontend {

SdlFileSource::SdlFileSource(std::string root, const std::string& index) : root_(std::move(root)) {
  while (!root_.empty() && root_.back() == '/') root_.pop_back();
  std::string text, problem;
  if (!ReadStream(Where(index), size_t(1) << 20, text, problem))
    throw std::runtime_error(Where(index) + ": the package's file index " + problem);
  size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline still counts: end becomes the text's size, and start then
    // passes it and ends the loop.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A name the sources would refuse is left out, so it can never be read.
    if (!line.empty() && files::NameProblem(line).empty()) names_.insert(line);
    start = end + 1;
  }
}

bool SdlFileSource::ReadStream(const std::string& path, size_t maxBytes, std::string& bytes,
                               std::string& problem) const {
  bytes.clear();
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    problem = std::string("cannot be read (") + SDL_GetError() + ")";
    return false;
  }
  char buf[65536];
  size_t n;
  bool ok = true;
  while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
    // Checked before appending, so bytes never outgrows maxBytes; a stream of exactly maxBytes
    // still passes.
    if (bytes.size() + n > maxBytes) {
      problem = "is more than the limit of " + std::to_string(maxBytes) + " bytes";
      ok = false;
      break;
    }
    bytes.append(buf, n);
  }
  SDL_RWclose(rw);
  if (!ok) bytes.clear();
  return ok;
}

files::ReadResult SdlFileSource::ReadChecked(const std::string& name, size_t maxBytes, std::string& bytes) const {
  if (!names_.count(name)) return {files::ReadStatus::Missing, "cannot be read"};
  std::string problem;
  if (ReadStream(Where(name), maxBytes, bytes, problem)) return {};
  // Tied to the wording ReadStream puts in problem: change that message and oversized files are
  // reported as Failed.
  bool tooBig = problem.rfind("is more than", 0) == 0;
  return {tooBig ? files::ReadStatus::TooBig : files::ReadStatus::Failed, problem};
}

std::vector<std::string> SdlFileSource::ListChecked(const std::string& dir) const {
  std::vector<std::string> out;
  std::string prefix = dir.empty() ? "" : dir + "/";
  // The set is sorted, so names sharing a prefix are adjacent. For "a", the name "a/b" yields "b",
  // while "a/c/d" is skipped as deeper.
  for (auto it = names_.lower_bound(prefix); it != names_.end() && it->rfind(prefix, 0) == 0; ++it) {
    std::string rest = it->substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) out.push_back(rest);
  }
  return out;
}

}  // namespace frontend
