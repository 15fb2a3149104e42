"""Small coloured drawings for icons and emblems: the four tower lines, the
spells, the hardcore units, and items (coins, gems, hearts, chests).

Every figure draws in unit space: centre (0, 0), the figure within a radius
of about 1, y down; the caller scales and places it. Figures take a "colors"
object (Colors) for the palette and the accent colour of their emblem."""

import math

import cairo

from ... import canvas
from . import base

LINE = 0.045


class Colors:
    def __init__(self, theme, accent):
        self.theme = theme
        self.accent = theme.color(accent) if accent else theme.color("rim")

    def __call__(self, name):
        return self.theme.color(name)

    @property
    def ink(self):
        return self.theme.color("ink")


def fill(ctx, colors, paint, width=LINE):
    base.fill_outlined(ctx, paint, colors.ink, width)


def vgrad(y0, y1, top, bottom):
    return base.linear(0, y0, 0, y1, [(0, top), (1, bottom)])


def lit(color, k=0.35):
    return canvas.shade(color, k)


def dim(color, k=0.35):
    return canvas.shade(color, -k)


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


STONE = ("#c9c1ae", "#7d7462")


def stone_lines(ctx, x0, x1, ys):
    ctx.save()
    ctx.set_line_width(0.025)
    ctx.set_source_rgba(0, 0, 0, 0.3)
    for y in ys:
        ctx.move_to(x0, y)
        ctx.line_to(x1, y)
    ctx.stroke()
    ctx.restore()


# --- towers ---------------------------------------------------------------

def tower_dart(ctx, colors):
    """A stone tower carrying a crossbow that points up."""
    base.polygon(ctx, [(-0.42, 0.9), (0.42, 0.9), (0.32, 0.05), (-0.32, 0.05)])
    fill(ctx, colors, vgrad(0.05, 0.9, *STONE))
    stone_lines(ctx, -0.38, 0.38, (0.33, 0.62))
    base.polygon(ctx, [(-0.46, 0.1), (0.46, 0.1), (0.46, -0.12), (0.3, -0.12), (0.3, -0.02),
                       (0.1, -0.02), (0.1, -0.12), (-0.1, -0.12), (-0.1, -0.02), (-0.3, -0.02),
                       (-0.3, -0.12), (-0.46, -0.12)])
    fill(ctx, colors, vgrad(-0.12, 0.1, lit(STONE[0], 0.2), STONE[1]))
    ctx.rectangle(-0.07, -0.85, 0.14, 0.8)                 # stock
    fill(ctx, colors, vgrad(-0.85, 0, "#b07a45", "#6a4322"))
    ctx.new_path()                                          # bow
    ctx.move_to(-0.72, -0.38)
    ctx.curve_to(-0.45, -0.8, 0.45, -0.8, 0.72, -0.38)
    ctx.line_to(0.6, -0.3)
    ctx.curve_to(0.38, -0.62, -0.38, -0.62, -0.6, -0.3)
    ctx.close_path()
    fill(ctx, colors, vgrad(-0.8, -0.3, lit(colors.accent), dim(colors.accent)))
    ctx.save()
    ctx.set_line_width(0.03)
    ctx.set_source_rgba(*colors("cream"))
    ctx.move_to(-0.66, -0.34)
    ctx.line_to(0, -0.3)
    ctx.line_to(0.66, -0.34)
    ctx.stroke()
    ctx.restore()
    base.polygon(ctx, [(0, -1.0), (0.12, -0.8), (-0.12, -0.8)])   # bolt tip
    fill(ctx, colors, colors("silver"))


def tower_cannon(ctx, colors):
    """A round stone turret with an iron barrel pointing up and right."""
    ctx.save()
    ctx.rotate(math.radians(-40))
    canvas.rounded_rect(ctx, -0.18, -1.0, 0.36, 1.0, 0.08)
    fill(ctx, colors, base.linear(-0.18, 0, 0.18, 0, [(0, "#2a2f38"), (0.35, "#7b8494"), (1, "#20252d")]))
    canvas.rounded_rect(ctx, -0.24, -1.02, 0.48, 0.16, 0.06)
    fill(ctx, colors, base.linear(-0.24, 0, 0.24, 0, [(0, "#3a404b"), (0.4, "#a3acba"), (1, "#2a2f38")]))
    ctx.restore()
    ctx.new_path()
    ctx.move_to(-0.62, 0.05)
    ctx.line_to(-0.62, 0.72)
    ctx.curve_to(-0.62, 0.98, 0.62, 0.98, 0.62, 0.72)
    ctx.line_to(0.62, 0.05)
    ctx.close_path()
    fill(ctx, colors, vgrad(0.05, 0.95, *STONE))
    stone_lines(ctx, -0.6, 0.6, (0.4, 0.68))
    ellipse(ctx, 0, 0.05, 0.62, 0.22)
    fill(ctx, colors, vgrad(-0.17, 0.27, lit(colors.accent), dim(colors.accent)))
    ellipse(ctx, 0, 0.03, 0.42, 0.12)
    fill(ctx, colors, "#3b3026", 0.02)


