"""Scene props: trees, rocks and the like, drawn with their feet at the
bottom centre of their picture so that the map sorts them by that line."""

import math
import random

from .. import canvas

SIZES = {  # kind -> (width, height) of the picture
    "tree": (76, 96), "pine": (60, 100), "bush": (48, 34), "rock": (42, 30),
    "deadtree": (64, 92), "crystal": (36, 44), "stump": (34, 26), "spire": (40, 70),
}


def draw(kind, colors, rng):
    w, h = SIZES[kind]
    surf, ctx = canvas.surface(w, h)
    globals()["_" + kind](ctx, w, h, colors, rng)
    return surf


def _blob(ctx, cx, cy, r, color, light):
    ctx.set_source(canvas.radial_gradient(cx - r * 0.35, cy - r * 0.4, r * 1.3,
                                          canvas.shade(color, light), canvas.shade(color, -0.35)))
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def _outline(ctx, color):
    canvas.set_color(ctx, canvas.shade(color, -0.6))
    ctx.set_line_width(1.5)
    ctx.stroke_preserve()


def _tree(ctx, w, h, colors, rng):
    trunk, leaves = colors["trunk"], colors["leaves"]
    canvas.set_color(ctx, trunk)
    ctx.move_to(w / 2 - 6, h - 2)
    ctx.curve_to(w / 2 - 4, h - 30, w / 2 - 4, h - 40, w / 2 - 3, h - 50)
    ctx.line_to(w / 2 + 3, h - 50)
    ctx.curve_to(w / 2 + 4, h - 40, w / 2 + 4, h - 30, w / 2 + 6, h - 2)
    ctx.close_path()
    ctx.fill_preserve()
    _outline(ctx, trunk)
    ctx.new_path()
    for dx, dy, r in ((-14, -48, 20), (14, -50, 20), (0, -66, 24), (-4, -44, 18), (8, -40, 16)):
        _blob(ctx, w / 2 + dx + rng.uniform(-2, 2), h + dy + rng.uniform(-2, 2), r, leaves, 0.35)


def _pine(ctx, w, h, colors, rng):
    canvas.set_color(ctx, colors["trunk"])
    ctx.rectangle(w / 2 - 4, h - 16, 8, 15)
    ctx.fill()
    leaves, snow = colors["leaves"], colors.get("snow")
    for i, (top, bottom, half) in enumerate(((2, 42, 14), (18, 64, 21), (36, 88, 29))):
        ctx.move_to(w / 2, top)
        ctx.line_to(w / 2 + half, bottom)
        ctx.line_to(w / 2 - half, bottom)
        ctx.close_path()
        ctx.set_source(canvas.vertical_gradient(top, bottom, canvas.shade(leaves, 0.15),
                                                canvas.shade(leaves, -0.3)))
        ctx.fill_preserve()
        _outline(ctx, leaves)
        ctx.new_path()
        if snow:
            canvas.set_color(ctx, snow)
            ctx.move_to(w / 2, top + 1)
            ctx.line_to(w / 2 + half * 0.45, top + (bottom - top) * 0.45)
            ctx.curve_to(w / 2, top + (bottom - top) * 0.55, w / 2, top + (bottom - top) * 0.35,
                         w / 2 - half * 0.45, top + (bottom - top) * 0.45)
            ctx.close_path()
            ctx.fill()


def _bush(ctx, w, h, colors, rng):
    leaves = colors["leaves"]
    for dx, dy, r in ((-12, -12, 11), (12, -12, 11), (0, -18, 13), (-4, -10, 10), (6, -9, 10)):
        _blob(ctx, w / 2 + dx, h + dy, r, leaves, 0.3)
    berry = colors.get("berry")
    if berry:
        for _ in range(5):
            canvas.set_color(ctx, berry)
            ctx.arc(w / 2 + rng.uniform(-16, 16), h - rng.uniform(8, 26), 2.2, 0, 2 * math.pi)
            ctx.fill()


