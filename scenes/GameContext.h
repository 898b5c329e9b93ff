#pragma once
// Everything that lives for the whole run besides the engine: the content, the saved data,
// the mission catalogue and the resource store. The game (and the game tests) make one,
// install it on the engine, and load scene 0.

#include <stdexcept>

#include "game/flow/GameDataScriptable.h"
#include "game/flow/MissionDataScriptable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "scenes/content/Content.h"

namespace scenes {

class GameContext {
 public:
  GameContext(engine::Engine& engine, storage::SettingsStore& prefs, content::Content content);

  // Provides the shared objects to the engine and registers every scene and resource.
  void Install();

  engine::Engine& engine;
  content::Content content;
  GameDataScriptable gameData;
  MissionDataScriptable missions;
  engine::Resources resources;
};

// The content folder of the game running on `e`; the default one for a scene built without a game.
inline std::string ContentFolderOf(engine::Engine& e) {
  const GameContext* ctx = e.Service<GameContext>();
  return ctx ? ctx->content.folder : content::DefaultFolder();
}

// Where the files of the game running on `e` are read from (animators, layouts, fonts): its
// content's source; the default content folder for a scene built without a game.
inline const files::FileSource& ContentFilesOf(engine::Engine& e) {
  const GameContext* ctx = e.Service<GameContext>();
  return ctx ? ctx->content.Files() : content::FolderOf(content::DefaultFolder());
}

// The content of the game running on `e`; a scene builder that needs designer data has a game.
inline const content::Content& ContentOf(engine::Engine& e) {
  const GameContext* ctx = e.Service<GameContext>();
  if (!ctx) throw std::runtime_error("no game context, so no content for the scene's builder");
  return ctx->content;
}

}  // namespace scenes
