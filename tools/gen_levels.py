#!/usr/bin/env python3
"""Writes the gameplay scene: assets/scenes/gameplay.json and its included pieces under
assets/scenes/gameplay/ (the vehicles, the HUD and panels, the sounds).

The ten levels are not written here: each is a level description file under assets/levels/
(terrain images, route, pickups, obstacles, scenery), placed in the scene by a "level" entry and
read by the game at load. tools/gen_level_files.py made their first version. Run it from anywhere:

    python3 tools/gen_levels.py
"""

import glob
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes")

START_HEIGHT = 1.0  # vehicle origin above the ground where the vehicles wait, hidden
# One level per level description file; the game's tests check this against the code's count.
LEVEL_COUNT = len(glob.glob(os.path.join(ROOT, "assets", "levels", "level_*.json")))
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


def wheel(name, x, z):
    return {"name": name, "position": [x, -0.3, z],
            "components": [{"type": "Renderer", "mesh": "TruckWheel", "materials": ["Tyre"]}]}


VEHICLES = [
    dict(paint="Paint0", engineForce=6000, topSpeed=22),
    dict(paint="Paint1", engineForce=6500, topSpeed=23),
    dict(paint="Paint2", engineForce=7000, topSpeed=24),
    dict(paint="Paint3", engineForce=7500, topSpeed=25),
]


def vehicles_file():
    objs = []
    for i, v in enumerate(VEHICLES):
        objs.append(
            {
                "name": "Truck%d" % i,
                # What opens a bridge's barrier when it runs into it.
                "tag": "bridge",
                "active": False,
                "position": [0, START_HEIGHT, -20 - 10 * i],
                "components": [
                    {"type": "RigidBody", "mass": 1500, "drag": 0.05, "angularDrag": 0.1},
                    {"type": "BoxShape", "size": [2.0, 0.9, 4.4], "center": [0, 0.55, 0]},
                    {"type": "Vehicle", "wheels": ["./WheelFL", "./WheelFR", "./WheelRL", "./WheelRR"],
                     "engineForce": v["engineForce"], "topSpeed": v["topSpeed"]},
                    {"type": "Player_Vorn_Kx", "game": "GameManager"},
                ],
                "children": [
                    {"name": "Body", "position": [0, 0.55, 0],
                     "components": [{"type": "Renderer", "mesh": "TruckBody", "materials": [v["paint"]]}]},
                    {"name": "Cab", "position": [0, 1.35, -0.4],
                     "components": [{"type": "Renderer", "mesh": "TruckCab", "materials": [v["paint"]]}]},
                    wheel("WheelFL", -0.95, 1.45),
                    wheel("WheelFR", 0.95, 1.45),
                    wheel("WheelRL", -0.95, -1.45),
                    wheel("WheelRR", 0.95, -1.45),
                    {
                        # Shown with its vehicle; keeps a world offset and its own view.
                        "name": "FollowCamera",
                        "position": [0, 4.2, -10],
                        "rotation": [14, 0, 0],
                        "components": [
                            {"type": "Camera", "fieldOfView": 60},
                            {"type": "TouchRotation", "player": "..", "rotationSpeed": 0.25},
                        ],
                    },
                ],
            }
        )
    return {"comment": "The four drivable vehicles, in the garage's order (written by tools/gen_levels.py).",
            "objects": objs}


def rect(anchor, size, offset=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Rect", "anchor": list(anchor), "pivot": list(pivot), "offset": list(offset),
            "size": list(size)}


def label(name, text, anchor, size, offset=(0, 0), font=28, color=None, pivot=(0.5, 0.5)):
    comps = [rect(anchor, size, offset, pivot), {"type": "TextLabel", "text": text, "fontSize": font}]
    if color:
        comps[1]["color"] = color
    return {"name": name, "components": comps}


