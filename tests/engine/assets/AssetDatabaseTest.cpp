// Content files: configuration assets, templates and scenes, and the errors
// that bad data gets (file, object path and field named; never a crash).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// The order matters to the tests: Slow is 0 and Fast is 1, as the message for a numeric kind lists
// them.
enum class Kind { Slow, Fast };

}  // namespace

// Stands at global scope, so the unnamed namespace is closed before it and opened again after it.
// These texts are what content may write and what the unknown value messages list.
HF_ENUM_NAMES(Kind, {Kind::Slow, "Slow"}, {Kind::Fast, "Fast"});

namespace {

// A plain record nested in a list, neither asset nor component. Its minimum of 1 lets the tests
// check that an error inside a list carries the index, as in levels[0].damage.
struct Level {
  int damage = 1;
  void Fields(engine::Archive& a) { a.Field("damage", damage).Min(1); }
};

// Has one field of each kind the loader must read: numbers, an enum, a colour, a reference to
// another asset and a list of records. The initial values double as the defaults for keys absent
// from a file.
class TestConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override {
    // Only speed has a bound here; count is limited by the range of int alone.
    a.Field("speed", speed).Min(0);
    a.Field("count", count);
    a.Field("kind", kind);
    a.Field("tint", tint);
    a.Field("next", next);
    a.Field("levels", levels);
  }
  float speed = 1;
  int count = 0;
  Kind kind = Kind::Slow;
  engine::Color tint;
  engine::AssetRef<TestConfig> next;
  std::vector<Level> levels;
};

// Holds the two kinds of reference a component can take from content: an object given by its path,
// such as Visual/Wing, and an asset given by its file.
class TestLink : public engine::Component {
 public:
  void Fields(engine::Archive& a) override {
    a.Field("target", target);
    a.Field("config", config);
  }
  engine::Ref<engine::Transform> target;
  engine::AssetRef<TestConfig> config;
};

// Marks its own object as kept, so the scene test can tell a kept object from those that go with
// their scene.
class TestKeeper : public engine::Component {
 public:
  void Awake() override { engine::DontDestroyOnLoad(GetGameObject()); }
};

class AssetDatabaseTest : public test::EngineFixture {
 protected:
  // Runs anew for each test. The type names must be registered before a file using them is loaded,
  // and the scene manager needs the database as its builder before it can load scenes from files.
  AssetDatabaseTest() {
    auto& r = engine::TypeRegistry::Instance();
    r.RegisterAsset<TestConfig>("TestConfig");
    r.RegisterComponent<TestLink>("TestLink");
    r.RegisterComponent<TestKeeper>("TestKeeper");
    db.SetRoots({test::FixtureDir() + "/assets"});
    engine.Scenes().SetBuilder(&db);
  }
  engine::AssetDatabase db;
};

TEST_F(AssetDatabaseTest, ReadsFieldsDefaultsAndReferencesAndSharesOneInstancePerPath) {
  engine::LoadReport report;
  auto good = db.Load<TestConfig>("config/good.json", report);
  ASSERT_TRUE(good);
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(report.Empty()) << report.Issues().front().ToString();
  EXPECT_EQ(good->speed, 2.5f);
  EXPECT_EQ(good->count, 3);
  EXPECT_EQ(good->kind, Kind::Fast);
  EXPECT_NEAR(good->tint.a, 0.5f, 0.01f);
  ASSERT_EQ(good->levels.size(), 2u);
  EXPECT_EQ(good->levels[1].damage, 2);
  ASSERT_TRUE(good->next);
  // Compares addresses, not contents: a second load of the same path must hand back the instance
  // that the reference already holds.
  EXPECT_EQ(good->next.Get(), db.Load<TestConfig>("config/other.json").get());
  EXPECT_EQ(good->next->count, 0) << "absent fields keep their defaults";
}

