"""Turret drawings of the rotating towers, seen from above.

Every turret is drawn once per firing frame on a square surface whose centre
is the turret's pivot, pointing down the screen (heading 0); the tower
generator turns that one drawing to each of the 32 headings. muzzle(spec) is
the distance from the pivot to the furthest point of the resting turret along
its heading, where the shot leaves.

Designs (the "design" key of a tower):
- crossbow: a bow across the front of a stock with one bolt per bow; keys
  bows (1 or 2), bolt colour, tank (a tinted vial behind the hub, for venom),
  spear (a long heavy bolt);
- cannon: a round turret with barrels (count, width, flare for a flared mouth,
  bands), a muzzle flash when firing.
"""

import math

import cairo

from .. import canvas
from . import art

SIZE = 112   # the turret surface; its centre is the pivot


def muzzle(spec):
    """Pivot-to-muzzle distance of the resting turret."""
    return float(spec["length"])


def draw(spec, phase):
    """The turret of spec at firing frame phase (0 rest, 1 shot, 2 and 3
    recovering), pointing down, pivot at the surface centre."""
    designs = {"crossbow": crossbow, "cannon": cannon}
    design = designs.get(spec.get("design"))
    if design is None:
        raise ValueError("%s: unknown turret design %r" % (spec.get("folder"), spec.get("design")))
    surf, ctx = canvas.surface(SIZE, SIZE)
    ctx.translate(SIZE / 2, SIZE / 2)
    design(ctx, spec, phase)
    return surf


# --- crossbow -----------------------------------------------------------------

def crossbow(ctx, spec, phase):
    length = float(spec["length"])
    wood, metal = spec["body"], spec["metal"]
    accent = spec.get("accent", metal)
    bows = int(spec.get("bows", 1))
    span = float(spec.get("span", 40))
    spear = bool(spec.get("spear", False))

    if spec.get("tank"):
        vial(ctx, spec["tank"], 0, -15, 8 if not spear else 7)
    # Stock: a rail from behind the hub to just short of the bolt's head.
    rail_end = length - (9 if spear else 6)
    rail_w = 8 if spear else 6.5
    art.polygon_path(ctx, [(-rail_w / 2, -12), (rail_w / 2, -12), (rail_w / 2 - 1, rail_end),
                           (-rail_w / 2 + 1, rail_end)])
    art.fill_outlined(ctx, art.linear(-rail_w / 2, 0, rail_w / 2, 0,
                                      [(0, art.shaded(wood, -0.25)), (0.5, art.shaded(wood, 0.2)),
                                       (1, art.shaded(wood, -0.3))]))
    hub(ctx, 12.5 if not spear else 13.5, wood, metal, accent)

    for i in range(bows):
        at = length * (0.52 if i == 0 else 0.26)
        bow(ctx, at, span * (1.0 if i == 0 else 0.82), spec.get("bow", wood), metal, phase)
    # Bolts: loaded at rest, gone just after the shot, sliding back in after.
    slide = {0: 0.0, 1: None, 2: None, 3: -9.0}[phase]
    if slide is not None:
        for i in range(bows):
            tip = length + slide - (0 if i == 0 else 7)
            bolt(ctx, tip, (26 if spear else 19) - 4 * i, spec.get("bolt", "#d8d0bc"),
                 spec.get("head", metal), heavy=spear and i == 0)
    if phase == 1:
        burst(ctx, length + 2, spec.get("flash", "#fff6d8"), 6)
    art.ellipse_path(ctx, 0, 0, 3.2, 3.2)
    art.fill_outlined(ctx, accent, 1.0)


def hub(ctx, r, body, metal, accent):
    art.regular_path(ctx, 0, 0, r, r, 8, 22.5)
    art.fill_outlined(ctx, art.radial(0, 0, r * 1.2, [(0, art.shaded(body, 0.25)),
                                                      (1, art.shaded(body, -0.3))]))
    art.regular_path(ctx, 0, 0, r * 0.62, r * 0.62, 8, 22.5)
    art.stroke(ctx, metal, 1.4, 0.9)
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        art.ellipse_path(ctx, math.cos(a) * r * 0.8, math.sin(a) * r * 0.8, 1.3, 1.3)
        canvas.set_color(ctx, accent)
        ctx.fill()


