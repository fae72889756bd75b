#!/usr/bin/env python3
"""Writes the first version of the four vehicle models as glTF 2.0 files (assets/models/*.gltf with
their .bin buffers). After that the files are the source: open them in a 3D tool and replace them
as you like, keeping the parts the game looks for:

  node "Body"       the body; its primitives in this order: paint (UV-mapped for the paint
                    textures), trim (bumpers, grille, cage), glass, lights
  node "Wheel"      one wheel centred on its axle (axle along X): primitives tyre, then rim
  nodes "WheelFL", "WheelFR", "WheelRL", "WheelRR"   where the wheels sit (no mesh)
  node "FlagMount"  where the flag pole stands

Units are metres; glTF axes (+Y up, +Z forward, +X to the vehicle's left), the body centred on its
node's origin. Run from anywhere: python3 tools/gen_vehicle_models.py"""
import json, math, os, struct, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_vehicles import VEHICLES, WHEEL_Y, flag_mount, model_file  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------- geometry in game axes (+X right), triangles facing along cross(b - a, c - a) ----------
def sub(a, b): return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
def add(a, b): return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]
def mul(a, s): return [a[0] * s, a[1] * s, a[2] * s]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def norm(a):
    l = math.sqrt(dot(a, a)) or 1
    return [a[0] / l, a[1] / l, a[2] / l]


