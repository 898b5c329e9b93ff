#pragma once
// The exchange with Firebase Remote Config: registers every tunable value as a service
// default (the holders' built-in values), fetches and activates the server's values once
// per launch, then announces them (OnServerFetchedValues) so each holder reads its keys back.
// A launch whose fetch fails runs on the built-in values. Every continuation runs on the
// main thread.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/sdk/Firebase.h"

namespace BrivexMediation {

class SDKManager;

// A boxed remote value: boolean, 64-bit integer, double or text.
using RemoteValue = sdk::DefaultValue;

class RemoteValuesScript : public engine::Component {
 public:
  engine::Ref<SDKManager> sDKManager;
  sdk::FirebaseApp* app = nullptr;  // set once the dependency check succeeds
  engine::Event<> OnServerFetchedValues;
  // In registration order; after the announcement each key read through GetKey holds what
  // was read (for the diagnostic print).
  std::vector<std::pair<std::string, RemoteValue>> RemoteConfigValues;

  void SetPluginsServerValues();
  // A key registered twice keeps its first value; the second is refused with an error line.
  void AddRemotevalues(const std::vector<std::pair<std::string, RemoteValue>>& values);
  void ConfigFireBase();
  sdk::ConfigValue GetKey(const std::string& key);
  void GetPluginServerValues();
  void InitializeFirebaseVariables();

  // The printout's text of a value ("True", "20", "0.15000000596046448", the text).
  static std::string ValueText(const RemoteValue& v);

 private:
  void OnDependencies(sdk::DependencyStatus status);
  void OnDefaultsSet();
  void OnFetched();
  void PrintEntries();
  bool started_ = false;
};

}  // namespace BrivexMediation
