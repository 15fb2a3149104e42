"""Small symbols drawn into a box centred at (x, y) of size r (about the
symbol's half size): coins, gems, stars, chevrons, flames, drops, spirals and
the like. The UI icons and the animated UI sprites share them."""

import math

import cairo

from .. import canvas
from . import art

GOLD = "#f2c23a"
GEM = "#46d8f0"


def coin(ctx, x, y, r, gold=GOLD, mark=True):
    art.ellipse_path(ctx, x, y, r, r)
    art.fill_outlined(ctx, art.radial(x, y, r, [(0, art.shaded(gold, 0.45)), (0.7, gold),
                                                (1, art.shaded(gold, -0.3))],
                                      fx=x - r * 0.3, fy=y - r * 0.35), max(1.0, r * 0.14))
    art.ellipse_path(ctx, x, y, r * 0.68, r * 0.68)
    art.stroke(ctx, art.shaded(gold, -0.35), max(0.8, r * 0.1), 0.8)
    if mark:
        art.star_path(ctx, x, y, r * 0.42, r * 0.18, 4)
        canvas.set_color(ctx, art.shaded(gold, 0.6))
        ctx.fill()


def gem(ctx, x, y, r, color=GEM):
    """A cut gem: a crown over a pointed pavilion, facets lit from the upper left."""
    top, girdle, bottom = y - r * 0.75, y - r * 0.2, y + r
    points = [(x - r * 0.5, top), (x + r * 0.5, top), (x + r, girdle), (x, bottom), (x - r, girdle)]
    art.polygon_path(ctx, points)
    art.fill_outlined(ctx, art.linear(x - r, top, x + r, bottom,
                                      [(0, art.shaded(color, 0.55)), (0.5, color),
                                       (1, art.shaded(color, -0.45))]), max(1.0, r * 0.12))
    art.polygon_path(ctx, [(x - r * 0.5, top), (x + r * 0.5, top), (x + r * 0.3, girdle),
                           (x - r * 0.3, girdle)])
    canvas.set_color(ctx, "#ffffff", 0.45)
    ctx.fill()
    ctx.move_to(x - r * 0.3, girdle)
    ctx.line_to(x, bottom)
    ctx.line_to(x + r * 0.3, girdle)
    art.stroke(ctx, art.shaded(color, -0.5), max(0.6, r * 0.07), 0.7)


def star(ctx, x, y, r, color=GOLD):
    art.star_path(ctx, x, y, r, r * 0.45, 5)
    art.fill_outlined(ctx, art.radial(x, y, r, [(0, art.shaded(color, 0.5)), (1, color)],
                                      fx=x - r * 0.2, fy=y - r * 0.3), max(1.0, r * 0.15))


def chevron(ctx, x, y, r, color, up=True):
    k = -1 if up else 1
    art.polygon_path(ctx, [(x - r, y - k * r * 0.35), (x, y + k * r * 0.55), (x + r, y - k * r * 0.35),
                           (x + r, y + k * 0.15 * r), (x, y + k * r * 1.05),
                           (x - r, y + k * 0.15 * r)])
    art.fill_outlined(ctx, art.linear(x, y - r, x, y + r, [(0, art.shaded(color, 0.4)),
                                                            (1, art.shaded(color, -0.2))]),
                      max(1.0, r * 0.14))


def flame(ctx, x, y, r, outer="#f0602a", inner="#ffd24a"):
    def tongue(cy, s):
        ctx.move_to(x, cy - s * 1.2)
        ctx.curve_to(x + s * 0.3, cy - s * 0.6, x + s * 0.95, cy - s * 0.2, x + s * 0.75, cy + s * 0.45)
        ctx.curve_to(x + s * 0.6, cy + s * 0.95, x - s * 0.6, cy + s * 0.95, x - s * 0.75, cy + s * 0.45)
        ctx.curve_to(x - s * 0.9, cy - s * 0.05, x - s * 0.35, cy - s * 0.35, x, cy - s * 1.2)
        ctx.close_path()
    tongue(y, r)
    art.fill_outlined(ctx, outer, max(1.0, r * 0.12))
    tongue(y + r * 0.3, r * 0.55)
    canvas.set_color(ctx, inner)
    ctx.fill()


