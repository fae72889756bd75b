#!/usr/bin/env python3
"""Writes the garage screen's scene files (assets/scenes/main_menu/garage*.json).

Run from the repository root: python3 tools/gen_garage.py; commit the JSON it writes."""
import json, os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "scenes", "main_menu")
ROOT = "GarageScreen"
UI = ROOT + "/Canvas"

# ---------- formatting ----------
def dumps_inline(v):
    return json.dumps(v, separators=(", ", ": "))

def fmt_obj(o, ind):
    pad = " " * ind
    keys = [k for k in o if k not in ("components", "children")]
    simple = {k: o[k] for k in keys}
    comps = o.get("components", [])
    kids = o.get("children", [])
    one = dumps_inline(o)
    if len(one) + ind <= 150:
        return pad + one
    lines = [pad + "{"]
    parts = []
    for k in keys:
        parts.append(pad + "  " + json.dumps(k) + ": " + dumps_inline(simple[k]))
    if comps:
        cl = [fmt_comp(c, ind + 4) for c in comps]
        parts.append(pad + '  "components": [\n' + ",\n".join(cl) + "\n" + pad + "  ]")
    if kids:
        kl = [fmt_obj(k, ind + 4) for k in kids]
        parts.append(pad + '  "children": [\n' + ",\n".join(kl) + "\n" + pad + "  ]")
    lines.append(",\n".join(parts))
    lines.append(pad + "}")
    return "\n".join(lines)

def fmt_comp(c, ind):
    pad = " " * ind
    one = dumps_inline(c)
    if len(one) + ind <= 150:
        return pad + one
    parts = []
    for k, v in c.items():
        s = dumps_inline(v)
        if isinstance(v, list) and len(s) + ind + len(k) > 110:
            items = [pad + "    " + dumps_inline(x) for x in v]
            parts.append(pad + "  " + json.dumps(k) + ": [\n" + ",\n".join(items) + "\n" + pad + "  ]")
        else:
            parts.append(pad + "  " + json.dumps(k) + ": " + s)
    return pad + "{\n" + ",\n".join(parts) + "\n" + pad + "}"

def write(name, doc):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out = ["{"]
    parts = []
    if "comment" in doc:
        parts.append('  "comment": ' + json.dumps(doc["comment"]))
    if "assets" in doc:
        al = []
        for table, defs in doc["assets"].items():
            rows = [f'      {json.dumps(n)}: {dumps_inline(d)}' for n, d in defs.items()]
            al.append(f'    {json.dumps(table)}: {{\n' + ",\n".join(rows) + "\n    }")
        parts.append('  "assets": {\n' + ",\n".join(al) + "\n  }")
    if "objects" in doc:
        parts.append('  "objects": [\n' + ",\n".join(fmt_obj(o, 4) for o in doc["objects"]) + "\n  ]")
    out.append(",\n".join(parts))
    out.append("}")
    text = "\n".join(out) + "\n"
    json.loads(text)
    open(path, "w").write(text)

# ---------- widgets ----------
def rect(anchor=None, pivot=None, offset=None, size=None):
    r = {"type": "Rect"}
    if anchor is not None: r["anchor"] = anchor
    if pivot is not None: r["pivot"] = pivot
    if offset is not None: r["offset"] = offset
    if size is not None: r["size"] = size
    return r

def label(name, text, size=None, font=26, color=None, r=None, align=None, active=None):
    c = {"type": "TextLabel", "text": text, "fontSize": font}
    if color: c["color"] = color
    if align: c["align"] = align
    o = {"name": name}
    if active is not None: o["active"] = active
    o["components"] = ([r] if r else ([rect(size=size)] if size else [])) + [c]
    return o

def image(name, r, color, texture=None, active=None, children=None, enabled=None):
    img = {"type": "Image", "color": color}
    if texture: img["texture"] = texture
    if enabled is not None: img["enabled"] = enabled
    o = {"name": name}
    if active is not None: o["active"] = active
    o["components"] = [r, img]
    if children: o["children"] = children
    return o

def button(name, r, color, on_click, text=None, font=26, active=None, children=None, texture=None,
           interactable=None, image_enabled=None):
    img = {"type": "Image", "color": color}
    if texture: img["texture"] = texture
    if image_enabled is not None: img["enabled"] = image_enabled
    btn = {"type": "Button", "onClick": on_click}
    if interactable is not None: btn["interactable"] = interactable
    o = {"name": name}
    if active is not None: o["active"] = active
    o["components"] = [r, img, btn]
    kids = []
    if text is not None:
        kids.append(label("Label", text, font=font))
    if children: kids += children
    if kids: o["children"] = kids
    return o

