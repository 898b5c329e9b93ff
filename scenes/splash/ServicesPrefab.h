#pragma once
// Builds the persistent services object of the first scene: SDKManager with its companions
// (remote values, consent, connectivity, low memory, review prompt), the ads manager with
// both networks' managers and their format handlers, the random and return-from-background
// ads and the game-facing CustomAdsScript, all wired to each other. Ad unit ids and the MAX
// SDK key come from the services file's settings (sdk::AdNetworks); without the ad networks
// they stay empty and no network starts. The caller keeps `parent` alive across scene loads.

#include "platform/engine/Engine.h"

class GameDataScriptable;

namespace BrivexMediation {

class SDKManager;
class RemoteValuesScript;
class GDPRConsentHandler;
class InternetChecker;
class CustomAdsScript;
class AdsManager;
class AdMobManager;
class MaxManager;
class RandomAdsScript;
class ApplicationPauseADScript;

struct ServicesPrefab {
  engine::GameObject* root = nullptr;
  SDKManager* sdkManager = nullptr;
  RemoteValuesScript* remote = nullptr;
  GDPRConsentHandler* consent = nullptr;
  InternetChecker* checker = nullptr;
  CustomAdsScript* ads = nullptr;
  AdsManager* adsManager = nullptr;
  AdMobManager* admob = nullptr;
  MaxManager* max = nullptr;
  RandomAdsScript* randomAds = nullptr;
  ApplicationPauseADScript* pauseAds = nullptr;

  // Creates the objects under `parent` (or at the root) inside one construction group.
  static ServicesPrefab Build(engine::Engine& engine, engine::GameObject* parent, GameDataScriptable* gameData);
};

}  // namespace BrivexMediation
