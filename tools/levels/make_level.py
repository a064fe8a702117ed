#!/usr/bin/env python3
"""Writes an arena's level scene: the cameras, ground, navigation surface,
walls and game objects of a base level, with this arena's own ground tiles
(rotated at random so the pattern does not repeat), a border of decoration
beyond the walls and obstacles scattered inside, kept clear of the middle
where the hero starts.

    tools/levels/make_level.py --base content/scenes/Meadow.json --arena volcano \
        --background '#3a2c2e' --obstacles spire:0.5,boulder:0.75,vent:0.5,tree:0.55 \
        --edge spire,tree --seed 3 > content/scenes/Volcano.json

The same arguments always write the same scene.
"""

import argparse
import json
import math
import random
import sys

TILE = 4.0          # world units per ground tile
TILE_RANGE = 66     # tiles cover -66 .. 66 on both axes
WALL = 49           # the walls' centre lines
INNER = 44          # obstacles stay inside this square
CLEAR = 8           # and this far from the middle
COUNT = 46          # obstacles inside


def sprite_renderer(sprite, **extra):
    c = {"$type": "SpriteRenderer", "sprite": sprite}
    c.update(extra)
    return c


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--base", required=True)
    p.add_argument("--arena", required=True, help="name in the sprite names: tiles/<arena>/..., obstacles/<arena>/...")
    p.add_argument("--background", required=True)
    p.add_argument("--obstacles", required=True, help="kind:collider radius, comma separated")
    p.add_argument("--edge", required=True, help="kinds of the border decoration, comma separated")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    rng = random.Random(a.seed)
    with open(a.base, encoding="utf-8") as f:
        scene = json.load(f)
    kinds = [(k.split(":")[0], float(k.split(":")[1])) for k in a.obstacles.split(",")]
    edge_kinds = a.edge.split(",")

    objects = []
    for o in scene["objects"]:
        if o["name"] == "Main Camera":
            o["components"][0]["background"] = a.background
        if o["name"] == "Tiles":
            tiles = []
            n = 0
            for i, x in enumerate(range(-TILE_RANGE, TILE_RANGE + 1, int(TILE))):
                for j, z in enumerate(range(-TILE_RANGE, TILE_RANGE + 1, int(TILE))):
                    v = rng.choices([0, 1, 2, 3], weights=[64, 18, 9, 9])[0]
                    tiles.append({"name": f"T{i}_{j}", "position": [float(x), 0, float(z)],
                                  "rotation": [0, rng.choice([0, 90, 180, 270]), 0],
                                  "components": [sprite_renderer(f"tiles/{a.arena}/ground_{v}", alignment="Ground",
                                                                 pixelsPerUnit=16, sortingOrder=-100)]})
                    n += 1
            o["children"] = tiles
        if o["name"] == "Obstacles":
            walls = [c for c in o["children"] if c["name"].startswith("Wall")]
            children = list(walls)
            # Border: two loose rows just beyond each wall.
            e = 0
            for side in range(4):
                for t in range(-48, 49, 3):
                    for row in (0, 1):
                        if rng.random() < 0.35:
                            continue
                        along = t + rng.uniform(-1, 1)
                        across = WALL + 0.2 + row * 1.8 + rng.uniform(-0.5, 0.5)
                        x, z = [(along, across), (along, -across), (across, along), (-across, along)][side]
                        children.append({"name": f"Edge{e}", "position": [round(x, 2), 0, round(z, 2)],
                                         "components": [sprite_renderer(f"obstacles/{a.arena}/{rng.choice(edge_kinds)}",
                                                                        pixelsPerUnit=32)]})
                        e += 1
            placed = []
            k = 0
            while len(placed) < COUNT:
                x, z = rng.uniform(-INNER, INNER), rng.uniform(-INNER, INNER)
                if math.hypot(x, z) < CLEAR or any(math.hypot(x - px, z - pz) < 5 for px, pz in placed):
                    continue
                placed.append((x, z))
                kind, radius = rng.choice(kinds)
                s = rng.uniform(0.9, 1.3)
                children.append({"name": f"{kind}{k}", "layer": "Obstacle", "position": [round(x, 2), 0, round(z, 2)],
                                 "scale": [round(s, 3)] * 3,
                                 "components": [{"$type": "CapsuleCollider", "radius": radius, "height": 2,
                                                 "center": [0, 1, 0]},
                                                sprite_renderer(f"obstacles/{a.arena}/{kind}", pixelsPerUnit=32)]})
                k += 1
            o["children"] = children
        objects.append(o)
    scene["objects"] = objects
    # One object a line, as the other level scenes are written.
    out = ['{"$type": "Scene", "objects": [']
    for i, o in enumerate(objects):
        tail = "," if i < len(objects) - 1 else ""
        if "children" in o and o["name"] in ("Tiles", "Obstacles", "Cameras"):
            head = {k: v for k, v in o.items() if k != "children"}
            text = json.dumps(head)[:-1] + ', "children": ['
            out.append("  " + text)
            for j, c in enumerate(o["children"]):
                out.append("    " + json.dumps(c) + ("," if j < len(o["children"]) - 1 else ""))
            out.append("  ]}" + tail)
        else:
            out.append("  " + json.dumps(o) + tail)
    out.append("]}")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
