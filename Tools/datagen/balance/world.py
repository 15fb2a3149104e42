"""The combat of one level, stepped at a fixed rate: waves, units walking their roads,
towers choosing targets and firing, hits with their immunities and effects, the
units' innate abilities, kill rewards and lives. It follows the game's rules closely
enough for balancing; it is not the game."""

import math
import random

DT = 0.05
FIRE_AMMO = (2001, 2002, 2003)
LOBBED = 2003
HATCHLING, RISEN, IMP = 11, 39, 0


class Unit:
    def __init__(self, world, uid, tier, wave, spawn, s=0.0, pos=None):
        sheets = world.sheets
        self.base = sheets.units[uid]
        self.p = sheets.unit(uid, tier)
        self.uid, self.tier, self.wave, self.spawn = uid, tier, wave, spawn
        self.hp = self.maxhp = self.p["health"] * (1 + world.bonus)
        self.straight = self.p["straight"] == 1
        self.route = world.level.routes[spawn]
        self.s = s
        self.pos = pos or (world.level.points[spawn] if self.straight else self.route.at(s))
        self.factor = self.factor_target = 1.0
        self.haste_t = self.stun_t = self.hold_t = self.teleport_t = self.invisible_t = self.pause_t = 0.0
        self.tick = 0.0
        self.summon_next = self.p["cooldown"] * (1 + world.rng.random())
        self.blocked_by = {}
        self.alive = True

    @property
    def flying(self):
        return self.p["air"] == 1

    def slowed(self):
        return self.stun_t > 0 or self.hold_t > 0 or self.teleport_t > 0


class Tower:
    def __init__(self, world, spot, base_id):
        self.spot, self.base_id, self.levelid = spot, base_id, 0
        self.p = world.sheets.towers[base_id]
        self.pos = (spot["x"], spot["y"])
        self.reload = self.busy = self.income_t = 0.0
        self.boost_strength = self.boost_r = 0.0
        self.target = None

    def range(self):
        return (self.boost_r + self.p["r"]) * 0.5 * (self.spot["radius_mult"] or 1)

    def upgrade(self, tier):
        self.p, self.levelid = tier, int(tier["levelid"])


