"""Readers of the design data the balance simulation needs: the three sheets, the
unlock table and one level file, with each spawn point's road as a polyline."""

import heapq
import math
import os
import xml.etree.ElementTree as ET

TEXT_COLUMNS = ("name", "psd", "img", "fillColor", "special", "addons", "onFire", "onAmmo", "onHit")


def read_sheet(path):
    """Rows by id; numbers as floats, tier rows listed under their base row."""
    with open(path) as f:
        lines = [line for line in f.read().strip().split("\n") if line.strip()]
    columns = [c.strip() for c in lines[0].split(";")]
    rows = {}
    for line in lines[1:]:
        row = dict(zip(columns, (v.strip() for v in line.split(";"))))
        for key, value in row.items():
            if key not in TEXT_COLUMNS:
                try:
                    row[key] = float(value) if value else 0.0
                except ValueError:
                    row[key] = 0.0
        row["id"] = int(row["id"])
        row["parent"] = int(row["parent"])
        row["tiers"] = []
        rows[row["id"]] = row
        if row["parent"] in rows:
            rows[row["parent"]]["tiers"].append(row)
    return rows


class Sheets:
    def __init__(self, root):
        self.units = read_sheet(os.path.join(root, "units_sheet.csv"))
        self.towers = read_sheet(os.path.join(root, "towers_sheet.csv"))
        self.ammo = read_sheet(os.path.join(root, "ammo_sheet.csv"))

    def unit(self, uid, tier):
        """The prototype a unit of this tier uses: its tier row, else the last one."""
        base = self.units[uid]
        if tier == 0 or not base["tiers"]:
            return base
        return next((t for t in base["tiers"] if int(t["levelid"]) == tier), base["tiers"][-1])

    def tower_tier(self, base_id, levelid):
        base = self.towers[base_id]
        if levelid == 0:
            return base
        return next((t for t in base["tiers"] if int(t["levelid"]) == levelid), None)


def read_unlocks(path, episode, level):
    """The ids available at (episode, level): every line up to and including its own."""
    available = set()
    with open(path) as f:
        for line in f.read().strip().split("\n"):
            fields = (line.replace(" ", "").split(";") + ["", ""])[:3]
            available |= {int(i) for i in fields[2].split(",") if i}
            if (int(fields[0]), int(fields[1])) == (episode, level):
                return available
    return available


def bezier(p0, c, p1, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * t * u * c[0] + t * t * p1[0],
            u * u * p0[1] + 2 * t * u * c[1] + t * t * p1[1])


class Route:
    """A road as a polyline with the walked length at every vertex."""

    def __init__(self, points):
        self.points = points
        self.length_at = [0.0]
        for a, b in zip(points, points[1:]):
            self.length_at.append(self.length_at[-1] + math.dist(a, b))

    @property
    def length(self):
        return self.length_at[-1]

    def at(self, s):
        if s <= 0:
            return self.points[0]
        if s >= self.length:
            return self.points[-1]
        lo, hi = 0, len(self.length_at) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if self.length_at[mid] <= s:
                lo = mid
            else:
                hi = mid
        f = (s - self.length_at[lo]) / (self.length_at[hi] - self.length_at[lo])
        a, b = self.points[lo], self.points[hi]
        return (a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]))


class Wave:
    def __init__(self, element, delay):
        self.timeout = int(element.get("timeout", "0")) + delay
        self.spawn = int(element.get("spawn", "0"))
        self.award = int(element.get("wipeAward", "0"))
        self.scale = float(element.get("scale", "1")) or 1.0
        self.linked = int(element.get("linked", "-1"))
        self.entries = [(int(u.get("id")), int(u.get("upgrade")), float(u.get("x")), float(u.get("y")))
                        for u in element]
        self.reset()

    def reset(self):
        """Run state: live units, a leak seen, entries not yet spawned, the wave's clock."""
        self.live, self.leaked, self.pending, self.clock = 0, False, [], 0.0


class Level:
    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.budget = int(root.find("budget").text)
        self.points, self.spawns, self.goal = {}, [], None
        for p in root.find("points"):
            pid = int(p.get("id"))
            self.points[pid] = (float(p.get("x")), float(p.get("y")))
            if p.get("spawn") == "1":
                self.spawns.append(pid)
            if p.get("goal") == "1" and self.goal is None:
                self.goal = pid
        self.links = [(int(k.get("sid")), int(k.get("eid")), float(k.get("anchor_x")), float(k.get("anchor_y")))
                      for k in root.find("links")]
        self.spots = []
        for s in root.find("spots"):
            params = {p.get("name"): float(p.get("value")) for p in s}
            self.spots.append(dict(params, x=float(s.get("x")), y=float(s.get("y"))))
        waves = root.find("waves")
        delay = math.floor(float(waves.get("timeout", "0")))
        self.waves = [w for w in (Wave(e, delay) for e in waves) if w.entries]
        self.routes = {s: Route(self.road_from(s)) for s in self.spawns}
        goal = self.points[self.goal]
        self.lines = {s: Route([self.points[s], goal]) for s in self.spawns}

    def spawn_of(self, wave):
        return wave.spawn if wave.spawn in self.spawns else self.spawns[0]

    def road_from(self, start):
        """The points of the shortest route (by straight distances, as the game searches)."""
        neighbours = {}
        for a, b, _, _ in self.links:
            neighbours.setdefault(a, []).append(b)
            neighbours.setdefault(b, []).append(a)
        best, previous, heap = {start: 0.0}, {}, [(0.0, start)]
        while heap:
            d, p = heapq.heappop(heap)
            if p == self.goal:
                break
            for q in neighbours.get(p, []):
                nd = d + math.dist(self.points[p], self.points[q])
                if nd < best.get(q, math.inf):
                    best[q], previous[q] = nd, p
                    heapq.heappush(heap, (nd, q))
        ids = [self.goal]
        while ids[-1] != start:
            ids.append(previous[ids[-1]])
        ids.reverse()
        road = []
        for a, b in zip(ids, ids[1:]):
            sid, eid, ax, ay = next(l for l in self.links if {l[0], l[1]} == {a, b})
            curve = [bezier(self.points[sid], (ax, ay), self.points[eid], i / 40) for i in range(41)]
            if sid != a:
                curve.reverse()
            road += curve if not road else curve[1:]
        return road
