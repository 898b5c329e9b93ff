// archery events: prints the services' event log of the data folder, one JSON record per
// line; --follow keeps printing new records as a running game appends them.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "apps/archery/Commands.h"
#include "platform/sdk/EventLog.h"

namespace app {

namespace {

// Prints every whole line from `offset` on and returns the offset after the last one, so a
// record still being written is printed once it is complete.
std::streamoff PrintFrom(const std::string& path, std::streamoff offset) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return offset;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < offset) offset = 0;  // the log was replaced: start over
  f.seekg(offset);
  std::string line;
  while (std::getline(f, line)) {
    if (f.eof()) break;  // no newline yet: not a whole record
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    offset = f.tellg();
  }
  std::fflush(stdout);
  return offset;
}

}  // namespace

void AddEventsCommand(CLI::App& app, Options& options) {
  auto follow = std::make_shared<bool>(false);
  CLI::App* events = app.add_subcommand("events", "Print the event log of the simulated services: <data dir>/events.jsonl, one JSON record per line (--data-dir DIR picks the folder)");
  events->add_flag("--follow,-f", *follow, "Keep printing new records until interrupted");
  events->callback([&options, follow] {
    std::string path = sdk::EventLog::FileIn(CheckedDataDir(options));
    if (!std::filesystem::exists(path)) {
      std::fprintf(stderr, "archery events: no event log at %s: the services have recorded nothing in this data folder yet\n",
                   path.c_str());
      options.exitCode = kExitFailure;
      return;
    }
    std::streamoff offset = PrintFrom(path, 0);
    while (*follow) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      offset = PrintFrom(path, offset);
    }
  });
}

}  // namespace app
