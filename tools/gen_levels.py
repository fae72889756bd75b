#!/usr/bin/env python3
"""Writes the gameplay scene: assets/scenes/gameplay.json and its included pieces under
assets/scenes/gameplay/ (the ten levels, the HUD and panels, the sounds; the vehicles are
tools/gen_vehicles.py's).

The levels are raised tracks of static boxes laid along a centre line; leaving the track drops
the vehicle into the fall zone below it, which fails the level. Every level starts at the origin
facing +Z (only one level is shown at a time, so they may overlap). Run it from anywhere:

    python3 tools/gen_levels.py
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The scenes folder to write (a scratch folder when checking that the files are up to date).
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")

ROAD_THICKNESS = 1.0
OVERLAP = 0.25  # metres each piece reaches past its ends, so joints have no seams
START_HEIGHT = 1.0  # vehicle origin above the road top at the start pose
FALL_DEPTH = 14.0  # fall zone centre below the road
LEVEL_COUNT = 10
VEHICLE_COUNT = 4


def r3(v):
    return [round(x, 4) for x in v]


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def scale(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def direction(yaw, pitch):
    y, p = math.radians(yaw), math.radians(pitch)
    return [math.sin(y) * math.cos(p), math.sin(p), math.cos(y) * math.cos(p)]


def up_vector(yaw, pitch):
    y, p = math.radians(yaw), math.radians(pitch)
    return [-math.sin(y) * math.sin(p), math.cos(p), -math.cos(y) * math.sin(p)]


def look_rotation(frm, to):
    """Euler angles [x, y, 0] (degrees) that point +Z from `frm` at `to`."""
    d = [to[i] - frm[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return r3([pitch, yaw, 0])


class Track:
    """Lays road pieces along a centre line and remembers it for placing things."""

    def __init__(self, width):
        self.width = width
        self.pos = [0.0, 0.0, 0.0]  # top surface, centre line
        self.yaw = 0.0
        self.pitch = 0.0
        self.s = 0.0
        self.samples = [(0.0, list(self.pos), 0.0, 0.0)]
        self.pieces = []
        self.bridges = []

    def _piece(self, length, material):
        d = direction(self.yaw, self.pitch)
        u = up_vector(self.yaw, self.pitch)
        centre = add(add(self.pos, scale(d, length / 2)), scale(u, -ROAD_THICKNESS / 2))
        self.pieces.append(
            {
                "position": r3(centre),
                "rotation": r3([-self.pitch, self.yaw, 0]),
                "scale": r3([self.width, ROAD_THICKNESS, length + 2 * OVERLAP]),
                "material": material,
            }
        )
        # Centre-line samples every metre, for coins and the finish.
        steps = max(1, int(length))
        for i in range(1, steps + 1):
            t = length * i / steps
            self.samples.append((self.s + t, add(self.pos, scale(d, t)), self.yaw, self.pitch))
        self.pos = add(self.pos, scale(d, length))
        self.s += length

    def straight(self, length, material="Road"):
        self.pitch = 0.0
        self._piece(length, material)

    def slope(self, length, pitch):
        self.pitch = pitch
        self._piece(length, "Road")
        self.pitch = 0.0

    def turn(self, length, degrees, pieces=8):
        self.pitch = 0.0
        step = degrees / pieces
        for _ in range(pieces):
            self.yaw += step / 2
            self._piece(length / pieces, "Road")
            self.yaw += step / 2

    def bridge(self, length):
        """A wooden deck behind a boom barrier that lifts when a vehicle runs into it."""
        self.bridges.append({"s": self.s, "pos": list(self.pos), "yaw": self.yaw})
        self.straight(length, "Wood")

    def at(self, s):
        best = min(self.samples, key=lambda x: abs(x[0] - s))
        return best[1], best[2], best[3]


def unit_box(name, pos, rot, scl, material, solid=True, kinematic=False, extra=None):
    comps = [{"type": "Renderer", "mesh": "UnitBox", "materials": [material]}]
    if solid:
        body = {"type": "RigidBody", "kind": "kinematic" if kinematic else "static", "friction": 0.9}
        comps += [body, {"type": "BoxShape", "size": [1, 1, 1]}]
    obj = {"name": name, "position": pos, "rotation": rot, "scale": scl, "components": comps}
    if extra:
        obj.update(extra)
    return obj


def barrier(index, b, width):
    """The boom across the bridge entrance: hinged at the left edge, lifted by its clip."""
    yaw = b["yaw"]
    right = [math.cos(math.radians(yaw)), 0, -math.sin(math.radians(yaw))]
    hinge = add(add(b["pos"], scale(right, -width / 2 - 0.3)), [0, 1.45, 0])
    arm = width + 0.6
    return {
        "name": "Barrier%d" % index,
        "position": r3(hinge),
        "rotation": r3([0, yaw, 0]),
        "components": [
            {"type": "RigidBody", "kind": "kinematic", "friction": 0.5},
            {"type": "BoxShape", "size": [arm, 0.35, 0.35], "center": [arm / 2, 0, 0]},
            {"type": "BridgeAnim"},
            # Heard as the boom starts to lift.
            {"type": "SoundSource", "clip": "BridgeOpen", "spatial": True, "volume": 0.9},
            {
                "type": "Animation",
                "enabled": False,
                "times": [0, 1.2],
                "rotations": [[0, yaw, 0], [0, yaw, 78]],
            },
        ],
        "children": [
            {
                "name": "Arm",
                "position": [arm / 2, 0, 0],
                "scale": [arm, 0.35, 0.35],
                "components": [{"type": "Renderer", "mesh": "UnitBox", "materials": ["Barrier"]}],
            },
        ],
    }


def barrier_post(index, b, width):
    yaw = b["yaw"]
    right = [math.cos(math.radians(yaw)), 0, -math.sin(math.radians(yaw))]
    foot = add(add(b["pos"], scale(right, -width / 2 - 0.3)), [0, 0.6, 0])
    return {"name": "BarrierPost%d" % index, "position": r3(foot), "scale": [0.4, 1.9, 0.4],
            "components": [{"type": "Renderer", "mesh": "UnitBox", "materials": ["Post"]}]}


# Each level: road width, the pieces, where the coins and the coin boxes sit (metres along the
# centre line) and its instruction line. Level 1 is straight so that a vehicle held at full
# throttle reaches the finish on its own.
LEVELS = [
    dict(width=10, build=lambda t: (t.straight(40), t.slope(24, 6), t.straight(16), t.slope(24, -6), t.straight(40)),
         coins=[20, 30, 60, 78, 110], boxes=[45], text="Hold the pedal and reach the finish"),
    dict(width=10, build=lambda t: (t.straight(30), t.turn(40, 35), t.straight(20), t.turn(40, -35), t.straight(40)),
         coins=[15, 45, 62, 90, 120], boxes=[75], text="Steer through the bends"),
    dict(width=10, build=lambda t: (t.straight(35), t.bridge(18), t.straight(30), t.slope(20, 5), t.straight(30)),
         coins=[15, 25, 70, 95], boxes=[60], text="Nudge the barrier to open the bridge"),
    dict(width=9, build=lambda t: (t.straight(25), t.turn(30, -40), t.turn(30, 40), t.turn(30, 40), t.turn(30, -40), t.straight(35)),
         coins=[20, 40, 70, 100, 130], boxes=[85], text="Mind the S bends"),
    dict(width=8, build=lambda t: (t.straight(30), t.slope(30, 9), t.straight(12), t.slope(30, -9), t.straight(35)),
         coins=[20, 45, 72, 95, 120], boxes=[60], text="The road narrows over the hill"),
    dict(width=9, build=lambda t: (t.straight(30), t.turn(50, 60), t.slope(20, 6), t.straight(15), t.slope(20, -6), t.turn(50, -60), t.straight(30)),
         coins=[20, 50, 95, 120, 160], boxes=[105], text="A long sweep around the valley"),
    dict(width=10, build=lambda t: (t.straight(30), t.turn(35, 30), t.bridge(20), t.turn(35, -30), t.straight(40)),
         coins=[15, 45, 85, 110, 140], boxes=[120], text="Another bridge, another barrier"),
    dict(width=8, build=lambda t: (t.straight(25), t.turn(25, 45), t.turn(25, -45), t.turn(25, 45), t.turn(25, -45), t.straight(35)),
         coins=[15, 40, 65, 90, 115, 140], boxes=[100], text="Zigzag along the ridge"),
    dict(width=9, build=lambda t: (t.straight(30), t.slope(25, 11), t.straight(10), t.slope(25, -11), t.slope(25, 8), t.straight(10), t.slope(25, -8), t.straight(35)),
         coins=[20, 45, 62, 100, 130, 160], boxes=[85], text="Steep hills: keep your speed"),
    dict(width=8, build=lambda t: (t.straight(30), t.turn(40, 45), t.slope(20, 7), t.turn(40, -70), t.slope(20, -7), t.turn(30, 25), t.straight(40)),
         coins=[20, 50, 80, 110, 140, 170], boxes=[95, 150], text="The last run: everything at once"),
]


def route(t, finish_s):
    """The driving line: the centre line every 4 m from the start to the finish, with a speed
    for each point that is lower in bends, down slopes and before a bridge's barrier."""
    points, speeds = [], []
    s = 0.0
    while True:
        pos, yaw, pitch = t.at(s)
        ahead_yaw = t.at(s + 8)[1]
        behind_yaw = t.at(max(0.0, s - 4))[1]
        bend = abs(ahead_yaw - behind_yaw) / 12  # degrees per metre around this point
        v = 16.0 if bend < 0.5 else max(8.0, 16.0 - 5.0 * bend)
        if pitch < -3:
            v = min(v, 12.0)
        for b in t.bridges:
            if -14 <= s - b["s"] <= 0:
                v = min(v, 5.0)  # nudge the barrier open rather than crash into it
        points.append(r3(pos))
        speeds.append(round(v, 1))
        if s >= finish_s:
            break
        s = min(s + 4, finish_s)
    return {"type": "LevelRoute", "Points": points, "Speeds": speeds}


