#pragma once
// A level put together for a test or a benchmark: a throw-away content
// folder in front of the given content folders and an asset database over
// them, the engine systems the level asks for (added to the engine, and
// taken away again), the game's services a level scene expects bound, and
// the pieces of content the test levels share (the pick-ups and their
// table, enemy kinds, a hero). The folder goes when the builder does.
//
// The engine outlives the builder: declare it first.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Archive.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

struct SDL_Renderer;
class GameConfig;
class ProgressData;
class SaveManager;

namespace support {

// The engine systems a level has beside its physics.
struct LevelSystems {
  bool navigation = false;
  bool render = false;
  bool ui = false;
};

class LevelBuilder {
 public:
  using Systems = LevelSystems;

  // A fresh folder of that name's kind in the temporary folder, its name
  // unique to the process and the call.
  static std::filesystem::path ScratchFolder(const std::string& kind);

  // folder is emptied and made; roots are searched after it.
  LevelBuilder(engine::Engine& engine, std::filesystem::path folder, std::vector<std::string> roots,
               Systems systems = {}, SDL_Renderer* renderer = nullptr);
  ~LevelBuilder();
  LevelBuilder(const LevelBuilder&) = delete;
  LevelBuilder& operator=(const LevelBuilder&) = delete;

  const std::filesystem::path& Folder() const { return _folder; }
  // A file of the level's own content, relative to the folder.
  void Write(const std::string& path, const engine::Json& json);
  void Write(const std::string& path, const std::string& text);
  // Every problem of the report, one a line.
  static std::string Describe(const engine::LoadReport& report);

  // What the game's installer binds for a level's run director: the
  // configuration, a save manager over a save store in the folder's
  // "saves", and the progress record it holds, brought in line with the
  // configuration.
  void BindProgress(const std::shared_ptr<GameConfig>& config);
  // The scenes the level may load, then the one named. Scenes are built
  // from the level's assets.
  bool LoadScene(const std::string& name, const std::vector<engine::SceneEntry>& buildList);

  // The shared content. A pick-up of the arena floor with the given
  // component, optionally with a bobbing, spinning picture.
  static engine::Json PickUp(const std::string& name, const engine::Json& component, bool picture);
  // The five kinds of pick-up (three crystal sizes, coin, health, magnet,
  // chest) as templates/<Name>.json, and the table naming them at prefabsPath.
  void WritePickUps(const std::string& prefabsPath, bool pictures);
  // An enemy kind: its configuration (config's fields over "$type" and
  // "_name") and a template of the arena's enemies that uses it.
  void WriteEnemyKind(const std::string& name, const std::string& configPath, const std::string& templatePath,
                      const engine::Json& config);
  // A hero configuration: the default attributes with `attributes` on top,
  // the first weapon, and the common and experience files at
  // config/common.json and config/xp.json.
  static engine::Json HeroConfig(const std::map<std::string, float>& attributes, const std::string& weapon);
  // A hero template shaped like the game's: solid body and trigger, magnet
  // child, the given picture child, the two input components.
  static engine::Json HeroTemplate(const std::string& configPath, const engine::Json& picture);

  // The arena's view: the main camera above and behind the centre, tilted
  // down at the ground as the game's is.
  static engine::Camera* MakeMainCamera();
  // The 120 x 120 ground box under the arena, on the given layer, its top at 0.
  static engine::GameObject* MakeGround(int layer);

  engine::AssetDatabase assets;
  engine::PhysicsWorld physics;
  // Made only when asked for: each is the engine's current one from then on.
  std::optional<engine::NavMesh> navMesh;
  std::optional<engine::RenderSystem> render;
  std::optional<engine::UISystem> ui;
  std::shared_ptr<SaveManager> saveManager;
  std::shared_ptr<ProgressData> progress;

 private:
  engine::Engine& _engine;
  std::filesystem::path _folder;
  std::vector<engine::EngineSystem*> _systems;
};

}  // namespace support
