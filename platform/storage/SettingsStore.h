#pragma once
// The key-value settings store: integers, floats and texts under string keys. Every Set is
// written at once; there is no save step. WriteAll writes several entries as one commit, so
// values that only make sense together (the first run's starting values, a won level and the
// coins it owes) are stored all or none. Reading a missing key gives the caller's fallback;
// reading a key stored with another type, or with a value its type cannot hold, also gives the
// fallback and is reported once per key through `onProblem`, never as a crash or a wrapped number.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace storage {

enum class ValueType { Int = 1, Float = 2, String = 3 };
inline constexpr engine::EnumName<ValueType> kValueTypeNames[] = {
    {ValueType::Int, "int"},
    {ValueType::Float, "float"},
    {ValueType::String, "string"},
};
const char* ToString(ValueType t);
// "int", "float", "string"; false for anything else.
bool ParseValueType(std::string_view text, ValueType& out);

struct Entry {
  std::string key;
  ValueType type = ValueType::Int;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  // Why the stored value cannot be used as its type (e.g. "18446744073709551615 is out of the
  // range of a 32-bit integer"); empty for a sound value. Reads treat such a value as wrong.
  std::string invalid;
  std::string ValueText() const;

  static Entry Int(std::string key, int32_t value);
  static Entry Float(std::string key, float value);
  static Entry String(std::string key, std::string value);
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  int32_t GetInt(std::string_view key, int32_t fallback = 0);
  float GetFloat(std::string_view key, float fallback = 0.0f);
  std::string GetString(std::string_view key, std::string_view fallback = "");
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key.
  virtual std::vector<Entry> List() = 0;
  virtual std::optional<Entry> Read(std::string_view key) = 0;
  virtual void Write(const Entry& e) = 0;
  // Writes every entry in one commit: after a crash either all of them are stored or none.
  virtual void WriteAll(const std::vector<Entry>& entries) = 0;

  // Receives a clear description of anything wrong with a stored value or the store itself.
  std::function<void(const std::string&)> onProblem;

 protected:
  void Report(const std::string& message);
  bool Matches(const std::optional<Entry>& e, std::string_view key, ValueType want);

 private:
  std::set<std::string, std::less<>> reportedKeys_;
};

// Kept in memory only: for tests and tools.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<Entry> List() override;
  std::optional<Entry> Read(std::string_view key) override;
  void Write(const Entry& e) override;
  void WriteAll(const std::vector<Entry>& entries) override;
  // Commits so far (a WriteAll counts once).
  size_t writeCount() const { return writes_; }

 private:
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  size_t writes_ = 0;
};

}  // namespace storage
