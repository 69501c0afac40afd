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

# Facades: sun-warmed plaster and brick with a few cool accents. The list
# keeps eight entries: the layout draws from it with the seeded generator, and
# a different length would move every building after the first.
PALETTE = [
    [0.93, 0.84, 0.70, 1], [0.86, 0.62, 0.48, 1], [0.84, 0.56, 0.45, 1], [0.94, 0.78, 0.52, 1],
    [0.80, 0.82, 0.72, 1], [0.96, 0.92, 0.84, 1], [0.72, 0.76, 0.80, 1], [0.90, 0.70, 0.62, 1],
]
ROOFS = [[0.52, 0.50, 0.49, 1], [0.66, 0.40, 0.30, 1], [0.36, 0.39, 0.43, 1], [0.70, 0.70, 0.68, 1],
         [0.46, 0.58, 0.40, 1]]
AWNINGS = [[0.80, 0.22, 0.20, 1], [0.16, 0.48, 0.40, 1], [0.20, 0.40, 0.66, 1], [0.92, 0.62, 0.16, 1],
           [0.50, 0.30, 0.52, 1]]
GLASS = [0.24, 0.34, 0.46, 1]
GLASS_LIGHT = [0.42, 0.58, 0.72, 1]
SHOP_GLASS = [0.30, 0.42, 0.50, 1]
DOOR = [0.32, 0.22, 0.16, 1]
METAL = [0.78, 0.79, 0.80, 1]


def shade(c, k):
    return [round(min(1.0, v * k), 3) for v in c[:3]] + [1]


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


