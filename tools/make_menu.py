#!/usr/bin/env python3
"""Generates the splash and menu scenes: content/scenes/Splash.json and Menu.json.

Layout is in the canvas's 1280 x 720 reference units (origin bottom-left).
The lock overlays follow the progress rule: clearing the level at build
index b writes key b-1, which hides lockArray[b-1]; so element e covers the
button of build index e+2. The first level of each mode is open once its
mode is; element 0 locks Challenge (key "6"), element 28 Rescue (key "14").
Element 27 is never uncovered by progress, so the last Rescue level shares
element 26 with the one before it.

    python3 tools/make_menu.py
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import menu_keys  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_levels import LEVELS  # noqa: E402  (the mission table: each level's title)

# A title shown alone on its button starts with a capital ("Rescue 2: airlift" -> "Airlift").
TITLES = {m["scene"]: (lambda t: t[:1].upper() + t[1:])(m["title"].split(": ", 1)[-1]) for m in LEVELS}
BOLD = "DejaVuSans-Bold"
REG = "DejaVuSans"

ORANGE = [1.0, 0.58, 0.16, 1]
BLUE = [0.16, 0.52, 0.90, 1]
GREEN = [0.20, 0.70, 0.38, 1]
RED = [0.88, 0.26, 0.24, 1]
PANEL = [1, 1, 1, 0.92]
DARK = [0.06, 0.10, 0.18, 0.78]
WHITE = [1, 1, 1, 1]
INK = [0.12, 0.16, 0.26, 1]
# Every screen is laid out inside 1280 x 720; the canvas grows past that on
# other window shapes instead of cutting it. A phone held upright gets a
# layout of its own inside 720 x 1280 (see PORTRAIT), so that its text is not
# shrunk to half size to fit a landscape screen's width.
CANVAS = {"type": "Canvas", "fields": {"expand": True, "portrait_reference": [720, 1280]}}

CAREER = [("lev1", "Level1"), ("lev2", "Level9"), ("lev2B", "Level9B"), ("lev2C", "Level9C"), ("lev3", "Level2"),
          ("lev3B", "Level2B"), ("lev4", "Level3"), ("lev5", "Level4"), ("lev6", "Level14"), ("lev7", "Level15")]
CHALLENGE = [("Clev%d" % i, n) for i, n in
             enumerate(["Level5", "Level10", "Level6", "Level11", "Level7", "Level12", "Level8", "Level13"], 1)]
RESCUE = [("Newlevel%d" % i, "Newlevel%d" % i) for i in range(1, 11)]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    f = {"anchor_min": [0, 0] if stretch else list(anchor), "anchor_max": [1, 1] if stretch else list(anchor),
         "pivot": list(pivot), "anchored_position": list(pos), "size_delta": [0, 0] if stretch else list(size)}
    return {"type": "RectTransform", "fields": f}


# Sprites drawn nine-sliced: (border in texels, border on screen in units), so
# their rounded corners keep their shape on every button and card size.
SLICES = {"button_rounded": (40, 22), "panel": (48, 30), "panel_dark": (48, 30)}


def image(color=WHITE, sprite=None, raycast=True):
    f = {"color": color, "raycast_target": raycast}
    if sprite:
        f["sprite"] = sprite
    if sprite in SLICES:
        f["slice_border"], f["slice_units"] = SLICES[sprite]
    return {"type": "Image", "fields": f}


def text(t, size=28, color=WHITE, font=BOLD, align=4):
    return {"type": "Text", "fields": {"text": t, "font": font, "font_size": size, "color": color,
                                        "alignment": align, "raycast_target": False}}


def binding(method, target="Canvas", component="MainMenu"):
    return {"target": target, "component": component, "method": method}


def button(name, pos, size, label=None, method=None, color=ORANGE, sprite="button_rounded", anchor=(0.5, 0.5),
           children=None, icon=None, label_size=30, bindings=None, active=True):
    comps = [rect(pos, size, anchor), image(color, sprite)]
    binds = bindings if bindings is not None else ([binding(method)] if method else [])
    comps.append({"type": "Button", "fields": {"onClick": binds, "pressed_color": [0.75, 0.75, 0.75, 1]}})
    kids = []
    if icon:
        s = min(size) * 0.62
        kids.append({"name": "Icon", "components": [rect((0, 0 if not label else 10), (s, s)),
                                                     image(WHITE, icon, raycast=False)]})
    if label:
        kids.append({"name": "Label", "components": [rect((0, -size[1] * 0.28 if icon else 0), (size[0], size[1] * 0.5)),
                                                      text(label, label_size)]})
    o = {"name": name, "components": comps, "children": kids + (children or [])}
    if not active:
        o["active"] = False
    return o


def panel(name, pos, size, color=PANEL, sprite="panel", children=None, active=True, stretch=False, raycast=True):
    o = {"name": name, "components": [rect(pos, size, stretch=stretch), image(color, sprite, raycast)],
         "children": children or []}
    if not active:
        o["active"] = False
    return o


def label(name, t, pos, size, font_size=28, color=WHITE, font=BOLD, align=4):
    return {"name": name, "components": [rect(pos, size), text(t, font_size, color, font, align)]}


def lock_overlay(name, size, method=None, caption=None):
    binds = [binding(method)] if method else []
    # Opaque: nothing of the locked button shows through.
    o = {"name": name, "components": [rect((0, 0), size), image([0.20, 0.24, 0.32, 1], "button_rounded")],
         "children": [{"name": "Lock", "components": [rect((0, 0), (min(size) * 0.5, min(size) * 0.5)),
                                                      image(WHITE, "icon_lock", raycast=False)]}]}
    if caption:
        # The cover hides the button's own label: say what is locked.
        o["children"][0]["components"][0] = rect((0, 14), (min(size) * 0.4, min(size) * 0.4))
        o["children"].append(label("Caption", caption, (0, -size[1] * 0.3), (size[0], size[1] * 0.2), 26,
                                   [1, 1, 1, 0.85]))
    if method:
        o["components"].append({"type": "Button", "fields": {"onClick": binds}})
    return o


def hint(name, pos, rotation=0):
    r = rect(pos, (90, 90))
    r["fields"]["rotation"] = rotation
    return {"name": name, "active": False, "components": [r, image(WHITE, "hand_pointer", False),
                                                          {"type": "Animator", "fields": {"states": [{
                                                              "name": "Pulse", "clip": {"duration": 0.8, "loop": True, "tracks": [
                                                                  {"path": "", "property": "scale",
                                                                   "keys": [[0, [1, 1, 1]], [0.4, [1.18, 1.18, 1]], [0.8, [1, 1, 1]]]}]}}]}}]}


def level_grid(panel_name, title, levels, first_index, lock_for, columns):
    """Level buttons in a grid; lock overlays come after every button so they
    are drawn, and take presses, on top of them."""
    kids = [label("Heading", title, (0, 250), (800, 60), 44)]
    locks = {}
    w, h, gap = 150, 120, 26
    for k, (handler, scene) in enumerate(levels):
        r, c = divmod(k, columns)
        x = (c - (columns - 1) / 2) * (w + gap)
        y = 80 - r * (h + gap + 10)
        b = button("Level%dButton" % (k + 1), (x, y), (w, h), str(k + 1), handler,
                   color=[ORANGE, BLUE, GREEN][["normal", "challenge", "HeliRescue"].index(panel_name)],
                   label_size=48)
        # Long titles wrap to a second line, which still ends above the next row.
        b["children"].append(label("Title", TITLES.get(scene, scene), (0, -h / 2 - 18), (w + 20, 36), 18,
                                   [1, 1, 1, 0.9], REG))
        # Filled in by LevelBadges from the saved state.
        b["children"].append({"name": "Cleared", "active": False, "components": [
            rect((w / 2 - 18, h / 2 - 18), (40, 40)), image(GREEN, "circle", False)], "children": [
            {"name": "Tick", "components": [rect((0, 0), (28, 28)), image(WHITE, "icon_tick", False)]}]})
        b["children"].append({"name": "Best", "active": False, "components": [
            rect((0, -h / 2 + 16), (w, 24)), text("", 15, WHITE, REG)]})
        kids.append(b)
        element = lock_for(first_index + k)
        if element is not None:
            locks.setdefault(element, []).append((x, y))
    for element, spots in locks.items():
        # One element may cover several buttons: a container holding an overlay per button.
        container = {"name": "Lock%d" % element, "components": [rect(stretch=True)], "children": []}
        for n, (x, y) in enumerate(spots):
            o = lock_overlay("Overlay%d" % n, (w, h))
            o["components"][0] = rect((x, y), (w, h))
            container["children"].append(o)
        kids.append(container)
    badges = {"type": "LevelBadges", "fields": {
        "buttons": ["Canvas/%s/Level%dButton" % (panel_name, k + 1) for k in range(len(levels))],
        "scenes": [scene for _, scene in levels]}}
    return {"name": panel_name, "active": False, "components": [rect(stretch=True), badges], "children": kids}


def menu():
    def lock_for(build_index):
        if build_index in (2, 12, 20):
            return None  # the first level of each mode opens with its mode
        if build_index == 29:
            return 26  # element 27 is never uncovered: share 26 with the level before
        return build_index - 2

    career = level_grid("normal", "CAREER", CAREER, 2, lock_for, 5)
    challenge = level_grid("challenge", "CHALLENGE", CHALLENGE, 12, lock_for, 4)
    rescue = level_grid("HeliRescue", "RESCUE", RESCUE, 20, lock_for, 5)

    links = [("OptionsButton", "icon_settings", "options"), ("ShareButton", "icon_share", "ShareB"),
             ("MoreButton", "icon_star", "MoreB"), ("FacebookButton", "icon_facebook", "Face"),
             ("InstaButton", "icon_instagram", "Insta"), ("TwitterButton", "icon_chat", "Twitter"),
             ("MailButton", "icon_mail", "Gmail"), ("PrivacyButton", "icon_info", "Privacypolicy")]
    captions = ["Options", "Share", "More", "Facebook", "Instagram", "Twitter", "Feedback", "Privacy"]
    mmenu = {"name": "Mmenu", "components": [rect(stretch=True)], "children": [
        label("Title", "VELMORA", (0, 250), (900, 120), 96, WHITE),
        label("Subtitle", "Rescue helicopter & ambulance", (0, 185), (900, 40), 26, [1, 1, 1, 0.9], REG),
        button("PlayButton", (0, 10), (300, 110), "PLAY", "Play", color=GREEN, label_size=52),
        hint("playbtn_hilighter", (170, -40)),
    ] + [button(n, ((k - 3.5) * 118, -230), (96, 96), None, m, color=BLUE, icon=ic,
                children=[label("Caption", captions[k], (0, -64), (118, 26), 18, INK, REG)])
         for k, (n, ic, m) in enumerate(links)]}

    mode_screen = {"name": "ModeScreen", "active": False, "components": [rect(stretch=True)], "children": [
        label("Heading", "SELECT MODE", (0, 200), (800, 70), 48),
        button("CareerButton", (-330, -10), (280, 220), "CAREER", "Normal", color=ORANGE, icon="icon_play",
               children=[hint("modbtn_hilighter", (0, -165))]),
        button("ChallengeButton", (0, -10), (280, 220), "CHALLENGE", "Challenge", color=BLUE, icon="icon_star",
               children=[lock_overlay("ChallengeLock", (280, 220), "MOdeLock_Click", "CHALLENGE")]),
        button("RescueButton", (330, -10), (280, 220), "RESCUE", "HeliRescueAmbulance", color=GREEN,
               icon="icon_home", children=[lock_overlay("RescueLock", (280, 220), "RescueMOdeLock_Click", "RESCUE")]),
        button("BackButton", (-560, 290), (90, 90), None, "ModeBack", color=RED, icon="icon_close"),
        panel("ModeInfoPanel", (0, -250), (720, 90), DARK, active=False, raycast=False,
              children=[label("Text", "Clear Career level 6 to open Challenge mode", (0, 0), (700, 80), 26)]),
        panel("RescueModeLockInfo", (0, -250), (720, 90), DARK, active=False, raycast=False,
              children=[label("Text", "Clear Challenge level 4 to open Rescue mode", (0, 0), (700, 80), 26)]),
    ]}
    selection = {"name": "SelectionScreen", "active": False, "components": [rect(stretch=True)], "children": [
        {"name": "Cover", "components": [rect(stretch=True), image(WHITE, "sky_gradient")]},
        panel("Backdrop", (0, -20), (1000, 600), [0.10, 0.16, 0.28, 0.94]),
        button("BackButton", (-560, 290), (90, 90), None, "LevelBack", color=RED, icon="icon_close"),
    ]}
    # Career level 1's first-run hint sits over its button.
    # Left of the button, pointing at it, clear of its title.
    career["children"][1]["children"].append(hint("lvl1btn_hilighter", (-125, 0), rotation=90))

    def scheme(name, icon, method, caption, x, y):
        # The options' handlers grow the chosen button; its tick (SchemeMarks) says it plainly.
        return {"name": name + "Frame", "components": [rect((x, y), (110, 110))], "children": [
            {"name": name, "components": [rect(stretch=True) | {"fields": {"anchor_min": [0, 0], "anchor_max": [1, 1],
                                                                            "pivot": [0.5, 0.5],
                                                                            "anchored_position": [0, 0],
                                                                            "size_delta": [5, 20]}},
                                          image(BLUE, "button_rounded"),
                                          {"type": "Button", "fields": {"onClick": [binding(method)]}}],
             # A word under the icon: a first-time player need not guess what the pictures mean.
             "children": [{"name": "Icon", "components": [rect((0, 12), (62, 62)), image(WHITE, icon, False)]},
                          {"name": "Caption", "components": [rect((0, -38), (104, 26)), text(caption, 18)]}]},
            {"name": "Chosen", "active": False, "components": [rect((48, 52), (40, 40)), image(GREEN, "circle", False)],
             "children": [{"name": "Tick", "components": [rect((0, 0), (28, 28)), image(WHITE, "icon_tick", False)]}]}]}

    # Rows of the options card: label on the left inside the card, controls to its right.
    left, row = -420, {"controls": 140, "sens": 10, "sound": -95, "gears": -195}

    def row_label(name, t, y):
        return label(name, t, (left + 130, y), (260, 44), 26, INK, align=3)

    # Tilt sensitivity as five pips: step k's "Blue" shows k filled pips and
    # its "Dark" the step as a number; the empty pips are always there.
    pip_x = [-40 + 46 * i for i in range(5)]
    sens = [{"name": "Pip%d" % k, "components": [rect((pip_x[k - 1], row["sens"]), (34, 34)),
                                                  image([0.75, 0.79, 0.86, 1], "circle", False)]}
            for k in range(1, 6)]
    for k in range(1, 6):
        sens.append({"name": "Blue%d" % k, "active": False, "components": [rect((0, 0), (10, 10))], "children": [
            {"name": "Pip%d" % i, "components": [rect((pip_x[i - 1], row["sens"]), (34, 34)),
                                                 image(BLUE, "circle", False)]} for i in range(1, k + 1)]})
        sens.append({"name": "Dark%d" % k, "active": False,
                     "components": [rect((230, row["sens"]), (90, 40)), text("%d / 5" % k, 24, INK)]})
    options = {"name": "Options", "active": False,
               "components": [rect(stretch=True), {"type": "SchemeMarks", "fields": {"marks": [
                   "Canvas/Options/%sFrame/Chosen" % n for n in ("steering", "tilt", "buttons")]}}],
               "children": [
        panel("Card", (0, -10), (1000, 620)),
        label("Heading", "OPTIONS", (0, 250), (600, 60), 44, INK),
        row_label("ControlsLabel", "Controls", row["controls"]),
        scheme("steering", "icon_steering", "Steering", "Wheel", -60, row["controls"]),
        scheme("tilt", "icon_tilt", "Tilt", "Tilt", 90, row["controls"]),
        scheme("buttons", "icon_buttons", "Buttons", "Buttons", 240, row["controls"]),
        row_label("SensitivityLabel", "Tilt sensitivity", row["sens"]),
        button("SensitivityButton", (-150, row["sens"]), (120, 54), "Change", "Sensitivity", color=ORANGE,
               label_size=22),
    ] + sens + [
        row_label("VibrationLabel", "Vibration", row["sound"]),
        button("VibrationButton", (-60, row["sound"]), (80, 80), None, "vibration", color=BLUE, children=[
            {"name": "vibOn", "components": [rect((0, 0), (56, 56)), image(WHITE, "icon_vibration", False)]},
            {"name": "vibOff", "active": False, "components": [rect((0, 0), (56, 56)),
                                                               image([1, 1, 1, 0.35], "icon_vibration", False)]}]),
        label("SoundLabel", "Sound", (110, row["sound"]), (140, 44), 26, INK, align=3),
        button("SoundButton", (225, row["sound"]), (80, 80), None, "Volume", color=BLUE, children=[
            {"name": "volon", "components": [rect((0, 0), (56, 56)), image(WHITE, "icon_sound_on", False)]},
            {"name": "voloff", "active": False, "components": [rect((0, 0), (56, 56)),
                                                               image(WHITE, "icon_sound_off", False)]}]),
        row_label("GearsLabel", "Ambulance gears", row["gears"]),
        button("AutoButton", (-40, row["gears"]), (180, 60), "Automatic", None, color=GREEN, label_size=22,
               bindings=[binding("Auto_Gears"), binding("Show", "Canvas/Options/AutoButton/auto_tick", "ActiveSwitch"),
                         binding("Hide", "Canvas/Options/ManualButton/manual_tick", "ActiveSwitch")],
               children=[{"name": "auto_tick", "components": [rect((0, -46), (30, 30)), image(GREEN, "icon_tick", False),
                                                              {"type": "ActiveSwitch"}]}]),
        button("ManualButton", (180, row["gears"]), (180, 60), "Manual", None, color=GREEN, label_size=22,
               bindings=[binding("Manual_Gears"), binding("Show", "Canvas/Options/ManualButton/manual_tick", "ActiveSwitch"),
                         binding("Hide", "Canvas/Options/AutoButton/auto_tick", "ActiveSwitch")],
               children=[{"name": "manual_tick", "active": False, "components": [
                   rect((0, -46), (30, 30)), image(GREEN, "icon_tick", False), {"type": "ActiveSwitch"}]}]),
        button("BackButton", (440, 240), (80, 80), None, "OptionBack", color=RED, icon="icon_close"),
    ]}
    loading = {"name": "LoadingScrn", "active": False,
               "components": [rect(stretch=True), image([0.07, 0.12, 0.22, 1], "sky_gradient"),
                              {"type": "loadingScript", "fields": {"handler": "Canvas/LoadingScrn/Bar"}}],
               "children": [label("Text", "Loading...", (0, 40), (600, 60), 40),
                            {"name": "Bar", "components": [rect((0, -40), (600, 28)), image([1, 1, 1, 0.25],
                                                                                           "progress_back"),
                                                           {"type": "Slider", "fields": {
                                                               "interactable": False, "fill_rect": "Canvas/LoadingScrn/Bar/Fill"}}],
                             "children": [{"name": "Fill", "components": [rect(stretch=True), image(ORANGE, "progress_fill",
                                                                                                     False)]}]}]}

    canvas_children = [
        {"name": "Background", "components": [rect(stretch=True), image(WHITE, "sky_gradient", False)]},
        mmenu, mode_screen, selection, career, challenge, rescue, options, loading,
    ]
    # Paths of the lock overlays, by element.
    paths = {}
    for grid, title in ((career, "normal"), (challenge, "challenge"), (rescue, "HeliRescue")):
        for ch in grid["children"]:
            if ch["name"].startswith("Lock"):
                paths[ch["name"]] = "Canvas/%s/%s" % (title, ch["name"])
    lock_array = []
    for e in range(29):
        if e == 0:
            lock_array.append("Canvas/ModeScreen/ChallengeButton/ChallengeLock")
        elif e == 28:
            lock_array.append("Canvas/ModeScreen/RescueButton/RescueLock")
        elif "Lock%d" % e in paths:
            lock_array.append(paths["Lock%d" % e])
        else:
            lock_array.append(None)
    fields = {
        "Mmenu": "Canvas/Mmenu", "ModeScreen": "Canvas/ModeScreen", "SelectionScreen": "Canvas/SelectionScreen",
        "normal": "Canvas/normal", "challenge": "Canvas/challenge", "HeliRescue": "Canvas/HeliRescue",
        "steering": "Canvas/Options/steeringFrame/steering", "tilt": "Canvas/Options/tiltFrame/tilt",
        "buttons": "Canvas/Options/buttonsFrame/buttons", "Options": "Canvas/Options",
        "vibOn": "Canvas/Options/VibrationButton/vibOn", "vibOff": "Canvas/Options/VibrationButton/vibOff",
        "volon": "Canvas/Options/SoundButton/volon", "voloff": "Canvas/Options/SoundButton/voloff",
        "lockArray": lock_array, "music": "Music",
        "auto_tick": "Canvas/Options/AutoButton/auto_tick", "manual_tick": "Canvas/Options/ManualButton/manual_tick",
        "playbtn_hilighter": "Canvas/Mmenu/playbtn_hilighter",
        "modbtn_hilighter": "Canvas/ModeScreen/CareerButton/modbtn_hilighter",
        "lvl1btn_hilighter": "Canvas/normal/Level1Button/lvl1btn_hilighter",
        "LoadingScrn": "Canvas/LoadingScrn", "ModeInfoPanel": "Canvas/ModeScreen/ModeInfoPanel",
        "resuemodelockinfo": "Canvas/ModeScreen/RescueModeLockInfo",
    }
    for k in range(1, 6):
        fields["Blue%d" % k] = "Canvas/Options/Blue%d" % k
        fields["Dark%d" % k] = "Canvas/Options/Dark%d" % k
    scene = {"objects": [
        {"name": "Canvas", "components": [CANVAS, {"type": "MainMenu", "fields": fields}],
         "children": canvas_children},
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "Music", "loop": True,
                                                                            "play_on_awake": False, "volume": 0.6}}]},
        {"name": "MenuCamera", "components": [{"type": "Camera", "fields": {"clear_flags": "color",
                                                                             "background": [0.2, 0.45, 0.8, 1]}}]},
        {"name": "RectangleBanner", "components": [{"type": "RectangleBannerAd_aa"}]},
    ]}
    return scene


def splash():
    # Top to bottom: the name, the artwork, then the busy spinner (drawn at the
    # screen's centre by the platform), the strap line and the loading bar.
    fill = {"name": "Fill", "components": [
        {"type": "RectTransform", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 0.5],
                                             "anchored_position": [0, 0], "size_delta": [0, 0]}},
        image(ORANGE, "progress_fill", False),
        # The menu loads after five seconds: the bar fills over them.
        {"type": "Animator", "fields": {"states": [{"name": "Fill", "clip": {"duration": 5.0, "loop": False, "tracks": [
            {"path": "", "property": "scale", "keys": [[0, [0, 1, 1]], [5.0, [1, 1, 1]]]}]}}]}}]}
    return {"objects": [
        {"name": "Canvas", "components": [CANVAS], "children": [
            {"name": "Background", "components": [rect(stretch=True), image(WHITE, "sky_gradient", False)]},
            label("Title", "VELMORA", (0, 268), (900, 110), 92, WHITE),
            {"name": "Card", "components": [rect((0, 128), (340, 170)), image(WHITE, "title_card", False)]},
            label("Subtitle", "Rescue helicopter & ambulance", (0, -95), (900, 44), 30, [1, 1, 1, 0.92], REG),
            {"name": "Bar", "components": [rect((0, -165), (460, 18)), image([1, 1, 1, 0.3], "progress_back", False)],
             "children": [fill]},
            label("Hint", "Loading...", (0, -200), (600, 30), 20, [1, 1, 1, 0.8], REG),
        ]},
        {"name": "Startup", "components": [{"type": "SplashScript"}, {"type": "PlayservicesChecker"},
                                           {"type": "AnalyticsStartup"}]},
        {"name": "AdsManager", "components": [{"type": "AdsCallerManager"}]},
        {"name": "SplashCamera", "components": [{"type": "Camera", "fields": {"clear_flags": "color",
                                                                               "background": [0.2, 0.45, 0.8, 1]}}]},
    ]}


# ---- the upright layout -------------------------------------------------------
# Places on a 720 x 1280 canvas, by path under "Canvas": pos, optional size
# and anchor. Rows of buttons stack or wrap; cards become tall and narrow;
# every label stays above or beside its controls inside its card.
def _links():
    out = {}
    for k, n in enumerate(["OptionsButton", "ShareButton", "MoreButton", "FacebookButton", "InstaButton",
                           "TwitterButton", "MailButton", "PrivacyButton"]):
        r, c = divmod(k, 4)
        out["Mmenu/" + n] = dict(pos=((c - 1.5) * 150, -190 - r * 150))
    return out


OPTION_ROWS = {140: (370, 270), 10: (150, 70), -95: (-20, -100), -195: (-200, -280)}  # row: label, controls

PORTRAIT = {
    "Mmenu/Title": dict(pos=(0, 380), size=(680, 120)),
    "Mmenu/Subtitle": dict(pos=(0, 300), size=(680, 40)),
    "Mmenu/PlayButton": dict(pos=(0, 80)),
    "Mmenu/playbtn_hilighter": dict(pos=(170, 30)),
    **_links(),
    "ModeScreen/Heading": dict(pos=(0, 440), size=(680, 70)),
    "ModeScreen/CareerButton": dict(pos=(0, 200)),
    "ModeScreen/CareerButton/modbtn_hilighter": dict(pos=(195, -40)),
    "ModeScreen/ChallengeButton": dict(pos=(0, -50)),
    "ModeScreen/RescueButton": dict(pos=(0, -300)),
    "ModeScreen/BackButton": dict(pos=(-290, 560)),
    "ModeScreen/ModeInfoPanel": dict(pos=(0, -510), size=(680, 90)),
    "ModeScreen/ModeInfoPanel/Text": dict(pos=(0, 0), size=(660, 80)),
    "ModeScreen/RescueModeLockInfo": dict(pos=(0, -510), size=(680, 90)),
    "ModeScreen/RescueModeLockInfo/Text": dict(pos=(0, 0), size=(660, 80)),
    "SelectionScreen/Backdrop": dict(pos=(0, -30), size=(690, 1120)),
    "SelectionScreen/BackButton": dict(pos=(-290, 570)),
    "Options/Card": dict(pos=(0, -10), size=(690, 1160)),
    "Options/Heading": dict(pos=(0, 470), size=(500, 60)),
    "Options/BackButton": dict(pos=(280, 470)),
    "Options/KeysButton": dict(pos=(-100, -420)),
    "Options/AccessButton": dict(pos=(100, -420)),
    "KeysPage/Card": dict(pos=(0, 0), size=(700, 1260)),
    "KeysPage/Heading": dict(pos=(0, 585), size=(400, 50)),
    "KeysPage/BackButton": dict(pos=(290, 585)),
    "KeysPage/List": dict(pos=(0, 0), size=(700, 1260)),
    "KeysPage/Message": dict(pos=(0, -420), size=(620, 60)),
    "KeysPage/DefaultsButton": dict(pos=(0, -500)),
    "AccessPage/Card": dict(pos=(0, -10), size=(690, 600)),
    "AccessPage/Heading": dict(pos=(-40, 240), size=(560, 60)),
    "AccessPage/BackButton": dict(pos=(285, 250)),
    "LoadingScrn/Text": dict(pos=(0, 40), size=(600, 60)),
}


def place(o, pos, size=None, anchor=None):
    """Gives an object its upright place, keeping what is not named."""
    rt = next(c for c in o["components"] if c["type"] == "RectTransform")["fields"]
    f = {"anchor_min": list(anchor or rt["anchor_min"]), "anchor_max": list(anchor or rt["anchor_max"]),
         "pivot": list(rt["pivot"]), "anchored_position": list(pos), "size_delta": list(size or rt["size_delta"])}
    o["components"] = [c for c in o["components"] if c["type"] != "PortraitRect"]
    o["components"].insert(1, {"type": "PortraitRect", "fields": f})


def child(o, name):
    return next(c for c in o.get("children", []) if c.get("name") == name)


def at(o, path):
    for name in path.split("/"):
        o = child(o, name)
    return o


def pos_of(o):
    return next(c for c in o["components"] if c["type"] == "RectTransform")["fields"]["anchored_position"]


def portrait_grid(grid, columns=3):
    """Level buttons three to a row, their lock covers with them."""
    w, h = 150, 120
    spots = {}
    k = 0
    for b in grid["children"]:
        if b["name"] == "Heading":
            place(b, (0, 470), (680, 60))
        elif b["name"].startswith("Level") and b["name"].endswith("Button"):
            r, c = divmod(k, columns)
            new = ((c - (columns - 1) / 2) * (w + 40), 320 - r * 190)
            spots[tuple(pos_of(b))] = new
            place(b, new)
            k += 1
    for lock in grid["children"]:
        if lock["name"].startswith("Lock"):
            for o in lock["children"]:
                place(o, spots[tuple(pos_of(o))])


def portrait_options(options):
    for o in options["children"]:
        x, y = pos_of(o)
        if y in OPTION_ROWS and o["name"] not in ("KeysButton", "AccessButton"):
            label_y, row_y = OPTION_ROWS[y]
            if o["name"] in ("ControlsLabel", "SensitivityLabel", "VibrationLabel", "GearsLabel"):
                place(o, (-40, label_y), (560, 44))
            else:
                place(o, (x - 90, row_y))
        for pip in o.get("children", []) if o["name"].startswith("Blue") else []:
            px, py = pos_of(pip)
            place(pip, (px - 90, OPTION_ROWS[py][1]))


def portrait_keys(page):
    """One column of rows, top to bottom: helicopter, ambulance, everywhere."""
    lst = child(page, "List")
    y = 530
    for o in lst["children"]:
        if o["name"].endswith("Head"):
            y -= 12 if o["name"] != "HeliHead" else 0
            place(o, (0, y))
        else:
            place(o, (0, y))
        y -= 36


def portrait_access(page):
    for o in page["children"]:
        x, y = pos_of(o)
        if o["name"].endswith("Label"):
            place(o, (-125, y), (370, 50))
        elif o["name"].endswith("Button") and o["name"] != "BackButton":
            place(o, (205, y), (190, 56))


def portrait_layout(scene):
    canvas = scene["objects"][0]
    for path, where in PORTRAIT.items():
        place(at(canvas, path), **where)
    for grid in ("normal", "challenge", "HeliRescue"):
        portrait_grid(child(canvas, grid))
    portrait_options(child(canvas, "Options"))
    portrait_keys(child(canvas, "KeysPage"))
    portrait_access(child(canvas, "AccessPage"))


def portrait_splash(scene):
    canvas = scene["objects"][0]
    for path, where in {"Title": dict(pos=(0, 430), size=(680, 110)), "Card": dict(pos=(0, 210), size=(500, 250)),
                        "Subtitle": dict(pos=(0, -130), size=(680, 44)), "Bar": dict(pos=(0, -200)),
                        "Hint": dict(pos=(0, -235))}.items():
        place(at(canvas, path), **where)


def main():
    out = ROOT / "content" / "scenes"
    scene = menu()
    menu_keys.extend_menu(sys.modules[__name__], scene)
    portrait_layout(scene)
    (out / "Menu.json").write_text(json.dumps(scene, indent=1) + "\n")
    splash_scene = splash()
    portrait_splash(splash_scene)
    (out / "Splash.json").write_text(json.dumps(splash_scene, indent=1) + "\n")
    print("wrote content/scenes/Menu.json and Splash.json")


if __name__ == "__main__":
    main()
