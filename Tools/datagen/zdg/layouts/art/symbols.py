"""One-colour symbols for buttons and badges. Each builds its path in a box
from (-1, -1) to (1, 1) around the origin; draw() scales, fills and outlines
it. Paths use the even-odd rule where a symbol has holes."""

import math

import cairo

from . import base


def _rect(ctx, x0, y0, x1, y1):
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)


def arrow_right(ctx):
    base.polygon(ctx, [(-0.85, -0.3), (0.05, -0.3), (0.05, -0.75), (0.9, 0.0),
                       (0.05, 0.75), (0.05, 0.3), (-0.85, 0.3)])


def chevron_right(ctx):
    base.polygon(ctx, [(-0.45, -0.9), (0.15, -0.9), (0.75, 0.0), (0.15, 0.9), (-0.45, 0.9),
                       (0.15, 0.0)])


def double_chevron_up(ctx):
    for dy in (-0.45, 0.35):
        base.polygon(ctx, [(-0.85, dy + 0.45), (0.0, dy - 0.45), (0.85, dy + 0.45),
                           (0.55, dy + 0.7), (0.0, dy + 0.12), (-0.55, dy + 0.7)])


def cross(ctx):
    t = 0.26
    for angle in (45, -45):
        ctx.save()
        ctx.rotate(math.radians(angle))
        _rect(ctx, -0.95, -t, 0.95, t)
        ctx.restore()


def check(ctx):
    base.polygon(ctx, [(-0.9, 0.05), (-0.55, -0.3), (-0.25, 0.05), (0.55, -0.8), (0.9, -0.45),
                       (-0.25, 0.75)])


def plus(ctx):
    t = 0.24
    base.polygon(ctx, [(-t, -0.85), (t, -0.85), (t, -t), (0.85, -t), (0.85, t), (t, t),
                       (t, 0.85), (-t, 0.85), (-t, t), (-0.85, t), (-0.85, -t), (-t, -t)])


def minus(ctx):
    _rect(ctx, -0.85, -0.24, 0.85, 0.24)


def restart(ctx):
    """A circular arrow: three quarters of a ring ending in a head."""
    r_out, r_in = 0.82, 0.5
    start, end = math.radians(-60), math.radians(215)
    ctx.new_sub_path()
    ctx.arc(0, 0, r_out, start, end)
    ctx.arc_negative(0, 0, r_in, end, start)
    ctx.close_path()
    mid = (r_out + r_in) / 2
    hx, hy = mid * math.cos(start), mid * math.sin(start)
    tangent = start - math.pi / 2          # the head points against the ring's direction
    nx, ny = math.cos(start), math.sin(start)
    tx, ty = math.cos(tangent), math.sin(tangent)
    base.polygon(ctx, [(hx + nx * 0.42, hy + ny * 0.42), (hx - nx * 0.42, hy - ny * 0.42),
                       (hx + tx * 0.5, hy + ty * 0.5)])


def grid(ctx):
    s, g = 0.5, 0.12
    for i in range(3):
        for j in range(3):
            x0 = -0.85 + i * (s + g)
            y0 = -0.85 + j * (s + g)
            ctx.new_sub_path()
            ctx.rectangle(x0, y0, s, s)


def pause(ctx):
    _rect(ctx, -0.62, -0.75, -0.16, 0.75)
    _rect(ctx, 0.16, -0.75, 0.62, 0.75)


def play(ctx):
    base.polygon(ctx, [(-0.5, -0.82), (0.8, 0.0), (-0.5, 0.82)])


def fast(ctx):
    base.polygon(ctx, [(-0.9, -0.7), (0.05, 0.0), (-0.9, 0.7)])
    base.polygon(ctx, [(-0.05, -0.7), (0.9, 0.0), (-0.05, 0.7)])


def gear(ctx):
    teeth = 8
    ctx.new_sub_path()
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = 0.92 if (i % 4) in (1, 2) else 0.7
        ctx.line_to(r * math.cos(a), r * math.sin(a))
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(0, 0, 0.3, 0, -2 * math.pi)
    ctx.close_path()


def home(ctx):
    base.polygon(ctx, [(0.0, -0.9), (0.92, -0.05), (0.62, -0.05), (0.62, 0.85), (0.18, 0.85),
                       (0.18, 0.3), (-0.18, 0.3), (-0.18, 0.85), (-0.62, 0.85), (-0.62, -0.05),
                       (-0.92, -0.05)])


