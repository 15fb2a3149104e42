"""What every tower stands on, in 3/4 view: a low plinth whose ground centre
is the tower's base point (the point the game puts on the build spot's
centre), optionally with a round tower wall on it that lifts the turret or
body. stand_top(spec, foot) is the centre of the top face the body or turret
stands on.

Keys of a tower's [base] table (the plinth): radius, height, top, side, joints
(mortar lines), rim (an inner ring), studs (rivets round the rim), moss.
Keys of its optional [wall] table: radius, height, color, top, joints,
merlons (count of battlements round the top), trim (a band colour), slit
(colour of a lit arrow slit), cracks (glowing cracks colour)."""

import math

import cairo

from .. import canvas
from . import art

SQUASH = 0.5   # top faces are ellipses this much flatter than wide


def plinth_top(base, foot):
    return foot[0], foot[1] - float(base.get("height", 8)) * 0.5


def stand_top(spec, foot):
    x, y = plinth_top(spec["base"], foot)
    wall = spec.get("wall")
    if wall:
        y -= float(wall["height"])
    return x, y


def draw(ctx, spec, foot):
    base = spec["base"]
    rx = float(base["radius"])
    ry = rx * SQUASH
    height = float(base.get("height", 8))
    cx, cy = plinth_top(base, foot)
    art.ellipse_path(ctx, cx + 3, cy + height + 2, rx + 4, ry + 2.5)
    canvas.set_color(ctx, "#000000", 0.25)
    ctx.fill()
    art.platform(ctx, cx, cy, rx, ry, height, base["top"], base["side"], base.get("rim"))
    if base.get("joints"):
        art.bricks(ctx, cx, cy, rx, ry, height, base["joints"], rows=1,
                   count=int(base.get("blocks", 7)))
    if base.get("moss"):
        moss(ctx, cx, cy, rx, ry, base["moss"])
    if base.get("studs"):
        studs(ctx, cx, cy, rx, ry, base["studs"])
    if spec.get("wall"):
        wall(ctx, spec["wall"], cx, cy)


def wall(ctx, spec, cx, bottom):
    rx = float(spec["radius"])
    ry = rx * SQUASH
    height = float(spec["height"])
    top = bottom - height
    art.platform(ctx, cx, top, rx, ry, height, spec["top"], spec["color"], spec.get("rim"))
    if spec.get("joints"):
        art.bricks(ctx, cx, top, rx, ry, height, spec["joints"], rows=max(1, int(height // 8)),
                   count=int(spec.get("blocks", 6)))
    if spec.get("trim"):
        ctx.save()
        ctx.translate(cx, top + height * 0.35)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, 0, math.pi)
        ctx.restore()
        art.stroke(ctx, spec["trim"], 2.4, 0.95, cap=cairo.LINE_CAP_BUTT)
    if spec.get("cracks"):
        for i, (a, k) in enumerate(((0.3, 0.6), (0.55, 0.9), (0.78, 0.5))):
            x = cx + math.cos(math.pi * a) * rx * 0.95
            y0 = top + math.sin(math.pi * a) * ry + 2
            ctx.move_to(x, y0)
            ctx.line_to(x + 2 - 4 * (i % 2), y0 + height * k * 0.5)
            ctx.line_to(x - 1, y0 + height * k)
            art.stroke(ctx, spec["cracks"], 1.4, 0.95)
    if spec.get("slit"):
        sx, sy = cx, top + ry + height * 0.25
        canvas.rounded_rect(ctx, sx - 2, sy, 4, min(9.0, height * 0.55), 2)
        art.fill_outlined(ctx, spec["slit"], 1.0)
    merlons = int(spec.get("merlons", 0))
    if merlons:
        battlements(ctx, cx, top, rx, ry, merlons, spec["color"], spec["top"])


def battlements(ctx, cx, cy, rx, ry, count, side, top):
    """Blocks round the top rim, the back ones first so the front ones cover them."""
    blocks = []
    for i in range(count):
        a = 2 * math.pi * (i + 0.5) / count
        blocks.append((math.sin(a), a))
    for depth, a in sorted(blocks):
        x, y = cx + math.cos(a) * rx * 0.9, cy + math.sin(a) * ry * 0.9
        w = max(4.0, 2 * math.pi * rx / count * 0.45)
        art.platform(ctx, x, y - 4, w / 2, w / 2 * SQUASH, 4, top, side)


def moss(ctx, cx, cy, rx, ry, color):
    for i in range(5):
        a = math.pi * (0.15 + 0.17 * i)
        x, y = cx + math.cos(a) * rx * 0.97, cy + math.sin(a) * ry * 0.97
        drip = 3 + (i * 7) % 5
        canvas.set_color(ctx, color, 0.9)
        art.ellipse_path(ctx, x, y + drip / 2, 2.4, drip / 2 + 1)
        ctx.fill()


def studs(ctx, cx, cy, rx, ry, color):
    for i in range(10):
        a = 2 * math.pi * i / 10
        x, y = cx + math.cos(a) * rx * 0.9, cy + math.sin(a) * ry * 0.9
        art.ellipse_path(ctx, x, y, 1.5, 1.1)
        canvas.set_color(ctx, color)
        ctx.fill()
