#pragma once
// Fills a settings store with entries taken from fuzz input: any key, any stored type (the
// declared ones and numbers outside them), any int, any float (NaN and infinities included) and
// any text, as a damaged or hand-edited save could hold them.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "platform/storage/SettingsStore.h"

inline storage::Entry FuzzedEntry(FuzzedDataProvider& in, const std::vector<std::string>& keys) {
  storage::Entry e;
  e.key = in.ConsumeBool() && !keys.empty() ? keys[in.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)]
                                            : in.ConsumeRandomLengthString(64);
  e.type = storage::ValueType(in.ConsumeIntegralInRange<int>(0, 4));
  e.intValue = in.ConsumeIntegral<int32_t>();
  uint32_t bits = in.ConsumeIntegral<uint32_t>();
  static_assert(sizeof(float) == sizeof(uint32_t));
  __builtin_memcpy(&e.floatValue, &bits, sizeof bits);
  e.stringValue = in.ConsumeRandomLengthString(256);
  return e;
}