TEST_F(AssetDatabaseTest, EachKindOfBadDataNamesFileAndField) {
  struct Case {
    const char* file;
    std::vector<const char*> messages;
  };
  // A file may need several messages: bad_ref must name both the file that wasn't found and the
  // field that asked for it, and bad_path must go on past its first error to report all three.
  const Case cases[] = {
      {"config/bad_key.json", {"config/bad_key.json: field 'sped': unknown key"}},
      {"config/bad_type.json", {"config/bad_type.json: field 'count': expected a whole number, found the text \"three\""}},
      {"config/bad_bound.json",
       {"config/bad_bound.json: field 'speed': value -4 is below its minimum 0",
        "field 'levels[0].damage': value 0 is below its minimum 1"}},
      {"config/bad_ref.json",
       {"config/nowhere.json: file not found", "config/bad_ref.json: field 'next': missing or broken asset"}},
      {"config/bad_enum.json", {"field 'kind': unknown value \"Sideways\" (one of: Slow, Fast)"}},
      {"config/bad_asset_type.json", {"field '$type': unknown asset type \"NoSuchConfig\""}},
      {"config/broken.json", {"config/broken.json: not valid JSON"}},
      {"config/missing.json", {"config/missing.json: file not found"}},
      {"templates/bad_path.json",
       {"templates/bad_path.json: Bat:TestLink: field 'target': no object at \"Visual/Wing\"",
        "templates/bad_path.json: Bat: field 'components[1]': unknown component type \"Nope\"",
        "templates/bad_path.json: Bat: field 'components[2]': \"Transform\" is part of every object and cannot be added"}},
  };
  for (const auto& c : cases) {
    // A fresh report for each file, so that a message from an earlier case can't satisfy a later
    // one.
    engine::LoadReport report;
    db.Load(c.file, report);
    EXPECT_TRUE(report.HasErrors()) << c.file;
    for (const char* m : c.messages) {
      std::string all;
      for (const auto& i : report.Issues()) all += "\n  " + i.ToString();
      EXPECT_TRUE(report.Contains(m)) << c.file << " should report: " << m << "\nreported:" << all;
    }
  }
  // A bound is enforced, not just reported.
  EXPECT_EQ(db.Load<TestConfig>("config/bad_bound.json")->speed, 0);
}

