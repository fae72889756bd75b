#!/usr/bin/env python3
"""The one list of the game's vehicles, and the scene files made from it.

Writes assets/scenes/common/vehicle_look.json (the paints, rims, flags and horns every scene
shares, the vehicle models' meshes and the StoredLook object) and assets/scenes/gameplay/vehicles.json
(the drivable vehicles). tools/gen_garage.py imports this list for the garage. Run from anywhere:

    python3 tools/gen_vehicles.py

The written files are the source afterwards; rerun only to start them over."""
import json, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")

# ---------- the vehicles, in the garage's order ----------
# body: chassis box (w, h, l) drawn and collided; com_y: height of the box centre above the chassis
# origin (a higher box puts the centre of mass higher); wheel: x, z of the wheel centres and radius.
VEHICLES = [
    dict(name="Scout", price=0, paint=[0.8, 0.15, 0.12],
         body=[2.0, 0.9, 4.4], cabin=[1.8, 0.8, 1.8], com_y=0.55, wheel_x=0.95, wheel_z=1.45, radius=0.45,
         mass=1500, engineForce=6000, topSpeed=22, driveWheels="all", torqueCurve=[],
         frictionSlip=1.6, suspensionRestLength=0.45, suspensionTravel=0.35, suspensionStiffness=25,
         suspensionCompression=3, suspensionRelaxation=5, rollInfluence=0.05, antiRoll=0),
    dict(name="Ranger", price=1500, paint=[0.15, 0.4, 0.8],
         body=[1.7, 0.6, 3.8], cabin=[1.5, 0.7, 1.4], com_y=0.7, wheel_x=0.9, wheel_z=1.35, radius=0.42,
         mass=850, engineForce=5000, topSpeed=27, driveWheels="rear", torqueCurve=[0.9, 1.0, 0.95, 0.85],
         frictionSlip=1.15, suspensionRestLength=0.55, suspensionTravel=0.5, suspensionStiffness=45,
         suspensionCompression=1.6, suspensionRelaxation=1.6, rollInfluence=0.8, antiRoll=0),
    dict(name="Hauler", price=3000, paint=[0.9, 0.75, 0.15],
         body=[2.0, 0.85, 4.6], cabin=[1.85, 0.8, 1.7], com_y=0.85, wheel_x=1.05, wheel_z=1.55, radius=0.55,
         mass=2100, engineForce=11500, topSpeed=24, driveWheels="all", torqueCurve=[1.45, 1.15, 0.85, 0.65],
         frictionSlip=1.9, suspensionRestLength=0.55, suspensionTravel=0.5, suspensionStiffness=22,
         suspensionCompression=3.2, suspensionRelaxation=5, rollInfluence=0.1, antiRoll=9000),
    dict(name="Titan", price=5000, paint=[0.2, 0.55, 0.3],
         body=[2.2, 0.95, 4.8], cabin=[2.0, 0.85, 1.9], com_y=0.5, wheel_x=1.05, wheel_z=1.6, radius=0.5,
         mass=1800, engineForce=13000, topSpeed=31, driveWheels="all", torqueCurve=[1.15, 1.05, 0.95, 0.85],
         frictionSlip=2.2, suspensionRestLength=0.5, suspensionTravel=0.4, suspensionStiffness=28,
         suspensionCompression=3.5, suspensionRelaxation=5.5, rollInfluence=0.05, antiRoll=12000),
]
VEHICLE_NAMES = [v["name"] for v in VEHICLES]
VEHICLE_PRICE = [v["price"] for v in VEHICLES]
STOCK_PAINT = [v["paint"] for v in VEHICLES]
WHEEL_Y = -0.3  # wheel centres below the chassis origin at rest length

# What the handling test measures (tests/engine/physics/handling_test.cpp prints this table; copy
# it here after retuning): top speed km/h, seconds over 40 m of mud, steepest climb in degrees.
MEASURED = {"Scout": (77.1, 6.52, 19.1), "Ranger": (94.7, 4.04, 27.7), "Hauler": (83.7, 3.80, 30.5),
            "Titan": (108.9, 3.14, 36.3)}


def ratings():
    """Showroom bars, 0..1: speed from top speed, grip from the mud time, strength from the climb."""
    out = {"Speed": [], "Grip": [], "Strength": []}
    for v in VEHICLES:
        top, mud, climb = MEASURED[v["name"]]
        out["Speed"].append(round(top / 115, 2))
        out["Grip"].append(round(min(1, 3.0 / mud), 2))
        out["Strength"].append(round(climb / 40, 2))
    return out