def call(h, arg=None, target=None):
    a = {"call": h}
    if arg is not None: a["arg"] = arg
    if target is not None: a["target"] = target
    return a

def set_active(path, value):
    return {"setActive": path, "value": value}

GREEN = [0.2, 0.62, 0.28]
BLUE = [0.2, 0.45, 0.85]
GREY = [0.32, 0.34, 0.38]
DARK = [0.08, 0.09, 0.1, 0.88]
AD = [0.93, 0.55, 0.12]
GOLD = [1, 0.84, 0.2]

# ---------- data ----------
VEHICLES = 4
VEHICLE_PRICE = [0, 1500, 3000, 5000]
VEHICLE_NAMES = ["Scout", "Ranger", "Hauler", "Titan"]
STOCK_PAINT = [[0.8, 0.15, 0.12], [0.15, 0.4, 0.8], [0.9, 0.75, 0.15], [0.2, 0.55, 0.3]]
PAINTS = [("Camo", [0.35, 0.42, 0.25], [0.22, 0.26, 0.16], 6),
          ("Stripe", [0.95, 0.95, 0.95], [0.1, 0.1, 0.12], 2),
          ("Flame", [0.95, 0.45, 0.1], [0.75, 0.1, 0.05], 4)]
PAINT_PRICE = [[300, 400, 500], [350, 450, 550], [400, 500, 600], [450, 550, 650]]
RIMS = [("Stock", [0.55, 0.55, 0.58], None, 0), ("Chrome", [0.9, 0.92, 0.95], [0.6, 0.62, 0.66], 2),
        ("Gold", [0.95, 0.75, 0.2], [0.7, 0.5, 0.1], 2), ("Black", [0.12, 0.12, 0.13], [0.3, 0.3, 0.32], 2)]
RIM_PRICE = [[0, 200, 250, 300], [0, 220, 270, 320], [0, 240, 290, 340], [0, 260, 310, 360]]
FLAGS = [("Plain", [0.95, 0.95, 0.95], [0.8, 0.8, 0.8]), ("Checker", [0.05, 0.05, 0.05], [0.95, 0.95, 0.95]),
         ("Sun", [1, 0.8, 0.1], [0.95, 0.4, 0.1]), ("Sea", [0.1, 0.45, 0.85], [0.9, 0.95, 1]),
         ("Forest", [0.15, 0.5, 0.2], [0.9, 0.85, 0.3])]
FLAG_PRICE = [0, 150, 200, 250, 300]
HORNS = [("Classic", 330), ("Truck", 220), ("Twin", 440), ("Siren", 660)]
HORN_PRICE = [0, 100, 150, 200]
BACKDROPS = [("Dusk", [0.35, 0.3, 0.45], [0.25, 0.22, 0.35]), ("Desert", [0.85, 0.7, 0.45], [0.75, 0.58, 0.35]),
             ("Night", [0.08, 0.1, 0.18], [0.15, 0.17, 0.28])]

# Body-texture list of family K: entry 0 is the stock paint, then every paint twice. A preview
# button with argument n (odd) shows entry n + 1 and a purchase stores n: both entries hold the
# same paint, so leaving the panel after a purchase keeps the paint that was bought.
def body_list(k):
    out = [f"GarageBody{k}Stock"]
    for p in PAINTS:
        out += [f"GarageBody{k}{p[0]}"] * 2
    return out

def body_prices(k):
    out = []
    for p in PAINT_PRICE[k - 1]:
        out += [0, p]
    return out

# ---------- assets ----------
textures, materials, meshes, sounds = {}, {}, {}, {}
# Paints, rims and flags are pictures (assets/images, made by tools/gen_art.py); the colour is
# what shows if a picture cannot be read.
for k in range(1, 5):
    textures[f"GarageBody{k}Stock"] = {"file": f"images/paints/body{k}_stock.png", "color": STOCK_PAINT[k - 1]}
    for name, c1, c2, n in PAINTS:
        textures[f"GarageBody{k}{name}"] = {"file": f"images/paints/body{k}_{name.lower()}.png", "color": c1}
for k in range(1, 5):
    for name, c1, c2, n in RIMS:
        textures[f"GarageRim{k}{name}"] = {"file": f"images/rims/{name.lower()}.png", "color": c1}
for i, (name, c1, c2) in enumerate(FLAGS):
    textures[f"GarageFlag{name}"] = {"file": f"images/flags/{name.lower()}.png", "color": c1}
    textures[f"GarageFlag{name}Preview"] = {"file": f"images/flags/{name.lower()}.png", "color": c1}
