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
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error(path_ + ": cannot open the event log: " + std::strerror(errno));
  // A run killed mid-line by an older version, or a disk that filled up: start on a fresh line.
  off_t size = ::lseek(fd_, 0, SEEK_END);
  char last = '\n';
  if (size > 0 && ::pread(fd_, &last, 1, size - 1) == 1 && last != '\n') needNewline_ = true;
}

EventLog::~EventLog() {
  if (fd_ >= 0) ::close(fd_);
}

void EventLog::SetTimes(double gameSeconds, double realSeconds) {
  t_.store(gameSeconds);
  rt_.store(realSeconds);
}

namespace {
std::string LineOf(const EventRecord& r) {
  return "{\"t\":" + JsonNumber(r.t) + ",\"rt\":" + JsonNumber(r.rt) + ",\"service\":" + JsonQuote(r.service) +
         ",\"op\":" + JsonQuote(r.op) + ",\"args\":" + r.args + "}";
}
}  // namespace

void EventLog::Append(std::string_view service, std::string_view op, const EventArgs& args) {
  EventRecord r;
  r.t = t_.load();
  r.rt = rt_.load();
  r.service = service;
  r.op = op;
  r.args = args.ToJson();
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ >= 0) WriteLine(LineOf(r) + "\n");
  // With a file to keep the whole trail, memory holds only the newest records, each written
  // before it takes the place of the oldest: a long run neither grows nor loses a record. The
  // whole line is made again when asked for rather than kept beside its parts.
  if (fd_ >= 0 && records_.size() == kMemoryRecords) {
    records_[oldest_] = std::move(r);
    oldest_ = (oldest_ + 1) % kMemoryRecords;
    return;
  }
  records_.push_back(std::move(r));
}

template <class Visit>
void EventLog::ForEach(Visit visit) const {
  for (size_t i = 0; i < records_.size(); ++i) visit(records_[(oldest_ + i) % records_.size()]);
}

void EventLog::WriteLine(const std::string& record) {
  std::string line = needNewline_ ? "\n" + record : record;
  off_t start = ::lseek(fd_, 0, SEEK_END);
  // One write per line: with O_APPEND the kernel places it whole at the end of the file. A
  // short write (the disk filling up) is followed by the rest.
  size_t done = 0;
  int err = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += size_t(n);
  }
  if (done == line.size()) {
    needNewline_ = false;
    return;
  }
  ++writeFailures_;
  lastWriteError_ = path_ + ": a record could not be written: " + std::strerror(err);
  // Take the half record back; when even that fails, the next record starts on its own line.
  if (done > 0 && !(start >= 0 && ::ftruncate(fd_, start) == 0)) needNewline_ = true;
}

size_t EventLog::writeFailures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writeFailures_;
}

std::string EventLog::lastWriteError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastWriteError_;
}

std::vector<EventRecord> EventLog::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<EventRecord> out;
  out.reserve(records_.size());
  ForEach([&](const EventRecord& r) {
    out.push_back(r);
    out.back().line = LineOf(r);
  });
  return out;
}

std::vector<EventRecord> EventLog::Find(std::string_view service, std::string_view op) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<EventRecord> out;
  ForEach([&](const EventRecord& r) {
    if (r.service != service || (!op.empty() && r.op != op)) return;
    out.push_back(r);
    out.back().line = LineOf(r);
  });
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