def drop(ctx, x, y, r, color):
    ctx.move_to(x, y - r * 1.1)
    ctx.curve_to(x + r * 0.35, y - r * 0.45, x + r * 0.85, y, x + r * 0.8, y + r * 0.35)
    ctx.curve_to(x + r * 0.75, y + r * 0.95, x - r * 0.75, y + r * 0.95, x - r * 0.8, y + r * 0.35)
    ctx.curve_to(x - r * 0.85, y, x - r * 0.35, y - r * 0.45, x, y - r * 1.1)
    ctx.close_path()
    art.fill_outlined(ctx, art.radial(x, y + r * 0.3, r, [(0, art.shaded(color, 0.45)), (1, color)],
                                      fx=x - r * 0.3, fy=y), max(1.0, r * 0.12))
    art.ellipse_path(ctx, x - r * 0.3, y + r * 0.15, r * 0.16, r * 0.24)
    canvas.set_color(ctx, "#ffffff", 0.75)
    ctx.fill()


def spiral(ctx, x, y, r, color, turn=0.0, arms=2, width=None):
    for arm in range(arms):
        ctx.new_path()
        for i in range(30):
            t = i / 29.0
            a = turn + arm * 2 * math.pi / arms + t * 3.4
            px, py = x + math.cos(a) * r * t, y + math.sin(a) * r * t
            ctx.line_to(px, py)
        art.stroke(ctx, color, width or max(1.2, r * 0.22))


def crosshair(ctx, x, y, r, color):
    art.ellipse_path(ctx, x, y, r * 0.7, r * 0.7)
    art.stroke(ctx, color, max(1.2, r * 0.2))
    for i in range(4):
        a = i * math.pi / 2
        ctx.move_to(x + math.cos(a) * r * 0.35, y + math.sin(a) * r * 0.35)
        ctx.line_to(x + math.cos(a) * r, y + math.sin(a) * r)
    art.stroke(ctx, color, max(1.2, r * 0.2), cap=cairo.LINE_CAP_BUTT)
    art.ellipse_path(ctx, x, y, r * 0.16, r * 0.16)
    canvas.set_color(ctx, color)
    ctx.fill()


def rings(ctx, x, y, r, color):
    art.star_path(ctx, x, y, r * 0.55, r * 0.25, 8)
    canvas.set_color(ctx, "#fff0c0")
    ctx.fill()
    for k, a in ((0.72, 0.95), (1.0, 0.6)):
        art.ellipse_path(ctx, x, y, r * k, r * k)
        art.stroke(ctx, color, max(1.0, r * 0.16), a)


def hammer(ctx, x, y, r, head="#b8c0c8", handle="#8a5a2e"):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(-35))
    canvas.rounded_rect(ctx, -r * 0.14, -r * 0.3, r * 0.28, r * 1.35, r * 0.1)
    art.fill_outlined(ctx, handle, max(1.0, r * 0.1))
    canvas.rounded_rect(ctx, -r * 0.75, -r * 0.95, r * 1.5, r * 0.7, r * 0.15)
    art.fill_outlined(ctx, art.linear(0, -r * 0.95, 0, -r * 0.25, [(0, art.shaded(head, 0.35)),
                                                                  (1, art.shaded(head, -0.3))]),
                      max(1.0, r * 0.12))
    ctx.restore()


def wing(ctx, x, y, r, color="#f4f6fa"):
    ctx.move_to(x - r * 0.9, y + r * 0.6)
    ctx.curve_to(x - r * 0.6, y - r * 0.4, x + r * 0.2, y - r * 0.95, x + r, y - r * 0.9)
    ctx.curve_to(x + r * 0.8, y - r * 0.55, x + r * 0.75, y - r * 0.4, x + r * 0.55, y - r * 0.25)
    ctx.curve_to(x + r * 0.7, y - r * 0.15, x + r * 0.6, y, x + r * 0.35, y + r * 0.1)
    ctx.curve_to(x + r * 0.45, y + r * 0.25, x + r * 0.3, y + r * 0.35, x + r * 0.05, y + r * 0.4)
    ctx.curve_to(x - r * 0.2, y + r * 0.55, x - r * 0.5, y + r * 0.6, x - r * 0.9, y + r * 0.6)
    ctx.close_path()
    art.fill_outlined(ctx, art.linear(x, y - r, x, y + r, [(0, color), (1, art.shaded(color, -0.25))]),
                      max(1.0, r * 0.12))