def level_file(n, plan):
    """Level n (1-based) as an included scene file."""
    t = Track(plan["width"])
    # A stretch behind the start pose, so that the rear wheels stand on road too.
    t.pieces.append({"position": r3([0, -ROAD_THICKNESS / 2, -6]), "rotation": [0, 0, 0],
                     "scale": r3([plan["width"], ROAD_THICKNESS, 12]), "material": "Road"})
    plan["build"](t)
    t.straight(6)  # the finish stands here
    finish_s = t.s - 3
    t.straight(36)  # room to roll out under the finish drag

    objs = []
    for i, p in enumerate(t.pieces):
        objs.append(unit_box("Road%d" % i, p["position"], p["rotation"], p["scale"], p["material"]))
    for i, b in enumerate(t.bridges):
        objs.append(barrier(i, b, plan["width"]))
        objs.append(barrier_post(i, b, plan["width"]))
    for i, s in enumerate(plan["coins"]):
        pos, yaw, _ = t.at(s)
        objs.append(
            {
                "name": "Coin%d" % i,
                "tag": "coin",
                "position": r3(add(pos, [0, 1.3, 0])),
                "rotation": r3([0, yaw, 90]),
                "components": [
                    {"type": "Renderer", "mesh": "CoinDisc", "materials": ["Gold"]},
                    {"type": "BoxTrigger", "size": [1.6, 1.6, 1.6]},
                ],
            }
        )
    for i, s in enumerate(plan["boxes"]):
        pos, yaw, _ = t.at(s)
        objs.append(
            {
                "name": "CoinBox%d" % i,
                "tag": "coinbox",
                "position": r3(add(pos, [0, 1.2, 0])),
                "rotation": r3([0, yaw + 45, 0]),
                "components": [
                    {"type": "Renderer", "mesh": "CrateMesh", "materials": ["Crate"]},
                    {"type": "BoxTrigger", "size": [2.2, 2.2, 2.2]},
                ],
            }
        )
    fpos, fyaw, _ = t.at(finish_s)
    w = plan["width"]
    objs.append(
        {
            "name": "Finish",
            "tag": "Finish",
            "position": r3(add(fpos, [0, 2, 0])),
            "rotation": r3([0, fyaw, 0]),
            "components": [{"type": "BoxTrigger", "size": [w, 4, 3]}],
            "children": [
                {"name": "PostL", "position": [-w / 2 - 0.3, 0.5, 0], "scale": [0.5, 5, 0.5],
                 "components": [{"type": "Renderer", "mesh": "UnitBox", "materials": ["Post"]}]},
                {"name": "PostR", "position": [w / 2 + 0.3, 0.5, 0], "scale": [0.5, 5, 0.5],
                 "components": [{"type": "Renderer", "mesh": "UnitBox", "materials": ["Post"]}]},
                {"name": "Banner", "position": [0, 2.8, 0], "scale": [w + 1, 1, 0.2],
                 "components": [{"type": "Renderer", "mesh": "UnitBox", "materials": ["Checker"]}]},
            ],
        }
    )
    # The ending view: a camera beside the finish looking back at the vehicle rolling out. It
    # precedes the vehicles' cameras in the scene, so while it is shown it is the one drawn.
    side = [math.cos(math.radians(fyaw)), 0, -math.sin(math.radians(fyaw))]
    ahead = direction(fyaw, 0)
    eye = add(add(fpos, scale(side, w / 2 + 7)), add(scale(ahead, 14), [0, 5, 0]))
    objs.append(
        {
            "name": "EndingView",
            "active": False,
            "position": r3(eye),
            "rotation": look_rotation(eye, add(fpos, scale(ahead, 3))),
            "components": [{"type": "Camera", "fieldOfView": 55}],
            "children": [
                {
                    "name": "Overlay",
                    "components": [{"type": "Canvas", "sortOrder": 1}],
                    "children": [
                        {
                            "name": "Title",
                            "components": [
                                {"type": "Rect", "anchor": [0.5, 1, 0.5, 1], "pivot": [0.5, 1],
                                 "offset": [0, -230], "size": [900, 90]},
                                {"type": "TextLabel", "text": "Finish!", "fontSize": 64,
                                 "color": [1, 0.85, 0.2]},
                            ],
                        }
                    ],
                }
            ],
        }
    )
    # Where the vehicle is put when the level starts.
    objs.append({"name": "Start", "position": [0, START_HEIGHT, 0], "rotation": [0, 0, 0]})
    xs = [p["position"][0] for p in t.pieces]
    zs = [p["position"][2] for p in t.pieces]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    span = max(max(xs) - min(xs), max(zs) - min(zs)) + 200
    low = min(p["position"][1] for p in t.pieces)
    objs.append(
        {
            "name": "FallZone",
            "position": r3([cx, low - FALL_DEPTH, cz]),
            "components": [
                {"type": "BoxTrigger", "size": [span, 6, span]},
                {"type": "FallZone", "game": "GameManager"},
            ],
        }
    )
    objs.append(
        {
            "name": "Valley",
            "position": r3([cx, low - 30, cz]),
            "components": [{"type": "Renderer", "mesh": "ValleyFloor", "materials": ["Grass"]}],
        }
    )
    objs.append(
        {
            "name": "Hud",
            "components": [{"type": "Canvas"}],
            "children": [
                {
                    "name": "Instruction",
                    "components": [
                        {"type": "Rect", "anchor": [0.5, 1, 0.5, 1], "pivot": [0.5, 1],
                         "offset": [0, -150], "size": [900, 40]},
                        {"type": "TextLabel", "text": plan["text"], "fontSize": 26},
                    ],
                }
            ],
        }
    )
    level = {"name": "Level%d" % n, "active": False, "components": [route(t, finish_s)],
             "children": objs}
    return {"comment": "Level %d of the gameplay scene (written by tools/gen_levels.py)." % n,
            "objects": [level]}, t