def bag(ctx):
    """A shop bag with its handle."""
    ctx.new_sub_path()
    ctx.move_to(-0.7, -0.3)
    ctx.line_to(0.7, -0.3)
    ctx.curve_to(0.95, 0.2, 0.95, 0.85, 0.55, 0.9)
    ctx.line_to(-0.55, 0.9)
    ctx.curve_to(-0.95, 0.85, -0.95, 0.2, -0.7, -0.3)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc(0, -0.35, 0.45, math.pi, 2 * math.pi)
    ctx.arc_negative(0, -0.35, 0.28, 2 * math.pi, math.pi)
    ctx.close_path()


def lock(ctx):
    ctx.new_sub_path()
    ctx.arc(0, -0.25, 0.5, math.pi, 2 * math.pi)
    ctx.line_to(0.5, -0.05)
    ctx.line_to(0.28, -0.05)
    ctx.line_to(0.28, -0.25)
    ctx.arc_negative(0, -0.25, 0.28, 2 * math.pi, math.pi)
    ctx.line_to(-0.28, -0.05)
    ctx.line_to(-0.5, -0.05)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.rectangle(-0.72, -0.05, 1.44, 1.0)
    ctx.new_sub_path()               # the keyhole (even-odd)
    ctx.arc(0, 0.32, 0.14, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.rectangle(-0.06, 0.35, 0.12, 0.32)


def star(ctx):
    base.star_path(ctx, 0, 0.06, 1.0, 0.42)


def skull(ctx):
    ctx.new_sub_path()
    ctx.move_to(-0.42, 0.55)
    ctx.curve_to(-0.95, 0.3, -0.95, -0.9, 0.0, -0.9)
    ctx.curve_to(0.95, -0.9, 0.95, 0.3, 0.42, 0.55)
    ctx.line_to(0.42, 0.88)
    ctx.line_to(-0.42, 0.88)
    ctx.close_path()
    for ex in (-0.33, 0.33):          # eyes (even-odd holes)
        ctx.new_sub_path()
        ctx.arc(ex, -0.12, 0.2, 0, 2 * math.pi)
    base.polygon(ctx, [(0.0, 0.12), (0.1, 0.35), (-0.1, 0.35)])


def flag(ctx):
    _rect(ctx, -0.75, -0.9, -0.55, 0.92)
    ctx.new_sub_path()
    ctx.move_to(-0.55, -0.85)
    ctx.curve_to(-0.1, -1.0, 0.2, -0.6, 0.85, -0.75)
    ctx.line_to(0.85, 0.1)
    ctx.curve_to(0.2, 0.25, -0.1, -0.15, -0.55, 0.0)
    ctx.close_path()


def speaker(ctx):
    base.polygon(ctx, [(-0.9, -0.3), (-0.45, -0.3), (0.05, -0.75), (0.05, 0.75), (-0.45, 0.3),
                       (-0.9, 0.3)])
    for r in (0.45, 0.78):
        ctx.new_sub_path()
        ctx.arc(0.05, 0, r + 0.09, -0.8, 0.8)
        ctx.arc_negative(0.05, 0, r - 0.05, 0.8, -0.8)
        ctx.close_path()


def note(ctx):
    for x in (-0.45, 0.6):
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(x - 0.17, 0.6)
        ctx.scale(1.25, 1.0)
        ctx.arc(0, 0, 0.24, 0, 2 * math.pi)
        ctx.restore()
    base.polygon(ctx, [(-0.32, 0.6), (-0.32, -0.55), (0.75, -0.85), (0.75, 0.6), (0.6, 0.6),
                       (0.6, -0.45), (-0.17, -0.25), (-0.17, 0.6)])


def sparkle(ctx):
    base.star_path(ctx, -0.15, 0.1, 0.8, 0.2, points=4, turn=-90)
    base.star_path(ctx, 0.55, -0.55, 0.38, 0.1, points=4, turn=-90)


def crown(ctx):
    base.polygon(ctx, [(-0.9, -0.45), (-0.45, 0.0), (0.0, -0.75), (0.45, 0.0), (0.9, -0.45),
                       (0.72, 0.55), (-0.72, 0.55)])
    _rect(ctx, -0.72, 0.65, 0.72, 0.88)


def window(ctx):
    """A window frame with its title bar (windowed mode)."""
    ctx.new_sub_path()
    ctx.rectangle(-0.9, -0.75, 1.8, 1.5)
    ctx.new_sub_path()
    ctx.rectangle(-0.72, -0.35, 1.44, 0.92)


def fullscreen(ctx):
    """Four corners pointing outwards (fullscreen mode)."""
    for sx in (-1, 1):
        for sy in (-1, 1):
            base.polygon(ctx, [(sx * 0.9, sy * 0.9), (sx * 0.3, sy * 0.9), (sx * 0.3, sy * 0.68),
                               (sx * 0.68, sy * 0.68), (sx * 0.68, sy * 0.3), (sx * 0.9, sy * 0.3)])


def person(ctx):
    ctx.new_sub_path()
    ctx.arc(0, -0.42, 0.38, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.move_to(-0.85, 0.92)
    ctx.curve_to(-0.85, 0.1, 0.85, 0.1, 0.85, 0.92)
    ctx.close_path()


def swap(ctx):
    """Two arrows passing each other (change, switch)."""
    base.polygon(ctx, [(-0.9, -0.32), (0.35, -0.32), (0.35, -0.65), (0.92, -0.2), (0.35, 0.25),
                       (0.35, -0.08), (-0.9, -0.08)])
    base.polygon(ctx, [(0.9, 0.32), (-0.35, 0.32), (-0.35, 0.65), (-0.92, 0.2), (-0.35, -0.25),
                       (-0.35, 0.08), (0.9, 0.08)])


def grip(ctx):
    for y in (-0.45, 0.0, 0.45):
        _rect(ctx, -0.75, y - 0.12, 0.75, y + 0.12)


SYMBOLS = {
    "arrow_right": arrow_right,
    "chevron_right": chevron_right,
    "double_chevron_up": double_chevron_up,
    "cross": cross, "check": check, "plus": plus, "minus": minus,
    "restart": restart, "grid": grid,
    "pause": pause, "play": play, "fast": fast, "gear": gear,
    "home": home, "bag": bag, "lock": lock, "star": star, "skull": skull,
    "flag": flag, "speaker": speaker, "note": note, "sparkle": sparkle, "crown": crown,
    "window": window, "fullscreen": fullscreen, "grip": grip,
    "person": person, "swap": swap,
}

# Symbols with holes, filled by the even-odd rule; the others are unions of
# their parts (non-zero winding), so overlapping parts stay filled.
EVEN_ODD = {"skull", "grid", "lock", "window", "gear"}

# Mirrored and turned forms: name -> (base symbol, degrees, mirror x).
VARIANTS = {
    "arrow_left": ("arrow_right", 0, True),
    "arrow_up": ("arrow_right", -90, False),
    "arrow_down": ("arrow_right", 90, False),
    "chevron_left": ("chevron_right", 0, True),
    "chevron_up": ("chevron_right", -90, False),
    "chevron_down": ("chevron_right", 90, False),
}


def path(ctx, name, cx, cy, size):
    """Builds a symbol's path centred on (cx, cy), size pixels across, and
    sets the fill rule it needs."""
    turn, mirror = 0, False
    if name in VARIANTS:
        name, turn, mirror = VARIANTS[name]
    if name not in SYMBOLS:
        raise ValueError("unknown symbol %r" % name)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if name in EVEN_ODD else cairo.FILL_RULE_WINDING)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(size / 2.0 * (-1 if mirror else 1), size / 2.0)
    ctx.rotate(math.radians(turn))
    SYMBOLS[name](ctx)
    ctx.restore()


def draw(ctx, name, cx, cy, size, fill, outline=(0.04, 0.06, 0.12, 0.9), outline_width=None,
         shadow=True):
    """A filled symbol with a dark outline and a small drop shadow."""
    width = size * 0.06 if outline_width is None else outline_width
    ctx.save()
    if shadow:
        path(ctx, name, cx, cy + size * 0.06, size)
        base.fill_outlined(ctx, (0, 0, 0, 0.35), (0, 0, 0, 0.35), width)
    path(ctx, name, cx, cy, size)
    base.fill_outlined(ctx, fill, outline, width)
    ctx.restore()
