#!/usr/bin/env python3
"""Generates the 28 level scenes (content/scenes/<Level>.json) and the build list.

Every level stands in the coastal city (prefab world_city) and is composed
from prefabs: the level canvas, the vehicles with their HUDs, the pickup
sites, bays, landing circles and zones, crash volumes and traffic. What
differs per level is its mission, given in the table LEVELS at the bottom:
a list of legs (drive to a pickup, drive to a bay, fly to a landing zone,
airlift) with their places in the city, plus the countdown and hazards.

Components that depend on the build index (landing zone, bays, cut-scene)
behave differently per position in the list, so the mission kinds are
chosen to fit the index each level has (see the comments in LEVELS).

    python3 tools/make_levels.py
"""
import json
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

BUILD = ["Splash", "Menu",
         "Level1", "Level9", "Level9B", "Level9C", "Level2", "Level2B", "Level3", "Level4", "Level14", "Level15",
         "Level5", "Level10", "Level6", "Level11", "Level7", "Level12", "Level8", "Level13"] + \
        ["Newlevel%d" % i for i in range(1, 11)]

# World landmarks (see tools/make_world.py).
HOSPITAL_PAD = (-50.0, -76.0)       # the pad beside the hospital
ISLAND = (0.0, 300.0)
RESCUE_BASE = (-200.0, 0.25, -215.0)  # the air-rescue pad in the open field south-west of town
ISLAND_TOP = 0.2
AMB = "AMBULANCE 06"
THROTTLE = "HUD/HeliControls/Heli_speedThrotle"
AMB2 = "AMBULANCE 06 (1)"
HELI = "HelicopterModel"

ORANGE = [1.0, 0.55, 0.1, 1]
GREEN = [0.2, 0.85, 0.35, 1]
RED = [0.9, 0.15, 0.12, 1]
BLUE = [0.2, 0.55, 0.95, 1]
WHITE = [1, 1, 1, 1]


# ---------------------------------------------------------------- helpers

def comp(type_, **fields):
    return {"type": type_, "fields": fields} if fields else {"type": type_}


def mesh(shape, color, emissive=0.0, shadow=True):
    f = {"mesh": shape, "color": color}
    if emissive:
        f["emissive"] = emissive
    if not shadow:
        f["cast_shadow"] = False
    return comp("MeshRenderer", **f)