// Files that once threw past the loader or converted a number out of range:
// each gives one error naming file and field, and loading goes on.
TEST_F(AssetDatabaseTest, ValuesOfTheWrongKindOrBeyondEveryRangeAreReportedNotThrown) {
  // The process id keeps test runs going on side by side out of each other's files; the removal
  // clears what an earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("hf-assets-" + std::to_string(::getpid()));
  fs::remove_all(root);
  db.SetRoots({root.string(), test::FixtureDir() + "/assets"});
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  // The limits differ by stage. -1e309 and 1e400 are beyond a double, so the JSON parser refuses
  // the whole file. 1e12 and 3e9 parse but pass 2147483647, and 1e300 and 1e39 pass the float
  // limit of about 3.4e38, so those errors name the field. The layer 4294967328 is 2^32 + 32: cut
  // to 32 bits it would turn into 32, so it must be checked before it is narrowed.
  const Case cases[] = {
      {"config/below_double.json", R"({"$type": "TestConfig", "speed": -1e309})", "config/below_double.json: not valid JSON"},
      {"config/above_double.json", R"({"$type": "TestConfig", "count": 1e400})", "config/above_double.json: not valid JSON"},
      {"config/type_number.json", R"({"$type": 5})", "config/type_number.json: field '$type': missing"},
      {"config/int_beyond.json", R"({"$type": "TestConfig", "count": 1e12})",
       "field 'count': expected a whole number from -2147483648 to 2147483647, found the number 1000000000000.0"},
      {"config/int_far_beyond.json", R"({"$type": "TestConfig", "count": -1e300})",
       "field 'count': expected a whole number from -2147483648 to 2147483647"},
      {"config/int_unsigned.json", R"({"$type": "TestConfig", "count": 18446744073709551615})",
       "field 'count': expected a whole number from -2147483648 to 2147483647"},
      {"config/float_beyond.json", R"({"$type": "TestConfig", "speed": 1e300})",
       "field 'speed': expected a number from -3.40282e+38 to 3.40282e+38"},
      {"config/colour_beyond.json", R"({"$type": "TestConfig", "tint": [1, 1e300, 0]})", "field 'tint': expected a colour"},
      {"config/enum_number.json", R"({"$type": "TestConfig", "kind": 7})",
       "field 'kind': unknown value 7 (one of: Slow = 0, Fast = 1)"},
      {"config/nested_int.json", R"({"$type": "TestConfig", "levels": [{"damage": 3e9}]})",
       "field 'levels[0].damage': expected a whole number from -2147483648"},
      {"templates/name_number.json", R"({"$type": "Template", "root": {"name": 5}})",
       "templates/name_number.json: field 'name': expected a text"},
      {"templates/rotation_text.json", R"({"$type": "Template", "root": {"name": "R", "rotation": ["a", 0, 0]}})",
       "templates/rotation_text.json: R: field 'rotation': expected Euler angles [x, y, z] in degrees"},
      {"templates/rotation_beyond.json", R"({"$type": "Template", "root": {"name": "R", "rotation": [1e300, 0, 0]}})",
       "R: field 'rotation': expected Euler angles"},
      {"templates/position_beyond.json", R"({"$type": "Template", "root": {"name": "R", "position": [0, 1e39, 0]}})",
       "R: field 'position': expected numbers"},
      {"templates/layer_beyond.json", R"({"$type": "Template", "root": {"name": "R", "layer": 4294967328}})",
       "R: field 'layer': unknown layer 4294967328"},
      {"templates/component_type_number.json", R"({"$type": "Template", "root": {"components": [{"$type": 5}]}})",
       "field 'components[0]': a component needs a \"$type\""},
  };
  for (const auto& c : cases) {
    fs::create_directories((root / c.file).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(root / c.file) << c.text;
    engine::LoadReport report;
    db.Load(c.file, report);
    // Gathers all that was reported, so a failed check shows what came instead of the expected
    // message.
    std::string all;
    for (const auto& i : report.Issues()) all += "\n  " + i.ToString();
    EXPECT_TRUE(report.Contains(c.message)) << c.file << " should report: " << c.message << "\nreported:" << all;
  }
  // A scene whose "$type" is not a text, and a scene list without scenes.
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "typed.json") << R"({"$type": 5, "objects": []})";
  std::ofstream(root / "scenes" / "empty.json") << R"({"scenes": []})";
  {
    engine::Scene scratch("scratch", "scenes/typed.json", -1);
    engine::SceneFileJob job(db, {"typed", "scenes/typed.json"}, scratch, false);
    // A job that can't go on still returns full progress, in its first step. Progress therefore
    // says only that the job has ended; Failed and the report say how.
    EXPECT_EQ(job.Step(), 1.0f);
    EXPECT_TRUE(job.Failed());
    EXPECT_TRUE(job.Report().Contains("scenes/typed.json: field '$type': a scene file has \"$type\": \"Scene\""));
  }
  std::vector<engine::SceneEntry> list;
  engine::LoadReport report;
  EXPECT_FALSE(db.LoadBuildList("scenes/empty.json", list, report));
  EXPECT_TRUE(report.Contains("scenes/empty.json: field 'scenes': the scene list names no scene"));
  EXPECT_TRUE(list.empty());
  // The whole check reads every one of them without throwing.
  const engine::LoadReport all = db.ValidateAll();
  EXPECT_TRUE(all.Contains("scenes/typed.json")) << "a scene with a bad type is still checked";
  // Reached even when a check above fails, since this test uses only EXPECT checks, which don't
  // leave the function.
  fs::remove_all(root);
}