for name, c1, c2 in BACKDROPS:
    textures[f"GarageBackdrop{name}"] = {"color": c1, "checker": 3, "color2": c2}
textures["GarageFloor"] = {"color": [0.3, 0.31, 0.33], "checker": 16, "color2": [0.24, 0.25, 0.27]}

for k in range(1, 5):
    materials[f"GarageTruck{k}Mat"] = {"color": [1, 1, 1], "texture": f"GarageBody{k}Stock"}
    materials[f"GarageRim{k}Mat"] = {"color": [1, 1, 1], "texture": f"GarageRim{k}Stock"}
materials["GarageFlagMat"] = {"color": [1, 1, 1], "texture": "GarageFlagPlain"}
materials["GarageTyre"] = {"color": [0.09, 0.09, 0.1]}
materials["GarageGlass"] = {"color": [0.15, 0.2, 0.25]}
materials["GaragePole"] = {"color": [0.7, 0.7, 0.72]}
materials["GarageStand"] = {"color": [0.45, 0.47, 0.5]}
materials["GarageFloorMat"] = {"color": [1, 1, 1], "texture": "GarageFloor"}
materials["GarageBackdropMat"] = {"color": [1, 1, 1], "texture": "GarageBackdropDusk"}

BODY = [[1.8, 0.7, 3.9], [1.9, 0.8, 4.2], [2.0, 0.85, 4.6], [2.2, 0.95, 4.8]]
WHEEL = [0.8, 0.85, 0.9, 1.1]
for i in range(VEHICLES):
    meshes[f"GarageBody{i}"] = {"shape": "box", "size": BODY[i]}
    meshes[f"GarageCabin{i}"] = {"shape": "box", "size": [BODY[i][0] - 0.15, 0.7, 1.6]}
    meshes[f"GarageWheel{i}"] = {"shape": "wheel", "size": [0.4 + 0.05 * i, WHEEL[i], WHEEL[i]]}
meshes["GaragePole"] = {"shape": "cylinder", "size": [0.06, 1.3, 0.06]}
meshes["GarageFlag"] = {"shape": "quad", "size": [0.8, 0.5, 1]}
meshes["GarageTurntable"] = {"shape": "cylinder", "size": [7, 0.2, 7], "params": [40]}
meshes["GarageFloor"] = {"shape": "plane", "size": [40, 1, 40], "params": [8]}
meshes["GarageBackdrop"] = {"shape": "quad", "size": [36, 14, 1]}
for name, f in HORNS:
    sounds[f"GarageHorn{name}"] = {"frequency": f, "seconds": 0.6}

# ---------- showroom (3D) ----------
SHOW = ROOT + "/Showroom"
TABLE = SHOW + "/Turntable"

def vehicle_model(i):
    k = i + 1
    bx, by, bz = BODY[i]
    r = WHEEL[i] / 2
    y = r + by / 2
    wx = bx / 2 + 0.05
    wz = bz / 2 - 0.75
    wheels = []
    for wn, sx, sz in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1)):
        wheels.append({"name": wn, "position": [round(sx * wx, 3), round(r, 3), round(sz * wz, 3)],
                       "components": [{"type": "Renderer", "mesh": f"GarageWheel{i}",
                                       "materials": ["GarageTyre", f"GarageRim{k}Mat"]}]})
    return {
        "name": f"Vehicle{i}", "active": False,
        "comment": f"{VEHICLE_NAMES[i]}: body in GarageTruck{k}Mat, rims (slot 1 of each wheel) of rim shop {k}, the shared flag.",
        "children": [
            {"name": "Body", "position": [0, round(y, 3), 0],
             "components": [{"type": "Renderer", "mesh": f"GarageBody{i}", "materials": [f"GarageTruck{k}Mat"]}]},
            {"name": "Cabin", "position": [0, round(y + by / 2 + 0.35, 3), round(-bz * 0.12, 3)],
             "components": [{"type": "Renderer", "mesh": f"GarageCabin{i}", "materials": [f"GarageTruck{k}Mat"]}]},
        ] + wheels + [
            {"name": "FlagPole", "position": [round(-bx / 2 + 0.15, 3), round(y + by / 2 + 0.65, 3), round(-bz / 2 + 0.3, 3)],
             "components": [{"type": "Renderer", "mesh": "GaragePole", "materials": ["GaragePole"]}],
             "children": [{"name": "Flag", "position": [0.42, 0.38, 0],
                           "components": [{"type": "Renderer", "mesh": "GarageFlag", "materials": ["GarageFlagMat"]}]}]},
        ],
    }

