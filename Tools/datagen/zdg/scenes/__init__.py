"""Scene layer folders: one per map, ostrel/data/scenes/<name>/, holding the
ground picture (the road painted along the level's links), props that the map
sorts among units and towers ("$" layers) and the positions of the episode's
ambient effect ("fx/" layers, no picture).

A source names its level file, its look (a table under Data/src/looks/), a
seed, how many props to try and where the ambient effects sit.
"""

import os
import random
import tomllib

from . import ground, props
from .level import Level, sample

FOLDER = "ostrel/data/scenes"
ROAD_CLEARANCE = ground.EDGE / 2 + 6
SPOT_CLEARANCE = 48


def box_distance(point, box):
    x0, y0, x1, y1 = box
    dx = max(x0 - point[0], 0, point[0] - x1)
    dy = max(y0 - point[1], 0, point[1] - y1)
    return (dx * dx + dy * dy) ** 0.5


def place_props(level, look, rng, tries):
    """Props at random feet positions that keep clear of the road, the build
    spots, the level's points and each other."""
    road = [p for link in level.links for p in sample(link, 6.0)]
    keep_clear = [(x, y) for x, y, _ in level.points.values()] + ground.rivers(level)
    placed = []
    for index in range(tries):
        kind = rng.choice(look["props"])
        w, h = props.SIZES[kind]
        x = rng.uniform(ground.LEFT + w / 2, ground.LEFT + ground.WIDTH - w / 2)
        y = rng.uniform(h + 4, ground.HEIGHT - 4)
        box = (x - w / 2, y - h, x + w / 2, y)
        if any(box_distance(p, box) < ROAD_CLEARANCE for p in road):
            continue
        if any(box_distance(s, box) < SPOT_CLEARANCE for s in level.spots):
            continue
        if any(box_distance(p, box) < ROAD_CLEARANCE for p in keep_clear):
            continue
        if any(abs(x - px) < (w + pw) / 2 and abs(y - py) < 24 for px, py, pw, _, _ in placed):
            continue
        placed.append((x, y, w, h, kind))
    return sorted(placed, key=lambda p: (p[1], p[0]))


def build(level, look, spec):
    """The scene's LayerFolder."""
    from ..layerfolder import LayerFolder
    rng = random.Random(spec["seed"])
    placed = place_props(level, look, rng, spec.get("props", 40))
    folder = LayerFolder()
    shadows = [(x, y, w) for x, y, w, _, _ in placed]
    folder.add("ground", ground.LEFT, 0, picture=ground.paint(level, look, rng, shadows), ind=0)
    colors = look["colors"]
    for index, (x, y, w, h, kind) in enumerate(placed):
        picture = props.draw(kind, colors, props.rng_for(spec["seed"], index))
        folder.add("$%s_%02d" % (kind, index), x - w / 2, y - h, picture=picture, ind=index + 1)
    for index, (x, y) in enumerate(spec.get("fx", [])):
        folder.add("fx/fx_%d" % index, x, y, ind=len(placed) + 1 + index)
    return folder


def generate(source, out):
    spec = source.data
    level = Level.read(source.data_file(spec["level"]))
    with open(source.data_file(spec["look"]), "rb") as f:
        look = tomllib.load(f)
    build(level, look, spec).write(out, "%s/%s" % (FOLDER, os.path.basename(source.rel)))
