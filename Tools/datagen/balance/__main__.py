"""Balance check of the campaign's levels.

    PYTHONPATH=Tools/datagen python3 -m balance [--data Data/ostrel] [--hardcore] [--no-spells] [E,L ...]

For every level (or the listed ones, E and L counted from 1) a greedy player plays
each difficulty a few times; one line per level and difficulty gives the wins, the
lives left, the play time, the gold earned and the expected gems, then the leaks of
the first run as (time, unit id, wave index)."""

import argparse
import os
import sys

from balance.data import Level, Sheets, read_unlocks
from balance.player import Player
from balance.world import World

SPELLS = {3000, 3001, 3002, 3003, 3004}


def levels_of(data):
    with open(os.path.join(data, "setup_sheet.csv")) as f:
        rows = [[int(v) for v in line.split(";")] for line in f.read().split("\n") if line.strip()]
    return [(row[0] + 1, level + 1) for row in rows for level in range(row[1])]


def play(data, sheets, key, hardcore, mode, seed, spells):
    e, l = key
    folder = "levels_hardcore" if hardcore else "levels_normal"
    level = Level(os.path.join(data, folder, "level_%02d_%02d.xml" % key))
    if hardcore:
        unlocked = set(sheets.towers) | SPELLS
    else:
        unlocked = read_unlocks(os.path.join(data, "unlocks.csv"), e - 1, l - 1)
    world = World(sheets, level, mode=3 if hardcore else mode, lives=1 if hardcore else 25, seed=seed)
    return world.run(Player(unlocked, spells))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default="Data/ostrel")
    parser.add_argument("--hardcore", action="store_true")
    parser.add_argument("--no-spells", action="store_true")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("levels", nargs="*")
    args = parser.parse_args(argv)
    sheets = Sheets(args.data)
    keys = [tuple(int(v) for v in a.split(",")) for a in args.levels] or levels_of(args.data)
    for key in keys:
        for mode in ((3,) if args.hardcore else (0, 1, 2)):
            runs = [play(args.data, sheets, key, args.hardcore, mode, seed, not args.no_spells)
                    for seed in range(1, args.seeds + 1)]
            first = runs[0]
            print("%d-%d mode %d: %s lives %s time %ds gold +%d gems %.1f leaks %s" % (
                key[0], key[1], mode, "".join("W" if r["won"] else "L" for r in runs),
                "/".join("%g" % r["lives"] for r in runs), first["time"], first["earned"], first["gems"],
                first["leaks"][:6] + (["..."] if len(first["leaks"]) > 6 else [])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
