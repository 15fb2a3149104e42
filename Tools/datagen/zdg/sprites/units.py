"""Enemy unit sprite containers (ostrel/units/t1units ... t3units).

A source lists its unit types as [[unit]] tables; each becomes one
top-level folder named by its psd:

    <psd>/stand          the root frame (standing, or hovering for flyers)
    <psd>/walk/00 ...    the walk (or flight) cycle
    <psd>/death/00 ...   falling (or breaking, vanishing) and fading
    <psd>/special/00 ... the ability in use, for units with a special style

Every frame is one canvas of the unit's size at (0, 0), so all frames share
the root frame's rectangle; the feet stand at the canvas's bottom centre
and the figure faces right (the game mirrors it). Tier rows tint these
pictures by multiplying them, so bodies are drawn in light colours.

Source keys: frames = {walk, death, special} (counts, at least 4 each),
[defaults] (palette shared by every unit), and per unit: psd, kind (a body
kind of KINDS), size = [w, h], death (a style of units_anim.DEATHS),
special (a style of units_effects.SPECIALS, or absent), shadow, hover,
[unit.body] proportions, [unit.palette] colours, [unit.features].
"""

from ..layerfolder import LayerFolder
from .units_anim import DEATHS, posed
from .units_beasts import ball, quadruped, spider, wisp
from .units_biped import biped
from .units_effects import SPECIALS
from .units_flyer import flyer
from .units_spec import Pose, Unit

# Body kind -> (drawing function, whether its root frame is in motion:
# flyers and spirits never stand still).
KINDS = {
    "biped": (biped, 0.0),
    "quadruped": (quadruped, 0.0),
    "spider": (spider, 0.0),
    "ball": (ball, 0.0),
    "wisp": (wisp, 1.0),
    "flyer": (flyer, 1.0),
}

MIN_FRAMES = 4


def frame_counts(data):
    counts = {"walk": 8, "death": 6, "special": 8}
    counts.update(data.get("frames", {}))
    for name, count in counts.items():
        if not isinstance(count, int) or count < MIN_FRAMES:
            raise ValueError("frames.%s must be a whole number of at least %d" % (name, MIN_FRAMES))
    return counts


def unit_frames(u, counts):
    """(layer name below the unit's folder, picture) for every frame, in
    playing order."""
    if u.kind not in KINDS:
        raise ValueError("%s: unknown kind %r" % (u.name, u.kind))
    if u.death not in DEATHS:
        raise ValueError("%s: unknown death %r" % (u.name, u.death))
    if u.special and u.special not in SPECIALS:
        raise ValueError("%s: unknown special %r" % (u.name, u.special))
    draw, root_walk = KINDS[u.kind]
    yield "stand", posed(u, draw, Pose(walk=root_walk))
    n = counts["walk"]
    for i in range(n):
        yield "walk/%02d" % i, posed(u, draw, Pose(phase=i / n, t=i / n))
    for i, picture in enumerate(DEATHS[u.death](u, draw, counts["death"])):
        yield "death/%02d" % i, picture
    if u.special:
        for i, picture in enumerate(SPECIALS[u.special](u, draw, counts["special"])):
            yield "special/%02d" % i, picture


def generate(source, out):
    data = source.data
    counts = frame_counts(data)
    defaults = data.get("defaults", {})
    units = data.get("unit", [])
    if not units:
        raise ValueError("a units source lists its units as [[unit]] tables")
    folder = LayerFolder()
    for table in units:
        u = Unit(table, defaults)
        try:
            for name, picture in unit_frames(u, counts):
                folder.add(u.name + "/" + name, 0, 0, picture=picture)
        except (KeyError, TypeError) as error:
            raise ValueError("%s: bad or missing value %s" % (u.name, error)) from None
    folder.write(out, source.rel, packed=True)