# ---------- cosmetics the garage sells and every scene draws ----------
PAINTS = [("Camo", [0.35, 0.42, 0.25], [0.22, 0.26, 0.16], 6),
          ("Stripe", [0.95, 0.95, 0.95], [0.1, 0.1, 0.12], 2),
          ("Flame", [0.95, 0.45, 0.1], [0.75, 0.1, 0.05], 4)]
RIMS = [("Stock", [0.55, 0.55, 0.58], None, 0), ("Chrome", [0.9, 0.92, 0.95], [0.6, 0.62, 0.66], 2),
        ("Gold", [0.95, 0.75, 0.2], [0.7, 0.5, 0.1], 2), ("Black", [0.12, 0.12, 0.13], [0.3, 0.3, 0.32], 2)]
FLAGS = [("Plain", [0.95, 0.95, 0.95], [0.8, 0.8, 0.8]), ("Checker", [0.05, 0.05, 0.05], [0.95, 0.95, 0.95]),
         ("Sun", [1, 0.8, 0.1], [0.95, 0.4, 0.1]), ("Sea", [0.1, 0.45, 0.85], [0.9, 0.95, 1]),
         ("Forest", [0.15, 0.5, 0.2], [0.9, 0.85, 0.3])]
HORNS = [("Classic", 330), ("Truck", 220), ("Twin", 440), ("Siren", 660)]


# Body-texture list of family K: entry 0 is the stock paint, then every paint twice. A preview
# button with argument n (odd) shows entry n + 1 and a purchase stores n: both entries hold the
# same paint, so leaving the panel after a purchase keeps the paint that was bought.
def body_list(k):
    out = [f"GarageBody{k}Stock"]
    for p in PAINTS:
        out += [f"GarageBody{k}{p[0]}"] * 2
    return out


def rim_list(k):
    return [f"GarageRim{k}{r[0]}" for r in RIMS]


def flag_list():
    return [f"GarageFlag{f[0]}" for f in FLAGS]


def horn_clips():
    return [f"GarageHorn{h[0]}" for h in HORNS]


def model_file(i):
    """The vehicle's glTF model below assets/ (written first by tools/gen_vehicle_models.py)."""
    return f"models/{VEHICLES[i]['name'].lower()}.gltf"


def flag_mount(i):
    """Where the flag pole stands, from the body's centre (game axes, +X right)."""
    v = VEHICLES[i]
    bx, by, bz = v["body"]
    on_roof = v["name"] == "Titan"  # the 4x4's roof runs to the tail
    return [round(-bx / 2 + 0.18, 3), round(by / 2 + (v["cabin"][1] + 0.08 if on_roof else 0), 3),
            round(-bz / 2 + 0.3, 3)]


def look_assets():
    textures, materials, meshes, sounds = {}, {}, {}, {}
    for k in range(1, 5):
        textures[f"GarageBody{k}Stock"] = {"color": STOCK_PAINT[k - 1]}
        for name, c1, c2, n in PAINTS:
            textures[f"GarageBody{k}{name}"] = {"color": c1, "checker": n + k - 1, "color2": c2}
    for k in range(1, 5):
        for name, c1, c2, n in RIMS:
            d = {"color": c1}
            if c2: d.update({"checker": n + k, "color2": c2})
            textures[f"GarageRim{k}{name}"] = d
    for i, (name, c1, c2) in enumerate(FLAGS):
        textures[f"GarageFlag{name}"] = {"color": c1, "checker": 2 + i, "color2": c2}
        textures[f"GarageFlag{name}Preview"] = {"color": c1, "checker": 8, "color2": [0.5, 0.5, 0.5]}
    for k in range(1, 5):
        materials[f"GarageTruck{k}Mat"] = {"color": [1, 1, 1], "texture": f"GarageBody{k}Stock"}
        materials[f"GarageRim{k}Mat"] = {"color": [1, 1, 1], "texture": f"GarageRim{k}Stock"}
    materials["GarageFlagMat"] = {"color": [1, 1, 1], "texture": "GarageFlagPlain"}
    materials["GarageTyre"] = {"color": [0.09, 0.09, 0.1]}
    materials["GaragePole"] = {"color": [0.7, 0.7, 0.72]}
    materials["VehicleTrim"] = {"color": [0.13, 0.13, 0.14]}
    materials["VehicleGlass"] = {"color": [0.16, 0.22, 0.28]}
    materials["VehicleLights"] = {"color": [1, 0.95, 0.75]}
    for i in range(len(VEHICLES)):
        meshes[f"Vehicle{i}Body"] = {"model": model_file(i), "part": "Body"}
        meshes[f"Vehicle{i}Wheel"] = {"model": model_file(i), "part": "Wheel"}
    meshes["GaragePole"] = {"shape": "cylinder", "size": [0.06, 1.3, 0.06]}
    meshes["GarageFlag"] = {"shape": "quad", "size": [0.8, 0.5, 1]}
    for name, f in HORNS:
        sounds[f"GarageHorn{name}"] = {"frequency": f, "seconds": 0.6}
    return {"textures": textures, "materials": materials, "meshes": meshes, "sounds": sounds}