def tower_artillery(ctx, colors):
    """A squat mortar on a wooden platform."""
    base.polygon(ctx, [(-0.8, 0.9), (0.8, 0.9), (0.6, 0.38), (-0.6, 0.38)])
    fill(ctx, colors, vgrad(0.38, 0.9, "#b98552", "#5e3b1c"))
    stone_lines(ctx, -0.72, 0.72, (0.64,))
    ctx.save()
    ctx.translate(0.02, 0.4)
    ctx.rotate(math.radians(18))
    base.polygon(ctx, [(-0.4, 0.0), (0.4, 0.0), (0.3, -0.95), (-0.3, -0.95)])
    fill(ctx, colors, base.linear(-0.4, 0, 0.4, 0, [(0, "#4a3a22"), (0.35, "#c89a50"), (1, "#3e3019")]))
    ctx.rectangle(-0.37, -0.42, 0.74, 0.13)
    fill(ctx, colors, colors.accent, 0.03)
    ellipse(ctx, 0, -0.95, 0.31, 0.1)
    fill(ctx, colors, "#1e1710", 0.03)
    ctx.restore()
    ellipse(ctx, 0, 0.42, 0.34, 0.14)
    fill(ctx, colors, vgrad(0.3, 0.56, "#8c8c8c", "#3c3c3c"))


def tower_totem(ctx, colors):
    """A carved totem pole with a glowing orb on top."""
    wood = ("#c7955a", "#6b4422")
    for i, (y0, y1) in enumerate(((0.42, 0.92), (-0.08, 0.42), (-0.5, -0.08))):
        canvas.rounded_rect(ctx, -0.3, y0, 0.6, y1 - y0, 0.06)
        fill(ctx, colors, vgrad(y0, y1, lit(wood[0], 0.1 * i), wood[1]))
        for ex in (-0.12, 0.12):
            ellipse(ctx, ex, y0 + 0.16, 0.06, 0.045)
            fill(ctx, colors, colors.accent, 0.02)
        ctx.rectangle(-0.14, y0 + 0.3, 0.28, 0.07)
        fill(ctx, colors, "#3a2412", 0.015)
    for side in (-1, 1):        # wings of the top block
        base.polygon(ctx, [(side * 0.3, -0.45), (side * 0.78, -0.62), (side * 0.6, -0.3), (side * 0.3, -0.2)])
        fill(ctx, colors, vgrad(-0.62, -0.2, lit(colors.accent), dim(colors.accent)))
    ctx.set_source(base.radial(0, -0.72, 0.45, [(0, base.alpha(lit(colors.accent, 0.6), 0.9)),
                                                 (1, base.alpha(colors.accent, 0))]))
    ctx.arc(0, -0.72, 0.45, 0, 2 * math.pi)
    ctx.fill()
    ctx.arc(0, -0.72, 0.2, 0, 2 * math.pi)
    fill(ctx, colors, base.radial(-0.06, -0.78, 0.22, [(0, "#ffffff"), (1, lit(colors.accent, 0.3))]))


# --- branch badges (small, drawn over a tower) ------------------------------