showroom = {
    "name": "Showroom",
    "children": [
        {"name": "Camera", "position": [0, 3.2, -9.5], "rotation": [14, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "clearColor": [0.3, 0.32, 0.38], "fogDensity": 0}]},
        {"name": "Sun", "rotation": [50, 25, 0], "components": [{"type": "Light", "intensity": 1.1, "ambient": [0.4, 0.4, 0.45]}]},
        {"name": "Floor", "components": [{"type": "Renderer", "mesh": "GarageFloor", "materials": ["GarageFloorMat"]}]},
        {"name": "Backdrop", "position": [0, 6, 9],
         "comment": "The texture cycler: its renderer's own material steps through the backdrops.",
         "components": [{"type": "Renderer", "mesh": "GarageBackdrop", "materials": ["GarageBackdropMat"]},
                        {"type": "TextureChanger", "textures": [f"GarageBackdrop{b[0]}" for b in BACKDROPS]}]},
        {"name": "Turntable", "position": [0, 0.1, 0],
         "comment": "Turns with everything on it: each stand and the model put on it.",
         "components": [{"type": "Renderer", "mesh": "GarageTurntable", "materials": ["GarageStand"]},
                        {"type": "garagerotation", "toRotate": ".", "rotatespeed": 18}],
         "children": [{"name": f"Stand{i}", "position": [0, 0.1, 0], "rotation": [0, 215, 0]} for i in range(VEHICLES)]
                     + [vehicle_model(i) for i in range(VEHICLES)]},
    ],
}

# ---------- HUD ----------
def path(p): return UI + "/" + p

hud = [
    # Below the hub's top banners (320 x 50 at the top corners).
    image("TopBar", rect([0, 1, 1, 1], [0.5, 1], [0, -50], [0, 80]), [0, 0, 0, 0.45], children=[
        # Escape (the back key) presses the button tagged "Escape".
        dict(button("BackBtn", rect([0, 0.5, 0, 0.5], None, [90, 0], [140, 56]), GREY, [call("Garage_Vorn_Kx.Back")], "Back"), tag="Escape"),
        label("Title", "Garage", size=[500, 60], font=40),
        # The balance: the main menu's coin refresh keeps it current (one of its five labels).
        image("CoinIcon", rect([1, 0.5, 1, 0.5], None, [-260, 0], [44, 44]), [1, 0.8, 0.15]),
        label("Coins", "0", font=34, color=[1, 0.9, 0.4], align="left",
              r=rect([1, 0.5, 1, 0.5], [0, 0.5], [-230, 0], [200, 50])),
    ]),
    button("LeftBtn", rect([0.5, 0.5, 0.5, 0.5], None, [-350, 40], [90, 120]), GREY,
           [set_active(path("PlayBtn"), False), call("Garage_Vorn_Kx.Left")], "<", font=56),
    button("RightBtn", rect([0.5, 0.5, 0.5, 0.5], None, [350, 40], [90, 120]), GREY,
           [set_active(path("PlayBtn"), False), call("Garage_Vorn_Kx.Right")], ">", font=56),
    image("PriceBar", rect([0.5, 0, 0.5, 0], [0.5, 0], [0, 120], [300, 64]), [0, 0, 0, 0.5], children=[
        image("CoinIcon", rect([0, 0.5, 0, 0.5], None, [36, 0], [40, 40]), GOLD),
        label("Price", "0", r=rect([0, 0, 1, 1], None, [20, 0], [-60, 0]), font=36, color=[1, 0.9, 0.4]),
    ]),
    image("LockImage", rect([0.5, 0, 0.5, 0], [0.5, 0], [0, 200], [150, 46]), [0.12, 0.12, 0.12, 0.85],
          children=[label("Label", "Locked", font=24, color=[1, 0.5, 0.4])]),
    button("BuyButton", rect([0.5, 0, 0.5, 0], [0.5, 0], [-120, 30], [200, 72]), GREEN, [call("Garage_Vorn_Kx.Buy")], "Buy", font=32),
    button("WatchAdTruck", rect([0.5, 0, 0.5, 0], [0.5, 0], [120, 30], [200, 72]), AD,
           [call("Garage_Vorn_Kx.RewardedInterstitialAd", 9)], "Free", font=32),
    image("WatchAdTruckP", rect([0.5, 0, 0.5, 0], [0.5, 0], [205, 80], [54, 34]), [0.1, 0.1, 0.1],
          children=[label("Label", "AD", font=20, color=AD)]),
    button("SelectButton", rect([0.5, 0, 0.5, 0], [0.5, 0], [0, 30], [240, 72]), BLUE,
           [call("Garage_Vorn_Kx.SelectVehicle"), set_active(path("PlayBtn"), True)], "Select", font=32),
    button("PlayBtn", rect([1, 0, 1, 0], [1, 0], [-30, 30], [220, 80]), GREEN,
           [set_active(ROOT, False), set_active("LevelSelectScreen", True)], "Play", font=36, active=False),
    button("ReturnBtn", rect([0, 0, 0, 0], [0, 0], [30, 30], [150, 56]), GREY,
           [call("Garage_Vorn_Kx.VehicleReturnPosition")], "Reset", font=24),
    button("BackdropBtn", rect([0, 0, 0, 0], [0, 0], [30, 100], [150, 56]), GREY,
           [call("TextureChanger.ChangeTexture", target=SHOW + "/Backdrop")], "Wall", font=24),
    button("KeepBackdropBtn", rect([0, 0, 0, 0], [0, 0], [190, 100], [110, 56]), GREY,
           [call("TextureChanger.SaveTexture", target=SHOW + "/Backdrop")], "Keep", font=24),
    button("CoinsBtn", rect([1, 1, 1, 1], [1, 1], [-30, -150], [200, 56]), AD,
           [set_active(path("CoinPackPanel"), True)], "Get coins", font=24),
]
# Shop entries: one body and one rim entry per vehicle (only the selected vehicle's are shown),
# then the flag and horn shops.
for i in range(VEHICLES):
    hud.append(button(f"BodyBtn{i}", rect([1, 1, 1, 1], [1, 1], [-30, -215], [200, 56]), [0.55, 0.3, 0.7],
                      [set_active(path(f"BodyPanel{i + 1}"), True)], "Paint", font=26, active=False))
