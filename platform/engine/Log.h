#pragma once
// The engine log. Off switches all output (the services layer's verbose switch does that);
// a sink can be installed to capture lines, as the tests and the simulator do.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  Log();
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Write(LogLevel level, std::string_view line);

  bool enabled = true;  // the engine's log output as a whole
  void SetSink(Sink s) { sink_ = std::move(s); }
  // Standard error, with a level prefix for warnings and errors.
  static void StderrSink(LogLevel level, std::string_view line);

 private:
  Sink sink_;
};

}  // namespace engine