class World:
    def __init__(self, sheets, level, mode=1, lives=25, seed=1):
        self.sheets, self.level = sheets, level
        self.bonus = {0: -0.1, 2: 0.1}.get(mode, 0.0)
        self.rng = random.Random(seed)
        self.lives = self.max_lives = lives
        self.money = level.budget
        self.t = 0.0
        self.kills = self.leaks = 0
        self.gems = 0.0
        self.earned = 0
        self.leaked = []
        self.units, self.towers, self.shots, self.patches, self.portals = [], [], [], [], []
        self.rally_until, self.rally_value = 0.0, 0.0
        self.owned = [s["cost_gold"] == 0 and s["cost_real"] == 0 for s in level.spots]
        self.occupied = [None] * len(level.spots)
        for i, spot in enumerate(level.spots):
            if spot.get("tower_id"):
                self.build(i, int(spot["tower_id"]), 0)

    # ------------------------------------------------------------ player actions
    def build(self, spot_index, base_id, price):
        self.money -= price
        self.owned[spot_index] = True
        tower = Tower(self, self.level.spots[spot_index], base_id)
        self.occupied[spot_index] = tower
        self.towers.append(tower)
        return tower

    def upgrade(self, tower, tier):
        self.money -= tier["cost"]
        tower.upgrade(tier)

    # ------------------------------------------------------------ hits
    def damage(self, unit, amount):
        if unit.alive:
            unit.hp -= amount
            if amount > 0:
                unit.invisible_t = 0

    def immune(self, unit, p):
        b = unit.base
        return ((b["ice"] == 1 or b["stone"] == 1) and (p["dot"] or p["stun"])) \
            or (b["poisonImmun"] == 1 and p["hold"]) \
            or (b["fire_dmg_only"] == 1 and int(p["ammoid"]) not in FIRE_AMMO)

    def hit(self, tower, p, ammo, unit, direct, distance=0.0):
        if not unit.alive or unit.hp <= 0 or self.immune(unit, p):
            return
        amount = (p["strength"] + tower.boost_strength) * (tower.spot["damage_mult"] or 1)
        if not direct:
            amount *= max(0.0, (ammo["r"] - distance) / (ammo["r"] or 1))
        if unit.blocked_by.get(id(tower), 0) <= self.t:
            # one lasting effect per tower at a time, the first flag that applies
            for flag, timer, lasts, blocks in (("teleportEnemy", "teleport_t", 3.0, 3.5),
                                               ("dot", None, 0, 2.0),
                                               ("stun", "stun_t", 3.0, 3.0),
                                               ("hold", "hold_t", 3.0, 3.0)):
                if p[flag]:
                    if timer:
                        setattr(unit, timer, lasts)
                    unit.blocked_by[id(tower)] = self.t + blocks
                    break
        if p["firesplash"]:
            self.patches.append([unit.pos, 32, 1.0, 10.0])
        if direct and p["splash"]:
            for other in list(self.units):
                d = math.dist(other.pos, unit.pos)
                if other is not unit and d <= ammo["r"] * 0.5:
                    self.hit(tower, p, ammo, other, False, d)
        self.damage(unit, amount)

    # ------------------------------------------------------------ towers
    def near(self, pos, flag, reach_factor=0.5):
        return [u for u in self.units if u.p[flag] == 1 and math.dist(u.pos, pos) <= u.p["r"] * reach_factor]

    def update_tower(self, tower):
        p = tower.p
        if any(u.hold_t <= 0 for u in self.near(tower.pos, "blocktower")):
            return
        debuffed = bool(self.near(tower.pos, "debufftower"))
        tower.reload -= DT
        if p["goldIncome"] >= 1:
            tower.income_t += DT
            if tower.income_t > p["cooldown"]:
                tower.income_t = 0
                self.pay(int(p["goldIncome"] * (tower.spot["income_mult"] or 0)))
        if p["strength"] == -1:
            return
        if tower.busy > 0:
            tower.busy -= DT
            if tower.busy <= 0:
                self.fire(tower)
                tower.reload = p["cooldown"] * (1.5 if debuffed else 1)
            return
        reach = tower.range()
        candidates = [u for u in self.units
                      if u.alive and u.invisible_t <= 0 and math.dist(u.pos, tower.pos) < reach
                      and (p["air"] == 1 or u.base["air"] != 1)
                      and not (p["teleportEnemy"] and u.teleport_t > 0)]
        if not candidates:
            tower.target = None
            return
        if tower.target not in candidates:
            pool = [u for u in candidates if u.flying] or candidates
            lowest = min(u.hp for u in pool)
            tower.target = min((u for u in pool if u.hp == lowest), key=lambda u: math.dist(u.pos, tower.pos))
        if tower.reload <= 0:
            tower.busy = (4 if p["rotating"] else 6) / p["fps"] + 0.05

    def fire(self, tower):
        unit, p = tower.target, tower.p
        if unit is None or not unit.alive:
            return
        ammo = self.sheets.ammo.get(int(p["ammoid"]), {"r": 40})
        flight = math.dist(tower.pos, unit.pos) / p["speed"] if p["speed"] > 0 else 0
        if p["teleportEnemy"]:
            self.hit(tower, p, ammo, unit, True)
        elif int(p["ammoid"]) == LOBBED:
            self.shots.append([self.t + 1.6, True, tower, p, ammo, unit, unit.pos])
        else:
            self.shots.append([self.t + flight, p["aimed"] == 1, tower, p, ammo, unit, unit.pos])

    def land_shots(self):
        flying = []
        for shot in self.shots:
            when, homing, tower, p, ammo, unit, aim = shot
            if homing and unit.alive:
                shot[6] = unit.pos
            if self.t < when:
                flying.append(shot)
            elif tower not in self.towers:
                continue
            elif homing and unit.alive and math.dist(unit.pos, tower.pos) <= tower.range() + 30:
                self.hit(tower, p, ammo, unit, True)
            elif homing:
                for other in self.units:
                    if math.dist(other.pos, shot[6]) <= ammo["r"] * 0.5:
                        self.damage(other, p["strength"])
            else:
                for other in list(self.units):
                    d = math.dist(other.pos, aim)
                    if d <= ammo["r"]:
                        self.hit(tower, p, ammo, other, False, d)
        self.shots = flying

    def boost_towers(self):
        for tower in self.towers:
            tower.boost_strength = tower.boost_r = 0.0
        for booster in self.towers:
            if not booster.p["boostTower"]:
                continue
            reach = booster.p["r"] * 0.5 * booster.spot["radius_mult"]
            for tower in self.towers:
                if tower is not booster and not tower.p["boostTower"] \
                        and math.dist(tower.pos, booster.pos) <= reach:
                    tower.boost_strength += tower.p["strength"] * booster.p["speed"] / 100
                    tower.boost_r += tower.p["r"] * booster.p["speed"] / 100
            if booster.p["showInvisible"]:
                for unit in self.units:
                    if math.dist(unit.pos, booster.pos) < reach:
                        unit.invisible_t = 0
        if self.t < self.rally_until:
            for tower in self.towers:
                if tower.p["strength"] > 0:
                    tower.boost_strength += tower.p["strength"] * self.rally_value
                    tower.boost_r += tower.p["r"] * self.rally_value

    # ------------------------------------------------------------ units
    def spawn(self, uid, tier, wave, spawn, s=0.0, pos=None):
        unit = Unit(self, uid, tier, wave, spawn, s, pos)
        self.units.append(unit)
        wave.live += 1
        return unit

    def others_near(self, unit, reach):
        return [o for o in self.units if o is not unit and math.dist(o.pos, unit.pos) < reach]

    def innate_tick(self, unit):
        p = unit.p
        if p["invisible"]:
            unit.invisible_t = 2.0
        if p["invisibleArea"]:
            for other in self.others_near(unit, p["r"] * 0.5):
                other.invisible_t = 2.0
        if p["haste_buff"]:
            for other in self.others_near(unit, p["r"] * 0.5):
                other.factor_target, other.haste_t = 2.0, 5.0
        if p["regen"] and not unit.slowed() and unit.hp < unit.maxhp:
            unit.hp = min(unit.maxhp, unit.hp + unit.maxhp / 10)
        if p["healer"] and not unit.slowed():
            hurt = [o for o in self.others_near(unit, p["r"] * 0.5) if o.alive and o.hp < o.maxhp]
            for other in hurt:
                other.hp = min(other.maxhp, other.hp + other.maxhp / 10)
            if hurt:
                unit.pause_t = 0.6

    def update_unit(self, unit):
        p = unit.p
        unit.invisible_t -= DT
        unit.haste_t -= DT
        if unit.haste_t <= 0:
            unit.factor_target = 1.0
        unit.factor += max(-DT, min(DT, unit.factor_target - unit.factor))
        unit.tick += DT
        if p["cooldown"] > 0 and unit.tick > p["cooldown"]:
            unit.tick = 0
            self.innate_tick(unit)
        if p["summon"]:
            unit.summon_next -= DT
            if unit.summon_next <= 0 and not unit.slowed():
                portal = self.sheets.ammo[int(p["ammoid"])]
                unit.summon_next = p["cooldown"] * (1 + self.rng.random())
                unit.pause_t = 0.6
                self.portals.append([unit.wave, unit.spawn, unit.s, portal["cooldown"], portal["speed"], 0.0])
        unit.stun_t -= DT
        unit.hold_t -= DT
        if unit.teleport_t > 0:
            unit.teleport_t -= DT
            if unit.teleport_t <= 0:
                unit.s = 0
                if unit.straight:
                    unit.pos = self.level.points[unit.spawn]
            return
        if unit.pause_t > 0:
            unit.pause_t -= DT
            return
        self.walk(unit)

    def walk(self, unit):
        speed = unit.p["speed"]
        if unit.straight:
            goal = self.level.points[self.level.goal]
            d = math.dist(unit.pos, goal)
            if d < 50:
                self.reach_goal(unit)
            else:
                step = speed * DT / d
                unit.pos = (unit.pos[0] + (goal[0] - unit.pos[0]) * step,
                            unit.pos[1] + (goal[1] - unit.pos[1]) * step)
            return
        if unit.hold_t > 0:
            speed = 0
        elif unit.stun_t > 0:
            speed *= 0.5
        unit.s += speed * DT * unit.factor
        if unit.s >= unit.route.length:
            self.reach_goal(unit)
        else:
            unit.pos = unit.route.at(unit.s)

    def reach_goal(self, unit):
        unit.alive = False
        unit.wave.leaked = True
        self.lives -= unit.p["strength"]
        self.leaks += 1
        self.leaked.append((round(self.t, 1), int(unit.p["id"]), self.level.waves.index(unit.wave)))

    def pay(self, gold):
        self.money += gold
        self.earned += gold

    def die(self, unit):
        unit.alive = False
        p = unit.p
        self.kills += 1
        bonus = sum(t.p["health"] / 100 for t in self.towers
                    if t.p["goldIncome"] > 0 and math.dist(t.pos, unit.pos) <= t.range())
        self.pay(int(p["cost"] + int(bonus * p["cost"] + 0.5)))
        self.gems += p["dropChance"] / 100
        if p["carrier"]:
            for i in range(3):
                s = max(0, unit.s - 15 + 10 * i)
                self.spawn(HATCHLING, unit.tier, unit.wave, unit.spawn, s, unit.pos)
        if p["explodeStr"] > 0:
            for other in self.units:
                if other.alive and other is not unit and math.dist(other.pos, unit.pos) <= p["explodeRadius"]:
                    self.damage(other, p["explodeStr"])
        if unit.uid != RISEN:
            for raiser in self.units:
                if raiser.alive and raiser is not unit and raiser.p["raiseDead"] \
                        and math.dist(raiser.pos, unit.pos) < raiser.p["r"] * 0.5:
                    self.spawn(RISEN, 0, unit.wave, unit.spawn, unit.s, unit.pos)
                    raiser.pause_t = 0.6
                    break

    def update_areas(self):
        """Burning and poisoned ground ticks once a second; portals call imps."""
        lasting = []
        for patch in self.patches:
            pos, radius, value, left = patch
            patch[3] -= DT
            if math.floor(patch[3]) != math.floor(left):
                for unit in self.units:
                    if math.dist(unit.pos, pos) <= radius:
                        self.damage(unit, value)
            if patch[3] > 0:
                lasting.append(patch)
        self.patches = lasting
        open_portals = []
        for portal in self.portals:
            wave, spawn, s, _, period, _ = portal
            portal[3] -= DT
            portal[5] += DT
            if portal[5] > period:
                portal[5] = 0
                self.spawn(IMP, 0, wave, spawn, s)
            if portal[3] > 0:
                open_portals.append(portal)
        self.portals = open_portals

    # ------------------------------------------------------------ waves
    def start_waves(self, index):
        waves = self.level.waves
        active = [waves[index]] + [w for w in waves if w.linked == index]
        for wave in active:
            wave.clock = 0.0
            wave.pending = sorted(wave.entries, key=lambda e: e[2])
        return active

    def step(self, active):
        for wave in active:
            wave.clock += DT
            while wave.pending and wave.timeout + wave.scale * wave.pending[0][2] / 45 <= wave.clock:
                uid, upgrade, _, _ = wave.pending.pop(0)
                self.spawn(uid, upgrade - 1, wave, self.level.spawn_of(wave))
        self.boost_towers()
        for unit in list(self.units):
            if unit.alive:
                self.update_unit(unit)
        for tower in self.towers:
            self.update_tower(tower)
        self.land_shots()
        self.update_areas()
        for unit in list(self.units):
            if unit.alive and unit.hp <= 0:
                self.die(unit)
        for unit in [u for u in self.units if not u.alive]:
            self.units.remove(unit)
            wave = unit.wave
            wave.live -= 1
            if wave.live == 0 and not wave.pending and not wave.leaked and unit.hp <= 0:
                self.pay(wave.award)
        self.t += DT

    def run(self, player, max_time=3600.0):
        """Plays the level to its end; returns the result record."""
        waves = self.level.waves
        for wave in waves:
            wave.reset()
        index, active = 0, []
        player.play(self, 0)
        while self.lives > 0 and self.t < max_time:
            if not active:
                while index < len(waves) and waves[index].linked != -1:
                    index += 1
                if index >= len(waves):
                    break
                active = self.start_waves(index)
                player.play(self, index)
            player.cast(self)
            self.step(active)
            if all(not w.pending and w.live == 0 for w in active):
                active = []
                index += 1
            if int(self.t / 2) != int((self.t - DT) / 2):
                player.play(self, index)
        won = self.lives > 0
        ratio = self.lives / self.max_lives
        stars = 0 if not won else 3 if ratio >= 1 else 2 if ratio >= 0.5 else 1
        return dict(won=won, lives=self.lives, stars=stars, time=self.t, kills=self.kills, leaks=self.leaked,
                    earned=self.earned, gems=self.gems, towers=len(self.towers))