def drop(ctx, colors, color="poison"):
    ctx.new_path()
    ctx.move_to(0, -0.95)
    ctx.curve_to(0.35, -0.4, 0.7, 0.0, 0.7, 0.35)
    ctx.arc(0, 0.35, 0.7, 0, math.pi)
    ctx.curve_to(-0.7, 0.0, -0.35, -0.4, 0, -0.95)
    ctx.close_path()
    c = colors(color)
    fill(ctx, colors, base.radial(-0.2, 0.1, 1.0, [(0, lit(c, 0.5)), (1, dim(c, 0.3))]), 0.07)
    ellipse(ctx, -0.25, 0.25, 0.12, 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


def skewer(ctx, colors):
    ctx.save()
    ctx.rotate(math.radians(45))
    ctx.rectangle(-0.09, -0.55, 0.18, 1.45)
    fill(ctx, colors, "#8a5a2e", 0.06)
    base.polygon(ctx, [(0, -1.05), (0.26, -0.5), (-0.26, -0.5)])
    fill(ctx, colors, base.linear(-0.26, 0, 0.26, 0, [(0, "#dfe6ee"), (1, "#7f8a99")]), 0.06)
    for dy in (0.55, 0.75):
        base.polygon(ctx, [(0, dy), (0.3, dy + 0.25), (0, dy + 0.12), (-0.3, dy + 0.25)])
        fill(ctx, colors, colors("red"), 0.04)
    ctx.restore()


def flame(ctx, colors, color="fire"):
    c = colors(color)
    for scale, paint in ((1.0, base.linear(0, -1, 0, 1, [(0, lit(c, 0.3)), (1, dim(c, 0.2))])),
                         (0.55, base.linear(0, -1, 0, 1, [(0, "#fff6b0"), (1, "#ffc030")]))):
        ctx.save()
        ctx.translate(0, 0.9 * (1 - scale) * 0.9)
        ctx.scale(scale, scale)
        ctx.new_path()
        ctx.move_to(0, 0.9)
        ctx.curve_to(-0.75, 0.9, -0.85, 0.2, -0.45, -0.25)
        ctx.curve_to(-0.4, 0.05, -0.25, 0.1, -0.15, 0.05)
        ctx.curve_to(-0.3, -0.4, 0.0, -0.75, 0.1, -1.0)
        ctx.curve_to(0.2, -0.6, 0.85, -0.3, 0.75, 0.35)
        ctx.curve_to(0.7, 0.75, 0.4, 0.9, 0, 0.9)
        ctx.close_path()
        ctx.restore()
        fill(ctx, colors, paint, 0.06 if scale == 1.0 else 0.0)


def burst(ctx, colors):
    base.star_path(ctx, 0, 0, 1.0, 0.45, points=8, turn=-90)
    fill(ctx, colors, base.radial(0, 0, 1, [(0, "#fff7c0"), (0.5, colors("thunder")),
                                            (1, colors("fire"))]), 0.06)


def quake(ctx, colors):
    base.polygon(ctx, [(-1.0, 0.35), (1.0, 0.35), (1.0, 0.95), (-1.0, 0.95)])
    fill(ctx, colors, vgrad(0.35, 0.95, "#a77c4a", "#5b3d1f"), 0.06)
    base.polygon(ctx, [(-0.1, -0.9), (0.3, -0.3), (0.05, -0.25), (0.35, 0.35), (0.1, 0.35),
                       (-0.15, -0.1), (0.08, -0.15), (-0.35, -0.9)])
    fill(ctx, colors, colors("thunder"), 0.06)
    for x, y, r in ((-0.6, 0.2, 0.16), (0.65, 0.15, 0.2), (-0.3, 0.1, 0.1)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        fill(ctx, colors, "#8b7a66", 0.04)


def target(ctx, colors):
    for r, color in ((0.95, "#f4efe4"), (0.68, colors("red")), (0.42, "#f4efe4"), (0.18, colors("red"))):
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        fill(ctx, colors, color, 0.05)
    ctx.save()
    ctx.set_line_width(0.1)
    ctx.set_source_rgba(*colors.ink)
    for x0, y0, x1, y1 in ((-1.1, 0, -0.5, 0), (0.5, 0, 1.1, 0), (0, -1.1, 0, -0.5), (0, 0.5, 0, 1.1)):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
    ctx.stroke()
    ctx.restore()


def coin(ctx, colors, cx=0.0, cy=0.0, r=0.9):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill(ctx, colors, base.radial(cx - r * 0.3, cy - r * 0.3, r * 1.3,
                                  [(0, "#fff2a8"), (0.5, colors("coin")), (1, colors("gold_dark"))]),
         r * 0.08)
    ctx.arc(cx, cy, r * 0.7, 0, 2 * math.pi)
    ctx.set_line_width(r * 0.08)
    ctx.set_source_rgba(*base.alpha(colors("gold_dark"), 0.8))
    ctx.stroke()
    base.star_path(ctx, cx, cy + r * 0.03, r * 0.42, r * 0.18)
    ctx.set_source_rgba(*base.alpha(colors("gold_dark"), 0.9))
    ctx.fill()


def coins(ctx, colors):
    """A stack of coins."""
    for i in range(4):
        y = 0.7 - i * 0.28
        ellipse(ctx, -0.15, y + 0.1, 0.7, 0.26)
        fill(ctx, colors, colors("gold_dark"), 0.05)
        ellipse(ctx, -0.15, y, 0.7, 0.26)
        fill(ctx, colors, vgrad(y - 0.26, y + 0.26, "#fff0a0", colors("coin")), 0.05)
    coin(ctx, colors, 0.5, -0.45, 0.45)


def swirl(ctx, colors):
    ctx.arc(0, 0, 0.95, 0, 2 * math.pi)
    fill(ctx, colors, base.radial(0, 0, 0.95, [(0, "#0c0620"), (0.7, colors("support")),
                                               (1, "#d6b8ff")]), 0.06)
    ctx.save()
    ctx.set_line_width(0.12)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*colors("frost"))
    for k in range(3):
        ctx.new_path()
        for i in range(40):
            t = i / 39.0
            a = k * 2 * math.pi / 3 + t * 3.2
            r = 0.12 + t * 0.72
            ctx.line_to(r * math.cos(a), r * math.sin(a))
        ctx.stroke()
    ctx.restore()


# --- spells ----------------------------------------------------------------

def snowflake(ctx, colors):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for width, color in ((0.22, colors.ink), (0.12, "#eefaff")):
        ctx.set_line_width(width)
        ctx.set_source_rgba(*canvas.rgba(color))
        for k in range(6):
            a = math.radians(k * 60 - 90)
            ca, sa = math.cos(a), math.sin(a)
            ctx.move_to(0, 0)
            ctx.line_to(0.92 * ca, 0.92 * sa)
            for d, l in ((0.45, 0.28), (0.7, 0.2)):
                px, py = d * ca, d * sa
                for s in (-1, 1):
                    b = a + s * math.radians(50)
                    ctx.move_to(px, py)
                    ctx.line_to(px + l * math.cos(b), py + l * math.sin(b))
        ctx.stroke()
    ctx.restore()
    ctx.arc(0, 0, 0.16, 0, 2 * math.pi)
    fill(ctx, colors, colors("frost"), 0.04)


def poison_cloud(ctx, colors):
    c = colors("poison")
    ctx.new_path()
    for x, y, r in ((-0.45, 0.05, 0.42), (0.0, -0.3, 0.5), (0.45, 0.02, 0.42), (0.05, 0.2, 0.45)):
        ctx.new_sub_path()
        ctx.arc(x, y, r, 0, 2 * math.pi)
    fill(ctx, colors, vgrad(-0.8, 0.65, lit(c, 0.35), dim(c, 0.3)), 0.06)
    for x, y in ((-0.35, 0.75), (0.15, 0.85), (0.5, 0.62)):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(0.16, 0.16)
        drop(ctx, colors)
        ctx.restore()
    for ex in (-0.2, 0.2):          # a frown of eyes
        ellipse(ctx, ex, -0.12, 0.1, 0.13)
        ctx.set_source_rgba(*colors.ink)
        ctx.fill()


def bolt(ctx, colors):
    base.polygon(ctx, [(0.2, -1.0), (-0.55, 0.1), (-0.05, 0.1), (-0.3, 1.0), (0.6, -0.2), (0.08, -0.2),
                       (0.45, -1.0)])
    fill(ctx, colors, vgrad(-1, 1, "#fffbe0", colors("thunder")), 0.07)


def hammer(ctx, colors):
    ctx.save()
    ctx.rotate(math.radians(-30))
    canvas.rounded_rect(ctx, -0.09, -0.45, 0.18, 1.4, 0.06)
    fill(ctx, colors, base.linear(-0.09, 0, 0.09, 0, [(0, "#8a5a2e"), (0.5, "#c48a4c"), (1, "#5e3a1a")]))
    canvas.rounded_rect(ctx, -0.6, -0.9, 1.2, 0.5, 0.08)
    fill(ctx, colors, vgrad(-0.9, -0.4, "#fff0a8", colors("gold_dark")))
    ctx.rectangle(-0.62, -0.72, 1.24, 0.12)
    fill(ctx, colors, colors("rally"), 0.03)
    ctx.restore()
    for x, y, s in ((0.65, 0.2, 0.22), (0.45, 0.62, 0.14)):
        base.star_path(ctx, x, y, s, s * 0.3, points=4)
        fill(ctx, colors, "#fffbe0", 0.03)


# --- hardcore units --------------------------------------------------------

def ghoul(ctx, colors):
    skin = ("#a8c49a", "#4e6a48")
    ctx.new_path()                                  # hunched body with long arms
    ctx.move_to(-0.15, -0.55)
    ctx.curve_to(0.35, -0.6, 0.55, -0.2, 0.45, 0.2)
    ctx.line_to(0.7, 0.7)
    ctx.line_to(0.55, 0.78)
    ctx.line_to(0.28, 0.35)
    ctx.line_to(0.3, 0.92)
    ctx.line_to(0.1, 0.92)
    ctx.line_to(0.0, 0.45)
    ctx.line_to(-0.15, 0.92)
    ctx.line_to(-0.35, 0.92)
    ctx.line_to(-0.3, 0.3)
    ctx.line_to(-0.6, 0.75)
    ctx.line_to(-0.75, 0.65)
    ctx.curve_to(-0.55, 0.1, -0.6, -0.5, -0.15, -0.55)
    ctx.close_path()
    fill(ctx, colors, vgrad(-0.6, 0.9, *skin), 0.06)
    ctx.arc(0.05, -0.62, 0.28, 0, 2 * math.pi)      # head
    fill(ctx, colors, vgrad(-0.9, -0.35, skin[0], skin[1]), 0.06)
    for ex in (-0.04, 0.16):
        ctx.arc(ex, -0.65, 0.06, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 0.2, 0.15, 1)
        ctx.fill()
    for x in (0.62, -0.68):                         # claws
        base.polygon(ctx, [(x - 0.08, 0.7), (x + 0.1, 0.95), (x + 0.06, 0.7)])
        fill(ctx, colors, "#f1ead6", 0.02)


def ironback(ctx, colors):
    for x in (-0.5, -0.15, 0.2, 0.5):               # legs
        ctx.rectangle(x - 0.07, 0.35, 0.14, 0.5)
        fill(ctx, colors, "#3b3f48", 0.04)
    ctx.arc(0.72, 0.25, 0.22, 0, 2 * math.pi)        # head
    fill(ctx, colors, vgrad(0.0, 0.45, "#8d95a3", "#3e4350"), 0.05)
    ctx.arc(0.8, 0.2, 0.05, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 0.75, 0.2, 1)
    ctx.fill()
    ctx.new_path()                                  # domed shell
    ctx.move_to(-0.92, 0.45)
    ctx.curve_to(-0.92, -0.65, 0.78, -0.65, 0.78, 0.45)
    ctx.close_path()
    fill(ctx, colors, base.radial(-0.2, -0.3, 1.3, [(0, "#c9d1dc"), (0.5, "#6c7584"), (1, "#2a2e36")]), 0.06)
    ctx.save()
    ctx.set_line_width(0.05)
    ctx.set_source_rgba(0.1, 0.12, 0.15, 0.8)
    for x in (-0.45, -0.07, 0.3):
        ctx.move_to(x, 0.45)
        ctx.curve_to(x - 0.05, 0.0, x + 0.05, -0.25, x + 0.1, -0.33)
    ctx.stroke()
    ctx.restore()
    for x, y in ((-0.6, 0.2), (-0.25, -0.15), (0.1, -0.2), (0.45, 0.05)):
        ctx.arc(x, y, 0.05, 0, 2 * math.pi)
        fill(ctx, colors, "#e8edf2", 0.015)


def harpy(ctx, colors):
    feather = ("#c28a5a", "#5c3620")
    for side in (-1, 1):                            # wings
        ctx.new_path()
        ctx.move_to(side * 0.15, -0.2)
        ctx.curve_to(side * 0.5, -0.9, side * 0.95, -0.8, side * 1.0, -0.55)
        ctx.line_to(side * 0.82, -0.45)
        ctx.line_to(side * 0.9, -0.25)
        ctx.line_to(side * 0.7, -0.2)
        ctx.line_to(side * 0.75, 0.0)
        ctx.line_to(side * 0.5, 0.0)
        ctx.curve_to(side * 0.4, 0.1, side * 0.25, 0.1, side * 0.15, 0.15)
        ctx.close_path()
        fill(ctx, colors, vgrad(-0.9, 0.1, feather[0], feather[1]), 0.05)
    ellipse(ctx, 0, 0.2, 0.22, 0.42)                 # body
    fill(ctx, colors, vgrad(-0.2, 0.62, "#d8b08a", "#6a4428"), 0.05)
    ctx.arc(0, -0.32, 0.17, 0, 2 * math.pi)          # head
    fill(ctx, colors, vgrad(-0.5, -0.15, "#e8c8a8", "#9a6a44"), 0.05)
    base.polygon(ctx, [(-0.05, -0.28), (0.05, -0.28), (0, -0.16)])
    fill(ctx, colors, colors("gold"), 0.02)
    for x in (-0.1, 0.1):                           # talons
        base.polygon(ctx, [(x - 0.06, 0.58), (x + 0.06, 0.58), (x + 0.1, 0.85), (x, 0.75), (x - 0.1, 0.85)])
        fill(ctx, colors, "#3a2a1a", 0.03)


# --- items -----------------------------------------------------------------

def heart(ctx, colors):
    ctx.new_path()
    ctx.move_to(0, 0.9)
    ctx.curve_to(-0.6, 0.45, -1.0, 0.1, -0.95, -0.35)
    ctx.curve_to(-0.9, -0.9, -0.2, -1.0, 0, -0.5)
    ctx.curve_to(0.2, -1.0, 0.9, -0.9, 0.95, -0.35)
    ctx.curve_to(1.0, 0.1, 0.6, 0.45, 0, 0.9)
    ctx.close_path()
    c = colors("heart")
    fill(ctx, colors, base.radial(-0.3, -0.4, 1.3, [(0, lit(c, 0.45)), (0.6, c), (1, dim(c, 0.4))]), 0.07)
    ellipse(ctx, -0.48, -0.45, 0.16, 0.1)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


def gem(ctx, colors):
    top, girdle, bottom = -0.75, -0.2, 0.95
    base.polygon(ctx, [(-0.5, top), (0.5, top), (0.95, girdle), (0, bottom), (-0.95, girdle)])
    fill(ctx, colors, colors("gem_dark"), 0.07)
    facets = [([(-0.5, top), (0.0, top), (-0.3, girdle), (-0.95, girdle)], lit(colors("gem"), 0.5)),
              ([(0.0, top), (0.5, top), (0.95, girdle), (0.3, girdle)], colors("gem")),
              ([(0.0, top), (0.3, girdle), (-0.3, girdle)], lit(colors("gem"), 0.25)),
              ([(-0.95, girdle), (-0.3, girdle), (0, bottom)], colors("gem")),
              ([(-0.3, girdle), (0.3, girdle), (0, bottom)], lit(colors("gem"), 0.15))]
    for points, color in facets:
        base.polygon(ctx, points)
        ctx.set_source_rgba(*canvas.rgba(color))
        ctx.fill()
    base.polygon(ctx, [(-0.5, top), (0.5, top), (0.95, girdle), (0, bottom), (-0.95, girdle)])
    ctx.set_line_width(0.05)
    ctx.set_source_rgba(*colors.ink)
    ctx.stroke()
    base.star_path(ctx, -0.4, -0.45, 0.22, 0.06, points=4)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def wave_flag(ctx, colors):
    ctx.rectangle(-0.7, -0.95, 0.14, 1.9)
    fill(ctx, colors, vgrad(-1, 1, "#d8c0a0", "#7a5a3a"), 0.05)
    ctx.new_path()
    ctx.move_to(-0.56, -0.9)
    ctx.curve_to(-0.1, -1.05, 0.25, -0.6, 0.9, -0.8)
    ctx.line_to(0.75, -0.4)
    ctx.line_to(0.9, 0.05)
    ctx.curve_to(0.25, 0.2, -0.1, -0.25, -0.56, -0.1)
    ctx.close_path()
    fill(ctx, colors, vgrad(-1, 0.2, lit(colors("red"), 0.2), dim(colors("red"), 0.3)), 0.05)
    ctx.save()
    ctx.translate(0.08, -0.45)
    ctx.scale(0.28, 0.28)
    base.star_path(ctx, 0, 0, 1, 0.42)
    ctx.restore()
    ctx.set_source_rgba(*colors("cream"))
    ctx.fill()


def up_arrow(ctx, colors, color="green"):
    base.polygon(ctx, [(0, -0.95), (0.8, -0.05), (0.32, -0.05), (0.32, 0.9), (-0.32, 0.9), (-0.32, -0.05),
                       (-0.8, -0.05)])
    c = colors(color)
    fill(ctx, colors, vgrad(-1, 1, lit(c, 0.4), dim(c, 0.25)), 0.08)


def coin_up(ctx, colors):
    coin(ctx, colors, -0.15, 0.12, 0.78)
    ctx.save()
    ctx.translate(0.55, -0.35)
    ctx.scale(0.5, 0.6)
    up_arrow(ctx, colors)
    ctx.restore()


def chest(ctx, colors):
    wood = ("#b57a42", "#5e3a1a")
    canvas.rounded_rect(ctx, -0.9, -0.1, 1.8, 0.95, 0.08)
    fill(ctx, colors, vgrad(-0.1, 0.85, *wood), 0.06)
    ctx.new_path()
    ctx.move_to(-0.9, -0.1)
    ctx.curve_to(-0.9, -0.85, 0.9, -0.85, 0.9, -0.1)
    ctx.close_path()
    fill(ctx, colors, vgrad(-0.7, -0.1, lit(wood[0], 0.2), wood[1]), 0.06)
    for x in (-0.55, 0.55):
        ctx.rectangle(x - 0.1, -0.7, 0.2, 1.55)
        fill(ctx, colors, vgrad(-0.7, 0.85, "#f2d27a", colors("gold_dark")), 0.03)
    canvas.rounded_rect(ctx, -0.18, -0.25, 0.36, 0.38, 0.05)
    fill(ctx, colors, vgrad(-0.25, 0.13, "#fff0a8", colors("gold_dark")), 0.04)
    for x, y in ((-0.25, -0.72), (0.2, -0.78), (0.0, -0.85)):
        coin(ctx, colors, x, y, 0.2)


def money_bag(ctx, colors):
    ctx.new_path()
    ctx.move_to(-0.3, -0.5)
    ctx.curve_to(-1.0, 0.0, -0.95, 0.9, 0.0, 0.9)
    ctx.curve_to(0.95, 0.9, 1.0, 0.0, 0.3, -0.5)
    ctx.close_path()
    fill(ctx, colors, vgrad(-0.5, 0.9, "#e2c28e", "#8a6232"), 0.06)
    base.polygon(ctx, [(-0.3, -0.5), (-0.5, -0.9), (0.0, -0.72), (0.5, -0.9), (0.3, -0.5)])
    fill(ctx, colors, vgrad(-0.9, -0.5, "#e2c28e", "#8a6232"), 0.05)
    ctx.rectangle(-0.35, -0.58, 0.7, 0.12)
    fill(ctx, colors, colors("red"), 0.03)
    coin(ctx, colors, 0.0, 0.28, 0.4)


def hourglass(ctx, colors):
    for y in (-0.9, 0.72):
        canvas.rounded_rect(ctx, -0.62, y, 1.24, 0.18, 0.05)
        fill(ctx, colors, vgrad(y, y + 0.18, "#c48a4c", "#5e3a1a"), 0.04)
    ctx.new_path()
    ctx.move_to(-0.45, -0.72)
    ctx.line_to(0.45, -0.72)
    ctx.curve_to(0.45, -0.25, 0.1, -0.1, 0.1, 0.0)
    ctx.curve_to(0.1, 0.1, 0.45, 0.25, 0.45, 0.72)
    ctx.line_to(-0.45, 0.72)
    ctx.curve_to(-0.45, 0.25, -0.1, 0.1, -0.1, 0.0)
    ctx.curve_to(-0.1, -0.1, -0.45, -0.25, -0.45, -0.72)
    ctx.close_path()
    fill(ctx, colors, base.alpha("#dff4ff", 0.55), 0.05)
    base.polygon(ctx, [(-0.3, -0.45), (0.3, -0.45), (0.05, -0.05), (-0.05, -0.05)])
    ctx.set_source_rgba(*colors("gold"))
    ctx.fill()
    base.polygon(ctx, [(-0.38, 0.7), (0.38, 0.7), (0.0, 0.35)])
    ctx.set_source_rgba(*colors("gold"))
    ctx.fill()


def dart(ctx, colors):
    ctx.save()
    ctx.rotate(math.radians(45))
    ctx.rectangle(-0.07, -0.4, 0.14, 1.2)
    fill(ctx, colors, "#8a5a2e", 0.05)
    base.polygon(ctx, [(0, -1.0), (0.2, -0.4), (-0.2, -0.4)])
    fill(ctx, colors, base.linear(-0.2, 0, 0.2, 0, [(0, "#ffffff"), (1, "#8a96a8")]), 0.05)
    for s in (-1, 1):
        base.polygon(ctx, [(0, 0.45), (s * 0.28, 0.85), (0, 0.7)])
        fill(ctx, colors, colors("dart"), 0.03)
    ctx.restore()
    base.star_path(ctx, -0.62, -0.62, 0.32, 0.08, points=4)
    fill(ctx, colors, "#fffbe0", 0.03)


def barrel(ctx, colors):
    ctx.save()
    ctx.rotate(math.radians(-20))
    canvas.rounded_rect(ctx, -0.95, -0.2, 1.7, 0.4, 0.1)
    fill(ctx, colors, vgrad(-0.2, 0.2, "#9aa3b2", "#2a2f38"), 0.05)
    canvas.rounded_rect(ctx, 0.65, -0.27, 0.25, 0.54, 0.06)
    fill(ctx, colors, vgrad(-0.27, 0.27, "#c0c8d4", "#3a404b"), 0.05)
    ctx.restore()
    ctx.save()                                       # the reach: a double arrow
    ctx.set_line_width(0.08)
    ctx.set_source_rgba(*colors("cream"))
    ctx.move_to(-0.8, 0.62)
    ctx.line_to(0.8, 0.62)
    ctx.stroke()
    ctx.restore()
    for s in (-1, 1):
        base.polygon(ctx, [(s * 0.95, 0.62), (s * 0.7, 0.45), (s * 0.7, 0.79)])
        fill(ctx, colors, colors("cream"), 0.03)


def leaf(ctx, colors, color="green"):
    c = colors(color)
    ctx.new_path()
    ctx.move_to(-0.75, 0.75)
    ctx.curve_to(-0.9, -0.2, -0.2, -0.9, 0.85, -0.85)
    ctx.curve_to(0.9, 0.2, 0.2, 0.9, -0.75, 0.75)
    ctx.close_path()
    fill(ctx, colors, base.linear(-0.8, 0.8, 0.8, -0.8, [(0, dim(c, 0.3)), (1, lit(c, 0.35))]), 0.06)
    ctx.save()
    ctx.set_line_width(0.06)
    ctx.set_source_rgba(*dim(c, 0.5))
    ctx.move_to(-0.9, 0.9)
    ctx.line_to(0.6, -0.6)
    for t in (-0.35, 0.0, 0.3):
        ctx.move_to(t, -t)
        ctx.line_to(t - 0.28, -t - 0.3)
        ctx.move_to(t, -t)
        ctx.line_to(t + 0.3, -t + 0.28)
    ctx.stroke()
    ctx.restore()


def laurel(ctx, colors):
    """A wreath of two leafy branches open at the top."""
    c = colors("gold")
    for side in (-1, 1):
        for i in range(9):
            t = 0.15 + i * 0.095
            a = math.pi / 2 + side * (t * math.pi * 0.95)
            x, y = 0.82 * math.cos(a), 0.82 * math.sin(a)
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(a + side * math.pi / 2 + side * 0.5)
            ellipse(ctx, 0, 0, 0.16, 0.065)
            ctx.restore()
            fill(ctx, colors, vgrad(y - 0.1, y + 0.1, lit(c, 0.3), dim(c, 0.25)), 0.025)


def hill_keep(ctx, colors):
    """A keep on a round hill under a moon (the maker's emblem)."""
    ctx.arc(0, 0, 0.98, 0, 2 * math.pi)
    fill(ctx, colors, base.radial(0, -0.3, 1.2, [(0, "#3d5a8a"), (1, "#121a30")]), 0.05)
    ctx.save()
    ctx.arc(0, 0, 0.95, 0, 2 * math.pi)
    ctx.clip()
    ctx.arc(0.42, -0.45, 0.18, 0, 2 * math.pi)
    ctx.set_source_rgba(*canvas.rgba("#fff2c8"))
    ctx.fill()
    ctx.new_path()
    ctx.move_to(-1.0, 1.0)
    ctx.curve_to(-0.7, 0.2, 0.7, 0.2, 1.0, 1.0)
    ctx.close_path()
    fill(ctx, colors, vgrad(0.3, 1.0, "#3e7a4a", "#1a3a22"), 0.0)
    base.polygon(ctx, [(-0.22, 0.42), (0.22, 0.42), (0.18, -0.2), (-0.18, -0.2)])
    fill(ctx, colors, vgrad(-0.2, 0.42, *STONE), 0.035)
    base.polygon(ctx, [(-0.26, -0.18), (0.26, -0.18), (0.26, -0.34), (0.15, -0.34), (0.15, -0.27),
                       (0.05, -0.27), (0.05, -0.34), (-0.05, -0.34), (-0.05, -0.27), (-0.15, -0.27),
                       (-0.15, -0.34), (-0.26, -0.34)])
    fill(ctx, colors, vgrad(-0.34, -0.18, lit(STONE[0], 0.2), STONE[1]), 0.035)
    canvas.rounded_rect(ctx, -0.05, 0.0, 0.1, 0.14, 0.05)
    ctx.set_source_rgba(*colors("glow"))
    ctx.fill()
    ctx.restore()
    ctx.arc(0, 0, 0.98, 0, 2 * math.pi)
    ctx.set_line_width(0.08)
    ctx.set_source(vgrad(-1, 1, colors("rim_light"), colors("rim_dark")))
    ctx.stroke()


def crest(ctx, colors):
    """The game's crest: a shield with a watchtower, crossed arrows behind
    it and a star above."""
    for angle in (-35, 35):                         # crossed arrows
        ctx.save()
        ctx.rotate(math.radians(angle))
        ctx.rectangle(-0.045, -1.0, 0.09, 1.95)
        fill(ctx, colors, "#8a5a2e", 0.03)
        base.polygon(ctx, [(0, -1.18), (0.13, -0.9), (-0.13, -0.9)])
        fill(ctx, colors, colors("silver"), 0.03)
        for dy in (0.72, 0.84):
            base.polygon(ctx, [(0, dy), (0.16, dy + 0.16), (0, dy + 0.08), (-0.16, dy + 0.16)])
            fill(ctx, colors, colors("red"), 0.02)
        ctx.restore()
    ctx.new_path()                                  # shield
    ctx.move_to(-0.62, -0.72)
    ctx.curve_to(-0.25, -0.62, 0.25, -0.62, 0.62, -0.72)
    ctx.curve_to(0.68, 0.1, 0.45, 0.6, 0.0, 0.9)
    ctx.curve_to(-0.45, 0.6, -0.68, 0.1, -0.62, -0.72)
    ctx.close_path()
    fill(ctx, colors, vgrad(-0.72, 0.9, lit(colors("rim_light"), 0.2), colors("rim_dark")), 0.05)
    ctx.save()
    ctx.translate(0, 0.03)
    ctx.scale(0.84, 0.86)
    ctx.new_path()
    ctx.move_to(-0.62, -0.72)
    ctx.curve_to(-0.25, -0.62, 0.25, -0.62, 0.62, -0.72)
    ctx.curve_to(0.68, 0.1, 0.45, 0.6, 0.0, 0.9)
    ctx.curve_to(-0.45, 0.6, -0.68, 0.1, -0.62, -0.72)
    ctx.close_path()
    ctx.restore()
    fill(ctx, colors, base.radial(-0.15, -0.35, 1.2, [(0, lit(colors.accent, 0.35)),
                                                      (1, dim(colors.accent, 0.45))]),
         0.0)
    base.polygon(ctx, [(-0.2, 0.55), (0.2, 0.55), (0.15, -0.2), (-0.15, -0.2)])   # watchtower
    fill(ctx, colors, vgrad(-0.2, 0.55, *STONE), 0.035)
    base.polygon(ctx, [(-0.26, -0.18), (0.26, -0.18), (0.26, -0.36), (0.14, -0.36), (0.14, -0.28),
                       (0.05, -0.28), (0.05, -0.36), (-0.05, -0.36), (-0.05, -0.28), (-0.14, -0.28),
                       (-0.14, -0.36), (-0.26, -0.36)])
    fill(ctx, colors, vgrad(-0.36, -0.18, lit(STONE[0], 0.2), STONE[1]), 0.035)
    canvas.rounded_rect(ctx, -0.06, 0.3, 0.12, 0.25, 0.06)
    ctx.set_source_rgba(*colors("ink"))
    ctx.fill()
    canvas.rounded_rect(ctx, -0.04, 0.0, 0.08, 0.12, 0.04)
    ctx.set_source_rgba(*colors("glow"))
    ctx.fill()
    base.star_path(ctx, 0, -0.95, 0.22, 0.09)
    fill(ctx, colors, vgrad(-1.17, -0.75, "#fff6c0", colors("gold")), 0.04)


FIGURES = {
    "tower_dart": tower_dart, "tower_cannon": tower_cannon, "tower_artillery": tower_artillery,
    "tower_totem": tower_totem,
    "drop": drop, "skewer": skewer, "flame": flame, "burst": burst, "quake": quake, "target": target,
    "coin": coin, "coins": coins, "swirl": swirl,
    "snowflake": snowflake, "poison_cloud": poison_cloud, "bolt": bolt, "hammer": hammer,
    "ghoul": ghoul, "ironback": ironback, "harpy": harpy,
    "heart": heart, "gem": gem, "wave_flag": wave_flag, "up_arrow": up_arrow, "coin_up": coin_up,
    "crest": crest, "leaf": leaf, "laurel": laurel, "hill_keep": hill_keep,
    "chest": chest, "money_bag": money_bag, "hourglass": hourglass, "dart": dart, "barrel": barrel,
}


def draw(ctx, name, cx, cy, radius, colors):
    if name not in FIGURES:
        raise ValueError("unknown figure %r" % name)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(radius, radius)
    FIGURES[name](ctx, colors)
    ctx.restore()
