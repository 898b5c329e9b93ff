#pragma once
// The physics layers the game puts its objects on, named once, and the masks built from them.
// The scene builders set the layers and the ray, overlap and collision masks; the game's
// components compare an object's layer against these names. A layer is a number 0..31 on a
// GameObject and a mask has one bit per layer, as the physics world takes them.

#include <type_traits>

struct Layer {
  enum Id : int {
    Default = 0,
    // The engine's "Ignore Raycast": a ray cast without a mask passes it by.
    IgnoreRaycast = 2,
    // A live explosive: only on this layer does an arrow set it off and the aim line light up.
    Explosive = 7,
    // The parkour detector and the parkour volumes; arrows and aim rays never see it.
    PlayerTrigger = 8,
    // The flying arrows.
    Arrow = 9,
    // The enemies' hit boxes (which arrows, aim rays and the alert query see) and the ragdoll
    // bodies without a hit box.
    Enemy = 10,
  };
};

// Every layer: a query that leaves nothing out.
inline constexpr int kAllLayers = ~0;

// The mask that sees exactly the named layers: Mask(Layer::Enemy, Layer::Default).
template <class... Ids>
  requires(std::is_same_v<Ids, Layer::Id> && ...)
constexpr int Mask(Ids... layers) {
  return (0 | ... | (1 << layers));
}

// The mask that sees every layer except the named ones.
template <class... Ids>
  requires(std::is_same_v<Ids, Layer::Id> && ...)
constexpr int AllLayersBut(Ids... layers) {
  return ~Mask(layers...);
}