# The vehicles (gameplay/vehicles.json) are written by tools/gen_vehicles.py.


def rect(anchor, size, offset=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Rect", "anchor": list(anchor), "pivot": list(pivot), "offset": list(offset),
            "size": list(size)}


def label(name, text, anchor, size, offset=(0, 0), font=28, color=None, pivot=(0.5, 0.5)):
    comps = [rect(anchor, size, offset, pivot), {"type": "TextLabel", "text": text, "fontSize": font}]
    if color:
        comps[1]["color"] = color
    return {"name": name, "components": comps}


def button(name, text, offset, actions, size=(300, 70), color=(0.2, 0.45, 0.8), anchor=(0.5, 0.5, 0.5, 0.5)):
    return {
        "name": name,
        "components": [
            rect(anchor, size, offset),
            {"type": "Image", "color": list(color)},
            {"type": "Button", "onClick": actions},
        ],
        "children": [label("Label", text, (0, 0, 1, 1), (0, 0), font=30)],
    }


def call(handler, arg=None):
    a = {"call": "GamePlay_Vorn_Kx." + handler}
    if arg is not None:
        a["arg"] = arg
    return a


def leave(handler):
    """A way out of the level. It also takes the pause button away: the back key presses that
    button wherever it is shown, and a pause under the loading panel would hold the leave there."""
    return [call(handler), {"setActive": "Canvas/Hud/PauseButton", "value": False}]


