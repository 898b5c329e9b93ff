#pragma once
// The cycle shared by MAX's banner and medium rectangle: the view is created at the first
// load and afterwards only shown, hidden and moved; MAX refreshes it itself, and every
// loaded or failed event only updates `isloaded`.

#include <string>

#include "services/ads/MaxAdScript.h"

namespace BrivexMediation {

class MaxAdViewScript : public MaxAdScript {
 public:
  bool isloaded = false;

  void Load();
  void Show(int position, bool usefixedposition, float x, float y);
  void Hide();
  // In use, MAX initialised, and loaded.
  bool IsLoaded() const;
  void HookCallBacks() override;

 protected:
  struct Kind {
    sdk::MaxAdKind kind;
    sdk::MaxAdViewPosition createdAt;
    const char* failedText;
  };
  virtual Kind kind() const = 0;
  virtual bool& showing() = 0;
  virtual void Configure(sdk::MaxAds& /*kit*/) {}
  virtual void Revenue(const sdk::MaxAdInfo& info) = 0;

 private:
  bool created_ = false;
};

}  // namespace BrivexMediation