class Part:
    """Primitives of one mesh, by material slot."""
    def __init__(self, slots):
        self.slots = slots
        self.prims = {s: {"p": [], "n": [], "uv": [], "i": []} for s in slots}

    def tri(self, slot, a, b, c, n, uvs):
        pr = self.prims[slot]
        if dot(cross(sub(b, a), sub(c, a)), n) < 0:
            b, c = c, b
            uvs = [uvs[0], uvs[2], uvs[1]]
        base = len(pr["p"])
        for p, uv in zip((a, b, c), uvs):
            pr["p"].append(p); pr["n"].append(norm(n)); pr["uv"].append(uv)
        pr["i"] += [base, base + 1, base + 2]

    def quad(self, slot, a, b, c, d, n=None, uv=((0, 0), (1, 0), (1, 1), (0, 1))):
        n = n or norm(cross(sub(b, a), sub(d, a)))
        self.tri(slot, a, b, c, n, [uv[0], uv[1], uv[2]])
        self.tri(slot, a, c, d, n, [uv[0], uv[2], uv[3]])

    def smooth_quad(self, slot, a, b, c, d, na, nb, nc, nd, uv):
        # Per-corner normals (round surfaces); facing from their sum.
        pr = self.prims[slot]
        n = add(add(na, nb), add(nc, nd))
        for (p, q, r), (n1, n2, n3), (u1, u2, u3) in (((a, b, c), (na, nb, nc), (uv[0], uv[1], uv[2])),
                                                        ((a, c, d), (na, nc, nd), (uv[0], uv[2], uv[3]))):
            if dot(cross(sub(q, p), sub(r, p)), n) < 0:
                q, r, n2, n3, u2, u3 = r, q, n3, n2, u3, u2
            base = len(pr["p"])
            for pp, nn, uu in ((p, n1, u1), (q, n2, u2), (r, n3, u3)):
                pr["p"].append(pp); pr["n"].append(norm(nn)); pr["uv"].append(list(uu))
            pr["i"] += [base, base + 1, base + 2]

    def box(self, slot, centre, size, uv_scale=None):
        """An axis-aligned box; each face maps its own copy of the texture (or `uv_scale` metres a repeat)."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        cx, cy, cz = centre
        for axis in range(3):
            for sgn in (-1, 1):
                n = [0, 0, 0]; n[axis] = sgn
                u_ax, v_ax = [(2, 1), (0, 2), (0, 1)][axis]
                h = [hx, hy, hz]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [cx, cy, cz]
                    p[axis] += sgn * h[axis]
                    p[u_ax] += du * h[u_ax]
                    p[v_ax] += dv * h[v_ax]
                    corners.append(p)
                if uv_scale:
                    uv = [((c[u_ax]) / uv_scale, (c[v_ax]) / uv_scale) for c in corners]
                else:
                    uv = ((0, 0), (1, 0), (1, 1), (0, 1))
                self.quad(slot, *corners, n=n, uv=uv)

    def bevel_box(self, slot, centre, size, bevel):
        """A box with its four long edges (along Z) and the end edges chamfered by `bevel`."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        b = min(bevel, hx * 0.5, hy * 0.5, hz * 0.5)
        cx, cy, cz = centre
        # Octagon profile in XY.
        prof = [(-hx + b, -hy), (hx - b, -hy), (hx, -hy + b), (hx, hy - b), (hx - b, hy), (-hx + b, hy),
                (-hx, hy - b), (-hx, -hy + b)]
        length = 2 * hz
        for k in range(8):
            x0, y0 = prof[k]; x1, y1 = prof[(k + 1) % 8]
            n = norm([y1 - y0, -(x1 - x0), 0])
            if dot(n, [x0 + x1, y0 + y1, 0]) < 0: n = mul(n, -1)
            zf, zb = cz + hz - b, cz - hz + b
            a = [cx + x0, cy + y0, zb]; bb = [cx + x1, cy + y1, zb]
            c = [cx + x1, cy + y1, zf]; d = [cx + x0, cy + y0, zf]
            u0 = k / 8; u1 = (k + 1) / 8
            self.quad(slot, a, bb, c, d, n=n, uv=((u0, 0), (u1, 0), (u1, 1), (u0, 1)))
            # Chamfer ring to the smaller end faces.
            for sgn, z_in in ((1, zf), (-1, zb)):
                z_out = cz + sgn * hz
                s = 1 - b / max(hx, hy)
                p0 = [cx + x0, cy + y0, z_in]; p1 = [cx + x1, cy + y1, z_in]
                q1 = [cx + x1 * s, cy + y1 * s, z_out]; q0 = [cx + x0 * s, cy + y0 * s, z_out]
                nn = norm(add(n, [0, 0, sgn]))
                self.quad(slot, p0, p1, q1, q0, n=nn, uv=((u0, 0), (u1, 0), (u1, 0.1), (u0, 0.1)))
        for sgn in (1, -1):
            z_out = cz + sgn * hz
            s = 1 - b / max(hx, hy)
            ring = [[cx + x * s, cy + y * s, z_out] for x, y in prof]
            centre_p = [cx, cy, z_out]
            for k in range(8):
                a, c = ring[k], ring[(k + 1) % 8]
                uv = [(0.5, 0.5), (0.5 + (a[0] - cx) / size[0], 0.5 + (a[1] - cy) / size[1]),
                      (0.5 + (c[0] - cx) / size[0], 0.5 + (c[1] - cy) / size[1])]
                self.tri(slot, centre_p, a, c, [0, 0, sgn], uv)

    def bar(self, slot, a, b, thickness):
        """A square tube from a to b."""
        d = norm(sub(b, a))
        up = [0, 1, 0] if abs(d[1]) < 0.9 else [1, 0, 0]
        s = mul(norm(cross(d, up)), thickness / 2)
        t = mul(norm(cross(s, d)), thickness / 2)
        ca = [add(add(a, s), t), add(sub(a, t), s), sub(sub(a, s), t), add(sub(a, s), t)]
        cb = [add(p, sub(b, a)) for p in ca]
        for k in range(4):
            p0, p1 = ca[k], ca[(k + 1) % 4]
            q0, q1 = cb[k], cb[(k + 1) % 4]
            mid = mul(add(add(p0, p1), add(q0, q1)), 0.25)
            n = sub(mid, mul(add(a, b), 0.5))
            self.quad(slot, p0, p1, q1, q0, n=norm(n))

    def glass(self, centre, size, facing):
        """A pane (a flat box 2 cm thick) facing along an axis: 'x', 'z'."""
        s = list(size)
        s[{"x": 0, "z": 2}[facing]] = 0.02
        self.box("glass", centre, s)


def cylinder_x(part, slot, r_out, r_in, x0, x1, segs, outer=True):
    """The curved face (r_out) between x0 and x1 (axis X); normals outward, or inward when not outer."""
    for i in range(segs):
        a0 = 2 * math.pi * i / segs; a1 = 2 * math.pi * (i + 1) / segs
        p = lambda a, x: [x, r_out * math.cos(a), r_out * math.sin(a)]
        n = lambda a: [0, math.cos(a) * (1 if outer else -1), math.sin(a) * (1 if outer else -1)]
        part.smooth_quad(slot, p(a0, x0), p(a1, x0), p(a1, x1), p(a0, x1), n(a0), n(a1), n(a1), n(a0),
                         ((i / segs, 0), ((i + 1) / segs, 0), ((i + 1) / segs, 1), (i / segs, 1)))


