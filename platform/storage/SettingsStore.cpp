/*
 * Puts typed getters and setters on top of a store's Read and Write, and supplies the in-memory
 * store. A setter packs its value into an Entry for Write; a getter takes what Read returns and
 * lets Matches choose between it and the fallback. The memory store's operations here each hold
 * its mutex for their whole length.
 */
#include "platform/storage/SettingsStore.h"

#include <cstdio>

namespace storage {

const char* ToString(ValueType t) { return engine::NameOf(kValueTypeNames, t, "?"); }

bool ParseValueType(std::string_view text, ValueType& out) { return engine::ParseName(kValueTypeNames, text, out); }

Entry Entry::Int(std::string key, int32_t value) {
  Entry e;
  e.key = std::move(key);
  e.type = ValueType::Int;
  e.intValue = value;
  return e;
}

Entry Entry::Float(std::string key, float value) {
  Entry e;
  e.key = std::move(key);
  e.type = ValueType::Float;
  e.floatValue = value;
  return e;
}

Entry Entry::String(std::string key, std::string value) {
  Entry e;
  e.key = std::move(key);
  e.type = ValueType::String;
  e.stringValue = std::move(value);
  return e;
}

// The text is for display. An unusable value shows its reason instead of a number, and %g keeps
// six significant digits, so 1234567 prints as 1.23457e+06 and does not read back exactly.
std::string Entry::ValueText() const {
  if (!invalid.empty()) return "(unusable: " + invalid + ")";
  switch (type) {
    case ValueType::Int: return std::to_string(intValue);
    case ValueType::Float: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", double(floatValue));
      return buf;
    }
    case ValueType::String: return stringValue;
  }
  return {};
}

void SettingsStore::Report(const std::string& message) {
  if (onProblem) onProblem(message);
  else std::fprintf(stderr, "settings: %s\n", message.c_str());
}

// A missing key fails silently; a wrong type or an unusable value is also reported. The report is
// remembered by key alone for the life of the store object: if "coins" holds a string, two GetInt
// calls and a later GetFloat give three fallbacks but one message.
bool SettingsStore::Matches(const std::optional<Entry>& e, std::string_view key, ValueType want) {
  if (!e) return false;
  if (e->type == want && e->invalid.empty()) return true;
  if (!reportedKeys_.count(key)) {
    reportedKeys_.insert(std::string(key));
    if (!e->invalid.empty())
      Report("stored value '" + std::string(key) + "' cannot be read as a " + ToString(want) + " (" + e->invalid +
             "); using the default");
    else
      Report("stored value '" + std::string(key) + "' is a " + ToString(e->type) + ", not a " + ToString(want) +
             "; using the default");
  }
  return false;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) {
  auto e = Read(key);
  if (!Matches(e, key, ValueType::Int))
    return fallback;
  return e->intValue;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) {
  auto e = Read(key);
  if (!Matches(e, key, ValueType::Float))
    return fallback;
  return e->floatValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) {
  auto e = Read(key);
  if (!Matches(e, key, ValueType::String))
    return std::string(fallback);
  return e->stringValue;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Write(Entry::Int(std::string(key), value)); }

void SettingsStore::SetFloat(std::string_view key, float value) { Write(Entry::Float(std::string(key), value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Write(Entry::String(std::string(key), std::string(value)));
}

// ------------------------------------------------------------------ memory

bool MemorySettingsStore::HasKey(std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  return entries_.find(key) != entries_.end();
}
void MemorySettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = entries_.find(key);
  // Deleting a missing key does nothing, and deletions do not count in writes_.
  if (it != entries_.end()) entries_.erase(it);
}
void MemorySettingsStore::DeleteAll() {
  std::lock_guard<std::mutex> l(mutex_);
  entries_.clear();
}
std::vector<Entry> MemorySettingsStore::List() {
  std::lock_guard<std::mutex> l(mutex_);
  std::vector<Entry> out;
  // The map iterates in key order, which gives the sorted list callers are promised.
  for (auto& [k, e] : entries_) out.push_back(e);
  return out;
}
std::optional<Entry> MemorySettingsStore::Read(std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // Returns a copy, so the caller can use it after the mutex is released.
  return it->second;
}
void MemorySettingsStore::Write(const Entry& e) {
  std::lock_guard<std::mutex> l(mutex_);
  entries_[e.key] = e;
  ++writes_;
}
void MemorySettingsStore::WriteAll(const std::vector<Entry>& entries) {
  std::lock_guard<std::mutex> l(mutex_);
  // One lock spans the loop, so other threads see none or all of the entries. With a repeated key
  // the last entry wins, and an empty list still counts as a commit.
  for (const Entry& e : entries) entries_[e.key] = e;
  ++writes_;
}

}  // namespace storage
