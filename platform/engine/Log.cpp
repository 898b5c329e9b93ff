/*
 * Passes each log line to a replaceable sink, or drops it when logging is off or the sink is
 * empty.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {

Log::Log() : sink_(&Log::StderrSink) {}

void Log::Write(LogLevel level, std::string_view line) {
  if (!enabled || !sink_) return;
  sink_(level, line);
}

void Log::StderrSink(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
  // The precision bounds the read, because a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
}

}  // namespace engine
