#!/usr/bin/env python3
"""Writes the gameplay scene: assets/scenes/gameplay.json and its included pieces under
assets/scenes/gameplay/ (the HUD and panels, the sounds; the vehicles are tools/gen_vehicles.py's).

The levels are not written here: each is a level description file under assets/levels/
(terrain images, route, pickups, obstacles, scenery), placed in the scene by a "level" entry and
read by the game at load. tools/gen_level_files.py made their first version. How many levels and
vehicles there are is the game table's (core/game_table.h). Run it from anywhere:

    python3 tools/gen_levels.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_table import LEVEL_COUNT, VEHICLE_COUNT, word  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The scenes folder to write (a scratch folder when checking that the files are up to date).
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")

START_HEIGHT = 1.0  # vehicle origin above the ground where the vehicles wait, hidden
# Levels 1 to LEVEL_COUNT place the files assets/levels/level_N.json; a test checks that these are
# all the level files there are.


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


def rect(anchor, size, offset=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Rect", "anchor": list(anchor), "pivot": list(pivot), "offset": list(offset),
            "size": list(size)}


def label(name, text, anchor, size, offset=(0, 0), font=28, color=None, pivot=(0.5, 0.5)):
    comps = [rect(anchor, size, offset, pivot), {"type": "TextLabel", "text": text, "fontSize": font}]
    if color:
        comps[1]["color"] = color
    return {"name": name, "components": comps}


def button(name, text, offset, actions, size=(300, 70), color=(0.2, 0.45, 0.8), anchor=(0.5, 0.5, 0.5, 0.5),
           icon=None):
    """A button on the shared nine-sliced picture (common/ui_look.json), tinted by `color`. With an
    icon, the icon sits at the left end and the label takes the rest; with an icon and no text,
    the icon fills the middle."""
    kids = []
    side = size[1] * 0.55
    if text and icon:
        kids.append(label("Label", text, (0, 0, 1, 1), (-side - 16, 0), (side / 2 + 8, 0), font=30))
        kids.append(image("Icon", icon, rect((0, 0.5, 0, 0.5), (side, side), (side / 2 + 14, 0))))
    elif icon:
        kids.append(image("Icon", icon, rect((0.5, 0.5, 0.5, 0.5), (side, side))))
    else:
        kids.append(label("Label", text, (0, 0, 1, 1), (0, 0), font=30))
    return {
        "name": name,
        "components": [
            rect(anchor, size, offset),
            {"type": "Image", "color": list(color), "texture": "UiButton", "border": 12},
            {"type": "Button", "onClick": actions, "pressedTexture": "UiButtonPressed",
             "disabledTexture": "UiButtonDisabled"},
        ],
        "children": kids,
    }


def image(name, texture, r, color=(1, 1, 1), border=None):
    img = {"type": "Image", "color": list(color), "texture": texture}
    if border:
        img["border"] = border
    return {"name": name, "components": [r, img]}


def call(handler, arg=None):
    a = {"call": "GamePlay_Vorn_Kx." + handler}
    if arg is not None:
        a["arg"] = arg
    return a


def leave(handler):
    """A way out of the level. It also takes the pause button away: the back key presses that
    button wherever it is shown, and a pause under the loading panel would hold the leave there."""
    return [call(handler), {"setActive": "Canvas/Hud/PauseButton", "value": False}]


def panel(name, title, children, color=(0.05, 0.07, 0.1, 0.8), box=(640, 0), width=560):
    """A full-screen dimmed panel; `box` is the height and the centre of its framed box."""
    return {
        "name": name,
        "active": False,
        "components": [rect((0, 0, 1, 1), (0, 0)), {"type": "Image", "color": list(color)}],
        # The box the panel's buttons stand on, under the title and above the run's picture.
        "children": [image("Box", "UiPanel", rect((0.5, 0.5, 0.5, 0.5), (width, box[0]), (0, box[1])), (1, 1, 1, 0.97), border=18),
                     label("Title", title, (0.5, 0.5, 0.5, 0.5), (800, 90), (0, 230), font=60)] + children,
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
            dict(button("PauseButton", None, (0, -40), [call("pause")], size=(90, 60),
                        anchor=(0.5, 1, 0.5, 1), icon="IconPause"), tag="Escape"),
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
                dict(button("ResumeButton", "Resume", (0, 80), [call("Resume"), {"setActive": "Canvas/Panels/Pause", "value": False}],
                            icon="IconPlay"),
                     tag="Escape"),
                button("RestartButton", "Restart", (0, -10), leave("Restart"), icon="IconRestart"),
                button("HomeButton", "Home", (0, -100), leave("Home"), icon="IconHome"),
                button("FailButton", "Give up", (0, -190), [{"setActive": "Canvas/Panels/Pause", "value": False}, call("fail")]),
            ]),
            panel("Complete", "LEVEL COMPLETE", [
                # The coins on the left; the run's time and the best (the HUD's) on the right.
                label("RewardCaption", "Reward", (0.5, 0.5, 0.5, 0.5), (200, 50), (-350, 140)),
                label("Reward", "0", (0.5, 0.5, 0.5, 0.5), (200, 50), (-110, 140), color=[1, 0.85, 0.2]),
                image("RewardCoin", "UiCoin", rect((0.5, 0.5, 0.5, 0.5), (36, 36), (-230, 140))),
                label("TotalCaption", "Coins", (0.5, 0.5, 0.5, 0.5), (200, 50), (-350, 90)),
                label("Total", "0", (0.5, 0.5, 0.5, 0.5), (200, 50), (-110, 90), color=[1, 0.85, 0.2]),
                image("TotalCoin", "UiCoin", rect((0.5, 0.5, 0.5, 0.5), (36, 36), (-230, 90))),
                button("DoubleButton", "Watch ad: +1000", (0, 10), [call("Reward2X", 14)], size=(380, 70), color=(0.85, 0.55, 0.1),
                       icon="UiCoin"),
                button("NextButton", "Next", (0, -80), leave("Next"), icon="IconPlay"),
                # Clear of the 300x250 rectangle banner the panel shows at the bottom left.
                button("RestartButton", "Restart", (-165, -170), leave("Restart"), icon="IconRestart"),
                button("HomeButton", "Home", (165, -170), leave("Home"), icon="IconHome"),
            ], box=(560, 20), width=980),
            panel("Fail", "LEVEL FAILED", [
                button("RestartButton", "Restart", (0, 20), leave("Restart"), icon="IconRestart"),
                button("HomeButton", "Home", (0, -70), leave("Home"), icon="IconHome"),
            ], box=(440, 80)),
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
if len(ENGINE_NOTES) != VEHICLE_COUNT:
    raise SystemExit(f"core/game_table.h has {VEHICLE_COUNT} vehicles, tools/gen_levels.py {len(ENGINE_NOTES)} "
                     "engine notes: give each vehicle its note")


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
    for i, (name, rpm) in enumerate(ENGINE_NOTES):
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
            # Level pieces and scenery (see the level files under assets/levels/).
            "Rock": c(0.5, 0.49, 0.46), "Stone": c(0.58, 0.56, 0.52), "Bark": c(0.36, 0.25, 0.16),
            "Leaves": c(0.22, 0.5, 0.18), "Pine": c(0.12, 0.34, 0.16), "Bush": c(0.3, 0.52, 0.2),
            "SnowPine": c(0.78, 0.84, 0.86), "DryBush": c(0.55, 0.46, 0.28),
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
        },
    }
    objects = [
        {"include": "common/ads_service.json"},
        manager,
    ]
    # Each level brings its own sun and sky (its "Sun" object), shown while the level is.
    objects += [{"level": "../levels/level_%d.json" % n, "name": "Level%d" % n} for n in lv]
    # After the levels: a level's ending view camera must come first in scene order.
    objects += [{"include": "gameplay/vehicles.json"}, {"include": "gameplay/sounds.json"},
                {"include": "gameplay/hud.json"}, {"include": "gameplay/run_hud.json"},
                {"include": "common/ui_sounds.json"}, {"include": "common/ui_look.json"},
                # Particle effects, written by tools/gen_effects.py.
                {"include": "gameplay/effects.json"}]
    return {"comment": f"The gameplay scene GamePlayVorn1: {word(LEVEL_COUNT)} levels, {word(VEHICLE_COUNT)} vehicles "
                       "and the level controller (written by tools/gen_levels.py).",
            "assets": assets, "objects": objects}


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("gameplay/hud.json", hud_file())
    write("gameplay/sounds.json", sounds_file())
    write("gameplay.json", scene_file())


if __name__ == "__main__":
    main()