def button(name, text, offset, actions, size=(300, 70), color=(0.2, 0.45, 0.8)):
    return {
        "name": name,
        "components": [
            rect((0.5, 0.5, 0.5, 0.5), size, offset),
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
                                          {"type": "TouchPedal", "control": control}],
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
            # Escape (the back key) presses the button tagged "Escape": here, pause.
            dict(button("PauseButton", "II", (0, 320), [call("pause")], size=(90, 60)), tag="Escape"),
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
                button("ResumeButton", "Resume", (0, 80), [call("Resume"), {"setActive": "Canvas/Panels/Pause", "value": False}]),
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
                button("RestartButton", "Restart", (-320, -170), leave("Restart")),
                button("HomeButton", "Home", (320, -170), leave("Home")),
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


def sounds_file():
    finish = [{"name": "Finish%d" % n, "components": [{"type": "SoundSource", "clip": "FinishTone%d" % n}]}
              for n in range(1, LEVEL_COUNT + 1)]
    clips = {"CoinTone": {"frequency": 1320, "seconds": 0.12}, "CoinBoxTone": {"frequency": 660, "seconds": 0.35}}
    for n in range(1, LEVEL_COUNT + 1):
        clips["FinishTone%d" % n] = {"frequency": 440 + 30 * n, "seconds": 1.2}
    return {
        "comment": "Pickup and finish sounds: generated tones (written by tools/gen_levels.py).",
        "assets": {"sounds": clips},
        "objects": [{"name": "Sounds", "children": [
            {"name": "Coin", "components": [{"type": "SoundSource", "clip": "CoinTone"}]},
            {"name": "CoinBox", "components": [{"type": "SoundSource", "clip": "CoinBoxTone"}]},
        ] + finish}],
    }


def scene_file():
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
            }
        ],
    }
    c = lambda *rgb: {"color": list(rgb)}
    assets = {
        "textures": {"CheckerTex": {"color": [1, 1, 1], "checker": 8, "color2": [0.1, 0.1, 0.1]}},
        "materials": {
            "Road": c(0.42, 0.36, 0.3), "Wood": c(0.55, 0.38, 0.2), "Grass": c(0.25, 0.45, 0.2),
            "Gold": c(1, 0.8, 0.15), "Crate": c(0.6, 0.42, 0.22), "Post": c(0.9, 0.9, 0.9),
            "Barrier": c(0.9, 0.15, 0.1), "Tyre": c(0.08, 0.08, 0.08),
            "Checker": {"color": [1, 1, 1], "texture": "CheckerTex"},
            "Paint0": c(0.8, 0.25, 0.15), "Paint1": c(0.15, 0.45, 0.8), "Paint2": c(0.2, 0.65, 0.25),
            "Paint3": c(0.85, 0.7, 0.1),
            # Level pieces and scenery (see the level files under assets/levels/).
            "Rock": c(0.5, 0.49, 0.46), "Stone": c(0.58, 0.56, 0.52), "Bark": c(0.36, 0.25, 0.16),
            "Leaves": c(0.22, 0.5, 0.18), "Pine": c(0.12, 0.34, 0.16), "Bush": c(0.3, 0.52, 0.2),
            "Water": c(0.25, 0.45, 0.7), "Barrel": c(0.7, 0.2, 0.12),
        },
        "meshes": {
            "UnitBox": {"shape": "box", "size": [1, 1, 1]},
            "CoinDisc": {"shape": "cylinder", "size": [1.0, 0.15, 1.0]},
            "CrateMesh": {"shape": "box", "size": [1.2, 1.2, 1.2]},
            "Boulder": {"shape": "sphere", "size": [1, 1, 1], "params": [7]},
            "LogMesh": {"shape": "cylinder", "size": [1, 1, 1], "params": [8]},
            "BarrelMesh": {"shape": "cylinder", "size": [1, 1, 1], "params": [10]},
            "Trunk": {"shape": "cylinder", "size": [1, 1, 1], "params": [6]},
            "Crown": {"shape": "sphere", "size": [1, 1, 1], "params": [7]},
            "WaterPlane": {"shape": "plane", "size": [1, 1, 1]},
            "TruckBody": {"shape": "box", "size": [2.0, 0.9, 4.4]},
            "TruckCab": {"shape": "box", "size": [1.8, 0.8, 1.8]},
            "TruckWheel": {"shape": "wheel", "size": [0.4, 0.9, 0.9]},
        },
    }
    objects = [
        {"include": "common/ads_service.json"},
        manager,
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    ]
    objects += [{"level": "../levels/level_%d.json" % n, "name": "Level%d" % n} for n in lv]
    # After the levels: a level's ending view camera must come first in scene order.
    objects += [{"include": "gameplay/vehicles.json"}, {"include": "gameplay/sounds.json"},
                {"include": "gameplay/hud.json"}]
    return {"comment": "The gameplay scene GamePlayVorn1: ten levels, four vehicles and the level "
                       "controller (written by tools/gen_levels.py).",
            "assets": assets, "objects": objects}


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("gameplay/vehicles.json", vehicles_file())
    write("gameplay/hud.json", hud_file())
    write("gameplay/sounds.json", sounds_file())
    write("gameplay.json", scene_file())


if __name__ == "__main__":
    main()
