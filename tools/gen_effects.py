#!/usr/bin/python3
"""Writes the gameplay scene's particle effects (assets/scenes/gameplay/effects.json): dust, mud
spray and water splashes behind each vehicle's rear wheels by the ground they roll on, a sparkle
where each coin is picked up, and confetti over the vehicle in play when the level-complete panel
shows.

Run from the repository root after the levels change: /usr/bin/python3 tools/gen_effects.py;
commit the JSON it writes (then edit it by hand as you like)."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")
VEHICLES = 4
COMPLETE_PANEL = "Canvas/Panels/Complete"


def coins():
    # The terrain levels are built from assets/levels when they load: their coins are the ones the
    # committed effects already name.
    if not os.path.exists(os.path.join(ROOT, "gameplay", "level_1.json")):
        with open(os.path.join(ROOT, "gameplay", "effects.json")) as f:
            return [o["components"][0]["follow"] for o in json.load(f)["objects"]
                    if o["name"].startswith("Sparkle")]
    out = []
    def walk(o, path):
        p = f"{path}/{o['name']}" if path else o["name"]
        if o.get("tag") in ("coin", "coinbox"):
            out.append(p)
        for k in o.get("children", []):
            walk(k, p)
    for n in range(1, 11):
        with open(os.path.join(ROOT, "gameplay", f"level_{n}.json")) as f:
            for o in json.load(f)["objects"]:
                walk(o, "")
    return out


def emitter(**fields):
    return {"type": "ParticleEmitter", **fields}


objects = []
for k in range(VEHICLES):
    # The rear wheels are the vehicle's third and fourth: each throws what its ground is made of.
    for side, x, wheel in (("L", -0.95, 2), ("R", 0.95, 3)):
        objects.append({"name": f"Dust{k}{side}", "components": [emitter(
            follow=f"Truck{k}", followOffset=[x, -0.55, -1.6], direction=[0, 0.5, -1], spread=25,
            rate=25, minSpeed=3, emitting=True, burst=0, speed=2.5, speedJitter=1, gravity=0.5,
            drag=1.5, lifetime=1.2, size=0.5, sizeEnd=1.4, color=[0.55, 0.45, 0.32, 0.7],
            colorEnd=[0.6, 0.52, 0.42, 0], maxParticles=80, seed=11 + 2 * k + (x > 0),
            surfaces=["dirt", "gravel", "rock"], wheel=wheel)]})
        objects.append({"name": f"Mud{k}{side}", "components": [emitter(
            follow=f"Truck{k}", followOffset=[x, -0.5, -1.5], direction=[0, 0.8, -1], spread=30,
            rate=60, minSpeed=1.5, emitting=True, burst=0, speed=6, speedJitter=1.5, gravity=9,
            drag=0.6, lifetime=0.9, size=0.35, sizeEnd=0.5, color=[0.4, 0.29, 0.18, 1],
            colorEnd=[0.36, 0.27, 0.17, 0], maxParticles=90, seed=21 + 2 * k + (x > 0),
            surfaces=["mud"], wheel=wheel)]})
        objects.append({"name": f"Splash{k}{side}", "components": [emitter(
            follow=f"Truck{k}", followOffset=[x, -0.45, -1.2], direction=[x, 1.2, -0.6], spread=40,
            rate=50, minSpeed=1, emitting=True, burst=0, speed=4.5, speedJitter=1.5, gravity=9,
            drag=0.4, lifetime=0.8, size=0.3, sizeEnd=0.6, color=[0.8, 0.9, 1, 0.8],
            colorEnd=[0.9, 0.95, 1, 0], maxParticles=100, seed=31 + 2 * k + (x > 0),
            surfaces=["water"], wheel=wheel)]})
    objects.append({"name": f"Confetti{k}", "components": [emitter(
        follow=f"Truck{k}", followOffset=[0, 2, 0], watch=COMPLETE_PANEL, burstWhenShown=True,
        rate=0, burst=160, speed=7, speedJitter=2, spread=50, gravity=4, drag=0.8, lifetime=2.5,
        size=0.2, sizeEnd=0.2, colors=[[0.95, 0.2, 0.2, 1], [1, 0.85, 0.2, 1], [0.2, 0.8, 0.3, 1],
                                       [0.2, 0.5, 1, 1], [0.95, 0.4, 0.8, 1], [1, 1, 1, 1]],
        colorEnd=[1, 1, 1, 0], maxParticles=200, seed=40 + k)]})
for i, c in enumerate(coins()):
    objects.append({"name": "Sparkle" + c.replace("/", ""), "components": [emitter(
        follow=c, watch=c, burstWhenHidden=True, rate=0, burst=24, speed=3, speedJitter=1,
        spread=180, gravity=2, drag=1, lifetime=0.6, size=0.3, sizeEnd=0.05,
        color=[1, 0.9, 0.35, 1], colorEnd=[1, 1, 0.9, 0], maxParticles=30, seed=100 + i)]})

doc = {"comment": "Particle effects of the gameplay scene: dust, mud, splashes, coin sparkles, finish confetti "
                  "(written by tools/gen_effects.py).", "objects": objects}
with open(os.path.join(ROOT, "gameplay", "effects.json"), "w") as f:
    f.write("{\n  \"comment\": " + json.dumps(doc["comment"]) + ",\n  \"objects\": [\n")
    f.write(",\n".join("    " + json.dumps(o) for o in objects))
    f.write("\n  ]\n}\n")
print(len(objects), "effects written")