def stored_look():
    c = {"type": "StoredLook"}
    for k in range(1, 5):
        c[f"Truck{k}Mat"] = f"GarageTruck{k}Mat"
        c[f"Truck{k}Texture"] = body_list(k)
    for k in range(1, 5):
        c[f"Rim{k}Mat"] = f"GarageRim{k}Mat"
        c[f"LockRim{k}Texture"] = rim_list(k)
    c["FlagMat"] = "GarageFlagMat"
    c["FlagTexture"] = flag_list()
    return {"name": "VehicleLook",
            "comment": "Puts the stored paints, rims and flag on the shared materials when the scene starts.",
            "components": [c]}


# ---------- the model parts, placed on a vehicle whose wheel centres are at y = wy ----------
def model_parts(i, wy, k):
    """Body, wheels and flag of vehicle i, as children of its root (wheel centres at y = wy). The body's
    material slots follow the model's primitives: paint, trim, glass, lights; a wheel's: tyre, rim."""
    v = VEHICLES[i]
    body_y = wy + v["com_y"] + 0.3  # the chassis box centre
    parts = [{"name": "Body", "position": [0, round(body_y, 3), 0],
              "components": [{"type": "Renderer", "mesh": f"Vehicle{i}Body",
                              "materials": [f"GarageTruck{k}Mat", "VehicleTrim", "VehicleGlass", "VehicleLights"]}]}]
    for wn, sx, sz in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1)):
        parts.append({"name": wn, "position": [round(sx * v["wheel_x"], 3), round(wy, 3), round(sz * v["wheel_z"], 3)],
                      "components": [{"type": "Renderer", "mesh": f"Vehicle{i}Wheel",
                                      "materials": ["GarageTyre", f"GarageRim{k}Mat"]}]})
    m = flag_mount(i)
    parts.append({"name": "FlagPole", "position": [m[0], round(body_y + m[1] + 0.65, 3), m[2]],
                  "components": [{"type": "Renderer", "mesh": "GaragePole", "materials": ["GaragePole"]}],
                  "children": [{"name": "Flag", "position": [0.42, 0.38, 0],
                                "components": [{"type": "Renderer", "mesh": "GarageFlag", "materials": ["GarageFlagMat"]}]}]})
    return parts


def showroom_model(i):
    """The garage's model of vehicle i, standing with its wheels on the turntable."""
    k = i + 1
    v = VEHICLES[i]
    return {"name": f"Vehicle{i}", "active": False,
            "comment": f"{v['name']}: body in GarageTruck{k}Mat, rims (slot 1 of each wheel) in GarageRim{k}Mat, the shared flag.",
            "children": model_parts(i, v["radius"], k)}


HANDLING_KEYS = ["engineForce", "topSpeed", "driveWheels", "torqueCurve", "frictionSlip", "suspensionRestLength",
                 "suspensionTravel", "suspensionStiffness", "suspensionCompression", "suspensionRelaxation",
                 "rollInfluence", "antiRoll"]