TEST_F(AssetDatabaseTest, TemplatesResolveTheirOwnPathsAndCopyIntoScenes) {
  auto tpl = db.Load<engine::Template>("templates/enemy.json");
  ASSERT_TRUE(tpl && tpl->Root());
  EXPECT_FALSE(tpl->Root()->IsActiveInHierarchy()) << "template objects never live";
  EXPECT_TRUE(engine::FindObjectsOfType<TestLink>(true).empty()) << "nor are they found in scenes";

  auto* copy = engine::Instantiate(tpl->Root());
  auto* link = copy->GetComponent<TestLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(copy->GetLayer(), 8);
  // The target must be the copy's own child, not the template's, though the path was resolved when
  // the template was loaded.
  EXPECT_EQ(link->target.Get(), copy->GetTransform()->Find("Visual/Body"));
  EXPECT_EQ(link->target->GetLocalScale(), engine::Vector3(2, 2, 2));
  // Assets are shared, not cloned: the copy's reference gives the same instance as a direct load.
  EXPECT_EQ(link->config.Get(), db.Load<TestConfig>("config/other.json").get());
}

// Follows one engine through two single loads, the first by name and the second by index over
// several frames, and checks after each what went and what stayed.
TEST_F(AssetDatabaseTest, SingleLoadsReplaceEverythingButWhatIsKeptAcrossLoads) {
  std::vector<engine::SceneEntry> list;
  engine::LoadReport report;
  ASSERT_TRUE(db.LoadBuildList("scenes/scenes.json", list, report));
  // Scenes are loaded by name or index from this list, so it must be set before the first load.
  engine.Scenes().SetBuildList(list);
  auto* loose = engine::GameObject::Create("Loose");
  // The raw pointer dangles once the object is destroyed; the Ref reads as null instead, which
  // makes the later check possible.
  engine::Ref<engine::GameObject> looseRef(loose);

  std::vector<std::string> loaded;
  engine.Scenes().OnSceneLoaded.Add([&](engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.GetName()); });
  ASSERT_TRUE(engine.Scenes().LoadScene("First"));
  // The load is asked for above, and its result is looked at only after this frame has run.
  Step();
  EXPECT_EQ(loaded, (std::vector<std::string>{"First"}));
  EXPECT_FALSE(looseRef) << "the test scene went with the single load";
  ASSERT_NE(engine::GameObject::Find("A"), nullptr);
  EXPECT_EQ(engine.Scenes().GetActiveScene()->GetName(), "First");

  // Asynchronous: progress moves over several frames, then the scene swaps.
  auto op = engine.Scenes().LoadSceneAsync(1);
  std::vector<float> progress;
  // The cap of 20 frames ends the loop if the load never finishes; the assertion after it then
  // fails instead of the test hanging.
  for (int i = 0; i < 20 && !op->IsDone(); ++i) {
    Step();
    progress.push_back(op->Progress());
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_GE(progress.size(), 4u) << "the load spans frames";
  // Progress may stand still between frames but must never fall back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
  EXPECT_NE(engine::GameObject::Find("Keeper"), nullptr) << "kept across loads";
  auto* linker = engine::GameObject::Find("Linker");
  ASSERT_NE(linker, nullptr);
  // The link must reach the object inside the newly loaded scene, found here by its name for
  // comparison.
  EXPECT_EQ(linker->GetComponent<TestLink>()->target.Get(), engine::GameObject::Find("Obj3")->GetTransform());
  auto* boss = engine::GameObject::Find("Boss");
  ASSERT_NE(boss, nullptr) << "a template copy inside a scene";
  EXPECT_EQ(boss->GetTransform()->GetPosition(), engine::Vector3(5, 0, 5));
  EXPECT_TRUE(boss->IsActiveInHierarchy());

  // Created just before the failing call, as the mixer and scene tests do, to catch the message
  // that goes with the false result.
  engine::LogCapture log;
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(log.Contains("'Nowhere' is not in the build's scene list"));
}

}  // namespace
