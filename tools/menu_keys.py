"""The menu's pages for the player's own options, added to the menu scene by
make_menu.py: the key page (every action with its key and gamepad button),
the aids and access page, the two buttons on the options card that open them,
and keyboard/gamepad focus navigation for every menu screen.

Action ids and labels mirror engine/input/action_map.cpp; the key page fills
in the keys at run time, so only the rows' names matter here.
"""

HELI = [("heli.speed_up", "Speed up"), ("heli.speed_down", "Speed down"), ("heli.forward", "Forward"),
        ("heli.back", "Back"), ("heli.left", "Bank left"), ("heli.right", "Bank right"),
        ("heli.turn_left", "Turn left"), ("heli.turn_right", "Turn right"), ("heli.climb", "Climb"),
        ("heli.descend", "Descend"), ("heli.yaw_left", "Yaw left"), ("heli.yaw_right", "Yaw right"),
        ("heli.throttle_up", "Throttle up"), ("heli.throttle_down", "Throttle down"), ("heli.music", "Music on")]
AMB = [("amb.accelerate", "Accelerate"), ("amb.brake", "Brake / reverse"), ("amb.steer_left", "Steer left"),
       ("amb.steer_right", "Steer right"), ("amb.handbrake", "Handbrake")]
GENERAL = [("general.pause", "Pause"), ("general.screenshot", "Screenshot")]

ROW_H = 36
# Two columns of rows must fit a 4:3 window too, whose canvas is about 1100 units wide.
ROW_W = 520


def _switch(path, method):
    return {"target": path, "component": "ActiveSwitch", "method": method}


def _key_row(m, action, label, x, y):
    row = "Canvas/KeysPage/List/" + action
    return {"name": action, "components": [m.rect((x, y), (ROW_W, ROW_H - 4)), {"type": "KeyRow", "fields": {
        "action": action}}], "children": [
        m.label("Name", label, (-140, 0), (230, ROW_H - 4), 20, m.INK, m.REG, align=3),
        m.button("Key", (70, 0), (110, ROW_H - 6), "-", None, color=m.BLUE, label_size=18,
                 bindings=[m.binding("ListenKey", row, "KeyRow")]),
        m.button("Pad", (196, 0), (128, ROW_H - 6), "-", None, color=m.GREEN, label_size=18,
                 bindings=[m.binding("ListenPad", row, "KeyRow")]),
    ]}


def _header(m, name, text, x, y):
    return {"name": name, "components": [m.rect((x, y), (ROW_W, 30))], "children": [
        m.label("Group", text, (-140, 0), (230, 30), 22, m.ORANGE, align=3),
        m.label("KeyHead", "Key", (70, 0), (110, 30), 18, m.INK, m.REG),
        m.label("PadHead", "Gamepad", (196, 0), (128, 30), 18, m.INK, m.REG)]}


def keys_page(m):
    left, right, top = -265, 265, 210
    rows = [_header(m, "HeliHead", "Helicopter", left, top + 36)]
    rows += [_key_row(m, a, l, left, top - k * ROW_H) for k, (a, l) in enumerate(HELI)]
    rows.append(_header(m, "AmbHead", "Ambulance", right, top + 36))
    rows += [_key_row(m, a, l, right, top - k * ROW_H) for k, (a, l) in enumerate(AMB)]
    gy = top - len(AMB) * ROW_H - 24
    rows.append(_header(m, "GeneralHead", "Everywhere", right, gy))
    rows += [_key_row(m, a, l, right, gy - 36 - k * ROW_H) for k, (a, l) in enumerate(GENERAL)]
    return {"name": "KeysPage", "active": False,
            "components": [m.rect(stretch=True), {"type": "ActiveSwitch"}, {"type": "UiScaled"},
                           {"type": "KeysPage", "fields": {"list": "Canvas/KeysPage/List",
                                                           "message": "Canvas/KeysPage/Message"}}],
            "children": [
                m.panel("Card", (0, -10), (1090, 690)),
                m.label("Heading", "KEYS", (0, 300), (600, 50), 40, m.INK),
                {"name": "List", "components": [m.rect((0, 0), (1090, 690))], "children": rows},
                m.label("Message", "", (right, -150), (ROW_W, 60), 19, m.INK, m.REG),
                m.button("DefaultsButton", (right, -230), (280, 56), "Restore defaults", None, color=m.ORANGE,
                         label_size=22, bindings=[m.binding("RestoreDefaults", "Canvas/KeysPage", "KeysPage")]),
                m.button("BackButton", (480, 295), (76, 76), None, None, color=m.RED, icon="icon_close",
                         bindings=[_switch("Canvas/KeysPage", "Hide"), _switch("Canvas/Options", "Show")]),
            ]}