def bow(ctx, at, span, color, metal, phase):
    """A bow across the stock at distance at; its arms bend back, less so just
    after the shot."""
    bend = 10.0 if phase in (0, 3) else 5.0
    half = span / 2
    ctx.move_to(-half, at - bend)
    ctx.curve_to(-half * 0.5, at + 2, half * 0.5, at + 2, half, at - bend)
    art.stroke(ctx, art.OUTLINE, 6.6, 0.9)
    ctx.move_to(-half, at - bend)
    ctx.curve_to(-half * 0.5, at + 2, half * 0.5, at + 2, half, at - bend)
    art.stroke(ctx, color, 4.4)
    ctx.move_to(-half * 0.8, at - bend * 0.55)
    ctx.curve_to(-half * 0.4, at + 0.5, half * 0.4, at + 0.5, half * 0.8, at - bend * 0.55)
    art.stroke(ctx, art.shaded(color, 0.35), 1.2, 0.8)
    # The string: drawn back to the nut at rest, straight once loosed.
    nut = {0: 1.0, 1: at - 2.0, 2: at - 3.0, 3: at * 0.45}[phase]
    ctx.move_to(-half, at - bend)
    ctx.line_to(0, nut)
    ctx.line_to(half, at - bend)
    art.stroke(ctx, "#efe6cf", 1.0, 0.95)
    for side in (-1, 1):
        art.ellipse_path(ctx, side * half, at - bend, 1.8, 1.8)
        art.fill_outlined(ctx, metal, 0.8)


def bolt(ctx, tip, length, shaft, head, heavy=False, offset=0.0):
    w = 3.0 if heavy else 2.2
    tail = tip - length
    ctx.rectangle(offset - w / 2, tail, w, length - 5)
    art.fill_outlined(ctx, shaft, 0.8)
    hw = 4.6 if heavy else 3.6
    art.polygon_path(ctx, [(offset, tip), (offset + hw, tip - 7), (offset, tip - 5.2),
                           (offset - hw, tip - 7)])
    art.fill_outlined(ctx, head, 0.9)
    for side in (-1, 1):
        art.polygon_path(ctx, [(offset, tail + 1), (offset + side * 3.6, tail - 2),
                               (offset + side * 3.2, tail + 4), (offset, tail + 5)])
        art.fill_outlined(ctx, "#c8423a" if not heavy else "#e8e8e8", 0.6)


def vial(ctx, color, x, y, r):
    """A glass vial of tinted liquid (the venom tank) behind the hub."""
    art.ellipse_path(ctx, x, y, r, r * 1.25)
    art.fill_outlined(ctx, art.radial(x, y, r * 1.3, [(0, art.shaded(color, 0.45)),
                                                      (0.6, color), (1, art.shaded(color, -0.4))],
                                      fx=x - r * 0.35, fy=y - r * 0.4))
    art.ellipse_path(ctx, x - r * 0.35, y - r * 0.45, r * 0.25, r * 0.35)
    canvas.set_color(ctx, "#ffffff", 0.7)
    ctx.fill()


# --- cannon -------------------------------------------------------------------

RECOIL = {0: 0.0, 1: 4.0, 2: 3.0, 3: 1.2}


