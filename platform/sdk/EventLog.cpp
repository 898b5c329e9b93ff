#include "platform/sdk/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/json/JsonInput.h"

namespace sdk {

std::string JsonQuote(std::string_view text) {
  // Bytes that are not UTF-8 become U+FFFD instead of failing the whole record.
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

EventArgs& EventArgs::Str(std::string_view key, std::string_view value) {
  items_.emplace_back(std::string(key), JsonQuote(value));
  return *this;
}
EventArgs& EventArgs::Int(std::string_view key, int64_t value) {
  items_.emplace_back(std::string(key), std::to_string(value));
  return *this;
}
EventArgs& EventArgs::Num(std::string_view key, double value) {
  items_.emplace_back(std::string(key), JsonNumber(value));
  return *this;
}
EventArgs& EventArgs::Bool(std::string_view key, bool value) {
  items_.emplace_back(std::string(key), value ? "true" : "false");
  return *this;
}
EventArgs& EventArgs::Json(std::string_view key, std::string json) {
  items_.emplace_back(std::string(key), std::move(json));
  return *this;
}

std::string EventArgs::ToJson() const {
  std::string s = "{";
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) s += ',';
    s += JsonQuote(items_[i].first);
    s += ':';
    s += items_[i].second;
  }
  return s + "}";
}

std::string EventRecord::Arg(std::string_view key) const {
  nlohmann::json j;
  jsonin::Problem problem;
  if (!jsonin::Parse(args, jsonin::kContentLimits, j, problem)) return "";
  if (!j.is_object()) return "";
  auto it = j.find(std::string(key));
  return it == j.end() ? "" : it->dump();
}

std::string EventRecord::Text(std::string_view key) const {
  nlohmann::json j;
  jsonin::Problem problem;
  if (!jsonin::Parse(args, jsonin::kContentLimits, j, problem)) return "";
  if (!j.is_object()) return "";
  auto it = j.find(std::string(key));
  if (it == j.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

EventLog::EventLog(const std::string& dataDir) : path_(FileIn(dataDir)) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error(path_ + ": cannot open the event log: " + std::strerror(errno));
}

EventLog::~EventLog() {
  if (fd_ >= 0) ::close(fd_);
}

void EventLog::SetTimes(double gameSeconds, double realSeconds) {
  t_.store(gameSeconds);
  rt_.store(realSeconds);
}

void EventLog::Append(std::string_view service, std::string_view op, const EventArgs& args) {
  EventRecord r;
  r.t = t_.load();
  r.rt = rt_.load();
  r.service = service;
  r.op = op;
  r.args = args.ToJson();
  r.line = "{\"t\":" + JsonNumber(r.t) + ",\"rt\":" + JsonNumber(r.rt) + ",\"service\":" + JsonQuote(service) +
           ",\"op\":" + JsonQuote(op) + ",\"args\":" + r.args + "}\n";
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) {
    // One write per line: with O_APPEND the kernel places it whole at the end of the file.
    ssize_t n;
    do n = ::write(fd_, r.line.data(), r.line.size());
    while (n < 0 && errno == EINTR);
  }
  r.line.pop_back();
  records_.push_back(std::move(r));
}

std::vector<EventRecord> EventLog::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

std::vector<EventRecord> EventLog::Find(std::string_view service, std::string_view op) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<EventRecord> out;
  for (auto& r : records_)
    if (r.service == service && (op.empty() || r.op == op)) out.push_back(r);
  return out;
}

size_t EventLog::Count(std::string_view service, std::string_view op) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (auto& r : records_)
    if (r.service == service && (op.empty() || r.op == op)) ++n;
  return n;
}

}  // namespace sdk
