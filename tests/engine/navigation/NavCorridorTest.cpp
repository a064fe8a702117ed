// The agents' corridor against Detour's own path corridor: the same moves of
// position and target, re-plans and corner queries on a mesh with obstacles
// (funnels that turn) and a flight of low steps (polygons that are not
// flat) must give the same positions, polygons and corners, bit for bit.

#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/navigation/NavCorridor.h"
#include "engine/navigation/NavMesh.h"

namespace {

using engine::ShapePiece;
using engine::Vector3;

constexpr int kMaxPath = 256;

engine::ColliderShape Prism(float x, float z, float halfX, float halfZ, float yMin, float yMax, float yaw = 0) {
  engine::ColliderShape s;
  ShapePiece p;
  p.kind = ShapePiece::Kind::Box;
  p.center = {x, z};
  p.halfExtents = {halfX, halfZ};
  p.yaw = yaw;
  s.Add(p);
  s.yMin = yMin;
  s.yMax = yMax;
  return s;
}

class NavCorridorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<engine::ColliderShape> walkable{Prism(0, 0, 20, 20, -1, 0)};
    // Low steps along one side: each a little higher than the last.
    for (int i = 0; i < 6; ++i) walkable.push_back(Prism(-14.0f + 1.5f * i, 15, 0.75f, 4, -1, 0.15f * (i + 1)));
    const std::vector<engine::ColliderShape> obstacles{
        Prism(0, 0, 0.5f, 8, 0, 2), Prism(8, -6, 2, 2, 0, 2, 0.6f), Prism(-8, -8, 3, 1, 0, 2, -0.3f),
        Prism(9, 9, 1.5f, 1.5f, 0, 2, 0.2f), Prism(-6, 4, 1, 3, 0, 2)};
    ASSERT_TRUE(mesh.Build(engine::NavMeshBuildSettings{}, walkable, obstacles));
  }

  dtPolyRef Nearest(const Vector3& p, Vector3& at) const {
    return mesh.FindNearest(p, Vector3(2, 4, 2), at);
  }

  engine::NavMesh mesh;
};

bool SameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, sizeof(float) * n) == 0; }

TEST_F(NavCorridorTest, MovesReplansAndCornersMatchDetoursCorridorBitForBit) {
  // Both kinds of polygon must be walked over, or half of the corridor goes untested.
  int flat = 0, sloped = 0;
  const dtNavMesh& nav = *mesh.Detour();
  const dtMeshTile* tile = nav.getTile(0);
  for (int p = 0; p < tile->header->polyCount; ++p) {
    float h;
    (mesh.FlatHeight(nav.getPolyRefBase(tile) | static_cast<dtPolyRef>(p), h) ? flat : sloped) += 1;
  }
  ASSERT_GT(flat, 0);
  ASSERT_GT(sloped, 0);

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> field(-19, 19), unit(-1, 1), chance(0, 1);
  for (int agent = 0; agent < 24; ++agent) {
    dtPathCorridor reference;
    reference.init(kMaxPath);
    engine::NavCorridor corridor(kMaxPath);
    Vector3 at;
    const dtPolyRef start = Nearest(Vector3(field(rng), 0, field(rng)), at);
    ASSERT_NE(start, 0u);
    reference.reset(start, &at.x);
    corridor.Reset(start, &at.x);
    Vector3 goal(field(rng), 0, field(rng));

    for (int step = 0; step < 400; ++step) {
      const std::string where = "agent " + std::to_string(agent) + " step " + std::to_string(step);
      const float roll = chance(rng);
      if (step == 0 || roll < 0.02f) {
        // A new plan to a new goal, as an agent that re-paths far.
        goal = Vector3(field(rng), 0, field(rng));
        Vector3 end;
        const dtPolyRef endRef = Nearest(goal, end);
        if (!endRef) continue;
        dtPolyRef path[kMaxPath];
        int count = 0;
        mesh.Query()->findPath(reference.getFirstPoly(), endRef, reference.getPos(), &end.x, mesh.Filter(), path,
                               &count, kMaxPath);
        if (count == 0) continue;
        reference.setCorridor(&end.x, path, count);
        corridor.SetCorridor(&end.x, path, count);
      } else if (roll < 0.12f) {
        // The chased target slides a little (or now and then far, into a wall).
        const float reach = roll < 0.03f ? 6.0f : 0.6f;
        const Vector3 to(reference.getTarget()[0] + reach * unit(rng), reference.getTarget()[1],
                         reference.getTarget()[2] + reach * unit(rng));
        ASSERT_EQ(reference.moveTargetPosition(&to.x, mesh.Query(), mesh.Filter()),
                  corridor.MoveTargetPosition(&to.x, mesh))
            << where;
      } else {
        // A step towards the next corner with some push aside; now and then
        // a long shove (across polygons, into obstacles and off the edge).
        float c[3 * 2];
        unsigned char f[2];
        dtPolyRef r[2];
        const int n = reference.findCorners(c, f, r, 2, mesh.Query(), mesh.Filter());
        const float* p = reference.getPos();
        float dx = unit(rng) * 0.1f, dz = unit(rng) * 0.1f;
        if (n > 0) {
          dx += (c[0] - p[0]) * 0.15f;
          dz += (c[2] - p[2]) * 0.15f;
        }
        if (roll > 0.97f) {
          dx = unit(rng) * 5;
          dz = unit(rng) * 5;
        }
        const Vector3 to(p[0] + dx, p[1] + unit(rng) * 0.2f, p[2] + dz);
        ASSERT_EQ(reference.movePosition(&to.x, mesh.Query(), mesh.Filter()), corridor.MovePosition(&to.x, mesh))
            << where;
      }

      ASSERT_TRUE(SameBits(reference.getPos(), corridor.Pos(), 3)) << where;
      ASSERT_TRUE(SameBits(reference.getTarget(), corridor.Target(), 3)) << where;
      ASSERT_EQ(reference.getPathCount(), corridor.PathCount()) << where;
      ASSERT_EQ(0, std::memcmp(reference.getPath(), corridor.Path(), sizeof(dtPolyRef) * corridor.PathCount()))
          << where;
      for (const int max : {2, 32}) {
        float wantVerts[3 * 32], gotVerts[3 * 32];
        unsigned char wantFlags[32], gotFlags[32];
        dtPolyRef wantPolys[32], gotPolys[32];
        const int want = reference.findCorners(wantVerts, wantFlags, wantPolys, max, mesh.Query(), mesh.Filter());
        const int got = corridor.FindCorners(gotVerts, gotFlags, gotPolys, max, mesh);
        ASSERT_EQ(want, got) << where << " corners " << max;
        EXPECT_TRUE(SameBits(wantVerts, gotVerts, 3 * got)) << where << " corners " << max;
        EXPECT_EQ(0, std::memcmp(wantFlags, gotFlags, static_cast<size_t>(got))) << where;
        EXPECT_EQ(0, std::memcmp(wantPolys, gotPolys, sizeof(dtPolyRef) * got)) << where;
      }
    }
  }
}

}  // namespace
