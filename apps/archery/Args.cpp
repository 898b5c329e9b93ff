// Reading the command line as a person writes it: whole numbers and seconds with messages that
// say what is allowed, and the nearest command for a misspelt one.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "apps/archery/Commands.h"

namespace app {

long long ParseWhole(const std::string& option, const std::string& text, long long lo, long long hi) {
  auto fail = [&]() -> UsageError {
    return UsageError(option + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                      ", not '" + text + "'");
  };
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i == text.size()) throw fail();
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') throw fail();
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0' || v < lo || v > hi) throw fail();
  return v;
}

double ParseSeconds(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v <= 0 || v > 1e6)
    throw UsageError(option + " must be a number of seconds above 0 and at most 1000000, not '" + text + "'");
  return v;
}

const std::string& CheckedDataDir(const Options& options) {
  if (options.dataDir.empty())
    throw UsageError("--data-dir must name a folder; an empty one would put the save in the root folder");
  return options.dataDir;
}

namespace {

// Edits between two words, a swap of neighbours counting as one ("plya" is one from "play").
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The option of that name on `app` or, since options fall through, on one of its parents.
const CLI::Option* FindOption(const CLI::App* app, const std::string& name) {
  for (; app; app = app->get_parent())
    if (const CLI::Option* o = app->get_option_no_throw(name)) return o;
  return nullptr;
}

}  // namespace

std::string UnknownCommand(const CLI::App& root, int argc, const char* const* argv) {
  const CLI::App* at = &root;
  std::string path;  // the subcommands walked so far, "prefs " for example
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--") return {};
    if (word.size() > 1 && word[0] == '-') {
      if (word.find('=') != std::string::npos) continue;
      const CLI::Option* o = FindOption(at, word);
      if (o && o->get_items_expected_min() > 0) ++i;  // its value follows
      continue;
    }
    std::vector<const CLI::App*> subs = at->get_subcommands([](const CLI::App*) { return true; });
    if (subs.empty()) return {};  // a positional value, such as the key of prefs get
    const CLI::App* named = nullptr;
    for (const CLI::App* s : subs)
      if (s->check_name(word)) named = s;
    if (named) {
      at = named;
      path += word + " ";
      continue;
    }
    const CLI::App* nearest = nullptr;
    size_t best = SIZE_MAX;
    std::string all;
    for (const CLI::App* s : subs) {
      size_t d = Distance(word, s->get_name());
      if (d < best) best = d, nearest = s;
      all += (all.empty() ? "'" : ", '") + path + s->get_name() + "'";
    }
    std::string message = "unknown command '" + path + word + "'; ";
    if (nearest && best <= std::max<size_t>(2, word.size() / 3)) return message + "did you mean '" + path + nearest->get_name() + "'?";
    return message + "the commands are " + all;
  }
  return {};
}

}  // namespace app