def panel(name, title, children, color=(0.05, 0.07, 0.1, 0.8)):
    return {
        "name": name,
        "active": False,
        "components": [rect((0, 0, 1, 1), (0, 0)), {"type": "Image", "color": list(color)}],
        "children": [label("Title", title, (0.5, 0.5, 0.5, 0.5), (800, 90), (0, 230), font=60)] + children,
    }


def pedal(name, control, caption, anchor, offset, size=(150, 150)):
    return {"name": name, "components": [rect(anchor, size, offset, pivot=anchor[:2]),
                                          {"type": "TouchPedal", "control": control,
                                           "pressedColor": [1, 0.85, 0.3, 2]}],
            "children": [label("Label", caption, (0, 0, 1, 1), (0, 0), font=30, color=[0.1, 0.1, 0.1])]}


def hud_file():
    level_numbers = [
        dict(label("Level%d" % n, "LEVEL %d" % n, (0.5, 1, 0.5, 1), (400, 50), (0, -90), font=34,
                   pivot=(0.5, 1)), active=False)
        for n in range(1, LEVEL_COUNT + 1)
    ]
    hud = {
        "name": "Hud",
        "children": [
            {"name": "LevelNumber", "children": level_numbers},
            # The back key presses the button tagged "Escape" of the top-most layer: here, pause.
            # Held to the top edge, so that on a taller screen it keeps clear of the level's text.
            dict(button("PauseButton", "II", (0, -40), [call("pause")], size=(90, 60),
                        anchor=(0.5, 1, 0.5, 1)), tag="Escape"),
            button("TiltButton", "Tilt", (560, 0), [call("Tilt")], size=(120, 60)),
            pedal("Left", "left", "<", [0, 0, 0, 0], [30, 30]),
            pedal("Right", "right", ">", [0, 0, 0, 0], [200, 30]),
            pedal("Brake", "brake", "Brake", [1, 0, 1, 0], [-200, 30]),
            pedal("Throttle", "throttle", "Gas", [1, 0, 1, 0], [-30, 30]),
        ],
    }
    panels = {
        "name": "Panels",
        "children": [
            panel("Pause", "PAUSED", [
                # Resume leaves the panel up; the button takes it down itself.
                # The back key resumes, as on a phone.
                dict(button("ResumeButton", "Resume", (0, 80), [call("Resume"), {"setActive": "Canvas/Panels/Pause", "value": False}]),
                     tag="Escape"),
                button("RestartButton", "Restart", (0, -10), leave("Restart")),
                button("HomeButton", "Home", (0, -100), leave("Home")),
                button("FailButton", "Give up", (0, -190), [{"setActive": "Canvas/Panels/Pause", "value": False}, call("fail")]),
            ]),
            panel("Complete", "LEVEL COMPLETE", [
                label("RewardCaption", "Reward", (0.5, 0.5, 0.5, 0.5), (200, 50), (-120, 140)),
                label("Reward", "0", (0.5, 0.5, 0.5, 0.5), (200, 50), (120, 140), color=[1, 0.85, 0.2]),
                label("TotalCaption", "Coins", (0.5, 0.5, 0.5, 0.5), (200, 50), (-120, 90)),
                label("Total", "0", (0.5, 0.5, 0.5, 0.5), (200, 50), (120, 90), color=[1, 0.85, 0.2]),
                button("DoubleButton", "Watch ad: +1000", (0, 10), [call("Reward2X", 14)], size=(380, 70), color=(0.85, 0.55, 0.1)),
                button("NextButton", "Next", (0, -80), leave("Next")),
                # Clear of the 300x250 rectangle banner the panel shows at the bottom left.
                button("RestartButton", "Restart", (-165, -170), leave("Restart")),
                button("HomeButton", "Home", (165, -170), leave("Home")),
            ]),
            panel("Fail", "LEVEL FAILED", [
                button("RestartButton", "Restart", (0, 20), leave("Restart")),
                button("HomeButton", "Home", (0, -70), leave("Home")),
            ]),
        ],
    }
    loading = {
        "name": "Loading",
        "active": False,
        "components": [rect((0, 0, 1, 1), (0, 0)), {"type": "Image", "color": [0.04, 0.05, 0.06, 1]}],
        "children": [
            label("Label", "Loading...", (0.5, 0.5, 0.5, 0.5), (600, 60), (0, -90), font=40),
            {"name": "Spinner", "components": [rect((0.5, 0.5, 0.5, 0.5), (90, 90), (0, 20)),
                                               {"type": "Spinner"}]},
        ],
    }
    canvas = {"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}],
              "children": [hud, panels, loading]}
    return {"comment": "The level's HUD, panels and loading overlay (written by tools/gen_levels.py).",
            "objects": [canvas]}


