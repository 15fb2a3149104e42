import math
import os
import tempfile
import unittest

from balance.data import Level, Sheets
from balance.player import Player
from balance.world import World

COLUMNS = ("id parent type levelid require psd cost strength health speed cooldown r fps ammoid dropChance "
           "goldIncome stars explodeStr explodeRadius air straight carrier raiseDead healer regen haste_buff "
           "invisible invisibleArea summon ice stone poisonImmun fire_dmg_only blocktower debufftower aimed "
           "rotating splash firesplash dot hold stun boostTower showInvisible teleportEnemy").split()

WALKER = dict(id=1, health=100, speed=50, cost=10, strength=1, fps=10, dropChance=10)
DART = dict(id=10000, type=1, cost=70, strength=50, cooldown=0.5, r=300, speed=500, ammoid=2101, fps=16,
            aimed=1, rotating=1, air=1)


def sheet(rows):
    lines = [";".join(COLUMNS)]
    for row in rows:
        values = dict(parent=-1, **row)
        lines.append(";".join(str(values.get(c, "0")) for c in COLUMNS))
    return "\n".join(lines) + "\n"


LEVEL = """<map><li>/ostrel/data/scenes/e1_l01/</li><budget>%d</budget>
<points><point id="0" x="0" y="100" spawn="1"/><point id="1" x="1000" y="100" goal="1"/></points>
<links><link sid="0" eid="1" anchor_x="500" anchor_y="300"/></links>
<spots><spot x="500" y="280"><p name="type" value="0"/><p name="cost_gold" value="0"/>
<p name="cost_real" value="0"/><p name="radius_mult" value="1"/><p name="damage_mult" value="1"/>
<p name="income_mult" value="1"/><p name="tower_id" value="0"/></spot></spots>
<waves timeout="2"><wave timeout="1" spawn="0" wipeAward="5" scale="1" linked="-1">%s</wave></waves></map>
"""


class BalanceTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        units = [WALKER, dict(WALKER, id=2, stone=1), dict(WALKER, id=3, fire_dmg_only=1)]
        for name, rows in (("units", units), ("towers", [DART]), ("ammo", [dict(id=2101, r=40, fps=12)])):
            with open(os.path.join(self.dir.name, name + "_sheet.csv"), "w") as f:
                f.write(sheet(rows))
        self.sheets = Sheets(self.dir.name)

    def level(self, budget, units='<unit id="1" upgrade="1" x="0" y="-65"/>'):
        path = os.path.join(self.dir.name, "level.xml")
        with open(path, "w") as f:
            f.write(LEVEL % (budget, units))
        return Level(path)

    def test_the_road_is_the_curve_of_the_link(self):
        route = self.level(0).routes[0]
        self.assertEqual(route.at(0), (0, 100))
        self.assertEqual(route.at(route.length + 1), (1000, 100))
        middle = route.at(route.length / 2)
        self.assertAlmostEqual(middle[0], 500, delta=1)
        self.assertAlmostEqual(middle[1], 200, delta=1)
        self.assertGreater(route.length, 1000)

    def test_an_undefended_unit_costs_a_life(self):
        level = self.level(0)
        result = World(self.sheets, level).run(Player({10000}))
        self.assertTrue(result["won"])
        self.assertEqual(result["lives"], 24)
        self.assertEqual([leak[1] for leak in result["leaks"]], [1])
        walk = level.routes[0].length / WALKER["speed"]
        self.assertAlmostEqual(result["time"], 3 + walk, delta=0.5)

    def test_the_player_builds_and_kills(self):
        result = World(self.sheets, self.level(70)).run(Player({10000}))
        self.assertEqual((result["lives"], result["kills"], result["towers"]), (25, 1, 1))
        self.assertEqual(result["earned"], WALKER["cost"] + 5)
        self.assertAlmostEqual(result["gems"], 0.1)

    def test_one_life_loses_at_the_first_leak(self):
        units = '<unit id="1" upgrade="1" x="0" y="-65"/><unit id="1" upgrade="1" x="900" y="-65"/>'
        result = World(self.sheets, self.level(0, units), lives=1).run(Player(set()))
        self.assertFalse(result["won"])
        self.assertEqual(len(result["leaks"]), 1)

    def test_immunities(self):
        level = self.level(0)
        world = World(self.sheets, level)
        plain, stone, fire_only = (world.spawn(uid, 0, level.waves[0], 0) for uid in (1, 2, 3))
        dart = self.sheets.towers[10000]
        for unit, tower, immune in ((stone, dict(dart, stun=1), True), (stone, dart, False),
                                    (plain, dict(dart, stun=1), False), (fire_only, dart, True),
                                    (fire_only, dict(dart, ammoid=2003), False)):
            self.assertEqual(bool(world.immune(unit, tower)), immune)

    def test_a_splash_hit_falls_off_with_distance(self):
        level = self.level(0)
        world = World(self.sheets, level)
        target, near, far = (world.spawn(1, 0, level.waves[0], 0) for _ in range(3))
        target.pos, near.pos, far.pos = (500, 100), (510, 100), (530, 100)
        spot = dict(level.spots[0], damage_mult=2)
        tower = world.build(0, 10000, 0)
        tower.spot = spot
        cannon = dict(self.sheets.towers[10000], strength=20, splash=1)
        world.hit(tower, cannon, {"r": 40}, target, True)
        self.assertEqual([u.hp for u in (target, near, far)], [60, 100 - 40 * 30 / 40, 100])

    def test_difficulty_scales_health(self):
        level = self.level(0)
        for mode, factor in ((0, 0.9), (1, 1.0), (2, 1.1), (3, 1.0)):
            world = World(self.sheets, level, mode=mode)
            unit = world.spawn(1, 0, level.waves[0], 0)
            self.assertTrue(math.isclose(unit.maxhp, 100 * factor), mode)


if __name__ == "__main__":
    unittest.main()
