#pragma once
// The progress bar of the first screen: creeps at a tenth of the frame time until the
// services are up, then fills at the frame time, stopping exactly at 1.

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "platform/ui/Image.h"

namespace BrivexMediation {

class LoadingScript : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<LoadingScript>> Instance;

  engine::Ref<ui::Image> LoadingFillImage;  // optional
  bool IsUsingLoading = false;
  float fillAmount = 0;  // mirrored to the image

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace BrivexMediation