def ring_x(part, slot, r_out, r_in, x, side, segs):
    """A flat ring (or disc when r_in is 0) at x facing side * X; UVs map the disc onto the texture."""
    for i in range(segs):
        a0 = 2 * math.pi * i / segs; a1 = 2 * math.pi * (i + 1) / segs
        pts = [[x, r * math.cos(a), r * math.sin(a)] for r, a in ((r_in, a0), (r_out, a0), (r_out, a1), (r_in, a1))]
        uv = [(0.5 + 0.5 * p[2] / r_out, 0.5 + 0.5 * p[1] / r_out) for p in pts]
        if r_in == 0:
            part.tri(slot, pts[0], pts[1], pts[2], [side, 0, 0], uv[:3])
        else:
            part.quad(slot, *pts, n=[side, 0, 0], uv=uv)


def wheel(v):
    r = v["radius"]
    w = 0.28 + 0.12 * r  # tyre width
    segs = 20
    p = Part(["tyre", "rim"])
    hx = w / 2
    rim_r = r * 0.62
    cylinder_x(p, "tyre", r, 0, -hx, hx, segs)
    # Tread blocks: a ring of low lugs standing off the tread.
    for i in range(0, segs, 2):
        a = 2 * math.pi * (i + 0.5) / segs
        c = [0, (r + 0.015) * math.cos(a), (r + 0.015) * math.sin(a)]
        p.bar("tyre", add(c, [-hx * 0.9, 0, 0]), add(c, [hx * 0.9, 0, 0]), 0.05)
    for side in (1, -1):
        ring_x(p, "tyre", r, rim_r, side * hx, side, segs)          # sidewall
        ring_x(p, "rim", rim_r, 0, side * (hx - 0.03), side, segs)  # the wheel disc, set in
        p.box("rim", [side * (hx - 0.01), 0, 0], [0.04, rim_r * 0.35, rim_r * 0.35])  # hub
    return p


