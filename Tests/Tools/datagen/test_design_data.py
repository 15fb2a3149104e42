"""Checks of the hand-written game data under Data/ostrel: the sheets, the levels,
unlocks, upgrades, tutorial and strings fit together. The full validator checks the
generated data root; these catch the design mistakes early, where they are made."""

import math
import os
import re
import unittest
import xml.etree.ElementTree as ET

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Data", "ostrel")

BOOLS = ("air straight carrier raiseDead healer regen haste_buff invisible invisibleArea summon commander ice "
         "stone poisonImmun fire_dmg_only blocktower debufftower aimed rotating splash firesplash dot hold stun "
         "pierce aoe boostTower showInvisible teleportEnemy").split()
BULLETS = (2001, 2002, 2003, 2101, 2102, 2103, 2104)
SPELLS = (3000, 3001, 3002, 3003, 3004)
HARDCORE_ONLY = (36, 37, 38)
FORMATTED = ("convertCristallToMoneyDialogText", "towerUpgradeInfoRange", "towerUpgradeInfoDamage",
             "towerUpgradeInfoRof", "towerUpgradeInfoIncome", "unlockEpisodeText")


def text(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read().decode("ascii")


def read_sheet(name):
    """Rows as dicts in file order, each with its line number."""
    lines = text(name).split("\n")
    header = lines[0].split(";")
    rows = []
    for number, line in enumerate(lines[1:], 2):
        if line:
            rows.append(dict(zip(header, line.split(";")), line=number))
    return header, rows


def bezier(p0, c, p1, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * t * u * c[0] + t * t * p1[0],
            u * u * p0[1] + 2 * t * u * c[1] + t * t * p1[1])


class Level:
    def __init__(self, mode, episode, level):
        self.name = "levels_%s/level_%02d_%02d.xml" % (mode, episode, level)
        self.root = ET.parse(os.path.join(DATA, self.name)).getroot()
        self.points = {int(p.get("id")): p for p in self.root.find("points")}
        self.xy = {i: (float(p.get("x")), float(p.get("y"))) for i, p in self.points.items()}
        self.links = [(int(k.get("sid")), int(k.get("eid")), float(k.get("anchor_x")), float(k.get("anchor_y")))
                      for k in self.root.find("links")]
        self.spots = list(self.root.find("spots"))
        self.waves = list(self.root.find("waves"))

    def flagged(self, flag):
        return [i for i, p in self.points.items() if p.get(flag) == "1"]

    def road(self):
        return [[bezier(self.xy[a], (ax, ay), self.xy[b], i / 50) for i in range(51)]
                for a, b, ax, ay in self.links]

    def reaches(self, start, goal):
        seen, todo = {start}, [start]
        while todo:
            p = todo.pop()
            for a, b, _, _ in self.links:
                for q in ((b,) if a == p else ()) + ((a,) if b == p else ()):
                    if q not in seen:
                        seen.add(q)
                        todo.append(q)
        return goal in seen


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
    return math.dist(p, (a[0] + t * dx, a[1] + t * dy))


class Design:
    """Everything read once for all tests."""

    def __init__(self):
        self.sheets = {name: read_sheet(name + "_sheet.csv") for name in ("units", "towers", "ammo")}
        self.rows = {int(r["id"]): r for _, rows in self.sheets.values() for r in rows}
        self.units = {int(r["id"]): r for r in self.sheets["units"][1]}
        self.towers = {int(r["id"]): r for r in self.sheets["towers"][1]}
        self.setup = [tuple(int(v) for v in line.split(";"))
                      for line in text("setup_sheet.csv").split("\n") if line]
        self.levels = [Level(mode, e + 1, l + 1) for mode, col in (("normal", 1), ("hardcore", 2))
                       for row in self.setup for e, l in [(row[0], l) for l in range(row[col])]]
        self.unlock_lines = [line.split(";") for line in text("unlocks.csv").split("\n") if line]
        self.strings = dict(line.split(";", 1) for line in text("strings.csv").split("\n") if line)
        self.upgrades = ET.parse(os.path.join(DATA, "upgrades.xml")).getroot()
        self.tutorial = ET.parse(os.path.join(DATA, "tutorial.xml")).getroot()

    def tiers(self, base):
        return [r for r in self.rows.values() if int(r["parent"]) == base]


D = None


def setUpModule():
    global D
    D = Design()


class SheetTest(unittest.TestCase):
    def test_rows_follow_the_sheet_rules(self):
        ids = []
        for name, (header, rows) in D.sheets.items():
            self.assertEqual(header[0], "id", name)
            for column in BOOLS + ["parent", "type", "levelid", "require", "fps", "psd", "onFire", "onHit"]:
                self.assertIn(column, header, name)
            seen_bases = set()
            for r in rows:
                where = "%s_sheet.csv:%d" % (name, r["line"])
                self.assertEqual(len(r) - 1, len(header), where)
                self.assertFalse(any("," in v for v in r.values() if isinstance(v, str)), where)
                for column in BOOLS:
                    self.assertIn(r[column], ("0", "1"), where + " " + column)
                parent = int(r["parent"])
                if parent == -1:
                    seen_bases.add(int(r["id"]))
                else:
                    self.assertIn(parent, seen_bases, where + ": tier before its base")
                self.assertEqual(r["type"], "1" if name == "towers" else "0", where)
                if name != "ammo" or r["psd"]:
                    self.assertGreater(float(r["fps"]), 0, where)
                ids.append(int(r["id"]))
        self.assertEqual(len(ids), len(set(ids)), "ids repeat across the sheets")

    def test_tower_lines(self):
        for base in (10000, 20000, 30000, 40000):
            tiers = {int(t["levelid"]): t for t in D.tiers(base)}
            self.assertEqual(sorted(tiers), [1, 2, 3, 4], base)
            for levelid, t in tiers.items():
                chain, seen = levelid, set()
                while chain != 0:
                    self.assertNotIn(chain, seen, "require cycle in %d" % base)
                    seen.add(chain)
                    chain = int(tiers[chain]["require"])
            for t in [D.towers[base]] + list(tiers.values()):
                self.assertIn(int(t["stars"]), (0, 1, 2, 3))
                if float(t["strength"]) >= 0 and not int(t["teleportEnemy"]):
                    self.assertIn(int(t["ammoid"]), BULLETS, t["id"])
                if int(t["ammoid"]) == 2003:
                    self.assertEqual(t["aimed"], "1", t["id"])
                if int(t["goldIncome"]):
                    self.assertEqual(float(t["strength"]), -1, t["id"])

    def test_effect_names_and_abilities(self):
        for row in D.sheets["ammo"][1]:
            rid = int(row["id"])
            expected = {"onFire": "", "onAmmo": "", "onHit": ""}
            if rid in BULLETS:
                expected = {"onFire": "shot_%d" % rid, "onAmmo": "trail_%d" % rid, "onHit": "hit_%d" % rid}
            elif rid in SPELLS:
                expected["onAmmo"] = "cast_%d" % rid
                self.assertGreater(float(row["speed"]), 0, rid)
                self.assertGreater(float(row["cooldown"]), 0, rid)
            elif rid == 2901:
                expected["onFire"] = "summon_portal"
            self.assertEqual({k: row[k] for k in expected}, expected, rid)
        for row in D.sheets["units"][1] + D.sheets["towers"][1]:
            self.assertEqual((row["onFire"], row["onAmmo"], row["onHit"]), ("", "", ""), row["id"])
        for uid in (3, 30, 31, 38, 10, 32, 33):
            self.assertEqual(D.units[uid]["air"], "1", uid)
        summoners = [u for u in D.units.values() if u["summon"] == "1"]
        self.assertTrue(summoners)
        for u in summoners:
            portal = D.rows[int(u["ammoid"])]
            self.assertGreater(float(portal["cooldown"]), 0)
            self.assertGreater(float(portal["speed"]), 0)


class LevelTest(unittest.TestCase):
    def test_graph_spots_and_waves(self):
        for level in D.levels:
            with self.subTest(level.name):
                self.check_graph(level)
                self.check_spots(level)
                self.check_waves(level)

    def check_graph(self, level):
        e, l = re.search(r"level_(\d\d)_(\d\d)", level.name).groups()
        self.assertEqual(level.root.find("li").text, "/ostrel/data/scenes/e%d_l%s/" % (int(e), l))
        int(level.root.find("budget").text)
        goals, spawns = level.flagged("goal"), level.flagged("spawn")
        self.assertEqual(len(goals), 1)
        self.assertTrue(spawns)
        for s in spawns:
            self.assertNotEqual(s, goals[0])
            self.assertTrue(level.reaches(s, goals[0]), "spawn %d" % s)
        for (a, b, ax, ay), curve in zip(level.links, level.road()):
            self.assertIn(a, level.points)
            self.assertIn(b, level.points)
            self.assertNotEqual(a, b)
            for x, y in curve:
                self.assertTrue(-171 <= x <= 1195 and 0 <= y <= 768, "link %d-%d leaves the canvas" % (a, b))

    def check_spots(self, level):
        road = level.road()
        centres = []
        for spot in level.spots:
            c = (float(spot.get("x")), float(spot.get("y")))
            params = {p.get("name"): float(p.get("value")) for p in spot}
            self.assertEqual(set(params), {"type", "cost_gold", "cost_real", "radius_mult", "damage_mult",
                                           "income_mult", "tower_id"}, c)
            self.assertIn(params["type"], (0, 1, 2))
            self.assertIn(params["tower_id"], (0, 10000, 20000, 30000, 40000))
            self.assertTrue(0 <= c[0] <= 1024 and 0 <= c[1] <= 768, c)
            near = min(segment_distance(c, q[i], q[i + 1]) for q in road for i in range(len(q) - 1))
            self.assertGreaterEqual(near, 55, "spot %s on the road" % (c,))
            for other in centres:
                self.assertGreaterEqual(math.dist(c, other), 60, "spots %s %s" % (c, other))
            centres.append(c)

    def check_waves(self, level):
        spawns = level.flagged("spawn")
        main = []
        self.assertTrue(level.waves)
        for index, wave in enumerate(level.waves):
            self.assertIn(int(wave.get("spawn")), spawns, index)
            linked = int(wave.get("linked"))
            if linked == -1:
                main.append(index)
            else:
                self.assertIn(linked, main, "wave %d links to no earlier main wave" % index)
            self.assertTrue(list(wave), index)
            for entry in wave:
                uid, upgrade = int(entry.get("id")), int(entry.get("upgrade"))
                self.assertEqual(int(D.units[uid]["parent"]), -1)
                self.assertGreaterEqual(upgrade, 1)
                if upgrade > 1:
                    self.assertIn(upgrade - 1, [int(t["levelid"]) for t in D.tiers(uid)], uid)
                    if D.units[uid]["carrier"] == "1":
                        self.assertIn(upgrade - 1, [int(t["levelid"]) for t in D.tiers(11)])
                self.assertTrue(-130 <= float(entry.get("y")) <= 0)

    def test_campaign_covers_the_roster(self):
        used = {"normal": set(), "hardcore": set()}
        for level in D.levels:
            for wave in level.waves:
                used[level.name.split("/")[0][7:]] |= {int(e.get("id")) for e in wave}
        roster = {uid for uid, u in D.units.items() if u["parent"] == "-1"}
        self.assertEqual(used["normal"], roster - set(HARDCORE_ONLY))
        self.assertTrue(set(HARDCORE_ONLY) <= used["hardcore"])
        self.assertTrue(any(int(w.get("linked")) != -1 for level in D.levels for w in level.waves))
        self.assertTrue(any(len(level.flagged("spawn")) > 1 for level in D.levels))
        self.assertTrue(any(level.flagged("upper") for level in D.levels))

    def test_tutorial_level(self):
        level = next(l for l in D.levels if l.name == "levels_normal/level_01_01.xml")
        spots = [((float(s.get("x")), float(s.get("y"))), {p.get("name"): p.get("value") for p in s})
                 for s in level.spots]
        self.assertEqual(spots[0][0], (300, 250))
        self.assertIn(((896, 563), "10000"), [(c, p["tower_id"]) for c, p in spots])
        mains = [w for w in level.waves if w.get("linked") == "-1"]
        for step in D.tutorial:
            event = re.fullmatch(r"wave_vanish_(\d+)", step.get("activate"))
            if event:
                self.assertLess(int(event.group(1)), len(mains), "the level ends before the event")


class TablesTest(unittest.TestCase):
    def test_unlocks(self):
        keys = [(int(e), int(l)) for e, l, _ in D.unlock_lines]
        self.assertEqual(keys, [(row[0], l) for row in D.setup for l in range(row[1])])
        ids = [int(i) for _, _, items in D.unlock_lines for i in items.split(",") if items]
        self.assertEqual(len(ids), len(set(ids)))
        self.assertEqual(set(ids), set(D.towers) | set(SPELLS))
        spells = [int(line.split(";")[1]) for line in text("spells_sheet.csv").split("\n") if line]
        self.assertEqual(sorted(spells), list(SPELLS))
        self.assertEqual([i for i in ids if i in SPELLS], list(SPELLS),
                         "spell buttons take their index in unlock order")

    def test_upgrades(self):
        percent = {True: {"maxHP", "enemyCost", "startBudget"},
                   False: {"cost", "strength", "radius", "cooldown", "goldIncome", "speed"}}
        sections = set()
        for up in D.upgrades:
            targets = [int(t.get("id")) for t in up.find("targets")]
            steps = list(up.find("steps"))
            sections.add(int(up.get("section")))
            self.assertTrue(1 <= len(steps) <= 5)
            for t in targets:
                self.assertTrue(t == -1 or t in D.rows, t)
            for step in steps:
                names = {a.get("name") for a in step.find("attributes")}
                self.assertTrue(names <= percent[targets[0] == -1], (up.get("id"), names))
            self.assertLessEqual(int(steps[0].get("cost_r")), 5, "the shop tutorial gives five gems")
        self.assertEqual(sections, {0, 1, 2})

    def test_tutorial_steps(self):
        ids = [int(s.get("id")) for s in D.tutorial]
        self.assertEqual(len(ids), len(set(ids)))
        for step in D.tutorial:
            show = step.find("show")
            folder = show.get("folder")
            self.assertEqual(folder, "step%s" % step.get("id"))
            for t in show:
                self.assertEqual(t.get("place"), folder + "/text")
                self.assertTrue(t.get("string") in D.strings, t.get("string"))

    def test_strings(self):
        raw = text("strings.csv")
        self.assertTrue(raw.endswith("\n") and "\r" not in raw)
        lines = [line for line in raw.split("\n") if line]
        self.assertEqual(len(lines), len(D.strings), "a key repeats")
        for line in lines:
            self.assertEqual(line.count(";"), 1, line)
            self.assertNotIn("???", line)
            self.assertTrue(all(32 <= ord(c) < 127 for c in line), line)
        for key, value in D.strings.items():
            self.assertEqual(value.count("%"), 1 if key in FORMATTED else 0, key)
        computed = ["unlock_%d" % i for i in list(D.towers) + list(SPELLS) + list(HARDCORE_ONLY)]
        for row in D.setup:
            computed += ["episode%d" % row[0], "episodeHardcore%d" % row[0]]
        for up in D.upgrades:
            uid = up.get("id")
            computed += ["upgrade_%s_name" % uid, "upgrade_%s_complete" % uid]
            computed += ["upgrade_%s_step%d" % (uid, n) for n in range(len(up.find("steps")))]
        missing = [key for key in computed if key not in D.strings]
        self.assertEqual(missing, [])


if __name__ == "__main__":
    unittest.main()
