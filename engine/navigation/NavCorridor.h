#pragma once
// An agent's way over the navigation mesh: where it stands on the mesh, the
// polygons from the one it stands in to the one holding its target, and the
// target point. It gives exactly the results of Detour's path corridor (to
// the last bit), and makes the steady case of a chasing agent cheap: a move
// that stays inside the polygon it stands in needs no surface search (and on
// a flat polygon no height look-up), the straight path starts from the
// position without a boundary test when that move found it inside, and the
// point where the straight path ends is kept until the target or the last
// polygon changes. Anything unusual (off-mesh links, links between tiles, a
// failing query) goes through Detour's own functions.
//
// Positions are x, y, z float triples on the mesh. A corridor belongs to one
// mesh generation: after a rebuild its owner resets it before using it.

#include <DetourNavMesh.h>

#include <memory>

namespace engine {

class NavMesh;

class NavCorridor {
 public:
  explicit NavCorridor(int maxPath);

  // Stands at pos in the polygon ref, with no way beyond it.
  void Reset(dtPolyRef ref, const float* pos);
  // The way to target through path[0..count) (count at most the maximum).
  void SetCorridor(const float* target, const dtPolyRef* path, int count);

  // Moves the position towards npos along the surface, keeping the way;
  // false (and nothing changes) when the mesh refuses the move.
  bool MovePosition(const float* npos, const NavMesh& mesh);
  // Moves the target towards npos along the surface from the last polygon.
  bool MoveTargetPosition(const float* npos, const NavMesh& mesh);
  // Up to max corners of the straight path ahead (positions, straight-path
  // flags, polygons), without those closer than 1 cm to the position.
  int FindCorners(float* verts, unsigned char* flags, dtPolyRef* polys, int max, const NavMesh& mesh);

  const float* Pos() const { return _pos; }
  const float* Target() const { return _target; }
  dtPolyRef FirstPoly() const { return _count ? _path[0] : 0; }
  const dtPolyRef* Path() const { return _path.get(); }
  int PathCount() const { return _count; }

 private:
  // The straight path from the position to the target (Detour's string
  // pulling, without area or crossing vertices); returns the count.
  int StraightPath(float* verts, unsigned char* flags, dtPolyRef* polys, int max, const NavMesh& mesh);
  // The point of the last polygon nearest to the target, kept between calls.
  bool EndPoint(const NavMesh& mesh, float* end);

  std::unique_ptr<dtPolyRef[]> _path;
  int _max;
  int _count = 0;
  float _pos[3] = {0, 0, 0};
  float _target[3] = {0, 0, 0};
  // The polygon the position was last found inside by Detour's
  // point-in-polygon test (so its nearest boundary point is itself); 0 = not known.
  dtPolyRef _inside = 0;
  // The last end point: for the target _endFor in polygon _endRef of mesh generation _endGeneration.
  dtPolyRef _endRef = 0;
  int _endGeneration = -1;
  float _endFor[3] = {0, 0, 0};
  float _end[3] = {0, 0, 0};
};

}  // namespace engine
