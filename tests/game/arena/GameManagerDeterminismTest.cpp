// A seeded run of the game's own meadow level, headless, with the same
// scripted input each time (arrow keys in a fixed pattern, and now and then
// the keys of the level-up and chest screens and a tap on the joystick): two
// runs in one process must end in the same hero, enemies and waves. The
// hash covers positions, hit points, experience, level, gold, the wave and
// every tracked enemy and pick-up in the arena's order.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/physics/PhysicsSettings.h"
#include "game/arena/GameManagerFixture.h"

namespace {

using engine::KeyCode;

std::string GeneratedContentDir() {
  char* base = SDL_GetBasePath();
  std::string dir = base ? base : "";
  SDL_free(base);
  return (std::filesystem::path(dir) / ".." / "content").lexically_normal().string();
}

class Hash {
 public:
  void Add(float v) { Bytes(&v, sizeof v); }
  void Add(int v) { Bytes(&v, sizeof v); }
  void Add(const engine::Vector3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t Value() const { return _h; }

 private:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) _h = (_h ^ b[i]) * 1099511628211ull;  // FNV-1a
  }
  uint64_t _h = 1469598103934665603ull;
};

struct Outcome {
  uint64_t hash = 0;
  int enemies = 0;
  int level = 0;
  float travelled = 0;
};

// The player's hands: a fixed pattern of arrows, and every half second the
// keys and the tap that answer whatever screen or freeze is up.
void Script(int frame) {
  engine::ScriptedInput& in = engine::Input::Script();
  static constexpr KeyCode kArrows[] = {KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::DownArrow};
  if (frame % 90 == 0) {
    const int leg = (frame / 90) % 4;
    in.Release(kArrows[(leg + 3) % 4]);
    in.Press(kArrows[leg]);
  }
  if (frame % 30 == 15) {
    in.Tap(KeyCode::Alpha1);
    in.Tap(KeyCode::Return);
    in.TapScreen({640, 200}, 3);
  }
}

Outcome PlaySeededRun(uint64_t seed, int frames, const std::filesystem::path& saves) {
  // As in the game, the world ends before the content it was made from.
  engine::AssetDatabase assets;
  engine::Engine engine;
  RegisterLevelTypes();
  engine::Input::Reset();
  engine::Screen::SetSize(1280, 720);
  engine::Random::InitState(seed);
  engine::PhysicsWorld physics;
  engine::NavMesh navMesh;
  engine::RenderSystem render(nullptr);
  engine::UISystem ui;
  assets.SetRoots({test::ContentDir(), GeneratedContentDir()});
  engine.Scenes().SetBuilder(&assets);
  for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{&physics, &navMesh, &render, &ui}) {
    engine.AddSystem(s);
  }
  if (auto settings = assets.Load<engine::PhysicsSettings>("settings/PhysicsSettings.json")) physics.ApplySettings(*settings);

  auto config = assets.Load<GameConfig>("config/GameConfig.json");
  EXPECT_TRUE(config);
  if (!config) return {};
  auto saveManager = std::make_shared<SaveManager>();
  saveManager->Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(saves.string())));
  auto progress = std::make_shared<ProgressData>();
  progress->Init(config);
  engine.GetInjector().Bind<GameConfig>(config);
  engine.GetInjector().Bind<ISaveManager>(saveManager);
  engine.GetInjector().Bind<ProgressData>(progress);
  engine.Scenes().SetBuildList({{"Menu", "scenes/Menu.json"}, {"Meadow", "scenes/Meadow.json"}});
  EXPECT_TRUE(engine.Scenes().LoadScene("Meadow"));

  engine::Input::BeginFrame();
  engine.Frame(1.0f / 60.0f);
  auto* manager = engine.FindObjectOfType<GameManager>();
  EXPECT_NE(manager, nullptr);
  if (!manager || !manager->GetPlayer()) return {};
  Player* hero = manager->GetPlayer();
  ArenaController* arena = manager->GetArenaController();
  const engine::Vector3 start = hero->GetTransform()->GetPosition();
  int peak = 0;
  for (int f = 0; f < frames; ++f) {
    Script(f);
    engine::Input::BeginFrame();
    engine.Frame(1.0f / 60.0f);
    peak = std::max(peak, static_cast<int>(arena->EnemyCount()));
  }

  Hash h;
  h.Add(hero->GetTransform()->GetPosition());
  h.Add(hero->HP());
  h.Add(hero->XP());
  h.Add(hero->Level());
  h.Add(hero->SoftCurrency());
  h.Add(arena->WaveNumber());
  for (Enemy* e : arena->Enemies()) {
    h.Add(e->GetTransform()->GetPosition());
    h.Add(e->CurrentHp());
  }
  for (Collectable* c : arena->Collectables()) {
    h.Add(static_cast<int>(c->Type()));
    h.Add(c->Position());
  }
  Outcome out;
  out.hash = h.Value();
  out.enemies = peak;
  out.level = hero->Level();
  out.travelled = glm::length(hero->GetTransform()->GetPosition() - start);
  engine::Input::Reset();
  engine.RemoveSystem(&ui);
  engine.RemoveSystem(&render);
  engine.RemoveSystem(&navMesh);
  engine.RemoveSystem(&physics);
  return out;
}

TEST(GameManagerDeterminismTest, TheSameSeedAndInputGiveTheSameRunTwice) {
  const auto saves = std::filesystem::temp_directory_path() / ("hf-determinism-" + std::to_string(::getpid()));
  std::filesystem::create_directories(saves);
  constexpr int kFrames = 2400;  // 40 s of game time at 60 frames a second
  const Outcome first = PlaySeededRun(7, kFrames, saves);
  const Outcome second = PlaySeededRun(7, kFrames, saves);
  std::error_code ec;
  std::filesystem::remove_all(saves, ec);
  // Something happened: enemies came, the hero walked and levelled up.
  EXPECT_GT(first.enemies, 10);
  EXPECT_GT(first.level, 1);
  EXPECT_GT(first.travelled, 1.0f);
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.level, second.level);
}

}  // namespace
