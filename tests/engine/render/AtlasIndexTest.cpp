// The atlas index loader: a well-formed index is read completely, and every
// kind of damage is refused with a message naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/AtlasIndex.h"

namespace {

// The damage cases below edit this text by searching for exact pieces of it, so spacing and order
// matter here. The panel fits its page, 70 + 48 = 118 of 128 across and 2 + 48 = 50 of 64 down,
// and its slice borders of 12 + 12 and 10 + 14 fit its 48 by 48 rectangle.
const char* kGood = R"({
  "format": "hordefall-atlas", "version": 1, "atlas": "units",
  "pages": [ {"image": "units.png", "image2x": "units@2x.png", "width": 128, "height": 64} ],
  "frames": [
    {"name": "heroes/knight/walk_0", "page": 0, "x": 2, "y": 2, "w": 32, "h": 40, "pivot": [0.5, 0.1]},
    {"name": "heroes/knight/walk_1", "page": 0, "x": 36, "y": 2, "w": 32, "h": 40, "pivot": [0.5, 0.1]},
    {"name": "ui/panel", "page": 0, "x": 70, "y": 2, "w": 48, "h": 48, "pivot": [0.5, 0.5], "slice": [12, 10, 12, 14]}
  ],
  "animations": [ {"name": "heroes/knight/walk", "frames": 2, "fps": 10, "loop": true} ]
})";

TEST(AtlasIndex, ReadsFramesPagesAndAnimations) {
  std::string error;
  auto index = engine::AtlasIndex::Parse(kGood, "sprites/units.json", "out/sprites", error);
  ASSERT_TRUE(index) << error;
  EXPECT_EQ(index->Name(), "units");
  ASSERT_EQ(index->Pages().size(), 1u);
  // The third argument of Parse is put in front of the image names; the index itself holds bare
  // file names.
  EXPECT_EQ(index->Pages()[0].image, "out/sprites/units.png");
  EXPECT_EQ(index->Pages()[0].image2x, "out/sprites/units@2x.png");
  EXPECT_EQ(index->size(), 3u);

  const engine::SpriteFrame* walk = index->Find("heroes/knight/walk_1");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->rect.x, 36);
  EXPECT_EQ(walk->rect.h, 40);
  EXPECT_FLOAT_EQ(walk->pivot[1], 0.1f);
  // A frame without a "slice" field is still valid and counts as unsliced.
  EXPECT_FALSE(walk->IsSliced());

  const engine::SpriteFrame* panel = index->Find("ui/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsSliced());
  EXPECT_EQ(panel->slice, (std::array<int, 4>{12, 10, 12, 14}));

  // An unknown name gives null, not an error. The animation has two frames, so walk_1 is its last.
  EXPECT_EQ(index->Find("heroes/knight/walk_2"), nullptr);
  const engine::SpriteAnimation* anim = index->FindAnimation("heroes/knight/walk");
  ASSERT_NE(anim, nullptr);
  // The animation stores a count, not a list: frame names are made from its name, an underscore
  // and the index.
  EXPECT_EQ(anim->FrameName(1), "heroes/knight/walk_1");
  EXPECT_TRUE(anim->loop);

  // Walks the index with a range loop and counts the frames that have a name, which must agree
  // with size().
  int visited = 0;
  for (const auto& f : *index) visited += f.name.empty() ? 0 : 1;
  EXPECT_EQ(visited, 3);
}

TEST(AtlasIndex, RefusesDamageNamingFileAndField) {
  struct Case {
    const char* what;
    // The first occurrence of "from" is replaced, so it has to be specific enough to hit the
    // intended field: "[0.5, 0.5]" is found only in the panel.
    std::string from, to;   // text replaced in the good index
    const char* expected;   // part of the message
  };
  // Each case breaks one thing. The large numbers are chosen for conversions: 2147483647 twice
  // overflows an int sum, 4294967310 is 2^32 + 14 and would pass as 14 if cut to 32 bits, and
  // 1e300 fits a double but not a float. 1e400 does not even fit a double, so it is refused as
  // JSON before a field is looked at.
  const Case cases[] = {
      {"not JSON", "\"pages\"", "pages", "sprites/units.json: not a valid JSON object"},
      {"wrong format", "hordefall-atlas", "other", "format"},
      {"newer version", "\"version\": 1", "\"version\": 2", "version"},
      {"no pages", "\"pages\": [", "\"pagez\": [", "pages: must be a non-empty list"},
      {"bad page size", "\"width\": 128", "\"width\": 0", "pages[0].width"},
      {"missing name", "\"name\": \"ui/panel\", ", "", "frames[2].name"},
      {"unknown page", "\"name\": \"ui/panel\", \"page\": 0", "\"name\": \"ui/panel\", \"page\": 3",
       "frames[2] (ui/panel).page: there is no page 3"},
      {"outside its page", "\"x\": 70", "\"x\": 100", "frames[2] (ui/panel): rectangle reaches outside its page"},
      {"pivot out of range", "[0.5, 0.5]", "[0.5, 1.5]", "frames[2] (ui/panel).pivot"},
      {"slice too wide", "[12, 10, 12, 14]", "[30, 10, 30, 14]", "frames[2] (ui/panel).slice: borders are wider"},
      {"negative slice", "[12, 10, 12, 14]", "[12, -1, 12, 14]", "frames[2] (ui/panel).slice"},
      {"name used twice", "walk_1", "walk_0", "frames[1] (heroes/knight/walk_0).name: the name is used twice"},
      {"animation frame missing", "\"frames\": 2", "\"frames\": 3", "frame heroes/knight/walk_2 is missing"},
      // Values of the wrong kind or beyond every range: refused, never a crash.
      {"format of another kind", "\"hordefall-atlas\"", "1", "format: must be \"hordefall-atlas\""},
      {"loop of another kind", "\"loop\": true", "\"loop\": 1", "animations[0].loop: must be true or false"},
      {"slice sum beyond int", "[12, 10, 12, 14]", "[2147483647, 10, 2147483647, 14]", "frames[2] (ui/panel).slice"},
      {"slice beyond int", "[12, 10, 12, 14]", "[12, 10, 12, 4294967310]", "frames[2] (ui/panel).slice"},
      {"pivot beyond float", "[0.5, 0.5]", "[0.5, 1e300]", "frames[2] (ui/panel).pivot"},
      {"fps beyond float", "\"fps\": 10", "\"fps\": 1e300", "animations[0].fps"},
      {"number beyond double", "\"fps\": 10", "\"fps\": 1e400", "not a valid JSON object"},
  };
  for (const auto& c : cases) {
    std::string text = kGood;
    size_t at = text.find(c.from);
    // Stops the test when kGood no longer contains the text: replacing at npos would throw, and
    // the case would no longer test its damage.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, c.from.size(), c.to);
    std::string error;
    auto index = engine::AtlasIndex::Parse(text, "sprites/units.json", "", error);
    // The remaining checks do not stop the loop, so one run shows each case that fails, labelled
    // by its "what" text.
    EXPECT_FALSE(index) << c.what;
    EXPECT_NE(error.find("sprites/units.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AtlasIndex, MissingFileIsAnErrorNotACrash) {
  std::string error;
  // Load reports a file it cannot read in the same way as damage: an empty result and a message
  // with the path.
  EXPECT_FALSE(engine::AtlasIndex::Load("no/such/atlas.json", error));
  EXPECT_NE(error.find("no/such/atlas.json"), std::string::npos);
}

}  // namespace