ENGINE_NOTES = [  # per vehicle, in the garage's order: loops of tools/gen_sounds.py and their rpm
    ("pickup", {"idleRpm": 800, "lowRpm": 2200, "highRpm": 4200, "maxRpm": 5500, "gears": 4}),
    ("truck", {"idleRpm": 600, "lowRpm": 1600, "highRpm": 3000, "maxRpm": 3800, "gears": 5}),
    ("buggy", {"idleRpm": 1200, "lowRpm": 3600, "highRpm": 7200, "maxRpm": 9000, "gears": 4}),
    ("rally", {"idleRpm": 900, "lowRpm": 2800, "highRpm": 5600, "maxRpm": 7000, "gears": 5}),
]


# The tune of each level, by level number: the two level loops take turns.
LEVEL_TUNES = ["Sounds/MusicA" if n % 2 else "Sounds/MusicB" for n in range(1, LEVEL_COUNT + 1)]


def one_shot(name, clip, **more):
    src = {"type": "SoundSource", "clip": clip}
    src.update(more)
    return {"name": name, "components": [src]}


def vehicle_effects():
    """Tyres, skids, thumps, landings and collisions of the driven vehicle (VehicleSounds)."""
    fx = {"type": "VehicleSounds", "vehicles": ["Truck%d" % i for i in range(VEHICLE_COUNT)],
          "dirt": "TyreDirt", "gravel": "TyreGravel", "mud": "TyreMud", "water": "TyreWater", "skid": "Skid",
          "landing": "./Landing", "thump": "./Thump", "collisionLight": "./CollisionLight",
          "collisionMedium": "./CollisionMedium", "collisionHeavy": "./CollisionHeavy"}
    spatial = {"spatial": True}
    return {"name": "VehicleFx", "components": [fx], "children": [
        one_shot("Landing", "Landing", **spatial), one_shot("Thump", "Thump", **spatial),
        one_shot("CollisionLight", "CollisionLight", **spatial),
        one_shot("CollisionMedium", "CollisionMedium", **spatial),
        one_shot("CollisionHeavy", "CollisionHeavy", **spatial)]}


