/*
 * Turns bytes from outside into a JSON tree, or into a Problem that says which field is at fault.
 * Text goes through Parse, which feeds the library's event parser into Builder; Builder grows a
 * local tree and keeps a stack of the open containers, and that stack also yields the path for
 * messages. The tree reaches the caller only after the whole text has been accepted.
 * ParseJsonLimited wraps the same path and throws instead of returning false. Whole and Real then
 * check single values against a field's range, and write their result only on Ok.
 */
#include "platform/json/JsonInput.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace jsonin {

using nlohmann::json;

std::string Problem::ToString(const std::string& what) const {
  if (field.empty()) return what + ": " + message;
  return what + ": field '" + field + "' " + message;
}

namespace {

// Builds the document from the parser's events with an explicit stack, so depth costs heap,
// not call frames, and stops at the nesting limit before anything is built deeper.
class Builder : public nlohmann::json_sax<json> {
 public:
  Builder(json& root, int maxDepth, Problem& problem) : root_(root), maxDepth_(maxDepth), problem_(problem) {}

  bool null() override { return Put(json(nullptr)); }
  bool boolean(bool v) override { return Put(json(v)); }
  bool number_integer(number_integer_t v) override { return Put(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
  bool string(string_t& v) override { return Put(json(std::move(v))); }
  bool binary(binary_t& v) override { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  // Key events arrive only inside an object, so the stack is not empty here. The key waits in the
  // frame until Slot stores its value, and Path reads it from there too.
  bool key(string_t& k) override {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    problem_.field = Path();
    // 406 is the library's id for a number overflow. The path is kept for it, while a syntax error
    // below clears the path and is reported against the whole text.
    if (e.id == 406) {
      // The lexer read a number that a double cannot hold.
      std::string shown = token.size() > 40 ? token.substr(0, 40) + "..." : token;
      problem_.message = "holds the number " + shown + ", which is out of range";
    } else {
      problem_.message = std::string("not valid JSON (") + e.what() + ")";
      problem_.field.clear();
    }
    (void)position;
    return false;
  }

 private:
  // Points into the tree under construction. The pointer stays good because only the innermost
  // container grows, and any child it already holds has been closed and popped.
  struct Frame {
    json* node;
    std::string key;
  };

  // Where the next value goes.
  json* Slot(json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.node->is_array()) {
      f.node->push_back(std::move(v));
      return &f.node->back();
    }
    // A repeated key finds the member already there, so the last value wins.
    json& slot = (*f.node)[f.key];
    slot = std::move(v);
    return &slot;
  }
  bool Put(json&& v) {
    Slot(std::move(v));
    return true;
  }
  bool Open(json&& container) {
    // Checked before Slot, so a refused container never enters the tree. With a limit of 64, the
    // 64th level opens and the 65th fails.
    if (int(frames_.size()) >= maxDepth_) {
      problem_.field = Path();
      problem_.message = "is nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    json* node = Slot(std::move(container));
    frames_.push_back({node, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }
  // The path of the value being read, cut short when very deep.
  std::string Path() const {
    // An outer array already holds the element being read; the innermost one does not yet.
    std::string p;
    // For a bad number at the start of the third mission's route, the frames give "missions", then
    // size 3 less 1 as "[2]", then ".route", then the still empty inner array as "[0]":
    // missions[2].route[0].
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (p.size() > 200) return p + "...";
      bool inner = i + 1 == frames_.size();
      if (f.node->is_array()) p += "[" + std::to_string(f.node->size() - (inner ? 0 : 1)) + "]";
      else p += (p.empty() ? "" : ".") + f.key;
    }
    return p;
  }

  json& root_;
  int maxDepth_;
  Problem& problem_;
  std::vector<Frame> frames_;
};

std::string Bytes(size_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

bool Parse(std::string_view text, const Limits& limits, json& out, Problem& problem) {
  problem = {};
  if (text.size() > limits.maxBytes) {
    problem.message = "is " + Bytes(text.size()) + ", more than the limit of " + Bytes(limits.maxBytes);
    return false;
  }
  json root;
  Builder b(root, limits.maxDepth, problem);
  bool ok = false;
  try {
    // The last argument makes the parser demand the end of the text after the value, so trailing
    // content is an error.
    ok = json::sax_parse(text.begin(), text.end(), &b, json::input_format_t::json, true);
  } catch (const std::exception& e) {
    // The parser reports through parse_error; anything thrown here is a fault of the text too.
    problem.field.clear();
    problem.message = std::string("not valid JSON (") + e.what() + ")";
    ok = false;
  }
  if (!ok) {
    if (problem.message.empty()) problem.message = "not valid JSON";
    return false;
  }
  out = std::move(root);
  return true;
}

void ParseJsonLimited(std::string_view text, const std::string& what, const Limits& limits, json& out) {
  Problem p;
  if (!Parse(text, limits, out, p)) throw Error(what, std::move(p));
}

FileRead ReadFile(const std::string& path, size_t maxBytes, std::string& out, std::string& problem) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    problem = "cannot be read";
    return FileRead::CannotOpen;
  }
  char buf[65536];
  size_t n;
  // fread returns 0 both at the end of the file and on an error; ferror below tells them apart,
  // and must be asked before the file is closed.
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before appending, so `out` never outgrows the limit. With a limit of 100000, a first
    // chunk of 65536 is kept and a second full one is refused.
    if (out.size() + n > maxBytes) {
      std::fclose(f);
      problem = "is more than the limit of " + Bytes(maxBytes);
      out.clear();
      return FileRead::TooBig;
    }
    out.append(buf, n);
  }
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) {
    problem = "cannot be read";
    out.clear();
    return FileRead::Failed;
  }
  return FileRead::Ok;
}

Fit Whole(const json& v, long long lo, long long hi, long long& out) {
  if (!v.is_number()) return Fit::NotANumber;
  if (!v.is_number_integer()) return Fit::NotWhole;
  if (v.is_number_unsigned()) {
    auto u = v.get<json::number_unsigned_t>();
    // Must come before the signed conversion below, which would turn 18446744073709551615 into -1
    // and let it pass a range that includes -1.
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return Fit::OutOfRange;
  }
  long long n = v.get<long long>();
  if (n < lo || n > hi) return Fit::OutOfRange;
  out = n;
  return Fit::Ok;
}

Fit Real(const json& v, double lo, double hi, double& out) {
  if (!v.is_number()) return Fit::NotANumber;
  double d = v.get<double>();
  // NaN compares false with both bounds, so it needs the isfinite test to be refused.
  if (!std::isfinite(d) || d < lo || d > hi) return Fit::OutOfRange;
  out = d;
  return Fit::Ok;
}

std::string Shown(const json& v) {
  // The replace handler substitutes invalid UTF-8; the default one would throw while an error
  // message is being put together.
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return s;
}

}  // namespace jsonin
