#!/usr/bin/env python3
"""Authoring aid for the course files: each level below is written by hand as a
list of sections (straights, bends, jumps, bridges, obstacle runs, presses,
props); this expands them into the explicit pieces and route of the layout
files next to it. The game reads only the .json files."""
import json, math, os

CAREER = [
    # 1: a gentle start: one bend, two blocks to steer round.
    dict(width=12, intro=3, sections=[("straight", 90, 80), ("weave", 2, 55), ("straight", 60, 80), ("bend", 30, 60), ("straight", 70, 80)]),
    # 2: a press and an S-bend.
    dict(width=12, sections=[("straight", 80, 80), ("press", 60), ("straight", 50, 80), ("bend", -35, 55), ("straight", 50, 70), ("bend", 35, 55), ("weave", 2, 55), ("straight", 60, 80)]),
    # 3: the first jump.
    dict(width=12, ramp=True, sections=[("straight", 90, 85), ("jump", 8, 1.4, 75), ("straight", 70, 80), ("weave", 2, 55), ("press", 60), ("straight", 70, 80)]),
    # 4: a narrow bridge over water.
    dict(width=11, sections=[("straight", 80, 85), ("weave", 2, 55), ("bridge", 60, 6, 55, True), ("straight", 60, 75), ("jump", 9, 1.4, 75), ("straight", 50, 75), ("props", 2, 3)]),
    # 5: a long bend round to the left.
    dict(width=11, intro=3, sections=[("straight", 80, 85), ("press", 60), ("bend", -40, 55), ("straight", 60, 75), ("jump", 9, 1.5, 75), ("straight", 60, 75), ("bend", -40, 55), ("weave", 2, 55), ("straight", 70, 80)]),
    # 6: two jumps either side of a bridge.
    dict(width=11, ramp=True, sections=[("straight", 90, 85), ("jump", 10, 1.5, 75), ("straight", 60, 75), ("weave", 3, 50), ("bridge", 60, 6, 55, True), ("straight", 50, 75), ("jump", 10, 1.5, 75), ("straight", 50, 75), ("press", 60), ("straight", 60, 80)]),
    # 7: zigzag and a prop yard.
    dict(width=11, sections=[("straight", 80, 85), ("bend", 45, 50), ("straight", 60, 70), ("jump", 10, 1.5, 75), ("straight", 50, 75), ("bend", -45, 50), ("weave", 3, 50), ("props", 2, 4), ("press", 60), ("straight", 50, 75), ("jump", 10, 1.5, 75), ("straight", 90, 80)]),
    # 8: narrower road, two bridges.
    dict(width=10, sections=[("straight", 80, 85), ("jump", 11, 1.5, 78), ("straight", 60, 75), ("bridge", 50, 5.5, 50, True), ("straight", 50, 75), ("weave", 3, 50), ("bend", 40, 55), ("straight", 60, 75), ("jump", 11, 1.5, 78), ("straight", 50, 75), ("press", 60), ("bridge", 50, 5.5, 50, False), ("props", 2, 3), ("straight", 70, 80)]),
    # 9: three jumps.
    dict(width=10, ramp=True, intro=4, sections=[("straight", 90, 85), ("jump", 11, 1.6, 78), ("straight", 60, 75), ("weave", 3, 50), ("jump", 11, 1.6, 78), ("straight", 50, 75), ("bend", -40, 55), ("straight", 60, 75), ("press", 60), ("jump", 11, 1.6, 78), ("straight", 60, 75), ("props", 2, 4), ("weave", 1, 50), ("straight", 100, 80)]),
    # 10: the long S over the water.
    dict(width=10, sections=[("straight", 90, 85), ("bend", 45, 50), ("straight", 60, 70), ("jump", 12, 1.6, 80), ("straight", 60, 75), ("bridge", 70, 5.5, 50, True), ("straight", 50, 70), ("bend", -45, 50), ("weave", 4, 50), ("jump", 12, 1.6, 80), ("straight", 60, 75), ("press", 60), ("bend", -40, 55), ("straight", 50, 70), ("jump", 12, 1.6, 80), ("straight", 50, 75), ("props", 2, 4), ("straight", 60, 80)]),
    # 11: presses in a row.
    dict(width=10, intro=4, sections=[("straight", 140, 85), ("press", 60), ("press", 60), ("jump", 12, 1.6, 80), ("straight", 60, 75), ("weave", 4, 50), ("bend", 40, 55), ("bridge", 60, 5.5, 50, True), ("straight", 50, 75), ("jump", 12, 1.6, 80), ("straight", 60, 75), ("bend", 40, 55), ("straight", 50, 70), ("jump", 12, 1.6, 80), ("straight", 50, 75), ("props", 2, 3), ("straight", 70, 80)]),
    # 12: four jumps.
    dict(width=9.5, ramp=True, sections=[("straight", 90, 85), ("jump", 12, 1.7, 80), ("straight", 60, 75), ("weave", 4, 50), ("jump", 12, 1.7, 80), ("straight", 60, 75), ("bend", -45, 50), ("straight", 50, 70), ("press", 60), ("bridge", 60, 5.5, 50, True), ("straight", 50, 75), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("bend", 45, 50), ("weave", 2, 50), ("straight", 50, 75), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("props", 2, 4), ("straight", 60, 80)]),
    # 13: the canyon run.
    dict(width=9.5, intro=5, sections=[("straight", 100, 85), ("bend", 40, 55), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("weave", 4, 50), ("bridge", 70, 5.5, 50, True), ("straight", 50, 75), ("bend", -40, 55), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("press", 60), ("press", 60), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("bend", -40, 55), ("weave", 2, 50), ("straight", 50, 75), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("props", 2, 4), ("straight", 60, 80)]),
    # 14: five jumps and two bridges.
    dict(width=9, ramp=True, sections=[("straight", 100, 85), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("weave", 4, 50), ("bend", 45, 50), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("bridge", 60, 5.5, 50, True), ("straight", 50, 75), ("press", 60), ("jump", 13, 1.7, 80), ("straight", 60, 75), ("bend", -45, 50), ("weave", 3, 50), ("straight", 50, 75), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("bridge", 50, 5.5, 50, False), ("straight", 50, 75), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("props", 2, 4), ("straight", 60, 80)]),
    # 15: the finale: everything, longest and narrowest.
    dict(width=9, ramp=True, intro=5, sections=[("straight", 100, 85), ("press", 60), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("weave", 4, 50), ("bend", 45, 50), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("bridge", 70, 5.5, 50, True), ("straight", 50, 75), ("press", 60), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("bend", -45, 50), ("weave", 4, 50), ("straight", 50, 75), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("bend", -40, 55), ("bridge", 50, 5.5, 50, True), ("straight", 50, 75), ("jump", 14, 1.8, 82), ("straight", 60, 75), ("props", 2, 4), ("press", 60), ("straight", 60, 80)]),
]

