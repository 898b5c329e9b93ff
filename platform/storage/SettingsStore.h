#pragma once
// The key-value settings store: integers, floats and texts under string keys. Every Set is
// written at once; there is no save step. Reading a missing key gives the caller's fallback;
// reading a key stored with another type also gives the fallback and is reported once per key
// through `onProblem`, never as a crash.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

enum class ValueType { Int = 1, Float = 2, String = 3 };
const char* ToString(ValueType t);
// "int", "float", "string"; false for anything else.
bool ParseValueType(std::string_view text, ValueType& out);

struct Entry {
  std::string key;
  ValueType type = ValueType::Int;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string ValueText() const;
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
  size_t writeCount() const { return writes_; }

 private:
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  size_t writes_ = 0;
};

}  // namespace storage
