"""A greedy player: spends its gold on the build or upgrade that adds the most
expected damage per gold on the roads the coming waves walk, keeps air defence in
step with the flyers ahead, puts up a revealing totem before hidden enemies come and
casts a ready spell on the largest crowd. It plays worse than a careful person (no
early calls, no branch planning), so a level it wins is winnable."""

import math

ATTACK_LINES = (10000, 20000, 30000)
TOTEM = 40000
REVEALING_TOTEM = 40002
SPELLS = (3000, 3001, 3002, 3003, 3004)


class Player:
    def __init__(self, unlocked, spells=True):
        self.unlocked = unlocked
        self.spells = spells
        self.spell_ready = {}
        self.coverage_cache = {}

    # ------------------------------------------------------------ what is coming
    def coming(self, world, index, count=3):
        return [(world.sheets.unit(e[0], e[1] - 1), world.level.spawn_of(w))
                for w in world.level.waves[index:index + count] for e in w.entries]

    def coverage(self, world, spot, reach, route):
        key = (spot["x"], spot["y"], round(reach), id(route))
        if key not in self.coverage_cache:
            points = route.points
            self.coverage_cache[key] = sum(
                math.dist(a, b) for a, b in zip(points, points[1:])
                if math.dist(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), (spot["x"], spot["y"])) <= reach)
        return self.coverage_cache[key]

    def weighted_coverage(self, world, spot, reach, coming):
        """Road length in reach, each spawn's road (or a charger's straight line) weighted
        by its share of the coming hit points."""
        share = {}
        for unit, spawn in coming:
            key = ("line", spawn) if unit["straight"] == 1 else spawn
            share[key] = share.get(key, 0) + unit["health"]
        total = sum(share.values()) or 1
        level = world.level
        return sum(v / total * self.coverage(world, spot, reach,
                                             level.lines[k[1]] if isinstance(k, tuple) else level.routes[k])
                   for k, v in share.items())

    def effectiveness(self, world, p, spot, coming):
        if p["strength"] < 0:
            return 0.0
        period = p["cooldown"] + (4 if p["rotating"] else 6) / p["fps"]
        dps = p["strength"] * (spot["damage_mult"] or 1) / period
        dps *= 1.8 if p["splash"] else 1.0
        dps *= 1.3 if p["stun"] or p["hold"] else 1.0
        if p["teleportEnemy"]:
            dps = 25
        hp = sum(u["health"] for u, _ in coming) or 1
        reachable = sum(u["health"] for u, _ in coming if not world.immune(_Unit(u), p)
                        and not (u["air"] == 1 and p["air"] != 1))
        reach = p["r"] * 0.5 * (spot["radius_mult"] or 1)
        return dps * reachable / hp * self.weighted_coverage(world, spot, reach, coming)

    def air_need(self, world, index):
        """2.5 while the flyers of the next waves outweigh the air towers' share."""
        soon = [u for u, _ in self.coming(world, index, 5)]
        hp = sum(u["health"] for u in soon) or 1
        flyers = sum(u["health"] for u in soon if u["air"] == 1) / hp
        if not flyers:
            return 1.0
        dps = [(t.p["strength"] / (t.p["cooldown"] + 0.5), t.p["air"] == 1)
               for t in world.towers if t.p["strength"] > 0]
        total = sum(d for d, _ in dps) or 1
        return 2.5 if sum(d for d, air in dps if air) / total < flyers * 1.3 else 1.0

    # ------------------------------------------------------------ choices
    def options(self, world, index):
        coming = self.coming(world, index)
        need = self.air_need(world, index)
        spots = world.level.spots
        options = []
        for i, spot in enumerate(spots):
            if world.occupied[i] is not None or spot["cost_real"]:
                continue
            extra = 0 if world.owned[i] else spot["cost_gold"]
            for base in ATTACK_LINES:
                if base in self.unlocked:
                    p = world.sheets.towers[base]
                    same = sum(1 for t in world.towers if t.base_id == base)
                    value = self.effectiveness(world, p, spot, coming) / (p["cost"] + extra) * 0.85 ** same
                    value *= need if p["air"] == 1 else 1
                    options.append((value, p["cost"] + extra, ("build", i, base)))
            if TOTEM in self.unlocked and world.owned[i]:
                near = [t for t in world.towers if math.dist(t.pos, (spot["x"], spot["y"])) <= 130]
                gain = sum(self.effectiveness(world, t.p, t.spot, coming) for t in near) * 0.15
                options.append((gain / 100, 100, ("build", i, TOTEM)))
        free = sum(1 for i, s in enumerate(spots) if world.occupied[i] is None and not s["cost_real"])
        if not free or len(world.towers) >= 5 + index:
            options += self.upgrades(world, coming, need)
        return sorted(options, key=lambda o: -o[0])

    def upgrades(self, world, coming, need):
        options = []
        for tower in world.towers:
            for tier in world.sheets.towers[tower.base_id]["tiers"]:
                if int(tier["require"]) != tower.levelid or tier["id"] not in self.unlocked:
                    continue
                if tier["goldIncome"] or tier["teleportEnemy"]:
                    continue
                if tower.p["boostTower"]:
                    near = [o for o in world.towers
                            if o is not tower and math.dist(o.pos, tower.pos) <= 0.5 * tier["r"]]
                    gain = sum(self.effectiveness(world, o.p, o.spot, coming) for o in near) \
                        * (tier["speed"] - tower.p["speed"]) / 100
                else:
                    gain = self.effectiveness(world, tier, tower.spot, coming) \
                        - self.effectiveness(world, tower.p, tower.spot, coming)
                    gain *= need if tier["air"] == 1 else 1
                options.append((gain / tier["cost"], tier["cost"], ("upgrade", tower, tier)))
        return options

    def reveal(self, world, index):
        """Hidden enemies need a tier-2 totem by the road before they come."""
        soon = [u for u, _ in self.coming(world, index, 2)]
        if REVEALING_TOTEM not in self.unlocked or not any(u["invisible"] for u in soon):
            return
        if any(t.p["showInvisible"] for t in world.towers):
            return
        totems = [t for t in world.towers if t.base_id == TOTEM]
        if not totems:
            free = [i for i in range(len(world.level.spots)) if world.occupied[i] is None and world.owned[i]]
            price = world.sheets.towers[TOTEM]["cost"]
            if not free or world.money < price:
                return
            coming = self.coming(world, index)
            best = max(free, key=lambda i: self.weighted_coverage(world, world.level.spots[i], 160, coming))
            totems = [world.build(best, TOTEM, price)]
        for levelid in (1, 2):
            tier = world.sheets.tower_tier(TOTEM, levelid)
            if totems[0].levelid == levelid - 1 and world.money >= tier["cost"]:
                world.upgrade(totems[0], tier)

    def play(self, world, index):
        self.reveal(world, index)
        while True:
            affordable = [o for o in self.options(world, index) if o[1] <= world.money and o[0] > 0]
            if not affordable:
                return
            _, price, action = affordable[0]
            if action[0] == "build":
                world.build(action[1], action[2], price)
            else:
                world.upgrade(action[1], action[2])

    # ------------------------------------------------------------ spells
    def cast(self, world):
        if not self.spells:
            return
        for pid in SPELLS:
            if pid not in self.unlocked or self.spell_ready.get(pid, 0) > world.t:
                continue
            live = [u for u in world.units if u.alive]
            if not live:
                return
            p = world.sheets.ammo[pid]
            if p["boostTower"]:
                if len(live) >= 6 and len(world.towers) >= 3:
                    world.rally_until, world.rally_value = world.t + p["speed"], p["strength"] / 100
                    self.spell_ready[pid] = world.t + p["cooldown"]
                continue
            reach = p["r"] * 0.5
            centre = max(live, key=lambda c: sum(1 for u in live if math.dist(u.pos, c.pos) <= reach))
            crowd = [u for u in live if math.dist(u.pos, centre.pos) <= reach]
            if len(crowd) < 4 and not any(u.s > 0.8 * u.route.length for u in crowd):
                continue
            self.spell_ready[pid] = world.t + p["cooldown"]
            for unit in crowd:
                world.damage(unit, p["strength"])
                if p["hold"] and not unit.straight:
                    unit.hold_t = max(unit.hold_t, p["speed"])
                if p["dot"]:
                    world.patches.append([unit.pos, 1, p["strength"], p["speed"] + 0.99])
            if p["firesplash"]:
                world.patches.append([centre.pos, reach, p["strength"], p["speed"] + 0.99])


class _Unit:
    """A prototype seen as a unit, for the immunity test."""

    def __init__(self, p):
        self.base = p
