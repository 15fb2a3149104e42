"""Still pictures of the UI sprite container, by kind: each [[frame]] of the
source names its layer, a kind registered here, its size [w, h] and the kind's
colours. Pictures the game tints (brush, bar, ring) are white with alpha."""

import math

import cairo

from .. import canvas
from . import art, glyphs
from .kinds import Kinds

kind = Kinds("frame")

BADGE = ("#3a4150", "#1a1e27")   # the dark round ground of every icon


def picture(spec):
    draw = kind.of(spec)
    w, h = (int(v) for v in spec["size"])
    surf, ctx = canvas.surface(w, h)
    draw(ctx, spec, w, h)
    return surf


def badge(ctx, w, h, rim, fill=BADGE):
    """A round icon ground with a coloured rim; returns its centre and radius."""
    x, y, r = w / 2.0, h / 2.0, min(w, h) / 2.0 - 1
    art.ellipse_path(ctx, x, y, r, r)
    art.fill_outlined(ctx, art.radial(x, y, r, [(0, fill[0]), (1, fill[1])],
                                      fx=x - r * 0.3, fy=y - r * 0.4), max(1.0, r * 0.08))
    art.ellipse_path(ctx, x, y, r * 0.86, r * 0.86)
    art.stroke(ctx, rim, max(1.2, r * 0.12), 0.95)
    art.ellipse_path(ctx, x - r * 0.2, y - r * 0.45, r * 0.5, r * 0.22)
    canvas.set_color(ctx, "#ffffff", 0.08)
    ctx.fill()
    return x, y, r


# --- pictures the game tints --------------------------------------------------

@kind("brush")
def brush(ctx, spec, w, h):
    """A soft white disc: solid in the middle, fading at the rim."""
    r = min(w, h) / 2.0
    ctx.set_source(art.radial(w / 2, h / 2, r, [(0, (1, 1, 1, 1)), (0.55, (1, 1, 1, 1)),
                                                (1, (1, 1, 1, 0))]))
    ctx.paint()


@kind("bar")
def bar(ctx, spec, w, h):
    """A white bar with round ends, a little denser along its top edge."""
    canvas.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2.0)
    ctx.set_source(art.linear(0, 0, 0, h, [(0, (1, 1, 1, 1)), (0.5, (1, 1, 1, 0.95)),
                                           (1, (1, 1, 1, 0.8))]))
    ctx.fill()


