#pragma once
// The event log: one record per call a simulated service receives, appended to
// <data dir>/events.jsonl as one JSON object per line:
//   {"t":12.5,"rt":12.5,"service":"firebase","op":"LogEvent","args":{"name":"Level_Finished"}}
// t is game seconds, rt real seconds (the engine clock's), service one of firebase,
// gameanalytics, adjust, appmetrica, consent, review, admob, max, and op the operation as the
// service's own API names it. Each line goes out in one write() on a file opened with
// O_APPEND, so a killed process leaves whole lines only. A write the disk cuts short is
// finished, or else taken back, so the file never ends in half a record; should even that fail,
// and when a file is opened that does not end in a newline, the next record starts on a line of
// its own. Failed records are counted (writeFailures). An in-memory copy answers queries: all
// of the records for a log in memory only, the newest kMemoryRecords for one with a file.
// Safe from any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

// The arguments of one call, in order. Values are kept as JSON text.
class EventArgs {
 public:
  EventArgs& Str(std::string_view key, std::string_view value);
  EventArgs& Int(std::string_view key, int64_t value);
  EventArgs& Num(std::string_view key, double value);
  EventArgs& Bool(std::string_view key, bool value);
  // An already serialised JSON value (an object or array built by the caller).
  EventArgs& Json(std::string_view key, std::string json);
  std::string ToJson() const;
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// JSON string literal of `text`, quotes included.
std::string JsonQuote(std::string_view text);
// Shortest text that reads back as the same double ("0.1", "0.15000000596046448").
std::string JsonNumber(double value);

struct EventRecord {
  double t = 0;
  double rt = 0;
  std::string service;
  std::string op;
  std::string args;  // the args object as JSON text
  std::string line;  // the whole record as written (made when a query hands the record out)
  // The argument's JSON text ("\"USD\"", "0.2", "{...}"), or "" when absent.
  std::string Arg(std::string_view key) const;
  // The argument as a plain text: strings unquoted, other values as their JSON text.
  std::string Text(std::string_view key) const;
};

class EventLog {
 public:
  // Memory only (tests).
  EventLog() = default;
  // Appends to `dataDir`/events.jsonl; the folder is created when missing. Throws
  // std::runtime_error naming the file when it cannot be opened.
  explicit EventLog(const std::string& dataDir);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  static std::string FileIn(const std::string& dataDir) { return dataDir + "/events.jsonl"; }
  static constexpr size_t kMemoryRecords = 1000;

  // The clock the records carry; the services system sets it each frame.
  void SetTimes(double gameSeconds, double realSeconds);
  void Append(std::string_view service, std::string_view op, const EventArgs& args = {});

  // Queries on the in-memory copy.
  std::vector<EventRecord> All() const;
  std::vector<EventRecord> Find(std::string_view service, std::string_view op = {}) const;
  size_t Count(std::string_view service, std::string_view op = {}) const;
  const std::string& path() const { return path_; }
  // Records that could not be written to the file, and the last one's reason.
  size_t writeFailures() const;
  std::string lastWriteError() const;

 private:
  void WriteLine(const std::string& line);
  // The records in memory, oldest first.
  template <class Visit>
  void ForEach(Visit visit) const;

  mutable std::mutex mutex_;
  // With a file, a ring of at most kMemoryRecords whose oldest record is at oldest_.
  std::vector<EventRecord> records_;
  size_t oldest_ = 0;
  std::atomic<double> t_{0}, rt_{0};
  int fd_ = -1;
  std::string path_;
  bool needNewline_ = false;  // the file ends inside a line
  size_t writeFailures_ = 0;
  std::string lastWriteError_;
};

}  // namespace sdk
