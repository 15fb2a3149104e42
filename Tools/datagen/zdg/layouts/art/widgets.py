"""Pieces of controls and screens: stars, pointer arrows, slider tracks and
fills, covers (a darkened plate with a symbol)."""

import math

from ... import canvas
from . import base, symbols


def star(p):
    """A gold star with a dark outline and a shine."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2.0, h / 2.0 + h * 0.03, min(w, h) / 2.0 - 1.5
    color = p.color("color", "gold")
    canvas.paste(ctx, base.shadow_of(w, h, lambda c: base.star_path(c, cx, cy + r * 0.06, r, r * 0.46),
                                     max(1.0, r * 0.06), (0, 0, 0, 0.5)), 0, 0)
    base.star_path(ctx, cx, cy, r, r * 0.46)
    base.fill_outlined(ctx, base.linear(0, cy - r, 0, cy + r, [(0, canvas.shade(color, 0.6)), (0.5, color),
                                                                (1, canvas.shade(color, -0.45))]),
                       p.theme.color("ink"), max(1.0, r * 0.06))
    base.star_path(ctx, cx, cy - r * 0.02, r * 0.55, r * 0.25)
    ctx.set_source(base.linear(0, cy - r * 0.6, 0, cy + r * 0.3, [(0, (1, 1, 1, 0.65)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    return surf


def pointer(p):
    """A fat arrow pointing along "angle" (degrees, 0 right, 90 down), in a
    square picture "size" wide; its tip lies "margin" from the edge."""
    size = int(p["size"])
    length = size - 2 * p.get("margin", 8)
    angle = math.radians(p.get("angle", 0))

    def shape(c):
        c.save()
        c.translate(size / 2.0, size / 2.0)
        c.rotate(angle)
        base.polygon(c, [(-length / 2.0, -length * 0.11), (length * 0.12, -length * 0.11),
                         (length * 0.08, -length * 0.3), (length / 2.0, 0),
                         (length * 0.08, length * 0.3), (length * 0.12, length * 0.11),
                         (-length / 2.0, length * 0.11)])
        c.restore()

    surf, ctx = canvas.surface(size, size)
    canvas.paste(ctx, base.shadow_of(size, size, shape, 5, base.alpha(p.theme.color("glow"), 0.9)), 0, 0)
    shape(ctx)
    color = p.color("color", "gold")
    ctx.set_source(base.linear(0, size * 0.3, 0, size * 0.7, [(0, canvas.shade(color, 0.5)),
                                                              (1, canvas.shade(color, -0.3))]))
    base.fill_outlined(ctx, ctx.get_source(), p.theme.color("ink"), 2.0)
    return surf


def track(p):
    """The empty groove of a slider or scroll bar (horizontal or vertical)."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    r = min(w, h) / 2.0
    canvas.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    ctx.set_source_rgba(*p.theme.color("ink"))
    ctx.fill()
    canvas.rounded_rect(ctx, 2, 2, w - 4, h - 4, r - 2)
    horizontal = w >= h
    ctx.set_source(base.linear(0, 0, 0 if horizontal else w, h if horizontal else 0,
                               [(0, "#05080f"), (1, p.theme.color("panel_well"))]))
    ctx.fill()
    canvas.rounded_rect(ctx, 1, 1, w - 2, h - 2, r - 1)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*base.alpha(p.theme.color("rim"), 0.8))
    ctx.stroke()
    return surf


def fill_bar(p):
    """The lit part of a slider, drawn from its left edge to the thumb."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    r = min(w, h) / 2.0
    color = p.color("color", "green")
    canvas.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, r)
    ctx.set_source_rgba(*p.theme.color("ink"))
    ctx.fill()
    canvas.rounded_rect(ctx, 2.5, 2.5, w - 5, h - 5, r - 2.5)
    ctx.set_source(base.linear(0, 0, 0, h, [(0, canvas.shade(color, 0.5)), (0.5, color),
                                             (1, canvas.shade(color, -0.35))]))
    ctx.fill()
    canvas.rounded_rect(ctx, 5, 4, w - 10, h * 0.3, h * 0.15)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()
    return surf


def cover(p):
    """A darkened plate with a symbol: a locked or unavailable picture."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    inset = p.get("inset", 0)
    canvas.rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, p.get("radius", 16))
    ctx.set_source_rgba(*p.color("color", "#05080fb0"))
    ctx.fill()
    if p.get("symbol"):
        symbols.draw(ctx, p["symbol"], p.get("symbol_x", w / 2.0), p.get("symbol_y", h / 2.0),
                     p["symbol_size"], p.color("symbol_color", "silver"))
    return surf