@kind("ring")
def ring(ctx, spec, w, h):
    """The range picture: a faint white disc with a bright rim, the rim at the
    picture's edge so that its width is the range's diameter."""
    x, y, r = w / 2.0, h / 2.0, min(w, h) / 2.0
    rim = float(spec.get("rim", 3))
    ctx.set_source(art.radial(x, y, r, [(0, (1, 1, 1, 0.06)), (0.8, (1, 1, 1, 0.14)),
                                        (0.97, (1, 1, 1, 0.3)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    art.ellipse_path(ctx, x, y, r - rim / 2 - 1, r - rim / 2 - 1)
    art.stroke(ctx, "#ffffff", rim, 0.9)


# --- map markers --------------------------------------------------------------

@kind("stars")
def stars(ctx, spec, w, h):
    count = int(spec["count"])
    r = h / 2.0 - 1
    step = (w - 2 * r - 2) / max(1, count - 1)
    for i in range(count):
        glyphs.star(ctx, r + 1 + i * step, h / 2.0 + 0.5, r, spec.get("color", glyphs.GOLD))


@kind("power_buff")
def power_buff(ctx, spec, w, h):
    x, y = w / 2.0, h / 2.0
    color = spec.get("color", "#ff9a2a")
    art.glow(ctx, x, y, min(w, h) / 2.0, color, 0.7)
    glyphs.chevron(ctx, x, y + h * 0.12, w * 0.3, color)
    glyphs.chevron(ctx, x, y - h * 0.18, w * 0.3, art.shaded(color, 0.3))


@kind("spot_boost")
def spot_boost(ctx, spec, w, h):
    x, y, r = badge(ctx, w, h, spec["rim"])
    if spec["glyph"] == "range":
        glyphs.crosshair(ctx, x, y, r * 0.72, spec["color"])
    else:
        glyphs.swords(ctx, x, y + r * 0.02, r * 0.95)


@kind("wave_hint")
def wave_hint(ctx, spec, w, h):
    x, y, r = badge(ctx, w, h, spec.get("rim", "#e04a3a"), ("#5a2a28", "#26100f"))
    glyphs.swords(ctx, x, y + r * 0.08, r * 0.72)


# --- menu pictures ------------------------------------------------------------

@kind("sell")
def sell(ctx, spec, w, h):
    x, y, r = badge(ctx, w, h, spec.get("rim", "#e0b44a"))
    glyphs.coin(ctx, x - r * 0.12, y + r * 0.12, r * 0.42)
    glyphs.coin(ctx, x + r * 0.22, y - r * 0.05, r * 0.42)
    glyphs.arrow(ctx, x + r * 0.38, y - r * 0.3, r * 0.34, "#7ee07a", down=False)


@kind("buy")
def buy(ctx, spec, w, h):
    x, y, r = badge(ctx, w, h, spec.get("rim", "#7ee07a"))
    art.ellipse_path(ctx, x, y + r * 0.28, r * 0.62, r * 0.3)
    art.fill_outlined(ctx, art.linear(0, y, 0, y + r * 0.6, [(0, "#b7ab94"), (1, "#7d725f")]),
                      max(1.0, r * 0.06))
    glyphs.plus(ctx, x, y - r * 0.18, r * 0.42, "#7ee07a")


@kind("rank")
def rank(ctx, spec, w, h):
    """An upgrade badge: as many chevrons as the rank."""
    x, y, r = badge(ctx, w, h, spec["rim"])
    count = int(spec["count"])
    span = r * 0.42 * (count - 1)
    for i in range(count):
        glyphs.chevron(ctx, x, y + span / 2 - i * r * 0.42 + r * 0.08, r * 0.5, spec["color"])


@kind("ability")
def ability(ctx, spec, w, h):
    x, y, r = badge(ctx, w, h, spec["rim"])
    draw = ABILITY_GLYPHS[spec["glyph"]]
    draw(ctx, x, y, r * 0.62, spec.get("color"))


ABILITY_GLYPHS = {
    "acid": lambda ctx, x, y, r, c: glyphs.drop(ctx, x, y, r, c or "#7be03a"),
    "beam": lambda ctx, x, y, r, c: glyphs.crosshair(ctx, x, y, r * 1.05, c or "#ff6a5a"),
    "aoe": lambda ctx, x, y, r, c: glyphs.rings(ctx, x, y, r * 1.05, c or "#ffb040"),
    "burn": lambda ctx, x, y, r, c: glyphs.flame(ctx, x, y + r * 0.1, r * 0.95),
    "dazed": lambda ctx, x, y, r, c: glyphs.dazed(ctx, x, y, r, c or "#ffe066"),
    "hammer": lambda ctx, x, y, r, c: glyphs.hammer(ctx, x + r * 0.1, y + r * 0.15, r * 1.05),
    "money": lambda ctx, x, y, r, c: glyphs.coin(ctx, x, y, r * 0.95),
    "portal": lambda ctx, x, y, r, c: glyphs.spiral(ctx, x, y, r * 1.05, c or "#c07aff"),
    "wing": lambda ctx, x, y, r, c: glyphs.wing(ctx, x, y, r * 1.05),
    "might1": lambda ctx, x, y, r, c: glyphs.chevron(ctx, x, y, r * 0.9, c or "#e0e4ea"),
    "might2": lambda ctx, x, y, r, c: (glyphs.chevron(ctx, x, y + r * 0.38, r * 0.85, c or glyphs.GOLD),
                                       glyphs.chevron(ctx, x, y - r * 0.38, r * 0.85, c or glyphs.GOLD)),
}


@kind("coin")
def coin(ctx, spec, w, h):
    glyphs.coin(ctx, w / 2.0, h / 2.0, min(w, h) / 2.0 - 1, spec.get("color", glyphs.GOLD))


@kind("coins")
def coins(ctx, spec, w, h):
    """Two stacked coins: the gold popup's icon."""
    r = min(w, h) * 0.33
    glyphs.coin(ctx, w * 0.38, h * 0.6, r, mark=False)
    glyphs.coin(ctx, w * 0.6, h * 0.42, r)


@kind("gem")
def gem(ctx, spec, w, h):
    glyphs.gem(ctx, w / 2.0, h / 2.0 + 0.5, min(w, h) / 2.0 - 1.5, spec.get("color", glyphs.GEM))


@kind("immune")
def immune(ctx, spec, w, h):
    x, y, r = w / 2.0, h / 2.0, min(w, h) / 2.0 - 1.5
    glyphs.shield(ctx, x, y, r, spec.get("color", "#8ab4e8"))
    ctx.move_to(x - r * 0.55, y - r * 0.55)
    ctx.line_to(x + r * 0.55, y + r * 0.55)
    art.stroke(ctx, art.OUTLINE, max(2.5, r * 0.34))
    ctx.move_to(x - r * 0.55, y - r * 0.55)
    ctx.line_to(x + r * 0.55, y + r * 0.55)
    art.stroke(ctx, "#ff4a3a", max(1.5, r * 0.2))


# --- build spots and shadows --------------------------------------------------

@kind("spot")
def spot(ctx, spec, w, h):
    """A 3/4-view stone pad; pads for sale are darker, ringed with a dashed
    line and carry their price's emblem (coin or gem)."""
    height = float(spec.get("height", 6))
    rx, ry = w / 2.0 - 2, (h - height - 4) / 2.0
    x, y = w / 2.0, ry + 2
    art.platform(ctx, x, y, rx, ry, height, spec["top"], spec["side"])
    art.ellipse_path(ctx, x, y, rx * 0.8, ry * 0.8)
    if spec.get("emblem"):
        ctx.set_dash([4.0, 3.0])
        art.stroke(ctx, spec.get("dash", "#f4ecd0"), 1.6, 0.8, cap=cairo.LINE_CAP_BUTT)
        ctx.set_dash([])
        if spec["emblem"] == "coin":
            glyphs.coin(ctx, x, y, ry * 0.55)
        else:
            glyphs.gem(ctx, x, y, ry * 0.6)
    else:
        art.stroke(ctx, art.shaded(spec["top"], -0.25), 1.4, 0.8)
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.3
            art.ellipse_path(ctx, x + math.cos(a) * rx * 0.9, y + math.sin(a) * ry * 0.9, 1.4, 1)
            canvas.set_color(ctx, art.shaded(spec["top"], -0.35), 0.8)
            ctx.fill()


@kind("shadow")
def shadow(ctx, spec, w, h):
    """A soft dark shape on the ground: an oval, or a flyer with spread wings."""
    x, y = w / 2.0, h / 2.0
    alpha = float(spec.get("alpha", 0.4))
    if spec.get("shape") == "wings":
        layers = 5
        for i in range(layers):
            grow = 1.0 - i * 0.06
            flyer(ctx, x, y, w / 2.0 * grow - 1, h / 2.0 * grow - 1)
            canvas.set_color(ctx, "#000000", alpha / layers * 1.6)
            ctx.fill()
    else:
        ctx.set_source(art.radial(x, y, w / 2.0, [(0, (0, 0, 0, alpha)), (0.6, (0, 0, 0, alpha * 0.7)),
                                                  (1, (0, 0, 0, 0))]))
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.0, h / float(w))
        ctx.translate(-x, -y)
        ctx.paint()
        ctx.restore()


def flyer(ctx, x, y, rx, ry):
    """Outline of a body with two swept wings, facing right."""
    ctx.move_to(x + rx, y)
    ctx.curve_to(x + rx * 0.6, y - ry * 0.25, x + rx * 0.3, y - ry * 0.3, x + rx * 0.1, y - ry * 0.2)
    ctx.curve_to(x - rx * 0.1, y - ry * 0.9, x - rx * 0.5, y - ry, x - rx * 0.75, y - ry * 0.95)
    ctx.curve_to(x - rx * 0.55, y - ry * 0.5, x - rx * 0.45, y - ry * 0.25, x - rx * 0.55, y - ry * 0.1)
    ctx.line_to(x - rx, y)
    ctx.line_to(x - rx * 0.55, y + ry * 0.1)
    ctx.curve_to(x - rx * 0.45, y + ry * 0.25, x - rx * 0.55, y + ry * 0.5, x - rx * 0.75, y + ry * 0.95)
    ctx.curve_to(x - rx * 0.5, y + ry, x - rx * 0.1, y + ry * 0.9, x + rx * 0.1, y + ry * 0.2)
    ctx.curve_to(x + rx * 0.3, y + ry * 0.3, x + rx * 0.6, y + ry * 0.25, x + rx, y)
    ctx.close_path()