def body(i, v):
    bx, by, bz = v["body"]
    cx, cy, cz = v["cabin"]
    p = Part(["paint", "trim", "glass", "lights"])
    name = v["name"]
    top = by / 2
    front, back = bz / 2, -bz / 2
    bev = 0.12
    if name == "Ranger":
        # Buggy: a low tub, an open roll cage over the seats, tube bumpers, a light bar.
        p.bevel_box("paint", [0, -by * 0.1, 0], [bx, by * 0.8, bz * 0.9], 0.15)
        p.bevel_box("paint", [0, top * 0.2, front * 0.55], [bx * 0.8, by * 0.5, bz * 0.35], 0.1)  # nose
        cage_y = top + cy
        xs = bx / 2 - 0.1
        z0, z1 = -bz * 0.2, bz * 0.15
        for sx in (-1, 1):
            p.bar("trim", [sx * xs, 0, z1], [sx * xs * 0.8, cage_y, z1 - 0.25], 0.07)
            p.bar("trim", [sx * xs, 0, z0], [sx * xs * 0.8, cage_y, z0 + 0.1], 0.07)
            p.bar("trim", [sx * xs * 0.8, cage_y, z1 - 0.25], [sx * xs * 0.8, cage_y, z0 + 0.1], 0.07)
            p.bar("trim", [sx * xs, 0, z0], [sx * xs * 0.6, top, back + 0.2], 0.06)
        p.bar("trim", [-xs * 0.8, cage_y, z1 - 0.25], [xs * 0.8, cage_y, z1 - 0.25], 0.07)
        p.bar("trim", [-xs * 0.8, cage_y, z0 + 0.1], [xs * 0.8, cage_y, z0 + 0.1], 0.07)
        p.glass([0, top + cy * 0.45, z1 - 0.05], [bx * 0.65, cy * 0.6, 0.02], "z")
        p.box("lights", [0, cage_y + 0.06, z1 - 0.25], [bx * 0.6, 0.1, 0.1])
        for sx in (-1, 1):
            p.box("lights", [sx * bx * 0.3, 0, front * 0.72 + 0.02], [0.2, 0.12, 0.05])
            p.box("lights", [sx * bx * 0.35, -by * 0.1, back * 0.9 - 0.02], [0.18, 0.1, 0.05])
        p.bar("trim", [-bx * 0.45, -by * 0.35, front * 0.95], [bx * 0.45, -by * 0.35, front * 0.95], 0.08)
        p.bar("trim", [-bx * 0.45, -by * 0.35, back * 0.92], [bx * 0.45, -by * 0.35, back * 0.92], 0.08)
        return p
    # Trucks: a bevelled lower body, the cab, then a bed (pickups) or a long roof (the 4x4).
    p.bevel_box("paint", [0, 0, 0], [bx, by, bz], bev)
    wagon = name == "Titan"
    cab_len = bz * 0.62 if wagon else cz
    cab_z = back + cab_len / 2 + 0.25 if wagon else -bz * 0.1
    p.bevel_box("paint", [0, top + cy / 2, cab_z], [cx, cy, cab_len], 0.1)
    if not wagon:
        # The bed: side and tail walls behind the cab.
        bed_front = cab_z - cab_len / 2
        bed_len = bed_front - back
        wall_h = by * 0.45
        for sx in (-1, 1):
            p.box("paint", [sx * (bx / 2 - 0.05), top + wall_h / 2, back + bed_len / 2], [0.1, wall_h, bed_len])
        p.box("paint", [0, top + wall_h / 2, back + 0.05], [bx - 0.2, wall_h, 0.1])
        p.box("trim", [0, top + 0.01, back + bed_len / 2], [bx - 0.2, 0.02, bed_len - 0.1])  # bed floor liner
    else:
        # Roof rack.
        ry = top + cy + 0.08
        for sx in (-1, 1):
            p.bar("trim", [sx * cx * 0.42, ry, cab_z - cab_len * 0.4], [sx * cx * 0.42, ry, cab_z + cab_len * 0.4], 0.05)
        for f in (-0.35, 0, 0.35):
            p.bar("trim", [-cx * 0.42, ry, cab_z + f * cab_len], [cx * 0.42, ry, cab_z + f * cab_len], 0.04)
    # Windows: windscreen, rear window, side windows.
    wy = top + cy * 0.58
    p.glass([0, wy, cab_z + cab_len / 2 + 0.005], [cx * 0.82, cy * 0.55, 0.02], "z")
    p.glass([0, wy, cab_z - cab_len / 2 - 0.005], [cx * 0.82, cy * 0.5, 0.02], "z")
    for sx in (-1, 1):
        p.glass([sx * (cx / 2 + 0.005), wy, cab_z], [0.02, cy * 0.5, cab_len * 0.75], "x")
    # Bumpers, grille, lights.
    bump = [bx + 0.1, by * 0.3, 0.22]
    p.box("trim", [0, -by * 0.3, front + 0.08], bump)
    p.box("trim", [0, -by * 0.3, back - 0.08], bump)
    p.box("trim", [0, by * 0.1, front + 0.01], [bx * 0.45, by * 0.35, 0.04])  # grille
    for sx in (-1, 1):
        p.box("lights", [sx * bx * 0.36, by * 0.12, front + 0.015], [0.26, 0.16, 0.04])
        p.box("lights", [sx * bx * 0.4, by * 0.15, back - 0.015], [0.2, 0.14, 0.04])
    if name == "Hauler":
        # Lifted: a light bar on the roof and a heavy push bar.
        p.box("lights", [0, top + cy + 0.06, cab_z + cab_len * 0.3], [cx * 0.8, 0.1, 0.12])
        for sx in (-1, 1):
            p.bar("trim", [sx * bx * 0.3, -by * 0.3, front + 0.2], [sx * bx * 0.25, by * 0.3, front + 0.15], 0.07)
        p.bar("trim", [-bx * 0.3, by * 0.3, front + 0.15], [bx * 0.3, by * 0.3, front + 0.15], 0.07)
    if wagon:
        # Bull bar and a spare wheel cover on the tail.
        p.bar("trim", [-bx * 0.35, by * 0.4, front + 0.22], [bx * 0.35, by * 0.4, front + 0.22], 0.08)
        for sx in (-1, 1):
            p.bar("trim", [sx * bx * 0.35, -by * 0.3, front + 0.22], [sx * bx * 0.35, by * 0.4, front + 0.22], 0.08)
        p.bevel_box("trim", [0, top + cy * 0.4, back - 0.12], [0.7, 0.7, 0.2], 0.12)
    return p


# ---------- glTF writing ----------
def to_gltf(pos):
    return [-pos[0], pos[1], pos[2]]  # game +X right -> glTF +X left