def sounds_file():
    """Pickups, finish, fail, the level tunes, the vehicle effects and an engine note for each vehicle
    (files under sounds/)."""
    finish = [{"name": "Finish%d" % n, "components": [{"type": "SoundSource", "clip": "Finish"}]}
              for n in range(1, LEVEL_COUNT + 1)]
    clips = {"Coin": {"file": "sounds/coin.wav"}, "CoinBox": {"file": "sounds/coin_box.wav"},
             "Finish": {"file": "sounds/finish.wav"}, "Fail": {"file": "sounds/fail.wav"},
             "LevelMusicA": {"file": "sounds/music_level_a.ogg"}, "LevelMusicB": {"file": "sounds/music_level_b.ogg"},
             "BridgeOpen": {"file": "sounds/bridge_open.wav"}}
    for clip, file in [("TyreDirt", "tyre_dirt"), ("TyreGravel", "tyre_gravel"), ("TyreMud", "tyre_mud"),
                       ("TyreWater", "tyre_water"), ("Skid", "skid"), ("Landing", "landing"),
                       ("Thump", "suspension_thump"), ("CollisionLight", "collision_light"),
                       ("CollisionMedium", "collision_medium"), ("CollisionHeavy", "collision_heavy")]:
        clips[clip] = {"file": "sounds/%s.wav" % file}
    engines = []
    for i, (name, rpm) in enumerate(ENGINE_NOTES[:VEHICLE_COUNT]):
        for layer in ("idle", "low", "high"):
            clips["Engine_%s_%s" % (name, layer)] = {"file": "sounds/engine_%s_%s.wav" % (name, layer)}
        note = {"type": "EngineSound", "vehicle": "Truck%d" % i}
        note.update({layer: "Engine_%s_%s" % (name, layer) for layer in ("idle", "low", "high")})
        note.update(rpm)
        engines.append({"name": "Engine%d" % i, "components": [note]})
    music = {"group": "music", "loop": True, "volume": 0.35}
    return {
        "comment": "Pickup, finish and fail sounds, the level tunes (played by the level controller's LevelMusic), "
                   "the driven vehicle's effects and each vehicle's engine note (written by tools/gen_levels.py; "
                   "the sound files come from tools/gen_sounds.py).",
        "assets": {"sounds": clips},
        "objects": [{"name": "Sounds", "children": [
            {"name": "Coin", "components": [{"type": "SoundSource", "clip": "Coin"}]},
            {"name": "CoinBox", "components": [{"type": "SoundSource", "clip": "CoinBox"}]},
        ] + finish + [
            one_shot("Fail", "Fail"),
            one_shot("MusicA", "LevelMusicA", **music),
            one_shot("MusicB", "LevelMusicB", **music),
            vehicle_effects(),
        ] + engines}],
    }


