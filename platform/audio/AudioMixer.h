#pragma once
// A mixer: a tree of groups under "Master", each with a volume in decibels, and exposed
// parameters that name a group's volume ("MusicVolume" -> group "Music"). Sources route to a
// group; their output is scaled by the linear gain of the group and of every group above it.
//
// Volumes are kept within -80..+20 dB; -80 dB (and anything below, minus infinity included)
// is silence. The gains are atomics because the audio device reads them from its own thread.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) : name_(std::move(name)), parent_(std::move(parent)) {}
  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  float volumeDb() const { return db_.load(std::memory_order_relaxed); }
  float gain() const { return gain_.load(std::memory_order_relaxed); }
  // This group's gain times that of every group above it.
  float effectiveGain() const;

 private:
  friend class AudioMixer;
  void SetVolumeDb(float db);
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  std::atomic<float> db_{0};
  std::atomic<float> gain_{1};
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer {
 public:
  static constexpr float kMinDb = -80, kMaxDb = 20;
  // Linear gain of a level in decibels (0 at or below kMinDb).
  static float DbToGain(float db);

  explicit AudioMixer(std::string name = "Mixer");
  // The game's mixer: groups "Music" and "Sound" under "Master", exposed as "MusicVolume" and
  // "SfxVolume", all at 0 dB.
  static std::shared_ptr<AudioMixer> CreateGameMixer();

  const std::string& name() const { return name_; }
  const AudioMixerGroupPtr& master() const { return groups_.front(); }
  // Adds a group under `parentName` (the master when empty or unknown); an existing group of
  // that name is returned as it is.
  AudioMixerGroupPtr AddGroup(const std::string& groupName, std::string_view parentName = {});
  AudioMixerGroupPtr FindGroup(std::string_view groupName) const;
  // Groups whose name contains `text` ("" gives all), in creation order.
  std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view text) const;

  // Exposes a group's volume under `parameter`, at the group's current (authored) level.
  bool ExposeVolume(const std::string& parameter, std::string_view groupName);
  // Sets an exposed parameter in decibels, kept within kMinDb..kMaxDb. False for an unknown
  // parameter or a NaN value (nothing changes).
  bool SetFloat(std::string_view parameter, float db);
  // False for an unknown parameter.
  bool GetFloat(std::string_view parameter, float& db) const;
  // Returns the parameter to its authored level.
  bool ClearFloat(std::string_view parameter);

 private:
  struct Exposed {
    std::string parameter;
    AudioMixerGroupPtr group;
    float authoredDb;
  };
  const Exposed* Find(std::string_view parameter) const;
  std::string name_;
  std::vector<AudioMixerGroupPtr> groups_;
  std::vector<Exposed> exposed_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace audio
