// Sprites found by name: atlas frames with or without the atlas's name, whole
// PNG files, atlas animations, and names or atlases that are not there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestAtlas.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"

namespace {

// Looks up sprites and animations by name in a small atlas written to disk for each test. The
// library is given the atlas's root folder and then answers Find and FindAnimation without any
// renderer. The first test covers the forms a name can take, the second what happens and what is
// logged when a name or an atlas index is no good.
TEST(SpriteLibraryTest, NamesResolveToFramesFilesAndAnimations) {
  test::TestAtlas atlas("units", {{"heroes/knight/walk_0", {1, 0, 0, 1}, 16, 24, {0.5f, 0.1f}},
                                  {"heroes/knight/walk_1", {1, 0, 0, 1}, 16, 24, {0.5f, 0.1f}}},
                        {{"heroes/knight/walk", 2}});
  engine::SpriteLibrary lib;
  lib.SetRoots({atlas.Root()});

  const engine::Sprite* plain = lib.Find("heroes/knight/walk_1");
  const engine::Sprite* named = lib.Find("units:heroes/knight/walk_1");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(plain->size, engine::Vector2(16, 24));
  EXPECT_EQ(plain->pivot, engine::Vector2(0.5f, 0.1f));
  EXPECT_EQ(plain->uv, named->uv) << "the same frame either way";
  // Compares addresses, not contents: a repeated lookup must return the very same Sprite, so
  // callers can hold on to the pointer.
  EXPECT_EQ(lib.Find("heroes/knight/walk_1"), plain) << "found once, then kept";

  const engine::Sprite* page = lib.Find("sprites/units.png");
  ASSERT_NE(page, nullptr) << "a whole PNG file";
  EXPECT_EQ(page->pivot, engine::Vector2(0.5f, 0.5f));
  // Two frames of 16 pixels would fill 32 side by side, so the page must be wider than that.
  EXPECT_GT(page->size.x, 32);

  auto anim = lib.FindAnimation("units:heroes/knight/walk");
  ASSERT_TRUE(anim.has_value());
  // The animation's count of 2 is expanded into names ending in _0 and _1, each with the atlas's
  // name in front.
  EXPECT_EQ(anim->frames, (std::vector<std::string>{"units:heroes/knight/walk_0", "units:heroes/knight/walk_1"}));
  EXPECT_FALSE(lib.FindAnimation("heroes/knight/fly").has_value());
  EXPECT_EQ(lib.PageTextures(plain->page).picture, nullptr) << "no renderer: no textures, yet names resolve";
}

TEST(SpriteLibraryTest, MissingNamesAndBrokenAtlasesAreReportedOnce) {
  test::TestAtlas atlas("units", {{"slime_0", {0, 1, 0, 1}}});
  // This is valid JSON that has a format but no frames. The temporary stream closes at the end of
  // the statement, so the file is complete before the library looks for it.
  std::ofstream(std::filesystem::path(atlas.Root()) / "sprites" / "broken.json") << R"({"format": "hordefall-atlas"})";
  engine::SpriteLibrary lib;
  lib.SetRoots({atlas.Root()});
  engine::LogCapture log;
  EXPECT_EQ(lib.Find("bat_0"), nullptr);
  EXPECT_EQ(lib.Find("bat_0"), nullptr);
  EXPECT_EQ(lib.Find("units:bat_0"), nullptr);
  EXPECT_EQ(lib.Find("sprites/none.png"), nullptr);
  EXPECT_NE(lib.Find("slime_0"), nullptr) << "the good atlas still serves";
  int batLines = 0;
  // The search includes the opening quote, so a line about "units:bat_0" is not counted with those
  // about the bare name.
  for (const auto& line : log.Errors()) batLines += line.find("\"bat_0\"") != std::string::npos;
  EXPECT_EQ(batLines, 1) << "one line per missing name, not one per frame";
  EXPECT_TRUE(log.Contains("broken.json")) << "the broken index is named";
  EXPECT_TRUE(log.Contains("\"units:bat_0\": the atlas \"units\" has no such frame"));
  EXPECT_TRUE(log.Contains("sprites/none.png"));
}

}  // namespace