def dress_building(body, streets, rnd):
    """What makes a box read as a building: a shop-front ground floor on the
    street sides, window bands in one of three styles, a parapet round the
    roof and, on some, rooftop plant. None of it collides: the box itself is
    the building for the rotor and the crash volumes."""
    name = body["name"]
    (x, _, z), (w, h, d) = body["position"], body["scale"]
    color = body["components"][0]["fields"]["color"]
    parts = []

    def add(suffix, pos, size, c, rotation=None):
        parts.append(box(name + suffix, pos, size, c, collider=False, rotation=rotation))

    awning = rnd.choice(AWNINGS)
    for k, (axis, sign) in enumerate(streets):
        along, across = (w, d) if axis == "z" else (d, w)

        def at(u, out, y):
            off = sign * (across / 2 + out)
            return [x + u, y, z + off] if axis == "z" else [x + off, y, z + u]

        def size(a, height, t):
            return [a, height, t] if axis == "z" else [t, height, a]

        # Awnings slope down away from the wall.
        tilt = [8 * sign, 0, 0] if axis == "z" else [0, 0, -8 * sign]
        add("Shop%d" % k, at(0, 0.08, 1.75), size(along * 0.76, 2.3, 0.12), SHOP_GLASS)
        if k == 0:
            add("Door", at(along * 0.3, 0.12, 1.2), size(1.4, 2.4, 0.12), DOOR)
        add("Awning%d" % k, at(0, 0.7, 3.3), size(along * 0.8, 0.14, 1.2), awning, tilt)

    # Floors above the shops: ribbons of glass on offices, windows with light
    # sills on houses, a glass curtain between floor slabs on the towers.
    style = rnd.choice(["ribbon", "curtain", "curtain", "punched"]) if h >= 24 else \
        rnd.choice(["ribbon", "punched", "punched"])
    top = h - 1.8
    if style == "curtain":
        # The tower's own box turns to glass: a glass skin over it would
        # shade every pixel of the tower twice.
        body["components"][0]["fields"]["color"] = GLASS_LIGHT
        floors = max(1, min(5, int((top - 5.0) / 5.0)))
        step = (top - 5.0) / (floors + 1)
        for f in range(floors):
            add("Slab%d" % f, [x, 5.0 + step * (f + 1), z], [w + 0.22, 0.45, d + 0.22], color)
    else:
        bands = max(1, min(4 if style == "ribbon" else 3, int((top - 5.0) / 3.4) + 1))
        step = (top - 5.6) / max(1, bands - 1) if bands > 1 else 0
        for f in range(bands):
            y = 5.6 + step * f
            if style == "ribbon":
                add("Windows%d" % f, [x, y, z], [w + 0.16, 1.6, d + 0.16], GLASS)
            else:
                add("Windows%d" % f, [x, y, z], [w + 0.14, 1.3, d + 0.14], GLASS)
                add("Sill%d" % f, [x, y - 0.78, z], [w + 0.24, 0.2, d + 0.24], shade(color, 1.12))

    # Roof: a parapet in a darker shade, the deck laid on it inside a rim.
    add("Parapet", [x, h + 0.3, z], [w + 0.2, 1.2, d + 0.2], shade(color, 0.86))
    add("Roof", [x, h + 0.94, z], [w - 0.6, 0.08, d - 0.6], rnd.choice(ROOFS))
    extra = rnd.random()
    deck = h + 0.98
    if extra < 0.35:
        for n in range(rnd.randint(1, 2)):
            px, pz = x + rnd.uniform(-0.3, 0.3) * w, z + rnd.uniform(-0.3, 0.3) * d
            add("AC%d" % n, [px, deck + 0.5, pz], [1.6, 1.0, 1.2], METAL)
    elif extra < 0.6:
        px, pz = x + rnd.uniform(-0.25, 0.25) * w, z + rnd.uniform(-0.25, 0.25) * d
        parts.append({"name": name + "Tank", "position": [round(px, 3), round(deck + 1.1, 3), round(pz, 3)],
                      "scale": [2.2, 1.1, 2.2], "components": [
                          {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "color": [0.55, 0.42, 0.32, 1]}}]})
    elif extra < 0.8:
        px, pz = x + rnd.uniform(-0.25, 0.25) * w, z + rnd.uniform(-0.25, 0.25) * d
        add("Stairs", [px, deck + 1.2, pz], [3.0, 2.4, 3.0], shade(color, 0.9))
    return parts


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
    # The dressing draws from its own generator, so the buildings themselves
    # (and with them the colliders the levels are planned around) stay put.
    looks = random.Random(11)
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
                body = box(name, [bx, h / 2, bz], [w, h, d], color, tag="Buildings")
                blocks["children"].append(body)
                # Shop fronts on the sides that face a street, at most three.
                zs = [1 if oz > 0 else -1] if oz else [-1, 1]
                xs = [1 if ox > 0 else -1] if ox else [-1, 1]
                if not ox and not oz:
                    zs = [looks.choice([-1, 1])]
                streets = [("z", v) for v in zs] + [("x", v) for v in xs]
                blocks["children"] += dress_building(body, streets, looks)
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
        # Pale glass bands below the cross, a parapet and a red cross on the
        # roof, so the hospital stands out from the street and from the air.
        box("MainWindows0", [-8, 7.5, 6], [30.16, 1.6, 22.16], GLASS_LIGHT, collider=False),
        box("MainWindows1", [-8, 11.0, 6], [30.16, 1.6, 22.16], GLASS_LIGHT, collider=False),
        box("MainParapet", [-8, 22.3, 6], [30.2, 1.2, 22.2], [0.88, 0.90, 0.93, 1], collider=False),
        box("MainRoof", [-8, 22.94, 6], [29.4, 0.08, 21.4], [0.74, 0.76, 0.79, 1], collider=False),
        box("RoofCrossV", [-8, 23.0, 6], [2.6, 0.06, 10], red, collider=False),
        box("RoofCrossH", [-8, 23.0, 6], [10, 0.06, 2.6], red, collider=False),
        box("WingWindows0", [12, 5.5, 10], [14.16, 1.6, 16.16], GLASS_LIGHT, collider=False),
        box("WingWindows1", [12, 9.0, 10], [14.16, 1.6, 16.16], GLASS_LIGHT, collider=False),
        box("WingParapet", [12, 12.3, 10], [14.2, 1.2, 16.2], [0.86, 0.89, 0.92, 1], collider=False),
        box("WingRoof", [12, 12.94, 10], [13.4, 0.08, 15.4], [0.74, 0.76, 0.79, 1], collider=False),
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