def obj(name, pos=None, children=None, components=None, tag=None, active=True, rotation=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def visual(name, pos, scale, shape, color, emissive=0.0, rotation=None):
    return obj(name, pos, components=[mesh(shape, color, emissive, shadow=False)], scale=scale, rotation=rotation)


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return comp("RectTransform", anchor_min=list(anchor), anchor_max=list(anchor), pivot=[0.5, 0.5],
                anchored_position=list(pos), size_delta=list(size))


def ui_text(name, t, pos, size=(900, 60), anchor=(0.5, 1), font_size=30, active=True, color=WHITE):
    return obj(name, active=active, components=[rect(pos, size, anchor), comp(
        "Text", text=t, font_size=font_size, color=color, raycast_target=False, font="DejaVuSans-Bold")])


def ui_button(name, label, pos, size, bindings, anchor=(0.5, 0.5), color=ORANGE, active=True, font_size=28):
    # Nine-sliced like the prefab's buttons, so a wide button keeps round corners.
    return obj(name, active=active, components=[
        rect(pos, size, anchor), comp("Image", color=color, sprite="button_rounded", slice_border=40, slice_units=22),
        comp("Button", onClick=bindings)],
               children=[obj("Label", components=[rect((0, 0), size), comp(
                   "Text", text=label, font_size=font_size, color=WHITE, raycast_target=False, font="DejaVuSans-Bold")])])


def ui_image(name, sprite, pos, size, anchor=(0.5, 0.5), active=True):
    return obj(name, active=active, components=[rect(pos, size, anchor),
                                                comp("Image", sprite=sprite, raycast_target=False)])


def trigger_box(size, center=(0, 0, 0)):
    return comp("BoxCollider", is_trigger=True, size=list(size), center=list(center))


def beacon(name, pos, color, height=30.0, active=True, tag=None, extra=None, ring=True):
    """A marker visible from afar: a glowing pole with a ring at its foot."""
    kids = [visual("Pole", (0, height / 2, 0), [0.7, height, 0.7], "cylinder", color, 0.8)]
    if ring:
        kids.append(visual("Ring", (0, 0.08, 0), [9, 0.06, 9], "cylinder", color, 0.5))
    return obj(name, pos, children=kids, active=active, tag=tag, components=extra)


def hoop(name, pos, color=ORANGE, active=True, tag=None, components=None, size=18.0, rotation=None):
    """A route hoop for the helicopter: a glowing frame it flies through."""
    s = size
    bars = [visual("Top", (0, s / 2, 0), [s, 0.8, 0.8], "box", color, 0.8),
            visual("Bottom", (0, -s / 2, 0), [s, 0.8, 0.8], "box", color, 0.8),
            visual("Left", (-s / 2, 0, 0), [0.8, s, 0.8], "box", color, 0.8),
            visual("Right", (s / 2, 0, 0), [0.8, s, 0.8], "box", color, 0.8)]
    return obj(name, pos, children=bars, active=active, tag=tag, components=components, rotation=rotation)


def yaw_towards(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def look_at(eye, target):
    """The rotation of a camera at `eye` looking at `target` (pitch down positive)."""
    dx, dy, dz = (target[k] - eye[k] for k in range(3))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


# ---------------------------------------------------------------- level builder

class Level:
    def __init__(self, mission, index):
        self.mission = mission
        self.index = index
        self.name = mission["scene"]
        self.objects = []
        self.canvas_children = []
        self.hud_children = []     # drawn under the level's screens
        self.arrow_children = {}   # vehicle name -> objects riding on it
        self.route_points = {}     # vehicle name -> its checkpoints, in order
        self.keepers = []          # objects carrying RewindObjectsTimeKeeper
        self.bodies = []           # rigid bodies for RewindRigidBody
        self.has_heli = False
        self.has_amb = False
        self.has_amb2 = False
        self.plan = []
        self.stages = []           # (shown when this object appears, objective line); the first has None

    # -- common parts
    def base(self):
        s = self.mission
        self.objects.append({"prefab": "world_city"})
        self.objects.append(obj("Sounds", children=[obj("Music", components=[
            comp("AudioSource", clip="Music", loop=True, volume=0.35)])]))
        self.objects.append(obj("Templates", active=False, children=[{"prefab": "heli_wreck"}]))
        self.objects.append(obj("RectangleBanner", components=[comp("RectangleBannerAd_aa")]))
        title = s.get("title", self.name)
        self.hud_children.append(obj("TitleBack", components=[rect((0, -112), (760, 78), (0.5, 1)), comp(
            "Image", color=[0.04, 0.07, 0.12, 0.55], sprite="panel_dark", raycast_target=False)]))
        self.hud_children.append(ui_text("MissionTitle", title, (0, -95), font_size=26))
        self.hud_children.append(ui_text("Objective", s.get("objective", ""), (0, -130), font_size=22,
                                            color=[1, 0.92, 0.6, 1]))

    def camera(self, target, distance=16, height=6):
        self.objects.append(obj("Camera", (0, 20, -40), components=[
            comp("Camera", far_clip=1600), comp("ChaseCamera", target=target, distance=distance, height=height,
                                                look_height=2),
            comp("CameraShake"), comp("CameraManager", target=target, chase_camera="Camera")]))

    def finish(self):
        s = self.mission
        if not any(str(o.get("name", "")).startswith("CrashVolume") for o in self.objects):
            # Every level has a hazard that offers the rewind: roadworks on
            # the road behind the ambulance, or a no-fly zone past the island.
            if self.has_amb:
                x, z, yaw = s["start"][0], s["start"][1], math.radians(s["start"][2])
                crash_volume(self, "CrashVolumeRoadworks", (x - math.sin(yaw) * 32, 1.5, z - math.cos(yaw) * 32),
                             (8, 3, 4))
            else:
                crash_volume(self, "CrashVolumeNoFly", (60, 40, 362), (24, 40, 4))
        keepers = self.keepers
        bodies = self.bodies
        if len(bodies) < 2:
            bodies = bodies + bodies[:1]
        for o in self.objects:
            names = {"ambulance": AMB, "ambulance2": AMB2}
            v = o.get("name") or names.get(o.get("prefab"))
            if v in self.arrow_children:
                o.setdefault("children", []).extend(self.arrow_children[v])
        canvas = {"prefab": getattr(self, "canvas_prefab", "level_ui"), "components": [{"type": "GamePlayUI", "fields": {
            "timer": float(s.get("timer", 600)),
            "RewindObj": keepers,
            "RewindRigidBody": bodies}}],
            "children": [{"name": "RewindPlayBtn", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": keepers[0], "component": "RewindObjectsTimeKeeper", "method": "Draging"}]}}]}]
            + self.canvas_children}
        if self.index < 12:
            canvas["children"].append({"name": "TimeShow", "active": False})
        if self.index == len(BUILD) - 1:
            # The last level has no successor: its completion screen offers
            # restart and the menu only.
            canvas["children"].append({"name": "CompletePanel", "children": [{"name": "NextButton", "active": False}]})
        canvas["components"].append(comp("ResultSummary", title=s.get("title", self.name),
                                         complete_panel="Canvas/CompletePanel",
                                         complete_text="Canvas/CompletePanel/Summary",
                                         fail_panel="Canvas/GameOverPanel", fail_text="Canvas/GameOverPanel/Reason"))
        if self.index == len(BUILD) - 1:
            # Nothing comes after the last level: the menu is the way on.
            canvas["children"][-1]["children"].append({"name": "MenuButton", "components": [
                rect((0, -20), (320, 66)),
                comp("Image", color=[0.2, 0.68, 0.36, 1], sprite="button_rounded", slice_border=40, slice_units=22)],
                "children": [{"name": "Label", "components": [comp(
                    "Text", text="Back to the menu", font="DejaVuSans-Bold", font_size=28, color=WHITE,
                    raycast_target=False)]}]})
        self.objects.insert(1, canvas)
        # The mission's own HUD sits on a canvas below the level's screens,
        # so pause, result and loading screens cover it.
        self.objects.insert(2, obj("HUD", components=[comp("Canvas", sort_order=-1, expand=True,
                                                           portrait_reference=[720, 1280]),
                                                      self.guide()],
                                   children=self.hud_children))
        # The main camera goes first: components look up "Camera" by name,
        # and the canvas holds a button of that name too.
        cams = [o for o in self.objects if o.get("name") == "Camera" or o.get("prefab") == "ambulance_camera"]
        rest = [o for o in self.objects if o not in cams]
        return {"objects": cams + rest}

    def stage(self, when, line):
        """The objective line from the moment `when` is shown (None: from the start)."""
        self.stages.append((when, line))

    def guide(self):
        stages = self.stages or [(None, self.mission.get("objective", ""))]
        return comp("ObjectiveGuide", line="HUD/Objective", stage_lines=[t for _, t in stages],
                    advance_when=[w for w, _ in stages[1:]],
                    banner=["HUD/TitleBack", "HUD/MissionTitle", "HUD/Objective"],
                    screens=["Canvas/" + p for p in ("PausePanel", "GameOverPanel", "CompletePanel", "RewardPanel",
                                                     "RateUs_Panel")])

    def keeper(self, path):
        self.keepers.append(path)
        self.bodies.append(path)

    # -- helicopter
    def add_heli(self, pos, yaw=0.0, active=True, enabled=True, sensor=True):
        self.has_heli = True
        self.heli_yaw = yaw
        kids = [{"name": "RotorCollider", "components": [
            {"type": "heliwingsCollider", "fields": {"DestroyedHeli": "Templates/HeliWreck"}}]}]
        if sensor:
            # The crash volumes react to "Player" bodies; this part of the
            # helicopter's body lets them catch it too.
            kids.append(obj("CrashSensor", tag="Player", components=[comp("BoxCollider", size=[1.6, 1.2, 4.0],
                                                                       center=[0, 1.4, 0.2])]))
        o = {"prefab": "helicopter", "position": [pos[0], pos[1], pos[2]], "rotation": [0, yaw, 0],
             "components": [{"type": "HelicopterController", "fields": {
                 "Heli_speedThrotle": "HUD/HeliControls/Heli_speedThrotle"}},
                 {"type": "ControlPanel", "fields": {"MusicSound": "Sounds/Music"}},
                 comp("RewindObjectsTimeKeeper")],
             "children": kids}
        if not active:
            o["active"] = False
        self.objects.append(o)
        self.keeper(HELI)
        hud = obj("HeliControls", active=enabled, children=[{"prefab": "heli_controls"}])
        self.hud_children.append(hud)
        if not enabled:
            # The flight controller waits for the hand-over.
            o["components"].append({"type": "HelicopterController", "enabled": False})

    # -- pieces of the helicopter's route
    def hoops(self, name, points, start, active=True, last="LandingBeacon"):
        """A chain of hoops: flying through one shows the next (Nextobjtrue);
        the last one shows the landing beacon. Each faces the way in."""
        kids = []
        prev = start
        for k, p in enumerate(points):
            nxt = "%s/Hoop%d" % (name, k + 1) if k + 1 < len(points) else last
            fields = {"prevobjfalse": "%s/Hoop%d" % (name, k), "nextobjtrue": nxt}
            yaw = round(yaw_towards((prev[0], prev[2]), (p[0], p[2])), 1)
            kids.append(hoop("Hoop%d" % k, p, active=(k == 0), rotation=[0, yaw, 0],
                             components=[trigger_box((20, 20, 8)), {"type": "Nextobjtrue", "fields": fields}]))
            prev = p
        self.objects.append(obj(name, active=active, children=kids))


# ---------------------------------------------------------------- player aids

def _merge_child(kids, name, components=(), children=()):
    """Adds components (and child overrides) to the override of a prefab child."""
    for k in kids:
        if k.get("name") == name:
            k.setdefault("components", []).extend(components)
            k.setdefault("children", []).extend(children)
            return k
    k = {"name": name, "components": list(components), "children": list(children)}
    kids.append(k)
    return k


def _toggles(*names):
    return [{"name": n, "components": [comp("TouchButton", can_toggle=True)]} for n in names]


def player_layer(L, scene):
    """What the player's own options need in a level: Escape pauses, the
    keyboard and a gamepad drive the level's screens, the HUD follows the UI
    scale, pedals and throttle buttons may toggle, captions, and the landing
    aids wherever there is a helicopter."""
    objs = scene["objects"]
    canvas = next(o for o in objs if o.get("prefab") in ("level_ui", "ambulance_hud"))
    canvas["components"] += [comp("PauseShortcut"), comp(
        "FocusNavigator", ring="Canvas/FocusRing", only_when_frozen=True, start_on_back=True,
        back_buttons=["Canvas/PausePanel/ResumeButton"])]
    kids = canvas.setdefault("children", [])
    for panel in ("PausePanel", "CompletePanel", "GameOverPanel", "RewardPanel", "RateUs_Panel"):
        _merge_child(kids, panel, [comp("UiScaled")])
    replay = [{"target": "Canvas", "component": "AttemptReplay", "method": m} for m in ("WatchReplay", "SaveReplay")]
    _merge_child(kids, "CompletePanel", children=[
        # A row of their own under the card's column, inside the card; the
        # status line sits between the summary and the first button.
        ui_button("WatchReplayButton", "Watch replay", (-140, -256), (250, 52), replay[:1], color=GREEN, active=False,
                  font_size=24),
        ui_button("SaveReplayButton", "Save replay", (140, -256), (250, 52), replay[1:], color=GREEN, active=False,
                  font_size=24),
        ui_text("ReplayStatus", "", (0, 28), (580, 30), (0.5, 0.5), 20)])
    canvas["components"].append(comp(
        "AttemptReplay", watchButton="Canvas/CompletePanel/WatchReplayButton",
        saveButton="Canvas/CompletePanel/SaveReplayButton", status="Canvas/CompletePanel/ReplayStatus"))
    if canvas["prefab"] == "ambulance_hud":
        _merge_child(kids, "AmbulanceControls", [comp("UiScaled")], _toggles("Accelerator", "Brake"))
    kids.append(obj("FocusRing", active=False, components=[
        comp("RectTransform", anchor_min=[0, 0], anchor_max=[0, 0], pivot=[0, 0], anchored_position=[0, 0],
             size_delta=[100, 100]),
        comp("Image", color=[1.0, 0.86, 0.2, 1], sprite="focus_ring", raycast_target=False)]))

    hud = next(o for o in objs if o.get("name") == "HUD")
    hud_kids = hud.setdefault("children", [])
    hud_kids.append(obj("Caption", active=False, components=[
        rect((0, 150), (760, 52), (0.5, 0)), comp("Image", color=[0.05, 0.07, 0.12, 0.75], sprite="button_rounded",
                                                 raycast_target=False)],
        children=[ui_text("Line", "", (0, 0), (740, 48), (0.5, 0.5), 24)]))
    hud_kids.append(obj("Captions", components=[comp("Subtitles", panel="HUD/Caption", line="HUD/Caption/Line")]))
    if not L.has_heli:
        return
    for o in hud_kids:
        if o.get("name") == "HeliControls":
            inst = o["children"][0]
            inst.setdefault("components", []).append(comp("UiScaled"))
            inst.setdefault("children", []).append(
                {"name": "FlightButtons", "components": [comp("UiScaled")], "children": _toggles("SpeedUp", "SpeedDown")})
    hud_kids.append(obj("Altimeter", components=[
        rect((125, 180), (210, 84), (0, 0.5)), comp("Image", color=[0.05, 0.07, 0.12, 0.7], sprite="button_rounded",
                                                  raycast_target=False), comp("UiScaled")],
        children=[ui_text("Alt", "ALT ---", (0, 16), (200, 34), (0.5, 0.5), 24),
                  ui_text("Vs", "V/S +0.0 m/s", (0, -18), (200, 30), (0.5, 0.5), 20)]))
    # The warning takes the line under the mission card, or under whatever
    # already holds that line: the first flight's lesson card, or the airlift's
    # message with its Pick up / Drop button.
    has = {k.get("name") for k in hud_kids}
    warn_y = -262 if "Lesson" in has else (-222 if "PickMsg" in has else -200)
    hud_kids.append(ui_text("RotorWarning", "Rotor close to a building!", (0, warn_y), (700, 50), (0.5, 1), 30,
                            active=False, color=ORANGE))
    aids = comp("LandingAids", heli=HELI, altimeter="HUD/Altimeter", altitudeText="HUD/Altimeter/Alt",
                verticalSpeedText="HUD/Altimeter/Vs", groundMarker="GroundMarker", warning="HUD/RotorWarning")
    if any(k.get("name") == "HeliControls" for k in hud_kids):
        # An ambulance drives first: the aids wait for the flight controls.
        aids["fields"]["flightControls"] = "HUD/HeliControls"
    hud_kids.append(obj("LandingAids", components=[aids]))
    objs.append(obj("GroundMarker", active=False, scale=[2.2, 0.04, 2.2], components=[
        mesh("cylinder", [0.95, 0.95, 0.95, 0.8], emissive=0.8, shadow=False)]))


# Where the HUD's own pieces go on a phone held upright (720 x 1280 units):
# the top row keeps the gear switch, camera and pause; the timer, the
# mission card and the prompts stack below it, each no wider than the
# screen; the pads stay at the bottom within reach of the thumbs.
PORTRAIT = {
    "HUD/TitleBack": dict(pos=(0, -205), size=(700, 84)),
    "HUD/MissionTitle": dict(pos=(0, -186), size=(680, 40)),
    "HUD/Objective": dict(pos=(0, -224), size=(680, 40)),
    "HUD/Lesson": dict(pos=(0, -300), size=(700, 96)),
    "HUD/Lesson/Text": dict(pos=(0, 0), size=(680, 88)),
    "HUD/Caption": dict(pos=(0, 720), size=(700, 52)),
    "HUD/Caption/Line": dict(pos=(0, 0), size=(680, 48)),
    "HUD/RotorWarning": dict(pos=(0, -530), size=(700, 50)),
    "HUD/PickButton": dict(pos=(40, -440)),
    "HUD/DropButton": dict(pos=(40, -440)),
    "HUD/PickMsg": dict(pos=(0, -340), size=(700, 60)),
    "HUD/UpFinger": dict(pos=(-200, 0)),
    # Upright, the top corners are out of a thumb's reach: the camera button
    # moves to the left edge, between the steering and the altimeter.
    "Canvas/Camera": dict(pos=(90, 690), anchor=(0, 0)),
    # The completion card grows downwards upright: the replay buttons go on it.
    "Canvas/CompletePanel/WatchReplayButton": dict(pos=(-140, -320)),
    "Canvas/CompletePanel/SaveReplayButton": dict(pos=(140, -320)),
    "Canvas/CompletePanel/ReplayStatus": dict(pos=(0, -252), size=(600, 36)),
}


def portrait_rect(o, pos, size=None, anchor=None):
    """A PortraitRect from the object's own rect, with the place it takes upright."""
    rt = next(c for c in o["components"] if c["type"] == "RectTransform")["fields"]
    o["components"].append(comp("PortraitRect", anchor_min=list(anchor or rt["anchor_min"]),
                                anchor_max=list(anchor or rt["anchor_max"]), pivot=list(rt["pivot"]),
                                anchored_position=list(pos), size_delta=list(size or rt["size_delta"])))


def portrait_layer(scene):
    def walk(objs, prefix):
        for o in objs:
            name = o.get("name") or ("Canvas" if o.get("prefab") in ("level_ui", "ambulance_hud") else None)
            if not name:
                continue
            path = prefix + name
            if path in PORTRAIT and any(c["type"] == "RectTransform" for c in o.get("components", [])):
                portrait_rect(o, **PORTRAIT[path])
            walk(o.get("children", []), path + "/")
    walk(scene["objects"], "")


# ---------------------------------------------------------------- mission legs

def fly_leg(L, route, alt):
    for p in route:
        L.plan.append({"fly": [p[0], alt, p[1]], "within": 8})


def landing_finish(L, zone_xz, ground, circle=True, finger=False, handover=None, tight=False, beacon_active=True):
    """Landing circle over a landing zone (Islanded)."""
    x, z = zone_xz
    zone_fields = {"heli": HELI, "LandingSign": "LandingZone/LandingSign"}
    if handover:
        zone_fields.update(handover)
    L.objects.append({"prefab": "island_zone", "name": "LandingZone", "position": [x, ground, z],
                      "components": [{"type": "Islanded", "fields": zone_fields}]})
    if circle:
        fields = {"Heli": HELI, "Helipos": "LandingCircle/Centre"}
        if finger:
            fields["downFinger"] = "HUD/DownFinger"
        L.objects.append({"prefab": "landing_circle", "name": "LandingCircle", "position": [x, ground, z],
                          "scale": [0.75, 1, 0.75] if tight else [1, 1, 1],
                          "components": [{"type": "leCircTrigger", "fields": fields}]})
    # Shown by the last hoop where a route leads here: one marker at a time.
    L.objects.append(beacon("LandingBeacon", (x + 7, ground, z + 7), GREEN, height=40, ring=False,
                            active=beacon_active))
    L.hud_children.append(ui_image("DownFinger", "hand_pointer", (0, 120), (120, 120), active=False))


TAKE_OFF = "Throttle up first, then climb and fly through the orange rings"
LAND = "Slow down and land gently in the green circle"


def flight_lesson(L):
    """The first flight's lesson, a card under the mission line that moves
    on as the player does: at the first ring passed, then at the landing."""
    L.hud_children.append(obj("Lesson", components=[
        rect((0, -198), (780, 64), (0.5, 1)),
        comp("Image", color=[0.04, 0.07, 0.12, 0.7], sprite="panel_dark", slice_border=48, slice_units=24,
             raycast_target=False),
        comp("ObjectiveGuide", line="HUD/Lesson/Text", stage_lines=[
            "First flight: slide the throttle up, push the stick up to climb, fly into the ring",
            "Steer with the stick and fly from ring to ring",
            "To land: sink slowly and touch down inside the green circle",
            ""],  # landed: the lesson is over and leaves the screen to the drive
            advance_when=["Route/Hoop1", "Destination1", "Destination2"], banner=["HUD/Lesson"],
            screens=["Canvas/" + p for p in ("PausePanel", "GameOverPanel", "CompletePanel", "RewardPanel",
                                             "RateUs_Panel")])],
        children=[obj("Text", components=[rect((0, 0), (740, 60)), comp(
            "Text", text="", font_size=20, color=WHITE, raycast_target=False, font="DejaVuSans-Bold")])]))


def flight_stages(L, route):
    if route:
        L.stage(None, TAKE_OFF)
        L.stage("LandingBeacon", LAND)
    else:
        L.stage(None, "Throttle up, climb, then " + LAND[0].lower() + LAND[1:])


def plan_land(L, zone_xz, ground, wait_complete=True):
    x, z = zone_xz
    L.plan.append({"fly": [x, ground + 12, z], "within": 4.5, "timeout": 90})
    L.plan.append({"land": True, "settle": 6})
    if wait_complete:
        L.plan.append({"wait_for": "active", "object": "Canvas/CompletePanel", "timeout": 30})


def build_fly_island(L):
    """Helicopter from the hospital pad over the city to a landing zone."""
    s = L.mission
    start = s.get("start", (HOSPITAL_PAD[0], 0.25, HOSPITAL_PAD[1]))
    goal = s.get("goal", ISLAND)
    ground = s.get("ground", ISLAND_TOP)
    route = s.get("route", [])
    alt = s.get("alt", 55)
    L.base()
    first = route[0] if route else goal
    L.add_heli(start, yaw=yaw_towards((start[0], start[2]), first))
    L.camera(HELI, distance=18, height=7)
    L.objects.append(obj("HeliPad", (start[0], 0, start[2]), children=[
        visual("Mark", (0, 0.2, 0), [10, 0.05, 10], "cylinder", [0.95, 0.8, 0.2, 1], 0.3)]))
    if route:
        L.hoops("Route", [(p[0], alt, p[1]) for p in route], start)
    L.plan.append({"throttle": 1.0, "slider": THROTTLE})
    L.plan.append({"fly": [start[0], alt, start[2]], "within": 30})
    fly_leg(L, route, alt)
    flight_stages(L, route)
    landing_finish(L, goal, ground, finger=s.get("finger", False), beacon_active=not route)
    L.plan.append({"fly": [goal[0], alt * 0.6, goal[1]], "within": 10})
    plan_land(L, goal, ground)


def door_animator(param_open, param_closed, path="Door", open_pos=(0, 0, -1.2), closed_pos=(0, 0, 0)):
    """Two-state door: slides its child open while the open flag is set."""
    return comp("Animator", parameters={param_open: False, param_closed: True}, default_state="Closed", states=[
        {"name": "Open", "when": {param_open: True}, "clip": {"duration": 0.6, "loop": False, "tracks": [
            {"path": path, "property": "position", "ease": "smooth",
             "keys": [[0, list(closed_pos)], [0.6, list(open_pos)]]}]}},
        {"name": "Closed", "when": {param_open: False}, "clip": {"duration": 0.6, "loop": False, "tracks": [
            {"path": path, "property": "position", "ease": "smooth",
             "keys": [[0, list(open_pos)], [0.6, list(closed_pos)]]}]}}])


def parked_ambulance(name, pos, yaw=0.0):
    """A plain ambulance model for levels where nobody drives it."""
    white, red = [0.97, 0.97, 0.97, 1], [0.88, 0.15, 0.12, 1]
    return obj(name, pos, rotation=[0, yaw, 0], children=[
        visual("Body", (0, 1.4, -0.3), [2.3, 2.2, 4.6], "box", white),
        visual("Cab", (0, 1.0, 2.1), [2.2, 1.5, 1.4], "box", white),
        visual("Stripe", (0, 1.2, -0.3), [2.34, 0.3, 4.62], "box", red),
        visual("Beacon", (0, 2.6, 1.9), [1.2, 0.25, 0.35], "box", [0.2, 0.4, 1, 1], 0.9)])


def stretcher_party(name, pos, yaw, active=False, beside=False):
    """The patient on his stretcher, head first along the party's +z, with the
    paramedic pushing at its foot or, where a camera looks along the
    stretcher from behind, beside it (figures from tools/make_figures.py)."""
    medic = {"prefab": "paramedic", "name": "Paramedic", "position": [0, 0, -1.45]}
    if beside:
        medic.update(position=[0.95, 0, -0.3], rotation=[0, -90, 0])
    return obj(name, pos, rotation=[0, round(yaw, 1), 0], active=active, children=[
        {"prefab": "stretcher", "name": "Stretcher"}, medic])


def rescue_transfer_bay(L, xz):
    """The bay where the ambulance has already handed its patient over; in
    the rescue range it reaches its end state in the first frame, which is
    what puts the player in the air from the start."""
    x, z = xz
    L.objects.append(parked_ambulance("ParkedAmbulance", (x, 0, z), 90))
    L.objects.append(obj("TransferBay", (x, 0, z + 8), components=[comp("finalParkingCode", **{
        "iamheli": True, "parkingsign": "TransferBay/Sign", "arrowAnimWala": "TransferBay/Arrow",
        "currentDestination": "TransferBay/Marker", "nextDestination": "TransferBay/NextMarker",
        "text": "HUD/Objective", "camObj": "Camera", "canvas2": "HUD/HeliControls",
        "HeliSpeedslider": "HUD/HeliControls", "canvas1": "HUD/AmbulanceHUD", "ambualce": "ParkedAmbulance",
        "nextpointer": "TransferBay/NextMarker", "heli": HELI, "currentHospitalSign": "TransferBay/Sign",
        "city": "HeliLeg", "checkPoints": "HeliLeg", "ArrowHeli": "HeliLeg", "HeliPointer": "HeliLeg",
        "HeliCam1": "TransferBay/Cam1", "HeliCam2": "TransferBay/Cam2", "heliDoorAnim": "TransferBay/HeliDoor",
        "HeliPatient": "TransferBay/Patient", "Minimapcam": "TransferBay/Minimap"})], children=[
        visual("Sign", (0, 3, 0), [3, 1.2, 0.2], "box", BLUE, 0.4),
        visual("Arrow", (0, 4, 0), [1, 1, 1], "cone", GREEN, 0.6),
        visual("Marker", (0, 0.1, 0), [6, 0.05, 6], "cylinder", GREEN, 0.4),
        obj("NextMarker", active=False),
        obj("Cam1", (6, 4, -6), active=False, components=[comp("Camera", depth=2)]),
        obj("Cam2", (-6, 4, -6), active=False, components=[comp("Camera", depth=2)]),
        minimap(),
        obj("HeliDoor", components=[door_animator("HDO", "HDC")], children=[obj("Door")]),
        stretcher_party("Patient", (4, 0, -4), -90)]))
    L.objects.append(obj("HeliLeg"))
    if not any(c.get("name") == "AmbulanceHUD" for c in L.hud_children):
        L.hud_children.append(obj("AmbulanceHUD", active=False))
    camera_button(L)


def minimap():
    """The map inset of the long flights: a rig that follows the helicopter
    and turns with it, so the way ahead is always up, with its camera high
    above looking down. Its place on screen keeps clear of the flight HUD:
    between the pause button and the pads on the right, or under the mission
    card on the left of an upright phone."""
    return obj("Minimap", active=False, components=[
        comp("FollowTargetCamera", Target=HELI, PositionFolowForce=20, RotationFolowForce=6)], children=[
        obj("View", (0, 140, 0), rotation=[90, 0, 0], components=[
            comp("Camera", depth=3, viewport=[0.775, 0.57, 0.135, 0.27], portrait_viewport=[0.02, 0.68, 0.32, 0.13],
                 far_clip=400)])])


def camera_button(L):
    """The camera-change button the bays and the landing zone switch."""
    if any(c.get("name") == "Camera" for c in L.canvas_children):
        return
    L.canvas_children.append(ui_button("Camera", "Camera", (-230, -45), (140, 56), [
        {"target": "Camera", "component": "CameraManager", "method": "change_camera"}], anchor=(1, 1), color=BLUE))


def rescue_start(L, start, first):
    L.base()
    L.add_heli(start, yaw=yaw_towards((start[0], start[2]), first))
    L.camera(HELI, distance=18, height=7)
    rescue_transfer_bay(L, L.mission.get("bay", (start[0] - 16, start[2] + 6)))
    if not any(o.get("name") == "StartPad" for o in L.objects):
        L.objects.append({"prefab": "helipad", "name": "StartPad", "position": [start[0], 0, start[2]],
                          "components": [{"type": "heli_pad_anim", "fields": {"HeliPad": "StartPad"}}]})
    L.plan.append({"wait": 0.5})
    L.plan.append({"throttle": 1.0, "slider": THROTTLE})


STRIPE_RED = [0.9, 0.16, 0.12, 1]
STRIPE_WHITE = [0.96, 0.96, 0.96, 1]
CONE = [1.0, 0.45, 0.08, 1]


def roadworks(size):
    """Road barriers across the front and back of a ground hazard, red and
    white boards on posts, with cones along both sides."""
    sx, sy, sz = size
    kids = []
    n = max(2, int(round(sx / 1.2)))
    w = sx / n
    for side, z in (("Front", -sz / 2), ("Back", sz / 2)):
        for k in range(n):
            x = -sx / 2 + w * (k + 0.5)
            kids.append(visual("%sBoard%d" % (side, k), (x, 0.1, z), [w * 1.01, 0.45, 0.12], "box",
                               STRIPE_RED if k % 2 == 0 else STRIPE_WHITE, 0.25))
        for k, x in enumerate((-sx / 2 + 0.2, sx / 2 - 0.2)):
            kids.append(visual("%sPost%d" % (side, k), (x, -0.6, z), [0.14, 1.3, 0.14], "box", [0.3, 0.3, 0.32, 1]))
    cones = max(2, int(sz / 1.4))
    for side, x in (("L", -sx / 2 - 0.4), ("R", sx / 2 + 0.4)):
        for k in range(cones):
            z = -sz / 2 + sz * (k + 0.5) / cones
            kids.append(visual("Cone%s%d" % (side, k), (x, -sy / 2 + 0.4, z), [0.5, 0.8, 0.5], "cone", CONE, 0.2))
    return kids


def no_fly_wall(size):
    """An airborne hazard: a wall of red and white bands between two masts,
    unlike the open orange hoops a route flies through."""
    sx, sy, sz = size
    bands = max(3, int(sy / 4))
    h = sy / bands
    kids = [visual("Band%d" % k, (0, -sy / 2 + h * (k + 0.5), 0), [sx, h * 1.01, max(0.6, sz * 0.25)], "box",
                   STRIPE_RED if k % 2 == 0 else STRIPE_WHITE, 0.3) for k in range(bands)]
    kids += [visual("Mast%d" % k, (x, 0, 0), [1.0, sy + 2, 1.0], "cylinder", [0.25, 0.25, 0.28, 1], 0.0)
             for k, x in enumerate((-sx / 2, sx / 2))]
    return kids


def crash_volume(L, name, pos, size, marker=True):
    """A crash volume, drawn as what it is: roadworks on a road, a warning
    wall in the air."""
    o = {"prefab": "crash_volume", "name": name, "position": list(pos),
         "components": [{"type": "BoxCollider", "fields": {"size": list(size)}}]}
    if marker:
        o["children"] = roadworks(size) if pos[1] < 10 else no_fly_wall(size)
    L.objects.append(o)


def build_rescue_fly(L):
    """Rescue flight: over the city through hoops, centred landing at the finish."""
    s = L.mission
    start = s.get("start", RESCUE_BASE)
    goal = s.get("goal", ISLAND)
    ground = s.get("ground", ISLAND_TOP)
    route = s.get("route", [])
    alt = s.get("alt", 55)
    rescue_start(L, start, route[0] if route else goal)
    for k, h in enumerate(s.get("hazards", [])):
        crash_volume(L, "CrashVolume%d" % k, h[0], h[1])
    if route:
        L.hoops("Route", [(p[0], alt, p[1]) for p in route], start)
    L.plan.append({"fly": [start[0], alt, start[2]], "within": 30})
    fly_leg(L, route, alt)
    flight_stages(L, route)
    landing_finish(L, goal, ground, tight=s.get("tight", False), beacon_active=not route)
    L.plan.append({"fly": [goal[0], alt * 0.6, goal[1]], "within": 10})
    plan_land(L, goal, ground)


def build_airlift(L):
    """Rescue airlift: hook the crashed ambulance and carry it to the drop area."""
    s = L.mission
    start = s.get("start", RESCUE_BASE)
    site = s["site"]
    drop = s["drop"]
    finish = s.get("finish", (drop[0], drop[1] - 34))
    alt = s.get("alt", 50)
    carry = s.get("carry", [])
    rescue_start(L, start, site)
    # The flyable helicopter runs the airlift; the hanging ambulance rides under it.
    heli = L.objects[[o.get("prefab") for o in L.objects].index("helicopter")]
    heli["components"].append(comp("Carlift", **{
        "DamageAmbulance": "AccidentSite/Wreck", "ambulancedropoint": "DropPoint", "finishpoint": "FinishPoint",
        "AnimationHeli": "FinishHeli", "RealHeli": HELI, "circle": "AccidentCircle",
        "childAmbulanc": HELI + "/HangingAmbulance", "Checkpoints": "CarryRoute",
        "PickButton": "HUD/PickButton", "DropButton": "HUD/DropButton",
        "controlbtn": "HUD/HeliControls/Heli_speedThrotle/FlightButtons", "pickmsg": "HUD/PickMsg",
        "upfinger": "HUD/UpFinger", "FinishlookHeliCam": "FinishCam", "ChaseCam": "Camera",
        "ambulance_PutArea": "DropArea", "AccidentCam": "AccidentCam", "offroadlevel": s.get("offroad", False)}))
    heli["children"].append({"prefab": "airlift_ambulance", "active": False})
    sx, sz = site
    L.objects.append(obj("AccidentSite", (sx, 0, sz), children=[
        parked_ambulance("Wreck", (0, 0, 0), 35),
        obj("Hook", (0, 13, 0), tag="heliAccidentview", components=[trigger_box((5, 6, 5))]),
        obj("Smoke", (1, 3, 1), children=[
            visual("Puff%d" % k, (0.4 * k, 1.6 * k, -0.3 * k), [1.6 + 0.7 * k] * 3, "sphere",
                   [0.42 + 0.1 * k, 0.42 + 0.1 * k, 0.44 + 0.1 * k, 1]) for k in range(4)]),
        beacon("Beacon", (6, 0, 6), RED, height=45, ring=False)]))
    L.objects.append({"prefab": "landing_circle", "name": "AccidentCircle", "position": [sx, 0, sz],
                      "components": [{"type": "leCircTrigger", "fields": {
                          "Heli": HELI, "Helipos": "AccidentCircle/Centre", "downFinger": "HUD/DownFinger"}}]})
    # Aimed at where the helicopter hovers to hook up, not at the ground, so it stays in view.
    L.objects.append(obj("AccidentCam", (sx + 25, 18, sz - 25), rotation=look_at((sx + 25, 18, sz - 25), (sx, 10, sz)),
                         active=False,
                         components=[comp("Camera", depth=2, far_clip=1200)]))
    dx, dz = drop
    L.objects.append(obj("DropArea", (dx, 0, dz), active=False, tag="BackMan",
                         components=[trigger_box((16, 40, 16), (0, 20, 0))],
                         # A square with a cross, unlike the round landing circles.
                         children=[visual("Mark", (0, 0.1, 0), [16, 0.05, 16], "box", [0.95, 0.8, 0.2, 1], 0.5),
                                   visual("CrossA", (0, 0.14, 0), [20, 0.05, 1.4], "box", [0.2, 0.2, 0.22, 1], 0.0,
                                          rotation=[0, 45, 0]),
                                   visual("CrossB", (0, 0.14, 0), [20, 0.05, 1.4], "box", [0.2, 0.2, 0.22, 1], 0.0,
                                          rotation=[0, -45, 0])]))
    L.objects.append(beacon("DropPoint", (dx, 0, dz), [0.95, 0.8, 0.2, 1], height=45, ring=False))
    # The carry route: markers the helicopter flies through (tag "checkpoint").
    kids = []
    for k, p in enumerate(carry):
        kids.append(hoop("Marker%d" % k, (p[0], alt, p[1]), color=[0.95, 0.8, 0.2, 1], tag="checkpoint",
                         components=[trigger_box((20, 20, 8))]))
    L.objects.append(obj("CarryRoute", children=kids or [obj("Empty")]))
    # The finish: an animated helicopter sets down on the pad beyond the drop area.
    fx, fz = finish
    L.objects.append({"prefab": "island_zone", "name": "LandingZone", "position": [fx, 0, fz],
                      "components": [{"type": "Islanded", "fields": {"heli": "FinishHeli",
                                                                     "LandingSign": "LandingZone/LandingSign"}}]})
    L.objects.append(beacon("FinishPoint", (fx + 7, 0, fz + 7), GREEN, height=40, ring=False, active=False))
    L.objects.append({"prefab": "cutscene_heli", "name": "FinishHeli", "position": [fx, 0.2, fz], "active": False,
                      "components": [{"type": "Animator", "enabled": True}],
                      "children": [{"name": "Body", "tag": "Heli", "components": [
                          comp("Rigidbody", is_kinematic=True, use_gravity=False),
                          comp("BoxCollider", size=[2.4, 2.6, 6.2], center=[0, 1.3, 0.2])]}]})
    L.objects.append(obj("FinishCam", (fx - 30, 20, fz - 30), rotation=[20, 45, 0], active=False,
                         components=[comp("Camera", depth=2, far_clip=1200)]))
    L.hud_children += [
        # Under the prompt, hung from the top: from the centre it would sit on
        # the flight pads of a 4:3 window.
        ui_button("PickButton", "Pick up", (0, -280), (260, 80),
                  [{"target": HELI, "component": "Carlift", "method": "PickAmbulance"}], anchor=(0.5, 1), active=False,
                  color=GREEN),
        ui_button("DropButton", "Drop", (0, -280), (260, 80),
                  [{"target": HELI, "component": "Carlift", "method": "DropAmbulance"}], anchor=(0.5, 1), active=False,
                  color=GREEN),
        ui_text("PickMsg", "Airlift: carry the ambulance to the yellow area", (0, -170), font_size=26, active=False),
        ui_image("UpFinger", "hand_pointer", (-420, 0), (110, 110), anchor=(1, 0.5), active=False),
        ui_image("DownFinger", "hand_pointer", (0, 120), (120, 120), active=False)]
    L.stage(None, "Fly to the crashed ambulance at the red beacon")
    # The message itself says where to hover; the line says how.
    L.stage("HUD/PickMsg", "Sink slowly with a low throttle until Pick up appears")
    L.stage("HUD/PickButton", "Tap Pick up to hook the ambulance, then lift it")
    L.stage(HELI + "/HangingAmbulance", "Fly the ambulance to the yellow drop area")
    L.stage("HUD/DropButton", "Hold low over the area and tap Drop to set it down")
    # Plan: wait out the accident view, fly to the site, hover down, hook,
    # carry, drop, watch the finish.
    L.plan[-1:] = [{"wait": 5.5}, {"throttle": 1.0, "slider": THROTTLE}]
    L.plan.append({"fly": [start[0], alt, start[2]], "within": 30})
    for p in s.get("route", []):
        L.plan.append({"fly": [p[0], alt, p[1]], "within": 8})
    L.plan.append({"fly": [sx, alt, sz], "within": 3})
    L.plan.append({"fly": [sx, 22, sz], "within": 4, "timeout": 40})
    L.plan.append({"fly": [sx, 13, sz], "within": 4, "timeout": 40})
    L.plan.append({"wait_for": "active", "object": "HUD/PickButton", "timeout": 20})
    L.plan.append({"wait": 0.8})
    L.plan.append({"click": "HUD/PickButton"})
    L.plan.append({"wait": 1.5})
    L.plan.append({"fly": [sx, alt, sz], "within": 30})
    for p in carry:
        L.plan.append({"fly": [p[0], alt, p[1]], "within": 8})
    L.plan.append({"fly": [dx, alt, dz], "within": 5})
    L.plan.append({"fly": [dx, 25, dz], "within": 5})
    L.plan.append({"wait_for": "active", "object": "HUD/DropButton", "timeout": 30})
    L.plan.append({"click": "HUD/DropButton"})
    L.plan.append({"wait_for": "active", "object": "Canvas/CompletePanel", "timeout": 30})


def prefab_instance(prefab, name, pos, yaw=0.0, fields=None, children=None, active=True):
    """A prefab placed under another name: its own references, written as
    paths under its root name, are moved to the new name."""
    base = json.loads((ROOT / "content" / "prefabs" / (prefab + ".json")).read_text())
    root = base["name"]
    comps = []
    for c in base.get("components", []):
        f = {}
        for k, v in c.get("fields", {}).items():
            if isinstance(v, str) and v.startswith(root + "/"):
                f[k] = name + v[len(root):]
        if fields and c["type"] in fields:
            f.update(fields[c["type"]])
        if f:
            comps.append({"type": c["type"], "fields": f})
    kid_over = []
    for ch in base.get("children", []):
        for c in ch.get("components", []):
            f = {k: name + v[len(root):] for k, v in c.get("fields", {}).items()
                 if isinstance(v, str) and v.startswith(root + "/") or (isinstance(v, str) and v == root)}
            f = {k: (name if v == root else v) for k, v in f.items()}
            if f:
                kid_over.append({"name": ch["name"], "components": [{"type": c["type"], "fields": f}]})
    o = {"prefab": prefab, "name": name, "position": [pos[0], pos[1], pos[2]], "rotation": [0, yaw, 0]}
    if comps:
        o["components"] = comps
    if kid_over or children:
        o["children"] = kid_over + (children or [])
    if not active:
        o["active"] = False
    return o


def arrow_marker(name, pos, active=False, color=GREEN, height=30.0):
    return beacon(name, pos, color, height=height, active=active)


def plan_drive(L, points, vehicle=AMB, speed=9, within=4, stop=False):
    for p in points:
        L.plan.append({"drive": [p[0], p[1]], "vehicle": vehicle, "speed": speed, "within": within, "stop": stop})


class Mission:
    """Chains the legs of a level; each leg reveals the marker of the next."""

    def __init__(self, L):
        self.L = L
        self.legs = L.mission["legs"]
        self.k = 0

    def marker(self, k):
        return "Destination%d" % k


def have_component(header):
    """Components still being written elsewhere join the levels once they exist."""
    return (ROOT / "game" / header).exists()


def checkpoint_chain(L, vehicle, points):
    """Route checkpoints for the ambulance with an arrow above it pointing at
    the next one (CheckpointController)."""
    if not points or not have_component("props/CheckpointController.h"):
        return
    name = "Checkpoints%d" % len([o for o in L.objects if str(o.get("name", "")).startswith("Checkpoints")])
    kids = [obj("Point%d" % k, (p[0], 0, p[1]), components=[trigger_box((12, 4, 12), (0, 2, 0)), comp("Checkpoint")],
                children=[visual("Disc", (0, 0.06, 0), [5, 0.05, 5], "cylinder", [0.2, 0.7, 1.0, 1], 0.6)])
            for k, p in enumerate(points)]
    arrow = name + "Arrow"
    L.objects.append(obj(name, children=kids, components=[comp(
        "CheckpointController", CheckpointsList=["%s/Point%d" % (name, k) for k in range(len(points))],
        Arrow="%s/%s" % (vehicle, arrow))]))
    # The arrow rides above the ambulance's roof.
    L.arrow_children.setdefault(vehicle, []).append(obj(arrow, (0, 3.6, 0), components=[
        comp("LookAtTargetController", smooth=True)], children=[
        visual("Shaft", (0, 0, -0.4), [0.35, 0.2, 1.6], "box", [0.2, 0.7, 1.0, 1], 0.8),
        visual("Head", (0, 0, 0.7), [0.9, 0.2, 0.9], "cone", [0.2, 0.7, 1.0, 1], 0.8, rotation=[90, 0, 0])]))


def guide_arrows(L, site, yaw, nxt_xz):
    """Ground arrows at a pickup: one leads in; the one toward the hospital
    replaces it while the ambulance stands there (Arrows_Crtl_script)."""
    if not have_component("props/Arrows_Crtl_script.h"):
        return
    x, z = site
    back = yaw + 180
    out = yaw_towards((x, z), nxt_xz)
    L.objects.append(obj("GuideArrowIn", (x - math.sin(math.radians(yaw)) * 16, 0.1, z - math.cos(math.radians(yaw)) * 16),
                         rotation=[0, yaw, 0], children=[
        visual("Head", (0, 0.05, 1.5), [3, 0.1, 3], "cone", ORANGE, 0.7, rotation=[90, 0, 0]),
        visual("Shaft", (0, 0.05, -1), [1.2, 0.08, 4], "box", ORANGE, 0.7)]))
    L.objects.append(obj("GuideArrowOut", (x, 0.1, z), rotation=[0, out, 0], active=False, children=[
        visual("Head", (0, 0.05, 7), [3, 0.1, 3], "cone", GREEN, 0.7, rotation=[90, 0, 0]),
        visual("Shaft", (0, 0.05, 4.5), [1.2, 0.08, 4], "box", GREEN, 0.7)]))
    L.objects.append(obj("GuideArrows", (x, 0, z), components=[
        trigger_box((5, 3, 9), (0, 1.5, 0)),
        comp("Arrows_Crtl_script", Arrow1="GuideArrowIn", Arrow2="GuideArrowOut")]))
    _ = back


def build_mission(L):
    s = L.mission
    L.base()
    legs = s["legs"]
    first = legs[0]
    heli_first = "fly" in first
    uses_heli = any("fly" in g for g in legs)
    uses_amb = not heli_first
    uses_amb2 = any(g.get("handover") for g in legs)
    cutscene = s.get("cutscene", False)
    canvas_prefab = "ambulance_hud" if (uses_amb or uses_amb2) else "level_ui"
    L.canvas_prefab = canvas_prefab
    # Vehicles.
    if uses_amb:
        st = s["start"]
        L.objects.append({"prefab": "ambulance", "position": [st[0], 1.0, st[1]], "rotation": [0, st[2], 0],
                          "components": [comp("RewindObjectsTimeKeeper")]})
        L.keeper(AMB)
        L.has_amb = True
    if uses_heli:
        hp = s.get("heli_at", (HOSPITAL_PAD[0], 0.25, HOSPITAL_PAD[1]))
        fl = [g for g in legs if "fly" in g][0]["fly"][0]
        L.add_heli(hp, yaw=s.get("heli_yaw", yaw_towards((hp[0], hp[2]), fl)), enabled=heli_first, active=not cutscene)
    if uses_heli and "heli_at" in s:
        hp = s["heli_at"]
        L.objects.append(obj("HeliPad", (hp[0], 0, hp[2]), children=[
            visual("Mark", (0, 0.2, 0), [10, 0.05, 10], "cylinder", [0.95, 0.8, 0.2, 1], 0.3)]))
    if s.get("lesson"):
        flight_lesson(L)
    if uses_amb2:
        g = [g for g in legs if g.get("handover")][0]
        ix, iz = g["island"]
        a2 = s.get("amb2_at", (ix - 10, 1.0, iz - 4))
        L.objects.append({"prefab": "ambulance2", "position": list(a2), "rotation": [0, s.get("amb2_yaw", 180), 0],
                          "active": False, "components": [comp("RewindObjectsTimeKeeper")]})
        L.keepers.append(AMB2)
        L.objects.append(parked_ambulance("FakeAmbulance", (a2[0], 0, a2[2]), s.get("amb2_yaw", 180)))
    # Camera: the ambulance camera rig when an ambulance drives first.
    if uses_amb:
        L.objects.append({"prefab": "ambulance_camera", "components": [
            comp("CameraShake"), comp("ChaseCamera", target=AMB), comp("OrbitCamera", target=AMB),
            comp("CameraManager", target=AMB, cameras=[None] + [AMB + "/Cameras/" + c for c in ("Driver", "Bonnet", "Top")]
                 + [None])]})
        if L.bodies and L.bodies[0] != AMB:
            pass
    else:
        L.camera(HELI, distance=18, height=7)
    # RewindRigidBody: the second entry is frozen during a pending rewind, so
    # the vehicle the player starts in goes second.
    L.bodies = [b for b in L.bodies if b != (AMB if uses_amb else HELI)] + [AMB if uses_amb else HELI]
    for k, h in enumerate(s.get("hazards", [])):
        crash_volume(L, "CrashVolume%d" % k, h[0], h[1])
    for k, t in enumerate(s.get("traffic", [])):
        traffic(L, "Traffic%d" % k, t)
    if cutscene:
        add_cutscene(L)
    vehicle = AMB
    for k, g in enumerate(legs):
        nxt = "Destination%d" % (k + 1)
        last = k + 1 == len(legs)
        arrive = None if k == 0 else "Destination%d" % k
        if "pickup" in g:
            x, z = g["pickup"]
            name = "PickupSite%d" % k
            L.stage(arrive, "Drive to the patient: follow the markers")
            L.stage(name + "/ParkingSign", "Stop in the zone and tap the ambulance doors")
            L.stage(name + "/Bench", "The paramedic is bringing the patient aboard")
            plan_drive(L, g.get("via", []), vehicle)
            L.route_points.setdefault(vehicle, []).extend(g.get("via", []))
            if g.get("guide_arrows"):
                nb = legs[k + 1].get("via", [legs[k + 1].get("bay", (x, z))])
                guide_arrows(L, (x, z), g.get("yaw", 0), nb[0])
            L.objects.append(prefab_instance("pickup_site", name, (x, 0, z), g.get("yaw", 0), fields={
                "patientIN": {"hospitalSign": nxt, "destination": nxt + "/Ring", "ambulance": vehicle,
                              "mainCamera": "Camera", "leftDoor": vehicle + "/Chassis/LeftDoor",
                              "rightDoor": vehicle + "/Chassis/RightDoor", "canvas": "Canvas/PickupOverlay"}}))
            L.objects.append(arrow_marker("Destination%d" % k, (x, 0, z), active=(k == 0), color=ORANGE))
            yaw = math.radians(g.get("yaw", 0))
            ahead = (x, z)
            back = (x - math.sin(yaw) * 14, z - math.cos(yaw) * 14)
            L.plan.append({"drive": list(back), "vehicle": vehicle, "speed": 7, "within": 4, "stop": False})
            L.plan.append({"drive": list(ahead), "vehicle": vehicle, "speed": 4, "within": 2.5})
            L.plan.append({"wait_for": "inactive", "object": name, "timeout": 30})
            if g.get("reverse_after"):
                # The released ambulance stands where the freeze caught it, too
                # close to the kerb to turn: it backs off first.
                # With "reverse_steer" it backs off on full lock, the first
                # half of a three-point turn, so the road ahead is behind it.
                steer = g.get("reverse_steer", 0)
                L.plan += ([{"axis": "Vertical", "value": -1}] + ([{"axis": "Horizontal", "value": steer}] if steer else []) +
                           [{"wait": g["reverse_after"], "keep_axes": True}, {"axis": "Vertical", "value": 0}] +
                           ([{"axis": "Horizontal", "value": 0}] if steer else []))
        elif "bay" in g:
            x, z = g["bay"]
            mode = g.get("mode", "final")
            name = "Bay%d" % k
            after_island = k > 0 and "island" in legs[k - 1]
            L.stage(arrive, {"next": "Stop in the first-aid post's bay",
                             "transfer": "Drive to the bay beside the helicopter"}.get(
                mode, "Drive the patient to the clinic" if after_island else "Park in the hospital bay"))
            if mode == "transfer":
                L.stage(name + "/Cam1", "Handing the patient over to the helicopter")
            f = {"ambualce": vehicle, "text": "HUD/Objective"}
            if mode in ("final", "next"):
                # The bay counts only once its leg's marker is up: the legs
                # before it (the pickup, a first-aid post) reveal it in turn.
                f["currentDestination"] = "Destination%d" % k
            if mode == "next":
                f.update({"isNextHospital": True, "nextDestination": nxt})
            elif mode == "transfer":
                f.update({"iamheli": True, "nextDestination": nxt, "camObj": "Camera",
                          "canvas2": "HUD/HeliControls", "HeliSpeedslider": "HUD/HeliControls/Heli_speedThrotle",
                          "canvas1": "Canvas/AmbulanceControls", "nextpointer": nxt, "heli": HELI,
                          "city": "HeliLeg", "checkPoints": "Route", "ArrowHeli": "HeliLeg/Arrow",
                          "HeliPointer": "HeliLeg/Pointer", "HeliCam1": name + "/Cam1", "HeliCam2": name + "/Cam2",
                          "heliDoorAnim": HELI + "/Door", "HeliPatient": name + "/Patient",
                          "Minimapcam": "Minimap"})
            kids = []
            if g.get("no_building"):
                kids.append({"name": "Building", "active": False})
            if mode == "transfer":
                hx, _, hz = s.get("heli_at", (HOSPITAL_PAD[0], 0.25, HOSPITAL_PAD[1]))
                heli_local = (hx - x, 1.6, hz - z)
                cam1 = (heli_local[0] + 13, 6.0, heli_local[2] - 11)
                # The patient is wheeled up to the door on the helicopter's
                # right; the second shot looks at that side from ahead.
                hy = math.radians(L.heli_yaw)
                fwd, right = (math.sin(hy), math.cos(hy)), (math.cos(hy), -math.sin(hy))
                side = lambda r, f: (heli_local[0] + right[0] * r + fwd[0] * f,
                                     heli_local[2] + right[1] * r + fwd[1] * f)
                cam2 = (side(9, 7)[0], 4.5, side(9, 7)[1])
                aim = (side(1.8, 0.3)[0], 1.3, side(1.8, 0.3)[1])
                party = side(3.4, 0.8)
                # The bay's zone is this bay's marker: the transfer hides it in
                # the same frame as the ambulance, so the ambulance vanishing
                # from the zone is not taken for it driving out.
                f["currentDestination"] = name + "/Zone"
                kids += [{"name": "Marker", "active": False},
                         {"name": "Zone", "children": [visual("Glow", (0, 1.0, 0), [0.6, 0.6, 0.6], "sphere", GREEN, 0.8)]},
                         # The hand-over shots frame the helicopter whole, in the middle of the view.
                         obj("Cam1", cam1, rotation=look_at(cam1, heli_local), active=False,
                             components=[comp("Camera", depth=2)]),
                         obj("Cam2", cam2, rotation=look_at(cam2, aim), active=False,
                             components=[comp("Camera", depth=2)]),
                         stretcher_party("Patient", (party[0], 0, party[1]), L.heli_yaw - 90)]
            L.objects.append(prefab_instance("hospital_bay", name, (x, 0, z), g.get("yaw", 0),
                                             fields={"finalParkingCode": f}, children=kids,
                                             active=True))
            L.objects.append(arrow_marker("Destination%d" % k, (x, 0, z), active=(k == 0)))
            plan_drive(L, g.get("via", []), vehicle)
            L.route_points.setdefault(vehicle, []).extend(g.get("via", []))
            yaw = math.radians(g.get("yaw", 0))
            back = (x - math.sin(yaw) * 14, z - math.cos(yaw) * 14)
            L.plan.append({"drive": list(back), "vehicle": vehicle, "speed": 7, "within": 4, "stop": False})
            L.plan.append({"drive": [x, z], "vehicle": vehicle, "speed": 4, "within": 1.8})
            if mode == "final":
                # The level may complete before the bay holds the ambulance.
                L.plan[-1]["until_active"] = "Canvas/CompletePanel"
                L.plan.append({"wait_for": "active", "object": "Canvas/CompletePanel", "timeout": 20})
            elif mode == "next":
                L.plan.append({"wait": 3.0})
                back2 = (x - math.sin(yaw) * 12, z - math.cos(yaw) * 12)
                L.plan.append({"drive": list(back2), "vehicle": vehicle, "speed": 4, "within": 3, "stop": False,
                               "reverse": True})
            else:
                L.plan.append({"wait": 9.5})
                L.plan.append({"throttle": 1.0, "slider": THROTTLE})
        elif "fly" in g:
            alt = g.get("alt", 55)
            L.stage(None if k == 0 else "HUD/HeliControls", TAKE_OFF)
            hp = s.get("heli_at", (HOSPITAL_PAD[0], 0.25, HOSPITAL_PAD[1]))
            if heli_first:
                L.plan.append({"throttle": 1.0, "slider": THROTTLE})
            L.plan.append({"fly": [hp[0], alt, hp[2]], "within": 30})
            L.hoops("Route", [(p[0], alt, p[1]) for p in g["fly"]], hp, last=nxt)
            L.objects.append(arrow_marker("Destination%d" % k, (hp[0], 0, hp[2]), active=False, color=BLUE))
            fly_leg(L, g["fly"], alt)
        elif "island" in g:
            x, z = g["island"]
            ground = g.get("ground", ISLAND_TOP)
            hand = None
            if g.get("handover"):
                hand = {"Ambulance": AMB2, "FakeAmbulance": "FakeAmbulance", "camObj": "Camera",
                        "checkPoints": "Route", "HeliArrow": "HeliLeg/Arrow", "currentPointer": "Destination%d" % k,
                        "nexPointer": nxt, "DestinationNext": nxt + "/Ring", "Canvas1": "HUD/HeliControls",
                        "Canvas2": "Canvas/AmbulanceControls",
                        "HeliSpeedslider": "HUD/HeliControls/Heli_speedThrotle",
                        "AmbulanceSideCam": "IslandCams/Side", "AmbulanceBackCam": "IslandCams/Back",
                        "Strecher": "IslandCams/Stretcher", "ALD": AMB2 + "/Chassis/LeftDoor",
                        "ARD": AMB2 + "/Chassis/RightDoor", "CameraButton": "Canvas/Camera"}
                a2 = s.get("amb2_at", (x - 10, 1.0, z - 4))
                L.objects.append(obj("IslandCams", (a2[0], 0, a2[2]), rotation=[0, s.get("amb2_yaw", 180), 0],
                                     children=[
                    obj("Side", (6, 2.5, -2), rotation=[8, -70, 0], active=False, components=[comp("Camera", depth=2)]),
                    obj("Back", (1.5, 2.8, -10), rotation=[10, -8, 0], active=False,
                        components=[comp("Camera", depth=2)]),
                    stretcher_party("Stretcher", (1.2, 0, -4.5), 0, beside=True)]))
            L.stage(arrive, LAND)
            landing_finish(L, (x, z), ground, finger=g.get("finger", False), handover=hand, tight=g.get("tight"),
                           beacon_active=False)
            L.objects.append(arrow_marker("Destination%d" % k, (x, ground, z), active=False, height=50))
            L.plan.append({"fly": [x, g.get("approach", 33), z], "within": 10})
            L.plan.append({"fly": [x, ground + 12, z], "within": 4.5, "timeout": 90})
            L.plan.append({"land": True, "settle": 3 if hand else 6})
            if hand:
                L.plan.append({"wait": 6.5})
                vehicle = AMB2
            else:
                L.plan.append({"wait_for": "active", "object": "Canvas/CompletePanel", "timeout": 30})
        if last and "bay" not in g and "island" not in g:
            raise ValueError(L.name + ": a level ends at a bay or a landing zone")
    for v, pts in L.route_points.items():
        checkpoint_chain(L, v, pts)
    if uses_heli:
        L.objects.append(obj("HeliLeg", children=[
            obj("Arrow", active=False), obj("Pointer", active=False)]))
        L.objects.append(minimap())
    if not any(o.get("name") == "Route" for o in L.objects):
        L.objects.append(obj("Route"))
    for o in L.objects:
        if o.get("prefab") == "helicopter":
            o["children"].append(obj("Door", (1.25, 1.5, 0.8), components=[door_animator("HDO", "HDC", "Panel",
                                                                                      (0, 0, -1.4), (0, 0, 0))],
                                     children=[visual("Panel", (0, 0, 0), [0.08, 1.4, 1.3], "box", WHITE)]))
    if uses_amb or uses_amb2:
        # The HUD and the lights serve the ambulance driven first (the second
        # one in levels that start in the air).
        car = AMB if uses_amb else AMB2
        hud = {"name": "AmbulanceControls", "components": [
            {"type": "AmbulanceSteeringControls", "fields": {"carObj": car}}]}
        if not uses_amb:
            hud["active"] = False
        L.canvas_children.append(hud)
        L.canvas_children.append({"name": "lights", "components": [{"type": "AmbulanceLights", "fields": {
            "carObj": car} | {"light%d" % i: car + "/Chassis/" + n for i, n in enumerate(
                ["True", "True (1)", "True (2)", "True (3)", "False", "False (1)"], 1)}}]})


def traffic(L, name, t):
    """A car going back and forth along a road; its keeper rewinds it too."""
    (x0, z0), (x1, z1), period = t
    yaw = yaw_towards((x0, z0), (x1, z1))
    dur = float(period)
    L.objects.append(obj(name, (x0, 0.9, z0), rotation=[0, yaw, 0], components=[
        comp("Rigidbody", is_kinematic=True, use_gravity=False, mass=1200),
        comp("BoxCollider", size=[2.0, 1.6, 4.4]),
        comp("Animator", states=[{"name": "Drive", "clip": {"duration": dur, "loop": True, "tracks": [
            {"path": ".", "property": "position", "ease": "linear",
             "keys": [[0, [x0, 0.9, z0]], [dur / 2, [x1, 0.9, z1]], [dur, [x0, 0.9, z0]]]}]}}]),
        comp("RewindObjectsTimeKeeper")], children=[
        visual("Body", (0, 0, 0), [2.0, 1.2, 4.4], "box", [0.85, 0.75, 0.2, 1]),
        visual("Top", (0, 0.9, -0.3), [1.8, 0.7, 2.2], "box", [0.3, 0.35, 0.45, 1]),
        obj("CrashZone", components=[trigger_box((2.6, 2.2, 5.4)), comp("OnTenter1")])]))
    L.keepers.append(name)


def add_cutscene(L):
    """The opening: an animated helicopter arrives at the pad while the
    ambulance is held, then the flyable one stands there instead."""
    hp = L.mission.get("heli_at", (HOSPITAL_PAD[0], 0.25, HOSPITAL_PAD[1]))
    L.objects.append({"prefab": "cutscene_heli", "name": "CutsceneHeli", "position": [hp[0], 0.25, hp[2]],
                      "active": False, "children": [{"name": "Body", "children": [obj(
                          "Touch", tag="heliAccidentview", components=[
                              comp("Rigidbody", is_kinematic=True, use_gravity=False),
                              comp("BoxCollider", size=[2, 2, 5], center=[0, 1, 0])])]}]})
    d = L.mission.get("distin", (0, 300))
    L.objects.append(obj("HeliView", (hp[0] + 22, 14, hp[2] - 22), rotation=[18, -45, 0], active=False,
                         components=[comp("Camera", depth=2, far_clip=1200)]))
    L.objects.append(obj("HeliArrival", (hp[0], 0, hp[2]), components=[
        trigger_box((8, 4, 8), (0, 2, 0)),
        comp("HeliAnimScript", Helicopter="CutsceneHeli", HeliViewCmera="HeliView", MainCamera="Camera",
             realhelicptr=HELI, hellipad="HeliArrival", Distin_1="Distin_1", player=AMB)]))
    # Raised to its height at the end of the opening.
    L.objects.append(beacon("Distin_1", (d[0], -60, d[1]), [0.95, 0.8, 0.2, 1], height=20, ring=False))
    L.plan.insert(0, {"wait_for": "active", "object": HELI, "timeout": 30})
    L.plan.insert(1, {"wait": 1.0})


KINDS = {"fly_island": build_fly_island, "rescue_fly": build_rescue_fly, "airlift": build_airlift,
         "mission": build_mission}


# ---------------------------------------------------------------- the levels

# Places used by the missions (roads: x = -160 + 64k, z = -160 + 64k).
HOSPITAL_BAY = {"bay": (-56, -82), "yaw": 0, "no_building": True, "via": [(-56, -96)]}
TRANSFER_BAY = {"bay": (-72, -82), "yaw": 0, "mode": "transfer", "no_building": True, "via": [(-72, -96)]}
ISLAND_HANDOVER = {"island": ISLAND, "handover": True}
ISLAND_BAY = {"bay": (-10, 272), "yaw": 180, "no_building": True, "via": []}


def island_flight(route, alt=55, **extra):
    d = {"fly": route, "alt": alt}
    d.update(extra)
    return d


LEVELS = [
    # ---- Career (build indices 2-11)
    {"scene": "Level1", "kind": "mission", "title": "First call", "start": (-160, -150, 0),
     "objective": "Drive to the patient, then to the hospital bay",
     "hazards": [((-128, 1.5, -160), (6, 3, 6))],
     "legs": [{"pickup": (-160, -60), "yaw": 0},
              dict(HOSPITAL_BAY, via=[(-160, -96), (-56, -96)])]},
    # Index 3: landing at the island hands over to the second ambulance.
    # The first flight: from the open field west of town, clear of buildings,
    # with the flying lesson on screen.
    {"scene": "Level9", "kind": "mission", "title": "Island clinic", "heli_at": RESCUE_BASE, "lesson": True,
     "objective": "Fly to the island, then drive the patient to the clinic",
     "legs": [island_flight([(-215, -120), (-215, 90), (-90, 215)]), ISLAND_HANDOVER, ISLAND_BAY]},
    # Index 4: the landing zone completes at once; the circle shows its finger.
    {"scene": "Level9B", "kind": "fly_island", "title": "Island run", "finger": True,
     "objective": "Fly to the island and land in the green circle",
     "route": [(-32, 40), (0, 150)]},
    # Index 5: finger in the circle, hand-over, the bay's own trigger completes.
    {"scene": "Level9C", "kind": "mission", "title": "Island shuttle",
     "objective": "Land on the island and drive the patient to the clinic",
     "legs": [island_flight([(32, 30), (60, 150), (20, 220)]), dict(ISLAND_HANDOVER, finger=True), ISLAND_BAY]},
    # Index 6: the pickup whose guide arrows wait for the patient.
    {"scene": "Level2", "kind": "mission", "title": "Market street", "start": (-96, -150, 0),
     "objective": "Pick up the injured shopper and bring them to the hospital",
     "hazards": [((-64, 1.5, -32), (8, 3, 4))],
     "legs": [{"pickup": (-96, 10), "yaw": 0, "guide_arrows": True},
              dict(HOSPITAL_BAY, via=[(-96, -96), (-56, -96)])]},
    # Index 7: pickup, hand-over to the helicopter, landing at the island completes.
    # Starts north of the pickup, coming down the west road.
    {"scene": "Level2B", "kind": "mission", "title": "Airlift to the island", "start": (-160, 30, 180),
     "objective": "Pick up the patient, hand over to the helicopter, land on the island",
     "legs": [{"pickup": (-160, -60), "yaw": 180},
              dict(TRANSFER_BAY, via=[(-160, -96), (-72, -96)]),
              island_flight([(-32, 40), (0, 160)]), {"island": ISLAND}]},
    {"scene": "Level3", "kind": "mission", "title": "Two stops", "start": (-32, -150, 0),
     "objective": "Pick up the patient, stop at the first-aid post, then the hospital",
     "traffic": [((160, -150), (160, 80), 30)],
     "legs": [{"pickup": (-32, 0), "yaw": 0},
              {"bay": (32, 60), "yaw": 0, "mode": "next", "no_building": True, "via": [(-32, 32), (32, 32)]},
              dict(HOSPITAL_BAY, via=[(32, -96), (-56, -96)])]},
    {"scene": "Level4", "kind": "mission", "title": "Coast to coast", "start": (96, -150, 0),
     "objective": "Pick up, hand over to the helicopter, and finish on the island",
     "traffic": [((-150, -32), (150, -32), 36)],
     "legs": [{"pickup": (96, -60), "yaw": 0},
              dict(TRANSFER_BAY, via=[(96, -96), (-72, -96)]),
              island_flight([(-20, 20), (40, 140), (10, 220)]), ISLAND_HANDOVER, ISLAND_BAY]},
    # Indices 10 and 11: the helicopter arrives in a cut-scene first.
    {"scene": "Level14", "kind": "mission", "title": "Helicopter on call", "start": (-96, -150, 0), "cutscene": True,
     "objective": "Wait for the helicopter, pick up the patient, fly them out",
     "legs": [{"pickup": (-96, -40), "yaw": 0, "reverse_after": 3.0, "reverse_steer": 1},
              dict(TRANSFER_BAY, via=[(-96, -96), (-72, -96)]),
              island_flight([(-60, 40), (-20, 180)]), ISLAND_HANDOVER, ISLAND_BAY]},
    {"scene": "Level15", "kind": "mission", "title": "Long haul", "start": (160, -150, 0), "cutscene": True,
     "objective": "Cross town for the patient, then fly them to the island",
     "traffic": [((-150, -160), (100, -160), 40)], "hazards": [((160, 1.5, -10), (8, 3, 4))],
     "legs": [{"pickup": (160, -60), "yaw": 0},
              dict(TRANSFER_BAY, via=[(160, -96), (-72, -96)]),
              island_flight([(60, 0), (120, 140), (40, 240)], alt=60), ISLAND_HANDOVER, ISLAND_BAY]},
    # ---- Challenge (12-19): the countdown runs.
    # Starts on the middle road and loops back past the hospital's block.
    {"scene": "Level5", "kind": "mission", "title": "Against the clock", "start": (32, -150, 0), "timer": 130,
     "objective": "Beat the clock to the hospital",
     "legs": [{"pickup": (32, -10), "yaw": 0},
              dict(HOSPITAL_BAY, via=[(32, 32), (-32, 32), (-32, -96), (-56, -96)])]},
    {"scene": "Level10", "kind": "mission", "title": "Island sprint", "timer": 100,
     "objective": "Fly to the island and drive the patient to the clinic in time",
     "legs": [island_flight([(-32, 40), (0, 160)]), ISLAND_HANDOVER, ISLAND_BAY]},
    {"scene": "Level6", "kind": "mission", "title": "Rush hour", "start": (-32, -150, 0), "timer": 185,
     "objective": "Pick up, stop at the first-aid post, reach the hospital in time",
     "traffic": [((160, -150), (160, 90), 26), ((0, -160), (150, -160), 30)],
     "legs": [{"pickup": (-32, 0), "yaw": 0},
              {"bay": (-32, 50), "yaw": 0, "mode": "next", "no_building": True},
              dict(HOSPITAL_BAY, via=[(-32, 96), (-96, 96), (-96, -96), (-56, -96)])]},
    {"scene": "Level11", "kind": "mission", "title": "Relay", "start": (-160, -150, 0), "timer": 190,
     "objective": "Pick up, hand over, land on the island and reach the clinic in time",
     "legs": [{"pickup": (-160, -40), "yaw": 0},
              dict(TRANSFER_BAY, via=[(-160, -96), (-72, -96)]),
              island_flight([(-40, 40), (0, 170)]), ISLAND_HANDOVER, ISLAND_BAY]},
    {"scene": "Level7", "kind": "mission", "title": "Roadworks", "start": (96, -150, 0), "timer": 185,
     "objective": "Avoid the roadworks and reach the hospital in time",
     "hazards": [((96, 1.5, -170), (4, 3, 4)), ((32, 1.5, -120), (4, 3, 3)), ((-32, 1.5, -40), (6, 3, 4))],
     "traffic": [((-150, -160), (150, -160), 28)],
     "legs": [{"pickup": (96, -40), "yaw": 0},
              dict(HOSPITAL_BAY, via=[(96, -96), (-56, -96)])]},
    {"scene": "Level12", "kind": "mission", "title": "Tight landing", "timer": 90,
     "objective": "A small circle on the island; then drive the patient to the clinic",
     "hazards": [((0, 70, 100), (30, 30, 4))],
     "legs": [island_flight([(-60, 20), (-40, 150), (0, 230)]), dict(ISLAND_HANDOVER, tight=True), ISLAND_BAY]},
    {"scene": "Level8", "kind": "mission", "title": "Full rescue", "start": (160, -150, 0), "timer": 255,
     "objective": "Pick up, stop at the post, hand over, land and drive to the clinic",
     "traffic": [((-150, -32), (150, -32), 24)],
     "legs": [{"pickup": (160, -110), "yaw": 0},
              {"bay": (160, -40), "yaw": 0, "mode": "next", "no_building": True},
              dict(TRANSFER_BAY, via=[(160, 32), (96, 32), (96, -96), (-72, -96)]),
              island_flight([(-40, 40), (20, 170)]), ISLAND_HANDOVER, ISLAND_BAY]},
    {"scene": "Level13", "kind": "mission", "title": "Last light", "start": (-96, -150, 0), "timer": 230,
     "objective": "The hardest run: across town, into the air, onto the island",
     "traffic": [((96, -150), (96, 90), 22), ((160, 90), (160, -150), 26)],
     "hazards": [((-20, 60, 60), (20, 40, 4))],
     "legs": [{"pickup": (-96, 60), "yaw": 0},
              dict(TRANSFER_BAY, via=[(-96, 96), (-160, 96), (-160, -96), (-72, -96)]),
              island_flight([(-80, 20), (-60, 180), (10, 250)], alt=62), dict(ISLAND_HANDOVER, tight=True),
              ISLAND_BAY]},
    # ---- Rescue (20-29): airborne from the start; circles centre the
    # helicopter; landing zones complete after their timer.
    {"scene": "Newlevel1", "kind": "rescue_fly", "title": "Rescue 1: island hop", "timer": 110,
     "objective": "Fly the patient to the island clinic", "route": [(-32, 30), (0, 160)]},
    {"scene": "Newlevel2", "kind": "airlift", "title": "Rescue 2: airlift", "timer": 160,
     "objective": "Lift the crashed ambulance to the yellow drop area",
     "site": (32, -225), "drop": (228, 20), "carry": [(160, -100)]},
    {"scene": "Newlevel3", "kind": "rescue_fly", "title": "Rescue 3: beach pad", "timer": 85,
     "objective": "Land on the beach pad", "route": [(-100, 0), (-160, 100)], "goal": (-200, 126),
     "ground": 0.05, "hazards": [((-100, 55, 70), (20, 30, 4))]},
    {"scene": "Newlevel4", "kind": "airlift", "title": "Rescue 4: field crash", "timer": 180,
     "objective": "Hook the ambulance in the south field and carry it to the east yard",
     "site": (120, -232), "drop": (230, -100), "carry": [(200, -180)]},
    {"scene": "Newlevel5", "kind": "rescue_fly", "title": "Rescue 5: the long way", "timer": 165,
     "objective": "Follow the hoops around the city, then land on the island",
     "route": [(100, -100), (200, 0), (100, 140), (-60, 200)], "tight": True},
    {"scene": "Newlevel6", "kind": "airlift", "title": "Rescue 6: beach recovery", "timer": 160,
     "objective": "Lift the ambulance off the beach",
     "site": (120, 126), "drop": (232, -120), "carry": [(200, 60)], "route": [(-32, 32)]},
    {"scene": "Newlevel7", "kind": "rescue_fly", "title": "Rescue 7: no-fly zones", "timer": 100,
     "objective": "Keep clear of the red zones and land on the island",
     "route": [(-120, 20), (-100, 160), (-40, 240)],
     "hazards": [((-150, 55, -20), (20, 30, 4)), ((-60, 55, 100), (24, 30, 4))]},
    {"scene": "Newlevel8", "kind": "airlift", "title": "Rescue 8: over the city", "timer": 170,
     "objective": "Carry the ambulance across the whole city",
     "site": (-230, 60), "drop": (230, 60), "carry": [(-100, 0), (100, 0)]},
    {"scene": "Newlevel9", "kind": "rescue_fly", "title": "Rescue 9: island circuit", "timer": 150,
     "objective": "Round the island and land in the small circle", "tight": True,
     "route": [(160, 40), (120, 250), (-60, 330), (-40, 250)],
     "hazards": [((100, 60, 150), (20, 30, 4))]},
    {"scene": "Newlevel10", "kind": "airlift", "title": "Rescue 10: last lift", "timer": 180,
     "objective": "The hardest lift: field to beach",
     "site": (230, -230), "drop": (-200, 126), "finish": (-230, 126), "carry": [(100, -230), (-100, 0)]},
]


# Plans that crash into a crash volume first, rewind, and then play the
# level to its end: (scene, steps up to the crash, steps that get clear).
REWIND_PLANS = [
    ("Level1", [{"drive": [-150, -160], "speed": 5, "within": 3, "stop": False},
                {"drive": [-124, -160], "speed": 4, "within": 1, "timeout": 20,
                 "until_active": "Canvas/RewindPlayBtn"}],
     # The crash freeze holds the car for a second after the rewind: it backs off for longer.
     [{"axis": "Vertical", "value": -1}, {"wait": 4.0, "keep_axes": True}, {"axis": "Vertical", "value": 0}]),
    ("Newlevel7", [{"wait": 0.5}, {"throttle": 1.0, "slider": THROTTLE}, {"fly": [RESCUE_BASE[0], 55, RESCUE_BASE[2]], "within": 30},
                   {"fly": [-150, 55, -45], "within": 6},
                   {"fly": [-150, 55, -15], "within": 2, "max_throttle": 0.3, "timeout": 30,
                    "until_active": "Canvas/RewindPlayBtn"}],
     [{"wait": 2.0}]),
]


def rewind_plan(crash, recover, plan):
    steps = list(crash)
    steps += [{"wait_for": "active", "object": "Canvas/RewindPlayBtn", "timeout": 20},
              {"wait": 1.0},
              {"click": "Canvas/RewindPlayBtn"},
              {"wait_for": "inactive", "object": "Canvas/RewindPlayBtn", "timeout": 10}]
    steps += recover
    return {"steps": steps + plan, "expect_log": ["Rewind Clicked", "Slider Increased"]}


def main():
    SCENES.mkdir(parents=True, exist_ok=True)
    plans = ROOT / "tests" / "playthrough"
    plans.mkdir(parents=True, exist_ok=True)
    for mission in LEVELS:
        L = Level(mission, BUILD.index(mission["scene"]))
        KINDS[mission["kind"]](L)
        scene = L.finish()
        player_layer(L, scene)
        portrait_layer(scene)
        (SCENES / (L.name + ".json")).write_text(json.dumps(scene, indent=1) + "\n")
        (plans / (L.name + ".json")).write_text(json.dumps({"steps": L.plan}, indent=1) + "\n")
        for scene, crash, recover in REWIND_PLANS:
            if scene == L.name:
                plan = rewind_plan(crash, recover, [st for st in L.plan if st not in ({"wait": 0.5}, {"throttle": 1.0, "slider": THROTTLE})]
                                   if L.index >= 20 else L.plan)
                (plans / (L.name + ".rewind.json")).write_text(json.dumps(plan, indent=1) + "\n")
        print("wrote", L.name)
    (ROOT / "content" / "build.json").write_text(json.dumps({"scenes": BUILD}, indent=1) + "\n")


if __name__ == "__main__":
    main()