def write_model(i):
    v = VEHICLES[i]
    parts = [("Body", body(i, v)), ("Wheel", wheel(v))]
    buf = bytearray()
    views, accessors, meshes = [], [], []
    materials = []
    mat_index = {}

    def view(data, target):
        while len(buf) % 4: buf.append(0)
        off = len(buf)
        buf.extend(data)
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(data), "target": target})
        return len(views) - 1

    def accessor(vw, ctype, count, typ, mn=None, mx=None):
        a = {"bufferView": vw, "componentType": ctype, "count": count, "type": typ}
        if mn is not None: a["min"] = mn; a["max"] = mx
        accessors.append(a)
        return len(accessors) - 1

    colours = {"paint": [1, 1, 1, 1], "trim": [0.12, 0.12, 0.13, 1], "glass": [0.15, 0.2, 0.25, 1],
               "lights": [1, 0.95, 0.75, 1], "tyre": [0.08, 0.08, 0.08, 1], "rim": [0.7, 0.7, 0.72, 1]}
    for name, part in parts:
        prims = []
        for slot in part.slots:
            pr = part.prims[slot]
            if not pr["p"]:
                continue
            if slot not in mat_index:
                mat_index[slot] = len(materials)
                materials.append({"name": slot, "pbrMetallicRoughness": {"baseColorFactor": colours[slot],
                                                                         "metallicFactor": 0, "roughnessFactor": 0.8}})
            P = [to_gltf(p) for p in pr["p"]]
            N = [to_gltf(n) for n in pr["n"]]
            idx = []
            for k in range(0, len(pr["i"]), 3):  # mirroring flips the winding back to glTF's
                a, b, c = pr["i"][k:k + 3]
                idx += [a, c, b]
            pv = view(b"".join(struct.pack("<3f", *p) for p in P), 34962)
            nv = view(b"".join(struct.pack("<3f", *n) for n in N), 34962)
            tv = view(b"".join(struct.pack("<2f", u, 1 - t) for u, t in pr["uv"]), 34962)
            iv = view(b"".join(struct.pack("<I", k) for k in idx), 34963)
            mn = [min(p[j] for p in P) for j in range(3)]
            mx = [max(p[j] for p in P) for j in range(3)]
            prims.append({"attributes": {"POSITION": accessor(pv, 5126, len(P), "VEC3", mn, mx),
                                         "NORMAL": accessor(nv, 5126, len(N), "VEC3"),
                                         "TEXCOORD_0": accessor(tv, 5126, len(P), "VEC2")},
                          "indices": accessor(iv, 5125, len(idx), "SCALAR"),
                          "material": mat_index[slot]})
        meshes.append({"name": name, "primitives": prims})
    wheel_nodes = []
    for wn, sx, sz in (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1)):
        wheel_nodes.append({"name": wn, "translation": to_gltf([sx * v["wheel_x"], v["radius"], sz * v["wheel_z"]])})
    body_y = v["radius"] - WHEEL_Y + v["com_y"]  # on level ground, as the showroom stands it
    nodes = [{"name": "Body", "mesh": 0, "translation": [0, round(body_y, 4), 0]},
             {"name": "Wheel", "mesh": 1}] + wheel_nodes + [
             {"name": "FlagMount", "translation": to_gltf([round(c, 4) for c in add(flag_mount(i), [0, body_y, 0])])}]
    rel = model_file(i)
    base = os.path.splitext(os.path.basename(rel))[0]
    doc = {"asset": {"version": "2.0", "generator": "vorn tools/gen_vehicle_models.py"},
           "scene": 0, "scenes": [{"name": v["name"], "nodes": list(range(len(nodes)))}],
           "nodes": nodes, "meshes": meshes, "materials": materials, "accessors": accessors,
           "bufferViews": views, "buffers": [{"uri": base + ".bin", "byteLength": len(buf)}]}
    out = os.path.join(ROOT, "assets", rel)
    with open(os.path.join(os.path.dirname(out), base + ".bin"), "wb") as f:
        f.write(buf)
    with open(out, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    tris = sum(len(pr["i"]) // 3 for _, part in parts for pr in part.prims.values())
    print(f"{rel}: {tris} triangles, {len(buf)} bytes of buffer")


if __name__ == "__main__":
    for i in range(len(VEHICLES)):
        write_model(i)