for i in range(VEHICLES):
    hud.append(button(f"RimBtn{i}", rect([1, 1, 1, 1], [1, 1], [-30, -280], [200, 56]), [0.55, 0.3, 0.7],
                      [set_active(path(f"RimPanel{i + 1}"), True)], "Rims", font=26, active=False))
hud.append(button("FlagBtn", rect([1, 1, 1, 1], [1, 1], [-30, -345], [200, 56]), [0.55, 0.3, 0.7],
                  [set_active(path("FlagPanel"), True)], "Flags", font=26))
hud.append(button("HornBtn", rect([1, 1, 1, 1], [1, 1], [-30, -410], [200, 56]), [0.55, 0.3, 0.7],
                  [set_active(path("HornPanel"), True)], "Horns", font=26))

# ---------- shop panels ----------
def sheet(name, title, children):
    """A bottom sheet over a dimmed screen: the model stays in view for the preview."""
    return {
        "name": name, "active": False,
        "components": [rect([0, 0, 1, 1], None, None, [0, 0]), {"type": "Image", "color": [0, 0, 0, 0.15]}],
        "children": [image("Sheet", rect([0, 0, 1, 0], [0.5, 0], None, [0, 260]), DARK,
                           children=[label("Title", title, r=rect([0, 1, 0, 1], [0, 1], [30, -14], [600, 44]),
                                           font=30, align="left")] + children)],
    }

def swatch_x(j, count):
    return -330 + j * 150 - (count - 4) * 75 if count > 4 else -330 + j * 150

def swatch(name, x, texture, on_click, caption, owned_child, owned_on_click, owned=False):
    """A shop item: the button shows the item; its owned mark is one child turned on (an apply
    button over the swatch); the other child is the caption under it (a label, never catching a
    touch)."""
    owned_btn = button("Owned", rect([0, 0, 1, 1], None, None, [0, 0]), [1, 1, 1], owned_on_click,
                       texture=texture, active=owned,
                       children=[label("Tick", "Owned", r=rect([0.5, 1, 0.5, 1], [0.5, 1], [0, -2], [110, 26]),
                                       font=18, color=[0.5, 1, 0.5])])
    cap = label("Caption", caption, r=rect([0.5, 0, 0.5, 0], [0.5, 1], [0, -6], [140, 30]), font=20)
    kids = [cap, owned_btn] if owned_child == 1 else [owned_btn, cap]
    return button(name, rect([0.5, 0.5, 0.5, 0.5], None, [x, 10], [110, 110]), [0.75, 0.75, 0.75], on_click,
                  texture=texture, children=kids,
                  interactable=False if owned else None, image_enabled=False if owned else None)

