// The stored values: typed reads of a settings store whose entries came from anywhere. A read
// of a missing key or of a key stored with another type gives the caller's fallback, a read of
// the right type gives the stored value, and listing and showing every entry never fails.
#include <cstdlib>
#include <cstring>

#include "StoreEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  storage::MemorySettingsStore store;
  size_t problems = 0;
  store.onProblem = [&](const std::string& m) {
    if (m.empty()) std::abort();
    ++problems;
  };
  const std::vector<std::string> keys = {"Gold", "Level", "Sound", "Characters0", "IABTCF_gdprApplies", ""};
  int n = in.ConsumeIntegralInRange<int>(0, 16);
  for (int i = 0; i < n; ++i) store.Write(FuzzedEntry(in, keys));
  storage::ValueType parsed;
  (void)storage::ParseValueType(in.ConsumeRandomLengthString(16), parsed);
  for (const std::string& key : keys) {
    std::optional<storage::Entry> e = store.Read(key);
    int32_t i = store.GetInt(key, -7);
    float f = store.GetFloat(key, -7.5f);
    std::string s = store.GetString(key, "fallback");
    bool isInt = e && e->type == storage::ValueType::Int, isFloat = e && e->type == storage::ValueType::Float,
         isString = e && e->type == storage::ValueType::String;
    if (i != (isInt ? e->intValue : -7)) std::abort();
    if (isFloat && std::memcmp(&f, &e->floatValue, sizeof f) != 0) std::abort();
    if (!isFloat && f != -7.5f) std::abort();
    if (s != (isString ? e->stringValue : std::string("fallback"))) std::abort();
    (void)storage::ToString(e ? e->type : storage::ValueType::Int);
  }
  for (const storage::Entry& e : store.List()) (void)e.ValueText();
  return 0;
}
