#!/usr/bin/env python3
"""Generates the people of the rescue scenes as prefabs in content/prefabs/:

    patient.json           a patient lying on his back under a blanket
    stretcher.json         a wheeled stretcher with the patient on it
    paramedic.json         a paramedic standing
    paramedic_seated.json  a paramedic sitting (on a bench, a seat edge)

Each is built from primitives with its feet (or wheels) at y = 0 and faces
+z (a lying figure has his head towards +z), so a scene places one by
position and yaw alone. They are visuals only: no colliders, so dropping a
figure into a level never changes what the vehicles run into.

    python3 tools/make_figures.py
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PREFABS = ROOT / "content" / "prefabs"

SKIN = [0.93, 0.76, 0.62, 1]
HAIR = [0.30, 0.20, 0.14, 1]
SHIRT = [0.58, 0.72, 0.86, 1]
JEANS = [0.25, 0.32, 0.48, 1]
SHOES = [0.16, 0.14, 0.13, 1]
BLANKET = [0.84, 0.24, 0.20, 1]
HEM = [0.97, 0.95, 0.92, 1]
UNIFORM = [0.15, 0.44, 0.32, 1]
TROUSERS = [0.14, 0.18, 0.28, 1]
HI_VIS = [0.97, 0.86, 0.18, 1]
METAL = [0.74, 0.76, 0.80, 1]
MATTRESS = [0.20, 0.30, 0.46, 1]
WHITE = [0.97, 0.97, 0.97, 1]
RUBBER = [0.10, 0.10, 0.11, 1]


def part(name, pos, scale, shape, color, emissive=0.0, rotation=None, shadow=True):
    f = {"mesh": shape, "color": color}
    if emissive:
        f["emissive"] = emissive
    if not shadow:
        f["cast_shadow"] = False
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshRenderer", "fields": f}]}
    if rotation:
        o["rotation"] = rotation
    return o


def pair(name, x, pos, scale, shape, color, **kw):
    """Left and right copies of a limb, `x` either side of the middle."""
    return [part(name + side, (sx * x, pos[1], pos[2]), scale, shape, color, **kw)
            for side, sx in (("L", 1), ("R", -1))]


def patient():
    # Lying face up: the hair sits under and behind the head so the face shows
    # from above; the arms lie on the blanket, which reads better from the
    # high cut-scene cameras than arms tucked under it.
    kids = [part("Head", (0, 0.12, 0.74), (0.23, 0.23, 0.23), "sphere", SKIN),
            part("Hair", (0, 0.095, 0.775), (0.245, 0.2, 0.235), "sphere", HAIR, shadow=False),
            part("Torso", (0, 0.11, 0.33), (0.40, 0.20, 0.58), "box", SHIRT),
            part("Hips", (0, 0.10, -0.02), (0.36, 0.18, 0.2), "box", JEANS, shadow=False)]
    kids += pair("Leg", 0.095, (0, 0.08, -0.52), (0.15, 0.15, 0.82), "box", JEANS, shadow=False)
    kids += pair("Foot", 0.095, (0, 0.14, -0.97), (0.11, 0.17, 0.09), "box", SHOES, shadow=False)
    kids += [part("Blanket", (0, 0.205, -0.28), (0.60, 0.05, 1.36), "box", BLANKET),
             part("Hem", (0, 0.207, 0.40), (0.61, 0.055, 0.10), "box", HEM, shadow=False)]
    kids += pair("Arm", 0.2, (0, 0.265, 0.27), (0.11, 0.1, 0.52), "box", SHIRT, shadow=False)
    kids += pair("Hand", 0.2, (0, 0.265, -0.03), (0.1, 0.09, 0.12), "sphere", SKIN, shadow=False)
    return {"name": "Patient", "children": kids}


def stretcher():
    kids = [part("Mattress", (0, 0.78, 0), (0.60, 0.12, 1.95), "box", MATTRESS),
            part("Pillow", (0, 0.87, 0.76), (0.44, 0.08, 0.32), "box", WHITE, shadow=False)]
    kids += pair("Rail", 0.32, (0, 0.74, 0), (0.04, 0.04, 2.1), "box", METAL, shadow=False)
    kids += [part("HandleHead", (0, 0.76, 1.07), (0.68, 0.035, 0.035), "box", METAL, shadow=False),
             part("HandleFoot", (0, 0.76, -1.07), (0.68, 0.035, 0.035), "box", METAL, shadow=False)]
    for end, z in (("Head", 0.75), ("Foot", -0.75)):
        kids += pair("Post" + end, 0.25, (0, 0.42, z), (0.04, 0.6, 0.04), "box", METAL, shadow=False)
        kids += pair("Wheel" + end, 0.25, (0, 0.065, z), (0.13, 0.025, 0.13), "cylinder", RUBBER,
                     rotation=[0, 0, 90], shadow=False)
    kids += pair("Base", 0.25, (0, 0.14, 0), (0.04, 0.04, 1.55), "box", METAL, shadow=False)
    kids.append({"prefab": "patient", "name": "Patient", "position": [0, 0.84, 0.03]})
    return {"name": "Stretcher", "children": kids}


def paramedic_upper(hip_y, arm_rotation=None):
    """Torso, arms and head of a paramedic whose hips are at `hip_y`."""
    top = hip_y + 0.62
    kids = [part("Torso", (0, hip_y + 0.31, 0), (0.44, 0.62, 0.26), "box", UNIFORM),
            part("BandLow", (0, hip_y + 0.14, 0), (0.455, 0.07, 0.275), "box", HI_VIS, 0.25, shadow=False),
            part("BandHigh", (0, hip_y + 0.42, 0), (0.455, 0.05, 0.275), "box", HI_VIS, 0.25, shadow=False),
            part("Neck", (0, top + 0.04, 0), (0.11, 0.08, 0.11), "box", SKIN, shadow=False),
            part("Head", (0, top + 0.19, 0), (0.24, 0.24, 0.24), "sphere", SKIN),
            part("Cap", (0, top + 0.29, -0.01), (0.25, 0.07, 0.25), "box", UNIFORM, shadow=False),
            part("Peak", (0, top + 0.265, 0.15), (0.2, 0.02, 0.1), "box", UNIFORM, shadow=False)]
    kids += pair("Arm", 0.285, (0, hip_y + 0.3, 0), (0.11, 0.6, 0.13), "box", UNIFORM, rotation=arm_rotation,
                 shadow=False)
    kids += pair("Hand", 0.285, (0, hip_y - 0.02, 0.02), (0.11, 0.11, 0.11), "sphere", SKIN, shadow=False)
    return kids


def paramedic():
    kids = pair("Boot", 0.1, (0, 0.05, 0.04), (0.13, 0.1, 0.26), "box", SHOES, shadow=False)
    kids += pair("Leg", 0.1, (0, 0.49, 0), (0.15, 0.8, 0.17), "box", TROUSERS)
    kids.append(part("Hips", (0, 0.9, 0), (0.38, 0.12, 0.2), "box", TROUSERS, shadow=False))
    return {"name": "Paramedic", "children": kids + paramedic_upper(0.94)}


def paramedic_seated(seat=0.45):
    kids = pair("Boot", 0.1, (0, 0.05, 0.47), (0.13, 0.1, 0.26), "box", SHOES, shadow=False)
    kids += pair("Shin", 0.1, (0, (seat + 0.04) / 2, 0.45), (0.14, seat - 0.02, 0.15), "box", TROUSERS, shadow=False)
    kids += pair("Thigh", 0.1, (0, seat + 0.07, 0.22), (0.15, 0.14, 0.5), "box", TROUSERS)
    return {"name": "ParamedicSeated", "children": kids + paramedic_upper(seat + 0.08)}


def main():
    for file, root in (("patient", patient()), ("stretcher", stretcher()), ("paramedic", paramedic()),
                       ("paramedic_seated", paramedic_seated())):
        out = PREFABS / (file + ".json")
        out.write_text(json.dumps(root, indent=1) + "\n")
        print("wrote", out.relative_to(ROOT))


if __name__ == "__main__":
    main()
