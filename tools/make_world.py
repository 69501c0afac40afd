#!/usr/bin/env python3
"""Generates the coastal city that every level stands in: content/prefabs/world_city.json.

The city is a road grid south of a beach, with the sea to the north and an
island out in the bay. Buildings are tagged "Buildings" and the sea "Water",
which the helicopter's crash and the rewind volumes look for. The layout is
seeded, so the output is the same every run; edit the constants and rerun.

    python3 tools/make_world.py
"""
import json
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "prefabs" / "world_city.json"

ROAD_W = 12.0          # road width (m)
PITCH = 64.0           # distance between road centre lines
ROADS_X = [-160 + PITCH * k for k in range(6)]   # north-south roads at these x
ROADS_Z = [-160 + PITCH * k for k in range(5)]   # east-west roads at these z (last one: the promenade, z = 96)
LAND_Z_MAX = 118.0     # the beach starts here; the sea beyond
HOSPITAL_BLOCK = (1, 1)  # block (i, j): between roads i..i+1 in x and j..j+1 in z

PALETTE = [
    [0.93, 0.87, 0.76, 1], [0.85, 0.72, 0.62, 1], [0.76, 0.83, 0.90, 1], [0.90, 0.80, 0.55, 1],
    [0.80, 0.86, 0.78, 1], [0.95, 0.92, 0.88, 1], [0.70, 0.74, 0.82, 1], [0.89, 0.68, 0.58, 1],
]
ROOF = [0.45, 0.47, 0.52, 1]
GLASS = [0.24, 0.34, 0.46, 1]


def box(name, pos, size, color, tag=None, collider=True, rotation=None, extra=None):
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in size],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "color": color}}]}
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    if collider:
        o["components"].append({"type": "BoxCollider", "fields": {"size": [1, 1, 1]}})
    if extra:
        o["components"].extend(extra)
    return o


def cylinder(name, pos, radius, height, color, collider=True):
    o = {"name": name, "position": pos, "scale": [radius * 2, height, radius * 2],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": color}}]}
    if collider:
        o["components"].append({"type": "BoxCollider", "fields": {"size": [0.8, 1, 0.8]}})
    return o


def tree(name, x, z, rnd):
    h = rnd.uniform(3.5, 6.0)
    return {"name": name, "position": [x, 0, z], "children": [
        {"name": "Trunk", "position": [0, h * 0.3, 0], "scale": [0.5, h * 0.6, 0.5],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.45, 0.32, 0.22, 1]}}]},
        {"name": "Crown", "position": [0, h * 0.75, 0], "scale": [h * 0.6, h * 0.6, h * 0.6],
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere",
                                                             "color": [0.30, rnd.uniform(0.55, 0.68), 0.30, 1]}}]}]}


