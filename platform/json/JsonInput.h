#pragma once
// Reading JSON that comes from outside the program: content files, the services file, device
// profiles, animator files. The text is parsed without recursion under a size limit and a
// nesting limit, so a hostile or broken file ends in an error that names the file (and the
// field, where there is one) instead of exhausting the stack or the memory. A number too large
// for a double (1e999) is reported at its field. The number helpers below classify a value
// against the range of the field it is read into, so no reader converts an out-of-range
// double to float or int (undefined behaviour) or lets 2^64-1 wrap to -1.
// Every JSON reader of the game and its tools calls this; it depends on nothing of ours.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace jsonin {

struct Limits {
  size_t maxBytes;
  int maxDepth = 64;
};
// Designer content and animator files.
inline constexpr Limits kContentLimits{size_t(16) << 20, 64};
// Settings files: the services file, device profiles.
inline constexpr Limits kSettingsLimits{size_t(1) << 20, 64};

// What is wrong with a text: `field` is the path of the value at fault, such as
// "remoteConfig.serverValues.AdTime" or "missions[2].route[0]" ("" when it is the whole text).
struct Problem {
  std::string field;
  std::string message;
  // "<what>: field '<field>' <message>", or "<what>: <message>" without a field.
  std::string ToString(const std::string& what) const;
};

class Error : public std::runtime_error {
 public:
  Error(const std::string& what, Problem p) : std::runtime_error(p.ToString(what)), problem_(std::move(p)) {}
  const Problem& problem() const { return problem_; }

 private:
  Problem problem_;
};

// Parses `text` into `out`. False with `problem` filled when the text is too big, nested too
// deep, not valid JSON, or holds a number out of range of a double.
bool Parse(std::string_view text, const Limits& limits, nlohmann::json& out, Problem& problem);
// The same, throwing an Error whose message starts with `what` (the file's name).
void ParseJsonLimited(std::string_view text, const std::string& what, const Limits& limits, nlohmann::json& out);

// Reads a whole file of at most `maxBytes`; otherwise `problem` says why ("cannot be read", "is
// more than the limit of M bytes"). A file bigger than the limit is not read into memory.
enum class FileRead { Ok, CannotOpen, TooBig, Failed };
FileRead ReadFile(const std::string& path, size_t maxBytes, std::string& out, std::string& problem);

// How a JSON value fits a numeric field.
enum class Fit { Ok, NotANumber, NotWhole, OutOfRange };

// A whole number from `lo` to `hi`. Unsigned values beyond the signed range are out of range,
// never wrapped; 2.5 and 3e10 written as a fraction or exponent are not whole.
Fit Whole(const nlohmann::json& v, long long lo, long long hi, long long& out);
// A finite number from `lo` to `hi` (give the float range for a float field).
Fit Real(const nlohmann::json& v, double lo, double hi, double& out);
// A short rendering of a value for an error message (long texts are cut).
std::string Shown(const nlohmann::json& v);

}  // namespace jsonin