def drivable(i, start_height=1.0):
    k = i + 1
    v = VEHICLES[i]
    veh = {"type": "Vehicle", "wheels": ["./WheelFL", "./WheelFR", "./WheelRL", "./WheelRR"],
           "wheelRadius": v["radius"]}
    for key in HANDLING_KEYS:
        veh[key] = v[key]
    return {
        "name": f"Truck{i}",
        # What opens a bridge's barrier when it runs into it.
        "tag": "bridge",
        "active": False,
        "position": [0, start_height, -20 - 10 * i],
        "components": [
            {"type": "RigidBody", "mass": v["mass"], "drag": 0.05, "angularDrag": 0.1},
            {"type": "BoxShape", "size": v["body"], "center": [0, v["com_y"], 0]},
            veh,
            {"type": "Player_Vorn_Kx", "game": "GameManager"},
        ],
        "children": model_parts(i, WHEEL_Y, k) + [{
            # Shown with its vehicle; keeps a world offset and its own view.
            "name": "FollowCamera", "position": [0, 4.2, -10], "rotation": [14, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 60},
                           {"type": "TouchRotation", "player": "..", "rotationSpeed": 0.25}]}],
    }


def horn_objects():
    horn = {"name": "Horn",
            "comment": "The chosen horn (BuyHorn), sounded by H, the gamepad's Y button and the on-screen horn button.",
            "components": [{"type": "SoundSource", "clip": horn_clips()[0]},
                           {"type": "HornPlayer", "clips": horn_clips(), "source": "."}]}
    canvas = {"name": "HornCanvas", "components": [{"type": "Canvas"}], "children": [{
        "name": "HornButton",
        "components": [{"type": "Rect", "anchor": [1, 0, 1, 0], "pivot": [1, 0], "offset": [-30, 200], "size": [150, 80]},
                       {"type": "Image", "color": [0.95, 0.8, 0.2, 0.8]},
                       {"type": "Button", "onClick": [{"call": "HornPlayer.Honk"}]}],
        "children": [{"name": "Label", "components": [{"type": "Rect", "anchor": [0, 0, 1, 1], "size": [0, 0]},
                                                       {"type": "TextLabel", "text": "Horn", "fontSize": 28, "color": [0.1, 0.1, 0.1]}]}]}]}
    return [horn, canvas]


def stats_panel(ui_root):
    """The garage's stat panel (under its Canvas): a label and a bar per rating."""
    rows, stats = [], {"type": "VehicleStats", "barWidth": 120}
    stats.update(ratings())
    for j, (key, label) in enumerate((("Speed", "Speed"), ("Grip", "Grip"), ("Strength", "Strength"))):
        y = -36 - 38 * j
        rows.append({"name": f"{key}Label", "components": [
            {"type": "Rect", "anchor": [0, 1, 0, 1], "pivot": [0, 0.5], "offset": [12, y], "size": [90, 30]},
            {"type": "TextLabel", "text": label, "fontSize": 20, "align": "left"}]})
        rows.append({"name": f"{key}Track", "components": [
            {"type": "Rect", "anchor": [0, 1, 0, 1], "pivot": [0, 0.5], "offset": [100, y], "size": [120, 16]},
            {"type": "Image", "color": [0.2, 0.21, 0.24, 0.9]}], "children": [
            {"name": "Fill", "components": [
                {"type": "Rect", "anchor": [0, 0, 0, 1], "pivot": [0, 0.5], "size": [60, 0]},
                {"type": "Image", "color": [0.95, 0.75, 0.2]}]}]})
        stats[f"{key}Bar"] = f"{ui_root}/StatPanel/{key}Track/Fill"
    return {"name": "StatPanel",
            "comment": "Speed, grip and strength of the vehicle on show, from the measured handling table.",
            "components": [{"type": "Rect", "anchor": [0, 1, 0, 1], "pivot": [0, 1], "offset": [20, -150], "size": [235, 135]},
                           {"type": "Image", "color": [0.06, 0.07, 0.08, 0.7]}, stats],
            "children": rows}


def write(rel, doc):
    path = os.path.join(SCENES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("common/vehicle_look.json", {
        "comment": "What the four vehicles look like in every scene: body paints, rims, flags and horns as the run's shared assets "
                   "(the garage changes these very materials), the models' meshes, and the object that applies the stored "
                   "choices (written by tools/gen_vehicles.py).",
        "assets": look_assets(), "objects": [stored_look()]})
    write("main_menu/garage/vehicle_stats.json", {
        "comment": "The showroom's stat panel (written by tools/gen_vehicles.py).",
        "objects": [stats_panel("GarageScreen/Canvas")]})
    write("gameplay/vehicles.json", {
        "comment": "The four drivable vehicles, in the garage's order, and the horn (written by tools/gen_vehicles.py).",
        "objects": [{"include": "../common/vehicle_look.json"}] + [drivable(i) for i in range(len(VEHICLES))] + horn_objects()})


if __name__ == "__main__":
    main()