def access_page(m):
    page = "Canvas/AccessPage"
    rows = [("Scale", "UI scale", None), ("Altimeter", "Altimeter", "Altimeter"),
            ("Marker", "Landing marker", "Marker"), ("Warning", "Building warning", "Warning"),
            ("Toggle", "Pedals and throttle buttons", "HoldOrToggle"), ("Subtitles", "Captions", "Subtitles")]
    kids = [m.panel("Card", (0, -10), (860, 600)), m.label("Heading", "AIDS & ACCESS", (0, 240), (700, 60), 40, m.INK)]
    fields = {}
    for k, (name, text, method) in enumerate(rows):
        y = 150 - k * 72
        kids.append(m.label(name + "Label", text, (-170, y), (420, 50), 24, m.INK, align=3))
        if method is None:
            kids.append(m.button("ScaleDown", (90, y), (64, 56), "-", None, color=m.BLUE, label_size=30,
                                 bindings=[m.binding("ScaleDown", page, "AccessOptions")]))
            kids.append(m.label("ScaleValue", "100 %", (190, y), (120, 50), 24, m.INK))
            kids.append(m.button("ScaleUp", (290, y), (64, 56), "+", None, color=m.BLUE, label_size=30,
                                 bindings=[m.binding("ScaleUp", page, "AccessOptions")]))
            fields["scaleText"] = page + "/ScaleValue"
        else:
            kids.append(m.button(name + "Button", (190, y), (200, 56), "-", None, color=m.GREEN, label_size=22,
                                 bindings=[m.binding(method, page, "AccessOptions")]))
            fields[{"Toggle": "toggleText"}.get(name, name[0].lower() + name[1:] + "Text")] = \
                "%s/%sButton/Label" % (page, name)
    kids.append(m.button("BackButton", (390, 250), (80, 80), None, None, color=m.RED, icon="icon_close",
                         bindings=[_switch(page, "Hide"), _switch("Canvas/Options", "Show")]))
    return {"name": "AccessPage", "active": False,
            "components": [m.rect(stretch=True), {"type": "ActiveSwitch"}, {"type": "UiScaled"},
                           {"type": "AccessOptions", "fields": fields}], "children": kids}


def focus_ring(m):
    return {"name": "FocusRing", "active": False,
            "components": [m.rect((0, 0), (100, 100), (0, 0), (0, 0)), m.image([1.0, 0.86, 0.2, 1], "focus_ring",
                                                                                 raycast=False)]}


def extend_menu(m, scene):
    """Adds the pages, the buttons that open them and focus navigation."""
    canvas = scene["objects"][0]
    kids = canvas["children"]
    options = next(c for c in kids if c["name"] == "Options")
    options["components"].append({"type": "ActiveSwitch"})
    options["children"] += [
        # The free right-hand end of the card's two lower rows.
        m.button("KeysButton", (385, -95), (180, 60), "Keys", None, color=m.ORANGE, label_size=24,
                 bindings=[_switch("Canvas/Options", "Hide"), _switch("Canvas/KeysPage", "Show")]),
        m.button("AccessButton", (385, -195), (180, 60), "Aids & access", None, color=m.ORANGE, label_size=20,
                 bindings=[_switch("Canvas/Options", "Hide"), _switch("Canvas/AccessPage", "Show")]),
    ]
    loading = next(k for k, c in enumerate(kids) if c["name"] == "LoadingScrn")
    kids[loading:loading] = [keys_page(m), access_page(m)]
    kids.append(focus_ring(m))
    canvas["components"].append({"type": "FocusNavigator", "fields": {
        "ring": "Canvas/FocusRing",
        # The first shown of these answers Escape / pad B.
        "back_buttons": ["Canvas/KeysPage/BackButton", "Canvas/AccessPage/BackButton", "Canvas/Options/BackButton",
                         "Canvas/SelectionScreen/BackButton", "Canvas/ModeScreen/BackButton"]}})
