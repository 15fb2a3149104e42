"""Small drawing helpers over cairo shared by every picture generator."""

import math

import cairo


def surface(w, h):
    """A transparent ARGB surface and its context."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    return surf, cairo.Context(surf)


def rgba(color, alpha=None):
    """(r, g, b, a) floats from "#rrggbb", "#rrggbbaa" or a tuple."""
    if isinstance(color, (tuple, list)):
        r, g, b = color[:3]
        a = color[3] if len(color) > 3 else 1.0
    else:
        text = color.lstrip("#")
        if len(text) not in (6, 8):
            raise ValueError("bad colour %r" % color)
        r, g, b = (int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
        a = int(text[6:8], 16) / 255.0 if len(text) == 8 else 1.0
    return (r, g, b, a if alpha is None else alpha)


def shade(color, k):
    """Lighter (k > 0) or darker (k < 0) version of a colour, k in -1..1."""
    r, g, b, a = rgba(color)
    if k >= 0:
        return (r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k, a)
    return (r * (1 + k), g * (1 + k), b * (1 + k), a)


def set_color(ctx, color, alpha=None):
    ctx.set_source_rgba(*rgba(color, alpha))


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical_gradient(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgba(0, *rgba(top))
    gradient.add_color_stop_rgba(1, *rgba(bottom))
    return gradient


def radial_gradient(cx, cy, r, inner, outer):
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    gradient.add_color_stop_rgba(0, *rgba(inner))
    gradient.add_color_stop_rgba(1, *rgba(outer))
    return gradient


def soft_disc(size, color="#ffffff"):
    """A disc fading to transparent at its rim (brushes, glows)."""
    surf, ctx = surface(size, size)
    r, g, b, _ = rgba(color)
    ctx.set_source(radial_gradient(size / 2, size / 2, size / 2, (r, g, b, 1), (r, g, b, 0)))
    ctx.paint()
    return surf


def rotated(source, degrees, w=None, h=None):
    """The source turned by degrees (clockwise on screen) about its centre,
    on a surface of w x h (the source's size by default)."""
    w = source.get_width() if w is None else w
    h = source.get_height() if h is None else h
    surf, ctx = surface(w, h)
    ctx.translate(w / 2.0, h / 2.0)
    ctx.rotate(math.radians(degrees))
    ctx.translate(-source.get_width() / 2.0, -source.get_height() / 2.0)
    ctx.set_source_surface(source, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    return surf


def tinted(source, color):
    """A copy of a surface with every pixel's colour replaced, alpha kept."""
    surf, ctx = surface(source.get_width(), source.get_height())
    set_color(ctx, color)
    ctx.mask_surface(source, 0, 0)
    return surf


def paste(ctx, picture, x, y, alpha=1.0):
    ctx.save()
    ctx.set_source_surface(picture, x, y)
    ctx.paint_with_alpha(alpha)
    ctx.restore()
