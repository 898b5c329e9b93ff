#pragma once
// What every MAX format handler has: its ad unit id (a setting), its in-use switch, its name
// in diagnostic lines, the first-load-result flag and the way to the kit. MAX addresses ads
// by unit id and raises one set of callbacks per kind of ad, subscribed once after
// initialisation (HookCallBacks); each callback, revenue included, is moved to the main
// thread and ignored when it names another unit.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdk/MaxAds.h"

namespace BrivexMediation {

class MaxAdScript : public engine::Component {
 public:
  std::string ADID;
  bool IsUsing = true;
  std::string adName;
  bool callbackreceived = false;

  virtual void HookCallBacks() = 0;
  void DisableAdsShowingBool();

 protected:
  sdk::MaxAds* Kit() const;
  // In use, MAX initialised, and a kit to ask.
  bool CanLoad() const;
};

}  // namespace BrivexMediation