def cannon(ctx, spec, phase):
    length = float(spec["length"])
    body, metal = spec["body"], spec["metal"]
    accent = spec.get("accent", metal)
    count = int(spec.get("barrels", 1))
    width = float(spec.get("barrel_width", 9))
    gap = float(spec.get("barrel_gap", width + 2))
    radius = float(spec.get("hub", 14))
    back = RECOIL[phase]

    # Breech block behind the hub.
    canvas.rounded_rect(ctx, -radius * 0.45, -radius - 4, radius * 0.9, 8, 3)
    art.fill_outlined(ctx, art.shaded(metal, -0.25))
    offsets = [(i - (count - 1) / 2.0) * gap for i in range(count)]
    for x in sorted(offsets, key=abs, reverse=True):
        # The middle barrel is the longest; it carries the muzzle.
        reach = length - back - (3.0 if count > 1 and abs(x) > 0.1 else 0.0)
        barrel(ctx, x, reach, width, metal, accent, spec)
    # The round turret over the barrels' roots.
    art.ellipse_path(ctx, 0, 0, radius, radius)
    art.fill_outlined(ctx, art.radial(0, 0, radius * 1.15, [(0, art.shaded(body, 0.3)),
                                                            (0.7, body),
                                                            (1, art.shaded(body, -0.35))]))
    art.ellipse_path(ctx, 0, 0, radius * 0.7, radius * 0.7)
    art.stroke(ctx, accent, 1.6, 0.9)
    if spec.get("vents"):
        for i in range(3):
            a = math.pi * (0.75 + 0.25 * i)
            ctx.move_to(math.cos(a) * radius * 0.35, math.sin(a) * radius * 0.35)
            ctx.line_to(math.cos(a) * radius * 0.9, math.sin(a) * radius * 0.9)
            art.stroke(ctx, spec["vents"], 2.2, 0.95)
    art.ellipse_path(ctx, 0, 0, radius * 0.32, radius * 0.32)
    art.fill_outlined(ctx, metal, 1.0)
    for i in range(6):
        a = i * math.pi / 3
        art.ellipse_path(ctx, math.cos(a) * radius * 0.84, math.sin(a) * radius * 0.84, 1.2, 1.2)
        canvas.set_color(ctx, accent)
        ctx.fill()
    if phase == 1:
        for x in offsets:
            burst(ctx, length - back + 3, spec.get("flash", "#ffd27a"), 7 if count == 1 else 5, x)
    if phase == 2:
        for x in offsets:
            smoke(ctx, x, length - back + 6, 5 if count == 1 else 3.5)


def barrel(ctx, x, reach, width, metal, accent, spec):
    flare = float(spec.get("flare", 0))
    start = 2.0
    hw = width / 2
    mouth = hw + 1.5 + flare
    art.polygon_path(ctx, [(x - hw, start), (x + hw, start), (x + hw * 0.92, reach - 5),
                           (x + mouth, reach - 5 + (0 if not flare else -2)),
                           (x + mouth, reach), (x - mouth, reach),
                           (x - mouth, reach - 5 + (0 if not flare else -2)),
                           (x - hw * 0.92, reach - 5)])
    art.fill_outlined(ctx, art.linear(x - mouth, 0, x + mouth, 0,
                                      [(0, art.shaded(metal, -0.45)), (0.4, art.shaded(metal, 0.3)),
                                       (0.6, art.shaded(metal, 0.15)),
                                       (1, art.shaded(metal, -0.5))]))
    # Bands round the barrel and the dark bore at its mouth.
    for i in range(int(spec.get("bands", 1))):
        y = start + (reach - 5 - start) * (i + 1) / (int(spec.get("bands", 1)) + 1)
        ctx.move_to(x - hw, y)
        ctx.line_to(x + hw, y)
        art.stroke(ctx, accent, 1.6, 0.9, cap=cairo.LINE_CAP_BUTT)
    art.ellipse_path(ctx, x, reach - 2.0, mouth * 0.55, 1.4)
    canvas.set_color(ctx, "#120c08", 0.85)
    ctx.fill()


def burst(ctx, at, color, r, x=0.0):
    """A muzzle flash: a bright star at the muzzle, pointing on."""
    art.glow(ctx, x, at + r * 0.6, r * 1.8, color, 0.9)
    art.star_path(ctx, x, at + r * 0.7, r, r * 0.45, 5, 180)
    canvas.set_color(ctx, "#fffbe8", 0.95)
    ctx.fill()


def smoke(ctx, x, at, r):
    for dx, dy, k in ((0, 0, 1.0), (-r * 0.7, r * 0.6, 0.7), (r * 0.8, r * 0.5, 0.6)):
        art.ellipse_path(ctx, x + dx, at + dy, r * k, r * k)
        canvas.set_color(ctx, "#d8d4cc", 0.55)
        ctx.fill()