DEMOLISH = [
    # Walled yards full of loose crates to smash through.
    dict(width=22, walled=True, sections=[("straight", 60, 60), ("smash", 3, 3, 50), ("straight", 50, 60), ("smash", 3, 4, 50), ("straight", 50, 60), ("smash", 2, 4, 50), ("straight", 50, 60)]),
    dict(width=22, walled=True, sections=[("straight", 60, 60), ("smash", 3, 4, 50), ("straight", 50, 60), ("bend", 35, 45), ("smash", 3, 4, 50), ("straight", 50, 60), ("smash", 3, 3, 50), ("straight", 40, 60), ("smash", 2, 5, 50), ("straight", 50, 60)]),
    dict(width=22, walled=True, intro=3, sections=[("straight", 60, 60), ("smash", 3, 4, 50), ("straight", 40, 60), ("smash", 3, 5, 50), ("bend", -35, 45), ("straight", 50, 60), ("smash", 3, 4, 50), ("straight", 40, 60), ("smash", 3, 4, 50), ("straight", 40, 60), ("smash", 2, 5, 50), ("straight", 50, 60)]),
    dict(width=22, walled=True, sections=[("straight", 60, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("jump", 8, 1.2, 65), ("straight", 50, 60), ("smash", 3, 4, 50), ("bend", 35, 45), ("straight", 40, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("smash", 3, 4, 50), ("straight", 40, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("smash", 2, 5, 50), ("straight", 50, 60)]),
    dict(width=22, walled=True, intro=3, sections=[("straight", 60, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("jump", 9, 1.2, 65), ("straight", 50, 60), ("smash", 3, 5, 50), ("bend", -35, 45), ("straight", 40, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("smash", 3, 4, 50), ("bend", 35, 45), ("straight", 40, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("smash", 3, 5, 50), ("straight", 40, 60), ("smash", 2, 6, 50), ("straight", 50, 60)]),
]

def r1(v): return round(v, 2)

def expand(level, demolish):
    w = level["width"]
    x, z, h = 0.0, 0.0, 0.0  # heading in degrees, 0 along +z
    def ahead(d, lateral=0.0):
        a = math.radians(h)
        return (x + math.sin(a) * d + math.cos(a) * lateral, z + math.cos(a) * d - math.sin(a) * lateral)
    pieces, route = [], [[0.0, 10.0, 60]]
    poly = [(0.0, -10.0)]
    walls_l, walls_r = [], []
    def side_points():
        walls_l.append(ahead(0, -(w / 2 + 0.5)))
        walls_r.append(ahead(0, w / 2 + 0.5))
    side_points()
    def close_road():
        nonlocal poly
        if len(poly) >= 2:
            pieces.append({"type": "road", "points": [[r1(a), r1(b)] for a, b in poly], "width": w})
        poly = []
    def walls_break():
        if level.get("walled"):
            for pts in (walls_l, walls_r):
                if len(pts) >= 2:
                    pieces.append({"type": "wall", "points": [[r1(a), r1(b)] for a, b in pts], "height": 2.5})
            walls_l.clear(); walls_r.clear()
    def move(d):
        nonlocal x, z
        x, z = ahead(d)
    jumps = obstacles = 0
    flip = 1
    for s in level["sections"]:
        kind = s[0]
        if kind == "straight":
            _, d, v = s
            steps = max(1, int(d // 60))
            for _ in range(steps):
                move(d / steps)
                route.append([r1(x), r1(z), v])
            poly.append((x, z)); side_points()
        elif kind == "bend":
            _, ang, v = s
            poly.append((x, z)); side_points()
            route[-1][2] = min(route[-1][2], v)
            h += ang
            move(15); poly.append((x, z)); side_points()
            route.append([r1(x), r1(z), v])
        elif kind == "weave":
            _, n, v = s
            for _ in range(n):
                move(25)
                bx, bz = ahead(0, -flip * w * 0.25)
                pieces.append({"type": "block", "at": [r1(bx), r1(bz)], "size": [r1(w * 0.42), 1.5, 2], "yaw": h})
                cx, cz = ahead(0, flip * w * 0.25)
                route.append([r1(cx), r1(cz), v])
                obstacles += 1
                flip = -flip
            move(20); route.append([r1(x), r1(z), v + 10])
            poly.append((x, z)); side_points()
        elif kind == "press":
            _, v = s
            move(15)
            pieces.append({"type": "press", "at": [r1(x), r1(z)], "width": w, "yaw": h})
            route.append([r1(x), r1(z), v])
            obstacles += 1
            move(15); route.append([r1(x), r1(z), v + 10]); poly.append((x, z)); side_points()
        elif kind == "props":
            _, rows, cols = s
            move(20)
            px, pz = ahead(0, -flip * (w / 2 - 1.2 - 0.6 * rows))
            pieces.append({"type": "props", "at": [r1(px), r1(pz)], "rows": rows, "cols": 1, "layers": cols // 2 or 1, "size": 0.9, "mass": 20, "yaw": h})
            route.append([r1(ahead(0, flip * w * 0.2)[0]), r1(ahead(0, flip * w * 0.2)[1]), 60])
            obstacles += 1
            move(20); route.append([r1(x), r1(z), 70]); poly.append((x, z)); side_points()
        elif kind == "smash":
            _, rows, cols, v = s
            move(20)
            pieces.append({"type": "props", "at": [r1(x), r1(z)], "rows": rows, "cols": cols, "layers": 2, "size": 1.0, "mass": 25, "yaw": h})
            route.append([r1(x), r1(z), v])
            obstacles += 1
            move(20); route.append([r1(x), r1(z), v + 10]); poly.append((x, z)); side_points()
        elif kind == "jump":
            _, gap, rise, v = s
            route[-1][2] = min(route[-1][2], v + 5)
            move(10)
            poly.append((x, z)); side_points()
            route.append([r1(x), r1(z), v])
            jx, jz = x, z
            move(10)
            pieces.append({"type": "jump", "at": [r1(jx), r1(jz)], "yaw": h, "width": r1(w * 0.8), "length": 10, "rise": rise})
            route.append([r1(x), r1(z), v])
            poly.append((x, z)); close_road(); walls_break()
            jumps += 1
            move(gap)
            poly = [(x, z)]; side_points()
            move(25); route.append([r1(x), r1(z), v]); poly.append((x, z)); side_points()
        elif kind == "bridge":
            _, d, bw, v, water = s
            move(10); poly.append((x, z)); close_road()
            route.append([r1(x), r1(z), v])
            start = (x, z)
            move(d)
            pieces.append({"type": "bridge", "points": [[r1(start[0]), r1(start[1])], [r1(x), r1(z)]], "width": bw})
            if water:
                mx, mz = (start[0] + x) / 2, (start[1] + z) / 2
                pieces.append({"type": "water", "at": [r1(mx), r1(mz)], "size": [24, r1(d + 4)], "y": -4, "yaw": h})
            route.append([r1(x), r1(z), v])
            poly = [(x, z)]
            move(10); route.append([r1(x), r1(z), v + 15]); poly.append((x, z))
    # Finish, then the level-end obstacle, then a run-out.
    move(15); poly.append((x, z)); side_points()
    pieces.append({"type": "finish", "at": [r1(x), r1(z)], "yaw": h, "width": w})
    route.append([r1(x), r1(z), 45])
    move(20); poly.append((x, z)); side_points()
    pieces.append({"type": "end", "at": [r1(x), r1(z)], "yaw": h, "width": min(w, 12)})
    route.append([r1(x), r1(z), 30])
    move(30); poly.append((x, z)); side_points()
    close_road(); walls_break()
    xs = [p[0] for p in route]; zs = [p[1] for p in route]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    pieces.append({"type": "fall", "at": [r1(cx), r1(cz)], "size": [r1(max(xs) - min(xs) + 120), r1(max(zs) - min(zs) + 120)], "y": -12})
    length = sum(math.hypot(route[i][0] - route[i - 1][0], route[i][1] - route[i - 1][1]) for i in range(1, len(route)))
    out = {"length": round(length / 10) * 10, "jumps": jumps, "obstacles": obstacles}
    if level.get("ramp"): out["IsRampLevel"] = True
    if level.get("intro"): out["intro"] = level["intro"]
    out["spawn"] = {"at": [0, 0], "yaw": 0}
    out["route"] = route
    out["pieces"] = pieces
    return out

def dump(obj):
    # One piece or checkpoint a line: compact and easy to edit.
    lines = ["{"]
    keys = list(obj.keys())
    for i, k in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        v = obj[k]
        if isinstance(v, list):
            lines.append(f'  "{k}": [')
            for j, e in enumerate(v):
                lines.append("    " + json.dumps(e) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{k}": {json.dumps(v)}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for i, lv in enumerate(CAREER):
        open(os.path.join(here, "career", f"Level{i + 1}.json"), "w").write(dump(expand(lv, False)))
    for i, lv in enumerate(DEMOLISH):
        open(os.path.join(here, "demolish", f"Level{i + 1}.json"), "w").write(dump(expand(lv, True)))