def dazed(ctx, x, y, r, color="#ffe066"):
    """Stars circling over a head."""
    art.ellipse_path(ctx, x, y + r * 0.2, r * 0.8, r * 0.38)
    art.stroke(ctx, art.shaded(color, -0.25), max(1.0, r * 0.14), 0.9)
    for a in (-2.5, -0.6, 1.3):
        star(ctx, x + math.cos(a) * r * 0.72, y + r * 0.2 + math.sin(a) * r * 0.38, r * 0.55, color)


def shield(ctx, x, y, r, color):
    ctx.move_to(x, y - r)
    ctx.curve_to(x + r * 0.5, y - r * 0.7, x + r * 0.8, y - r * 0.75, x + r * 0.85, y - r * 0.7)
    ctx.curve_to(x + r * 0.9, y + r * 0.1, x + r * 0.5, y + r * 0.7, x, y + r)
    ctx.curve_to(x - r * 0.5, y + r * 0.7, x - r * 0.9, y + r * 0.1, x - r * 0.85, y - r * 0.7)
    ctx.curve_to(x - r * 0.8, y - r * 0.75, x - r * 0.5, y - r * 0.7, x, y - r)
    ctx.close_path()
    art.fill_outlined(ctx, art.linear(x - r, y - r, x + r, y + r, [(0, art.shaded(color, 0.4)),
                                                                  (1, art.shaded(color, -0.3))]),
                      max(1.0, r * 0.13))


def swords(ctx, x, y, r, blade="#e8ecf0", hilt="#c9a44c"):
    for side in (-1, 1):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(side * math.radians(40))
        art.polygon_path(ctx, [(-r * 0.11, r * 0.45), (-r * 0.11, -r * 0.8), (0, -r * 1.0),
                               (r * 0.11, -r * 0.8), (r * 0.11, r * 0.45)])
        art.fill_outlined(ctx, blade, max(1.0, r * 0.1))
        canvas.rounded_rect(ctx, -r * 0.38, r * 0.42, r * 0.76, r * 0.16, r * 0.06)
        art.fill_outlined(ctx, hilt, max(0.8, r * 0.08))
        canvas.rounded_rect(ctx, -r * 0.08, r * 0.56, r * 0.16, r * 0.36, r * 0.06)
        art.fill_outlined(ctx, "#6a4424", max(0.8, r * 0.08))
        ctx.restore()


def plus(ctx, x, y, r, color):
    w = r * 0.42
    art.polygon_path(ctx, [(x - w / 2, y - r), (x + w / 2, y - r), (x + w / 2, y - w / 2),
                           (x + r, y - w / 2), (x + r, y + w / 2), (x + w / 2, y + w / 2),
                           (x + w / 2, y + r), (x - w / 2, y + r), (x - w / 2, y + w / 2),
                           (x - r, y + w / 2), (x - r, y - w / 2), (x - w / 2, y - w / 2)])
    art.fill_outlined(ctx, color, max(1.0, r * 0.14))


def arrow(ctx, x, y, r, color, down=True):
    k = 1 if down else -1
    art.polygon_path(ctx, [(x - r * 0.28, y - k * r), (x + r * 0.28, y - k * r),
                           (x + r * 0.28, y + k * r * 0.05), (x + r * 0.7, y + k * r * 0.05),
                           (x, y + k * r), (x - r * 0.7, y + k * r * 0.05),
                           (x - r * 0.28, y + k * r * 0.05)])
    art.fill_outlined(ctx, color, max(1.0, r * 0.13))


def bolt(ctx, x, y, r, color="#fff27a"):
    art.polygon_path(ctx, [(x + r * 0.2, y - r), (x - r * 0.55, y + r * 0.1), (x - r * 0.05, y + r * 0.1),
                           (x - r * 0.3, y + r), (x + r * 0.6, y - r * 0.2), (x + r * 0.08, y - r * 0.2),
                           (x + r * 0.45, y - r)])
    art.fill_outlined(ctx, color, max(1.0, r * 0.12))
