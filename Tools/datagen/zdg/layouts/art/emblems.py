"""Emblems and icons: a figure (figures.py) alone or on a round medallion in
an accent colour, with an optional badge figure at its lower right and tier
stars along its top; "disabled" greys the whole picture (spell covers)."""

import math

import cairo
import numpy

from ... import canvas
from . import base, figures


def medallion(ctx, cx, cy, r, color, theme):
    """A coloured disc in a gold ring, lit from the upper left."""
    ctx.arc(cx, cy + r * 0.04, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill()
    ctx.arc(cx, cy, r * 0.98, 0, 2 * math.pi)
    ctx.set_source_rgba(*theme.color("ink"))
    ctx.fill()
    ctx.arc(cx, cy, r * 0.94, 0, 2 * math.pi)
    ctx.set_source(base.linear(0, cy - r, 0, cy + r, [(0, theme.color("rim_light")),
                                                       (0.4, theme.color("rim")),
                                                       (1, theme.color("rim_dark"))]))
    ctx.fill()
    inner = r * 0.84
    ctx.arc(cx, cy, inner, 0, 2 * math.pi)
    ctx.set_source(base.radial(cx - inner * 0.35, cy - inner * 0.4, inner * 1.6,
                               [(0, canvas.shade(color, 0.35)), (0.55, color),
                                (1, canvas.shade(color, -0.55))]))
    ctx.fill()
    ctx.save()
    ctx.arc(cx, cy, inner, 0, 2 * math.pi)
    ctx.clip()
    ctx.arc(cx, cy + inner * 0.08, inner, 0, 2 * math.pi)
    ctx.set_line_width(inner * 0.12)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.stroke()
    ctx.restore()
    return inner


def tier_stars(ctx, cx, cy, r, count, theme):
    for i in range(count):
        x = cx + (i - (count - 1) / 2.0) * r * 0.34
        base.star_path(ctx, x, cy - r * 0.9, r * 0.17, r * 0.075)
        base.fill_outlined(ctx, base.linear(0, cy - r * 1.05, 0, cy - r * 0.75,
                                            [(0, "#fff4b0"), (1, theme.color("gold"))]),
                           theme.color("ink"), max(1.0, r * 0.025))


def greyed(surf, darken=0.45):
    """The picture in grey and darker, alpha kept (a disabled or cooling
    icon). Works on the premultiplied pixels, where grey is linear."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    pixels = numpy.frombuffer(bytes(surf.get_data()), numpy.uint8).reshape(h, surf.get_stride())
    bgra = pixels[:, :w * 4].reshape(h, w, 4).astype(numpy.float32)
    grey = (0.11 * bgra[..., 0] + 0.59 * bgra[..., 1] + 0.30 * bgra[..., 2]) * (1 - darken)
    out = bgra.copy()
    for channel in range(3):
        out[..., channel] = grey
    data = bytearray(numpy.clip(out + 0.5, 0, 255).astype(numpy.uint8).tobytes())
    result = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, w * 4)
    copy, ctx = canvas.surface(w, h)
    ctx.set_source_surface(result, 0, 0)
    ctx.paint()
    return copy


def emblem(p):
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    cx, cy = w / 2.0, h / 2.0
    r = min(w, h) / 2.0 - 1
    colors = figures.Colors(p.theme, p.get("color"))
    if p.get("color"):
        inner = medallion(ctx, cx, cy, r, colors.accent, p.theme)
        fr = inner * p.get("figure_scale", 0.72)
    else:
        fr = r * p.get("figure_scale", 0.9)
    figure_colors = figures.Colors(p.theme, p.get("figure_color", p.get("color")))
    if p.get("figure"):
        figures.draw(ctx, p["figure"], cx + p.get("figure_dx", 0) * r, cy + p.get("figure_dy", 0) * r,
                     fr, figure_colors)
    if p.get("badge"):
        br = r * p.get("badge_scale", 0.36)
        bx, by = cx + r * 0.55, cy + r * 0.55
        ctx.arc(bx, by, br * 1.12, 0, 2 * math.pi)
        ctx.set_source_rgba(*base.alpha(p.theme.color("ink"), 0.55))
        ctx.fill()
        figures.draw(ctx, p["badge"], bx, by, br, figures.Colors(p.theme, p.get("badge_color")))
    if p.get("tier"):
        tier_stars(ctx, cx, cy, r, int(p["tier"]), p.theme)
    if p.get("disabled"):
        return greyed(surf, p.get("darken", 0.45))
    return surf