def main():
    rnd = random.Random(7)
    children = []
    # Lighting and sky for the whole level.
    children.append({"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"color": [1.0, 0.96, 0.88, 1], "intensity": 1.05}}]})
    children.append({"name": "Sky", "components": [{"type": "RenderSettings", "fields": {
        "sky_top": [0.36, 0.60, 0.92, 1], "sky_bottom": [0.80, 0.89, 0.97, 1],
        "ambient_sky": [0.55, 0.62, 0.72, 1], "ambient_ground": [0.35, 0.33, 0.30, 1],
        "fog": True, "fog_color": [0.80, 0.88, 0.96, 1], "fog_start": 250, "fog_end": 900,
        "ground_color": [0.42, 0.62, 0.35, 1]}}]})

    # Sea under everything, land on top of it in the south, a beach between.
    children.append(box("Sea", [0, -1.0, 150], [2400, 1, 2400], [0.16, 0.45, 0.70, 1], tag="Water"))
    land_depth = LAND_Z_MAX + 260
    children.append(box("Land", [0, -0.5, LAND_Z_MAX - land_depth / 2], [520, 1, land_depth], [0.42, 0.62, 0.35, 1]))
    children.append(box("Beach", [0, -0.45, LAND_Z_MAX + 9], [520, 1, 18], [0.93, 0.85, 0.62, 1]))
    # The island out in the bay, with its own little beach and palms.
    children.append({"name": "Island", "position": [0, 0, 300], "children": [
        cylinder("Sand", [0, -0.4, 0], 46, 1.2, [0.93, 0.85, 0.62, 1]),
        cylinder("Grass", [0, 0.1, 0], 34, 0.4, [0.45, 0.66, 0.36, 1], collider=False),
    ] + [tree("Palm%d" % k, 25 * __import__("math").cos(k * 1.3), 25 * __import__("math").sin(k * 1.3), rnd)
         for k in range(5)]})

    # Roads: asphalt strips with dashed centre lines.
    roads = {"name": "Roads", "children": []}
    z_min, z_max = ROADS_Z[0] - 40, ROADS_Z[-1] + 6
    x_min, x_max = ROADS_X[0] - 40, ROADS_X[-1] + 40
    for k, x in enumerate(ROADS_X):
        roads["children"].append(box("RoadNS%d" % k, [x, 0.01, (z_min + z_max) / 2], [ROAD_W, 0.02, z_max - z_min],
                                     [0.22, 0.23, 0.25, 1], collider=False))
    for k, z in enumerate(ROADS_Z):
        roads["children"].append(box("RoadEW%d" % k, [(x_min + x_max) / 2, 0.012, z], [x_max - x_min, 0.02, ROAD_W],
                                     [0.22, 0.23, 0.25, 1], collider=False))
    children.append(roads)
    marks = {"name": "Markings", "children": []}
    n = 0
    for x in ROADS_X:
        z = z_min + 4
        while z < z_max - 4:
            if all(abs(z - rz) > ROAD_W for rz in ROADS_Z):
                marks["children"].append(box("Dash%d" % n, [x, 0.03, z], [0.3, 0.02, 3], [0.95, 0.95, 0.9, 1],
                                             collider=False))
                n += 1
            z += 8
    children.append(marks)

    # City blocks between the roads; the hospital takes one.
    blocks = {"name": "City", "children": []}
    for i in range(len(ROADS_X) - 1):
        for j in range(len(ROADS_Z) - 1):
            cx = (ROADS_X[i] + ROADS_X[i + 1]) / 2
            cz = (ROADS_Z[j] + ROADS_Z[j + 1]) / 2
            inner = PITCH - ROAD_W - 6  # leave a sidewalk
            blocks["children"].append(box("Sidewalk%d_%d" % (i, j), [cx, 0.06, cz], [PITCH - ROAD_W, 0.12, PITCH - ROAD_W],
                                          [0.72, 0.72, 0.70, 1], collider=False))
            if (i, j) == HOSPITAL_BLOCK:
                continue
            parts = rnd.choice([1, 2, 2, 4])
            cells = [(0, 0)] if parts == 1 else ([(-0.25, 0), (0.25, 0)] if parts == 2 else
                                                  [(-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25)])
            for k, (ox, oz) in enumerate(cells):
                w = inner * (1.0 if parts == 1 else 0.46) * rnd.uniform(0.75, 0.95)
                d = inner * (1.0 if parts != 4 else 0.46) * rnd.uniform(0.75, 0.95)
                h = rnd.choice([9, 12, 15, 18, 24, 30, 36])
                color = rnd.choice(PALETTE)
                bx, bz = cx + ox * inner, cz + oz * inner
                name = "Building%d_%d_%d" % (i, j, k)
                blocks["children"].append(box(name, [bx, h / 2, bz], [w, h, d], color, tag="Buildings"))
                blocks["children"].append(box(name + "Roof", [bx, h + 0.4, bz], [w * 0.92, 0.8, d * 0.92], ROOF,
                                              collider=False))
                # Window bands round every floor or two: a ribbon of glass
                # standing just proud of the walls, so the block reads as a building.
                for f, y in enumerate(range(4, int(h) - 1, 6 if h <= 18 else 8)):
                    if f >= 4:
                        break
                    blocks["children"].append(box("%sWindows%d" % (name, f), [bx, y, bz], [w + 0.16, 1.3, d + 0.16],
                                                  GLASS, collider=False))
            # A tree or two on the corners.
            for t in range(2):
                blocks["children"].append(tree("Tree%d_%d_%d" % (i, j, t), cx + (t * 2 - 1) * (inner / 2 + 1.5),
                                               cz - inner / 2 - 1.5, rnd))
    children.append(blocks)

    # The hospital: a white block with red crosses, an entrance canopy and a
    # helipad beside it. Bays and the pad's trigger come with each level.
    hi, hj = HOSPITAL_BLOCK
    hx = (ROADS_X[hi] + ROADS_X[hi + 1]) / 2
    hz = (ROADS_Z[hj] + ROADS_Z[hj + 1]) / 2
    white, red = [0.96, 0.96, 0.97, 1], [0.85, 0.15, 0.15, 1]
    children.append({"name": "Hospital", "position": [hx, 0, hz], "children": [
        box("Main", [-8, 11, 6], [30, 22, 22], white, tag="Buildings"),
        box("Wing", [12, 6, 10], [14, 12, 16], [0.90, 0.93, 0.96, 1], tag="Buildings"),
        box("CrossV", [-8, 17, -5.1], [2, 7, 0.2], red, collider=False),
        box("CrossH", [-8, 17, -5.15], [7, 2, 0.2], red, collider=False),
        box("Canopy", [-8, 4.2, -7.5], [12, 0.4, 5], [0.75, 0.80, 0.86, 1], collider=False),
        box("Forecourt", [0, 0.13, -16], [46, 0.04, 14], [0.33, 0.35, 0.38, 1], collider=False),
        box("Pad", [14, 0.15, -4], [12, 0.1, 12], [0.30, 0.32, 0.35, 1], collider=False),
        box("PadH1", [12.3, 0.22, -4], [0.8, 0.05, 5], [0.97, 0.97, 0.97, 1], collider=False),
        box("PadH2", [15.7, 0.22, -4], [0.8, 0.05, 5], [0.97, 0.97, 0.97, 1], collider=False),
        box("PadH3", [14, 0.22, -4], [2.6, 0.05, 0.8], [0.97, 0.97, 0.97, 1], collider=False),
    ]})

    # Promenade lamps along the beach road.
    lamps = {"name": "Lamps", "children": []}
    for k, x in enumerate(range(-200, 201, 40)):
        lamps["children"].append(box("Lamp%d" % k, [x, 2.5, ROADS_Z[-1] + 9], [0.25, 5, 0.25], [0.3, 0.3, 0.32, 1],
                                     collider=False))
    children.append(lamps)

    world = {"name": "World", "children": children}
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text(json.dumps(world, indent=1) + "\n")
    print("wrote", OUT.relative_to(ROOT), "with", sum(1 for _ in iter_objects(world)), "objects")


def iter_objects(o):
    yield o
    for c in o.get("children", []):
        yield from iter_objects(c)


if __name__ == "__main__":
    main()
