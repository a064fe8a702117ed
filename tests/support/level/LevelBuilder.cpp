/*
 * Builds a throw-away level on disk and in the engine, and takes both away again. The constructor
 * empties the level's folder, puts it first among the asset roots, points the scene manager at the
 * asset database and registers the systems asked for; the destructor undoes the registration
 * before the members holding those systems die. In between, a test writes JSON into the folder, by
 * hand or through the ready-made pick-ups, enemy kinds and hero, and loads it through the asset
 * database. A level that needs the game's services bound calls BindProgress before it loads its
 * scene.
 */
#include "support/level/LevelBuilder.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/SaveStore.h"
#include "game/config/GameConfig.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"

namespace support {

using engine::Json;

// Only composes the path; the constructor makes the folder. For kind "hf-weapons" in process 4242
// the first call ends in "hf-weapons-4242-0" and the next in "-1". The counter is atomic, so calls
// from several threads still get different numbers, and it is shared by all kinds.
std::filesystem::path LevelBuilder::ScratchFolder(const std::string& kind) {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         (kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

LevelBuilder::LevelBuilder(engine::Engine& engine, std::filesystem::path folder, std::vector<std::string> roots,
                           Systems systems, SDL_Renderer* renderer)
    : _engine(engine), _folder(std::move(folder)) {
  // The error code keeps a failed removal from throwing. Making the folder below takes none, so a
  // folder that cannot be made ends the construction with an exception.
  std::error_code ec;
  std::filesystem::remove_all(_folder, ec);
  std::filesystem::create_directories(_folder);
  // The roots came in by value, so this insertion leaves the caller's list as it was.
  roots.insert(roots.begin(), _folder.string());
  assets.SetRoots(roots);
  _engine.Scenes().SetBuilder(&assets);
  // The list holds plain pointers to members of this object. They stay valid because the builder
  // can be neither copied nor moved, and emplace constructs each optional system in place.
  _systems.push_back(&physics);
  if (systems.navigation) _systems.push_back(&navMesh.emplace());
  if (systems.render) _systems.push_back(&render.emplace(renderer));
  if (systems.ui) {
    ui.emplace();
    ui->SetRenderer(renderer);
    _systems.push_back(&*ui);
  }
  // Registration waits until every chosen system exists and the UI has its renderer. The order is
  // physics, navigation, render, UI, leaving out those not asked for.
  for (engine::EngineSystem* system : _systems) _engine.AddSystem(system);
}

// Members are destroyed after this body, so the engine has to let go of its pointers to the
// systems here. They leave in the reverse of the order they came in, and the assets are dropped
// before the folder they were read from.
LevelBuilder::~LevelBuilder() {
  for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) _engine.RemoveSystem(*it);
  assets.Clear();
  // With an error code a failed removal stays quiet; an exception leaving a destructor would end
  // the test program.
  std::error_code ec;
  std::filesystem::remove_all(_folder, ec);
}

// Indents by one space a level, then hands the text to the overload below.
void LevelBuilder::Write(const std::string& path, const Json& json) { Write(path, json.dump(1)); }

// Makes the folders in between, so "templates/Coin.json" works in an empty level. A second write
// to the same path replaces the first. The path must be relative: joining an absolute one would
// discard the level's folder.
void LevelBuilder::Write(const std::string& path, const std::string& text) {
  const std::filesystem::path file = _folder / path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Warnings are listed along with errors, and a report without issues gives an empty string, so the
// result can be tested for emptiness.
std::string LevelBuilder::Describe(const engine::LoadReport& report) {
  std::string out;
  for (const auto& issue : report.Issues()) out += issue.ToString() + "\n";
  return out;
}

// The order matters: the save manager needs its serializer before it can load, and the progress is
// initialised with the configuration before anything can receive it from the injector. The saves
// lie inside the level's folder, so they vanish with it and each new level starts without any.
void LevelBuilder::BindProgress(const std::shared_ptr<GameConfig>& config) {
  const std::filesystem::path saves = _folder / "saves";
  std::filesystem::create_directories(saves);
  saveManager = std::make_shared<SaveManager>();
  saveManager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(saves.string())));
  progress = saveManager->Load();
  progress->Init(config);
  engine::Injector& injector = _engine.GetInjector();
  injector.Bind<GameConfig>(config);
  injector.Bind<ISaveManager>(saveManager);
  injector.Bind<ProgressData>(progress);
}

// The build list is set first, so that the name is looked up among this level's scenes.
bool LevelBuilder::LoadScene(const std::string& name, const std::vector<engine::SceneEntry>& buildList) {
  _engine.Scenes().SetBuildList(buildList);
  return _engine.Scenes().LoadScene(name);
}

Json LevelBuilder::PickUp(const std::string& name, const Json& component, bool picture) {
  Json root = {{"name", name},
               {"layer", "Collectable"},
               {"components",
                {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                 {{"$type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                 component}}};
  // Without a picture the template has no children at all, which leaves a level that draws nothing
  // with just the body, the trigger and the given component.
  if (picture) {
    root["children"] = {{{"name", "Visual"},
                         {"position", {0, 0.3, 0}},
                         {"components",
                          {{{"$type", "SpriteRenderer"}}, {{"$type", "PeriodicMove"}}, {{"$type", "RotateAroundAxis"}}}}}};
  }
  return {{"$type", "Template"}, {"root", root}};
}

// Each size serves both as the end of the file name and as the _xpType: "Small" gives
// templates/CrystalSmall.json. The crystals array collects the paths in the order Small, Medium,
// Large, and the table lists them in that order.
void LevelBuilder::WritePickUps(const std::string& prefabsPath, bool pictures) {
  const char* sizes[] = {"Small", "Medium", "Large"};
  Json crystals = Json::array();
  for (const char* size : sizes) {
    const std::string path = std::string("templates/Crystal") + size + ".json";
    Write(path, PickUp(std::string("Crystal") + size, {{"$type", "XPCollectable"}, {"_xpType", size}}, pictures));
    crystals.push_back(path);
  }
  Write("templates/Coin.json", PickUp("Coin", {{"$type", "CurrencyCollectable"}}, pictures));
  Write("templates/Health.json", PickUp("Health", {{"$type", "HPCollectable"}, {"_value", 20}}, pictures));
  Write("templates/MagnetPickUp.json", PickUp("MagnetPickUp", {{"$type", "MagnetCollectable"}}, pictures));
  Write("templates/Chest.json", PickUp("Chest", {{"$type", "ChestCollectable"}}, pictures));
  // These paths must match the ones written above; they resolve because the level's folder is
  // itself an asset root.
  Write(prefabsPath, {{"$type", "PrefabsConfig"},
                      {"_xpCollectables", crystals},
                      {"_magnetCollectable", "templates/MagnetPickUp.json"},
                      {"_chestCollectable", "templates/Chest.json"},
                      {"_hpCollectable", "templates/Health.json"},
                      {"_currencyCollectable", "templates/Coin.json"}});
}

void LevelBuilder::WriteEnemyKind(const std::string& name, const std::string& configPath,
                                  const std::string& templatePath, const Json& config) {
  Json c = {{"$type", "EnemyConfig"}, {"_name", name}};
  // The caller's fields are merged last, so they win over the two defaults where the keys are the
  // same.
  c.update(config);
  Write(configPath, c);
  // The template refers to the configuration by its path. In the Enemy component, "." is given
  // where the wanted component sits on the root itself, and "Visual" where it sits on the child.
  Write(templatePath,
        {{"$type", "Template"},
         {"root",
          {{"name", name},
           {"layer", "Enemy"},
           {"components",
            {{{"$type", "Rigidbody"}, {"freezeRotation", true}},
             {{"$type", "SphereCollider"}, {"radius", 0.35}},
             {{"$type", "NavMeshAgent"}, {"radius", 0.45}},
             {{"$type", "Enemy"},
              {"_agent", "."},
              {"_config", configPath},
              {"_collider", "."},
              {"_animator", "Visual"},
              {"_spriteRenderer", "Visual"}}}},
           {"children",
            {{{"name", "Visual"}, {"components", {{{"$type", "SpriteRenderer"}}, {{"$type", "Animator"}}}}}}}}}});
}

Json LevelBuilder::HeroConfig(const std::map<std::string, float>& attributes, const std::string& weapon) {
  std::map<std::string, float> a = {{"_damageBase", 3},     {"_damageMod", 1},       {"_maxHealthBase", 100},
                                    {"_cooldownMod", 1},    {"_scaleMod", 1},        {"_movingSpeedBase", 5},
                                    {"_movingSpeedMod", 1}, {"_magnetRadiusMod", 1}, {"_xpBoostMod", 1},
                                    {"_goldBoosMod", 1}};
  // A given attribute replaces its default and an unknown key is simply added: passing _damageBase
  // 10 changes the 3 and leaves the other nine as they are.
  for (const auto& [k, v] : attributes) a[k] = v;
  Json config = {{"$type", "HeroConfig"},
                 {"_id", 1},
                 {"_commonConfig", "config/common.json"},
                 {"_maxXps", "config/xp.json"},
                 {"_defaultWeapon", weapon}};
  for (const auto& [k, v] : a) config["_attributes"][k] = v;
  return config;
}

// The picture is copied and its name forced to "Visual", whatever the caller called it. Both
// capsules are 2 high and centred 1 up, so they stand on the hero's origin; the trigger is the
// wider one, 0.6 against 0.4.
Json LevelBuilder::HeroTemplate(const std::string& configPath, const Json& picture) {
  Json visual = picture;
  visual["name"] = "Visual";
  return {{"$type", "Template"},
          {"root",
           {{"name", "Hero"},
            {"layer", "Character"},
            {"components",
             {{{"$type", "Player"}, {"_config", configPath}},
              {{"$type", "Rigidbody"}, {"freezeRotation", true}},
              {{"$type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 2}, {"center", {0, 1, 0}}},
              {{"$type", "CapsuleCollider"},
               {"radius", 0.6},
               {"height", 2},
               {"center", {0, 1, 0}},
               {"isTrigger", true}},
              {{"$type", "PlayerKeyBoardControls"}},
              {{"$type", "PlayerJoyStickControls"}}}},
            {"children",
             {{{"name", "Magnet"},
               {"layer", "Magnet"},
               {"scale", {2, 2, 2}},
               {"components", {{{"$type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}}, {{"$type", "MagnetCollider"}}}}},
              visual}}}}};
}

engine::Camera* LevelBuilder::MakeMainCamera() {
  auto* object = engine::GameObject::Create("Main Camera");
  object->GetTransform()->SetPosition(engine::Vector3(0, 16, -13));
  object->GetTransform()->SetEulerAngles(engine::Vector3(52, 0, 0));
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetMain(true);
  return camera;
}

engine::GameObject* LevelBuilder::MakeGround(int layer) {
  auto* ground = engine::GameObject::Create("Ground");
  ground->SetLayer(layer);
  // Half the box's thickness of 1 below zero, which puts its upper face at y = 0. It reaches 60
  // each way from the origin along x and z.
  ground->GetTransform()->SetPosition(engine::Vector3(0, -0.5f, 0));
  ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(120, 1, 120));
  return ground;
}

}  // namespace support
