// The animator library: any text is taken whole or refused with an error naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/anim/AnimationLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  anim::AnimationLibrary lib;
  anim::LoadResult r = lib.LoadText(text, "archer.json");
  if (!r.ok && r.error.rfind("archer.json: ", 0) != 0) std::abort();
  if (!r.ok && (lib.clipCount() != 0 || lib.controllerCount() != 0)) std::abort();  // all or nothing
  return 0;
}