def shop_controls(prefix, buy_name, buy_call, ad_name, ad_code, price_name="PriceText"):
    return [
        label("PriceCaption", "Price", r=rect([1, 0.5, 1, 0.5], None, [-330, 70], [120, 34]), font=22),
        label(price_name, "0", r=rect([1, 0.5, 1, 0.5], None, [-330, 30], [160, 44]), font=34, color=[1, 0.9, 0.4]),
        button(buy_name, rect([1, 0.5, 1, 0.5], None, [-330, -50], [170, 64]), GREEN, [call(buy_call)], "Buy",
               font=30, active=False),
        button(ad_name, rect([1, 0.5, 1, 0.5], None, [-140, -50], [170, 64]), AD,
               [call("Garage_Vorn_Kx.RewardedInterstitialAd", ad_code)], "Free", font=30, active=False),
        image(ad_name + "P", rect([1, 0.5, 1, 0.5], None, [-70, -5], [54, 30]), [0.1, 0.1, 0.1], active=False,
              children=[label("Label", "AD", font=18, color=AD)]),
    ]

def close_btn(calls, panel):
    return button("CloseBtn", rect([1, 1, 1, 1], [1, 1], [-20, -14], [64, 56]), [0.7, 0.2, 0.2],
                  calls + [set_active(path(panel), False)], "X", font=30)

body_panels = []
for k in range(1, 5):
    p = f"BodyPanel{k}"
    row = [swatch("Stock", swatch_x(0, 4), f"GarageBody{k}Stock", [call(f"Garage_Vorn_Kx.Truck{k}TextureUnlock", 0)],
                  "Stock", 1, [call(f"Garage_Vorn_Kx.Truck{k}TextureUnlock", 0)])]
    for j, pt in enumerate(PAINTS):
        n = 2 * j + 1
        row.append(swatch(pt[0], swatch_x(j + 1, 4), f"GarageBody{k}{pt[0]}",
                          [call(f"Garage_Vorn_Kx.Truck{k}TextureLock", n)], str(PAINT_PRICE[k - 1][j]), 1,
                          [call(f"Garage_Vorn_Kx.Truck{k}TextureUnlock", n + 1)]))
    kids = [{"name": "Row", "components": [rect([0, 0.5, 0, 0.5], None, [520, -10], [700, 150])], "children": row}]
    kids += shop_controls(p, f"BuyTruck{k}Tex", f"Garage_Vorn_Kx.BuyTruck{k}Texture", f"WatchAdTruck{k}Texture", 9 + k)
    kids.append(close_btn([call(f"Garage_Vorn_Kx.BackFromTruck{k}Panel")], p))
    body_panels.append(sheet(p, f"Paint: {VEHICLE_NAMES[k - 1]}", kids))

rim_panels = []
for k in range(1, 5):
    p = f"RimPanel{k}"
    row = []
    for j, rm in enumerate(RIMS):
        owned = j == 0
        row.append(swatch(rm[0], swatch_x(j, 4), f"GarageRim{k}{rm[0]}",
                          [call(f"Garage_Vorn_Kx.Rim{k}TextureLock", j)], str(RIM_PRICE[k - 1][j]) if j else "Stock", 0,
                          [call(f"Garage_Vorn_Kx.Rim{k}TextureUnlock", j)], owned=owned))
    kids = [{"name": "Row", "components": [rect([0, 0.5, 0, 0.5], None, [520, -10], [700, 150])], "children": row}]
    kids += shop_controls(p, f"BuyRim{k}Tex", f"Garage_Vorn_Kx.BuyRim{k}Texture", f"WatchAdRim{k}Texture", k)
    kids.append(close_btn([call(f"Garage_Vorn_Kx.BackFromRim{k}Panel")], p))
    rim_panels.append(sheet(p, f"Rims: {VEHICLE_NAMES[k - 1]}", kids))

row = []
for j, fl in enumerate(FLAGS):
    row.append(swatch(fl[0], -360 + j * 140, f"GarageFlag{fl[0]}", [call("Garage_Vorn_Kx.FlagTextureLock", j)],
                      str(FLAG_PRICE[j]) if j else "Plain", 1, [call("Garage_Vorn_Kx.FlagTextureUnlock", j)],
                      owned=j == 0))
kids = [{"name": "Row", "components": [rect([0, 0.5, 0, 0.5], None, [520, -10], [760, 150])], "children": row}]
kids += shop_controls("FlagPanel", "BuyFlagTex", "Garage_Vorn_Kx.BuyFlagTexture", "WatchAdFlagTexture", 0)
kids.append(close_btn([call("Garage_Vorn_Kx.BackFromFlagPanel")], "FlagPanel"))
flag_panel = sheet("FlagPanel", "Flags", kids)

