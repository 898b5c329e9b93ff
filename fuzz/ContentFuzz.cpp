// The content loader given any text as each kind of content file: it must report problems as
// errors naming the file and the field, never crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "scenes/content/Content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static const char* kFiles[] = {"game.json",          "missions.json",      "items.json",
                                 "rewards.json",       "enemies.json",       "areas/factory.json",
                                 "areas/jungle.json",  "resources/Levels/Level 1.json",
                                 "animators/archer.json", "animators/level.json", "layout/level.json"};
  content::Content c;
  std::vector<content::ContentError> errors;
  for (const char* f : kFiles) content::LoadText(f, text, c, errors);
  content::Validate(c, errors);
  for (const auto& e : errors)
    if (e.file.empty() || e.field.empty() || e.message.empty()) {  // every error names file and field
      std::fprintf(stderr, "an error without its file, field or message: '%s'\n", e.ToString().c_str());
      std::abort();
    }
  return 0;
}
