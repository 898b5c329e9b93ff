/*
 * Keeps a tree of volume groups and lets named parameters drive their levels. A level set through
 * a parameter is clamped in decibels, turned into a linear gain and stored in the group; the
 * mixing code later multiplies the gains up the parent chain. Parents are fixed when a group is
 * created, so that walk ends at the master.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

float AudioMixerGroup::effectiveGain() const {
  float g = gain();
  for (const AudioMixerGroup* p = parent_.get(); p; p = p->parent_.get()) g *= p->gain();
  return g;
}

// The gain is computed here, once per change, so readers on the audio thread only load it. The two
// stores are separate, so a reader may briefly see the new level with the old gain.
void AudioMixerGroup::SetVolumeDb(float db) {
  db_.store(db, std::memory_order_relaxed);
  gain_.store(AudioMixer::DbToGain(db), std::memory_order_relaxed);
}

// 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1; -80 dB gives exactly 0 instead of 0.0001.
float AudioMixer::DbToGain(float db) { return db <= kMinDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must be the first group, because master() returns the front of the list and AddGroup
  // falls back on it.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateGameMixer() {
  auto m = std::make_shared<AudioMixer>("GameMixer");
  m->AddGroup("Music");
  m->AddGroup("Sound");
  m->ExposeVolume("MusicVolume", "Music");
  m->ExposeVolume("SfxVolume", "Sound");
  return m;
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& groupName, std::string_view parentName) {
  if (auto g = FindGroup(groupName)) return g;
  AudioMixerGroupPtr parent = parentName.empty() ? nullptr : FindGroup(parentName);
  groups_.push_back(std::make_shared<AudioMixerGroup>(groupName, parent ? parent : master()));
  return groups_.back();
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view groupName) const {
  for (auto& g : groups_)
    if (g->name() == groupName) return g;
  return nullptr;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view text) const {
  std::vector<AudioMixerGroupPtr> out;
  for (auto& g : groups_)
    if (g->name().find(text) != std::string::npos) out.push_back(g);
  return out;
}

bool AudioMixer::ExposeVolume(const std::string& parameter, std::string_view groupName) {
  AudioMixerGroupPtr g = FindGroup(groupName);
  if (!g || Find(parameter)) return false;
  exposed_.push_back({parameter, g, g->volumeDb()});
  return true;
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
  for (auto& e : exposed_)
    if (e.parameter == parameter) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  const Exposed* e = Find(parameter);
  // std::clamp would let NaN through into the gain, so it is turned away first.
  if (!e || std::isnan(db)) return false;
  e->group->SetVolumeDb(std::clamp(db, kMinDb, kMaxDb));
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  const Exposed* e = Find(parameter);
  if (!e) return false;
  db = e->group->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  const Exposed* e = Find(parameter);
  if (!e) return false;
  e->group->SetVolumeDb(e->authoredDb);
  return true;
}

}  // namespace audio