def _rock(ctx, w, h, colors, rng):
    stone = colors["stone"]
    points = []
    for i in range(8):
        angle = math.pi + i * math.pi / 7
        points.append((w / 2 + math.cos(angle) * (w / 2 - 3) * rng.uniform(0.8, 1.0),
                       h - 3 + math.sin(angle) * (h - 6) * rng.uniform(0.75, 1.0)))
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_source(canvas.vertical_gradient(0, h, canvas.shade(stone, 0.3), canvas.shade(stone, -0.35)))
    ctx.fill_preserve()
    _outline(ctx, stone)
    ctx.new_path()
    if colors.get("snow"):
        canvas.set_color(ctx, colors["snow"])
        ctx.move_to(*points[1])
        for p in points[2:7]:
            ctx.line_to(p[0], p[1] + 2)
        ctx.line_to(points[6][0], points[6][1] + 7)
        ctx.line_to(points[1][0], points[1][1] + 7)
        ctx.close_path()
        ctx.fill()


def _deadtree(ctx, w, h, colors, rng):
    bark = colors["trunk"]
    canvas.set_color(ctx, bark)
    ctx.set_line_cap(1)

    def branch(x, y, angle, length, width, depth):
        x2, y2 = x + math.cos(angle) * length, y + math.sin(angle) * length
        ctx.set_line_width(width)
        ctx.move_to(x, y)
        ctx.line_to(x2, y2)
        ctx.stroke()
        if depth > 0:
            for turn in (-0.5, 0.45):
                branch(x2, y2, angle + turn + rng.uniform(-0.15, 0.15), length * 0.68,
                       width * 0.62, depth - 1)

    branch(w / 2, h - 2, -math.pi / 2, h * 0.42, 7, 3)


def _crystal(ctx, w, h, colors, rng):
    glow = colors["glow"]
    for dx, height, lean in ((-8, 30, -0.3), (7, 26, 0.35), (0, 40, 0.0)):
        base = w / 2 + dx
        ctx.move_to(base - 5, h - 2)
        ctx.line_to(base - 5 + lean * height, h - height * 0.8)
        ctx.line_to(base + lean * height, h - height)
        ctx.line_to(base + 5 + lean * height, h - height * 0.8)
        ctx.line_to(base + 5, h - 2)
        ctx.close_path()
        ctx.set_source(canvas.vertical_gradient(h - height, h, canvas.shade(glow, 0.5), glow))
        ctx.fill_preserve()
        _outline(ctx, glow)
        ctx.new_path()


def _stump(ctx, w, h, colors, rng):
    trunk = colors["trunk"]
    ctx.rectangle(5, 8, w - 10, h - 12)
    canvas.set_color(ctx, trunk)
    ctx.fill()
    ctx.save()
    ctx.translate(w / 2, 9)
    ctx.scale((w - 10) / 2, 5)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    canvas.set_color(ctx, canvas.shade(trunk, 0.45))
    ctx.fill()


def _spire(ctx, w, h, colors, rng):
    stone = colors["stone"]
    ctx.move_to(w / 2 - 16, h - 2)
    ctx.line_to(w / 2 - 5, 6)
    ctx.line_to(w / 2 + 3, 2)
    ctx.line_to(w / 2 + 16, h - 2)
    ctx.close_path()
    ctx.set_source(canvas.vertical_gradient(0, h, canvas.shade(stone, 0.25), canvas.shade(stone, -0.4)))
    ctx.fill_preserve()
    _outline(ctx, stone)
    ctx.new_path()
    glow = colors.get("glow")
    if glow:
        canvas.set_color(ctx, glow)
        ctx.set_line_width(2)
        ctx.move_to(w / 2 - 2, 14)
        ctx.line_to(w / 2 + 2, 30)
        ctx.line_to(w / 2 - 3, 44)
        ctx.stroke()


def rng_for(seed, index):
    return random.Random(seed * 1000 + index)