def scene_file(terrain=False):
    """The gameplay scene; `terrain`: with the ten levels of the level files under assets/levels
    in place of the box roads written here (scenes/gameplay_terrain.json, until they take over)."""
    lv = range(1, LEVEL_COUNT + 1)
    manager = {
        "name": "GameManager",
        "components": [
            {
                "type": "GamePlay_Vorn_Kx",
                "Players": ["Truck%d" % i for i in range(VEHICLE_COUNT)],
                "Levels": ["Level%d" % n for n in lv],
                "Level_No_Text": ["Canvas/Hud/LevelNumber/Level%d" % n for n in lv],
                "Panels": ["Canvas/Panels/Pause", "Canvas/Panels/Complete", "Canvas/Panels/Fail"],
                "Level_Instructoin_Text": ["Level%d/Hud/Instruction" % n for n in lv],
                "Player_Positions": ["Level%d/Start" % n for n in lv],
                "EndingScene": ["Level%d/EndingView" % n for n in lv],
                "LoadingPanel": "Canvas/Loading",
                "coinbox": "Sounds/CoinBox",
                "coin": "Sounds/Coin",
                "TotalCoins": ["Canvas/Panels/Complete/Reward", "Canvas/Panels/Complete/Total"],
                "FinishSounds": ["Sounds/Finish%d" % n for n in lv],
                "FailSound": "Sounds/Fail",
                "LevelMusic": LEVEL_TUNES,
            }
        ],
    }
    c = lambda *rgb: {"color": list(rgb)}
    assets = {
        "textures": {"CheckerTex": {"color": [1, 1, 1], "checker": 8, "color2": [0.1, 0.1, 0.1]}},
        "materials": {
            "Road": c(0.42, 0.36, 0.3), "Wood": c(0.55, 0.38, 0.2), "Grass": c(0.25, 0.45, 0.2),
            "Gold": c(1, 0.8, 0.15), "Crate": c(0.6, 0.42, 0.22), "Post": c(0.9, 0.9, 0.9),
            "Barrier": c(0.9, 0.15, 0.1),
            "Checker": {"color": [1, 1, 1], "texture": "CheckerTex"},
            # Level pieces and scenery of the level files (see assets/levels/).
            "Rock": c(0.5, 0.49, 0.46), "Stone": c(0.58, 0.56, 0.52), "Bark": c(0.36, 0.25, 0.16),
            "Leaves": c(0.22, 0.5, 0.18), "Pine": c(0.12, 0.34, 0.16), "Bush": c(0.3, 0.52, 0.2),
            "Water": c(0.25, 0.45, 0.7), "Barrel": c(0.7, 0.2, 0.12),
        },
        "meshes": {
            "UnitBox": {"shape": "box", "size": [1, 1, 1]},
            "CoinDisc": {"shape": "cylinder", "size": [1.0, 0.15, 1.0]},
            "CrateMesh": {"shape": "box", "size": [1.2, 1.2, 1.2]},
            "ValleyFloor": {"shape": "plane", "size": [1200, 1, 1200], "params": [60]},
            "Boulder": {"shape": "sphere", "size": [1, 1, 1], "params": [7]},
            "LogMesh": {"shape": "cylinder", "size": [1, 1, 1], "params": [8]},
            "BarrelMesh": {"shape": "cylinder", "size": [1, 1, 1], "params": [10]},
            "Trunk": {"shape": "cylinder", "size": [1, 1, 1], "params": [6]},
            "Crown": {"shape": "sphere", "size": [1, 1, 1], "params": [7]},
            "WaterPlane": {"shape": "plane", "size": [1, 1, 1]},
        },
    }
    objects = [
        {"include": "common/ads_service.json"},
        manager,
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    ]
    if terrain:
        objects += [{"level": "../levels/level_%d.json" % n, "name": "Level%d" % n} for n in lv]
    else:
        objects += [{"include": "gameplay/level_%d.json" % n} for n in lv]
    # After the levels: a level's ending view camera must come first in scene order.
    objects += [{"include": "gameplay/vehicles.json"}, {"include": "gameplay/sounds.json"},
                {"include": "gameplay/hud.json"}, {"include": "gameplay/run_hud.json"},
                {"include": "common/ui_sounds.json"},
                # Particle effects, written by tools/gen_effects.py.
                {"include": "gameplay/effects.json"}]
    comment = ("The gameplay scene with the ten terrain levels of assets/levels (started as "
               "scenes/gameplay_terrain.json), four vehicles and the level controller" if terrain else
               "The gameplay scene GamePlayVorn1: ten levels, four vehicles and the level controller")
    return {"comment": comment + " (written by tools/gen_levels.py).",
            "assets": assets, "objects": objects}


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for n, plan in enumerate(LEVELS, start=1):
        doc, track = level_file(n, plan)
        write("gameplay/level_%d.json" % n, doc)
        print("level %2d: %5.0f m of road, %d pieces" % (n, track.s, len(track.pieces)))
    write("gameplay/hud.json", hud_file())
    write("gameplay/sounds.json", sounds_file())
    write("gameplay.json", scene_file())
    write("gameplay_terrain.json", scene_file(terrain=True))


if __name__ == "__main__":
    main()