row = []
sounds_objs = []
for j, (hn, _) in enumerate(HORNS):
    snd = path(f"HornPanel/Sheet/Sounds/{hn}")
    row.append(swatch(hn, swatch_x(j, 4), None, [call("Garage_Vorn_Kx.HornLock", j), call("SoundSource.play", target=snd)],
                      str(HORN_PRICE[j]) if j else "Classic", 0,
                      [call("Garage_Vorn_Kx.HornUnlock", j), call("SoundSource.play", target=snd)], owned=j == 0))
    row[-1]["children"].append(label("Name", hn, r=rect([0, 0, 1, 1], None, None, [0, 0]), font=22, color=[0.1, 0.1, 0.1]))
    sounds_objs.append({"name": hn, "components": [{"type": "SoundSource", "clip": f"GarageHorn{hn}"}]})
kids = [{"name": "Row", "components": [rect([0, 0.5, 0, 0.5], None, [520, -10], [700, 150])], "children": row},
        {"name": "Sounds", "children": sounds_objs}]
kids += shop_controls("HornPanel", "BuyHornBtn", "Garage_Vorn_Kx.BuyHornSound", "WatchAdHorn", 5)
kids.append(close_btn([], "HornPanel"))
horn_panel = sheet("HornPanel", "Horns", kids)

coin_panel = sheet("CoinPackPanel", "Watch an ad for coins", [
    button(f"Pack{amount}", rect([0.5, 0.5, 0.5, 0.5], None, [-250 + 250 * j, -10], [210, 110]), AD,
           [call("Garage_Vorn_Kx.RewardedInterstitialAd", 6 + j)], f"+{amount}", font=36)
    for j, amount in enumerate([500, 1000, 1500])
] + [close_btn([], "CoinPackPanel")])

def message(name, text):
    return {
        "name": name, "active": False,
        "components": [rect([0, 0, 1, 1], None, None, [0, 0]), {"type": "Image", "color": [0, 0, 0, 0.55]}],
        "children": [image("Box", rect(size=[560, 300]), [0.12, 0.13, 0.15], children=[
            label("Message", text, r=rect(None, None, [0, 50], [520, 80]), font=38),
            button("Ok", rect(None, None, [0, -80], [180, 70]), GREEN, [call("Garage_Vorn_Kx.Ok")], "Ok", font=32),
        ])],
    }

messages = [message("NotEnoughCoins", "Not enough coins"), message("Unlocked", "Unlocked!")]

# ---------- the controller ----------
def P(*names): return [path(n) for n in names]

ctrl = {
    "type": "Garage_Vorn_Kx",
    "Vehicle": [TABLE + f"/Vehicle{i}" for i in range(VEHICLES)],
    "VehiclePosition": [TABLE + f"/Stand{i}" for i in range(VEHICLES)],
    "VehiclePrice": VEHICLE_PRICE,
    "price": path("PriceBar/Price"),
    "lockImage": path("LockImage"),
    "buyButton": path("BuyButton"),
    "WatchAdTruck": path("WatchAdTruck"),
    "WatchAdTruckP": path("WatchAdTruckP"),
    "selectButton": path("SelectButton"),
    "Panel": P("NotEnoughCoins", "Unlocked"),
    "Rim_Buttons": P(*[f"RimBtn{i}" for i in range(VEHICLES)]),
    "Truck_Texture_Buttons": P(*[f"BodyBtn{i}" for i in range(VEHICLES)]),
}
for k in range(1, 5):
    row = f"BodyPanel{k}/Sheet/Row/"
    ctrl[f"Truck{k}Texture"] = body_list(k)
    ctrl[f"Truck{k}Mat"] = f"GarageTruck{k}Mat"
    ctrl[f"Truck{k}TexturePrice"] = body_prices(k)
    ctrl[f"Truck{k}TexturePriceText"] = path(f"BodyPanel{k}/Sheet/PriceText")
    # Indexed by the preview argument: the paints sit at the odd entries.
    ctrl[f"Truck{k}TextureButton"] = [path(row + "Stock")] + sum(
        [[path(row + PAINTS[j][0])] + ([None] if j < len(PAINTS) - 1 else []) for j in range(len(PAINTS))], [])
    ctrl[f"BuyTruck{k}Tex"] = path(f"BodyPanel{k}/Sheet/BuyTruck{k}Tex")
    ctrl[f"WatchAdTruck{k}Texture"] = path(f"BodyPanel{k}/Sheet/WatchAdTruck{k}Texture")
    ctrl[f"WatchAdTruck{k}TextureP"] = path(f"BodyPanel{k}/Sheet/WatchAdTruck{k}TextureP")
for k in range(1, 5):
    ctrl[f"Rim{k}Rend"] = [TABLE + f"/Vehicle{k - 1}/{w}" for w in ("WheelFL", "WheelFR", "WheelRL", "WheelRR")]
    ctrl[f"LockRim{k}Texture"] = [f"GarageRim{k}{r[0]}" for r in RIMS]
    ctrl[f"Rim{k}TexturePrice"] = RIM_PRICE[k - 1]
    ctrl[f"Rim{k}TexturePriceText"] = path(f"RimPanel{k}/Sheet/PriceText")
    ctrl[f"Rim{k}TextureButton"] = [path(f"RimPanel{k}/Sheet/Row/{r[0]}") for r in RIMS]
    ctrl[f"BuyRim{k}Tex"] = path(f"RimPanel{k}/Sheet/BuyRim{k}Tex")
    ctrl[f"WatchAdRim{k}Texture"] = path(f"RimPanel{k}/Sheet/WatchAdRim{k}Texture")
    ctrl[f"WatchAdRim{k}TextureP"] = path(f"RimPanel{k}/Sheet/WatchAdRim{k}TextureP")
ctrl["FlagMat"] = ["GarageFlagMat"]
ctrl["FlagTexture"] = [f"GarageFlag{f[0]}" for f in FLAGS]
ctrl["LockFlagTexture"] = [f"GarageFlag{f[0]}Preview" for f in FLAGS]
ctrl["FlagTexturePrice"] = FLAG_PRICE
ctrl["FlagTexturePriceText"] = path("FlagPanel/Sheet/PriceText")
ctrl["FlagTextureButton"] = [path(f"FlagPanel/Sheet/Row/{f[0]}") for f in FLAGS]
ctrl["BuyFlagTex"] = path("FlagPanel/Sheet/BuyFlagTex")
ctrl["WatchAdFlagTexture"] = path("FlagPanel/Sheet/WatchAdFlagTexture")
ctrl["WatchAdFlagTextureP"] = path("FlagPanel/Sheet/WatchAdFlagTextureP")
ctrl["HornPrice"] = HORN_PRICE
ctrl["HornPriceText"] = path("HornPanel/Sheet/PriceText")
ctrl["HornButton"] = [path(f"HornPanel/Sheet/Row/{h[0]}") for h in HORNS]
ctrl["BuyHornBtn"] = path("HornPanel/Sheet/BuyHornBtn")
ctrl["WatchAdHorn"] = path("HornPanel/Sheet/WatchAdHorn")
ctrl["WatchAdHornP"] = path("HornPanel/Sheet/WatchAdHornP")

LAYOUT = ("The garage screen of the hub, inactive until the main menu opens it. Shop lists are indexed by the "
          "argument of the preview buttons. Body paints: entry 0 of TruckKTexture is the stock paint and each "
          "paint then stands twice, its preview button passing the odd index n of the first copy (the preview "
          "shows n + 1, a purchase stores n: the same paint either way); TruckKTexturePrice and "
          "TruckKTextureButton hold the paint at n and 0 / null at the even entries between. Rims, flags and horns "
          "use one index for every list. Owned marks: body and flag buttons turn on child 1, rim and horn buttons "
          "child 0; that child is the button that applies the owned item. Item 0 of the rim, flag and horn shops "
          "starts owned (the stock item).")

write("garage.json", {
    "comment": LAYOUT,
    "assets": {"textures": textures, "materials": materials, "meshes": meshes, "sounds": sounds},
    "objects": [{
        "name": ROOT, "active": False,
        "components": [ctrl],
        "children": [{"include": "garage/showroom.json"}, {"include": "garage/hud.json"}],
    }],
})
write("garage/showroom.json", {"comment": "The showroom: camera, light, the texture-cycled backdrop and the turntable with the four stands and models.",
                               "objects": [showroom]})
write("garage/hud.json", {
    "comment": "The garage's user interface: showroom controls, shop entries, the shop sheets and the two message panels (drawn last, on top).",
    "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
                 "children": hud + [{"include": "body_shops.json"}, {"include": "rim_shops.json"},
                                    {"include": "flag_horn_shops.json"}, {"include": "coin_packs.json"},
                                    {"include": "messages.json"}]}],
})
write("garage/body_shops.json", {"comment": "The four body-paint sheets, family K for vehicle K - 1.", "objects": body_panels})
write("garage/rim_shops.json", {"comment": "The four rim sheets, family K for vehicle K - 1.", "objects": rim_panels})
write("garage/flag_horn_shops.json", {"comment": "The flag and horn sheets; horn buttons also play their horn.", "objects": [flag_panel, horn_panel]})
write("garage/coin_packs.json", {"comment": "Rewarded coin packs of 500, 1000 and 1500.", "objects": [coin_panel]})
write("garage/messages.json", {"comment": "Panel[0] (not enough coins) and Panel[1] (unlocked), both closed by Ok.", "objects": messages})
