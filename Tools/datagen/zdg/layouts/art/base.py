"""Drawing helpers shared by the UI art: blur and shadows, gradients with
several stops, outlined fills and text."""

import math

import cairo
from PIL import Image, ImageFilter

from ... import canvas

FONT = "DejaVu Sans"


def blurred(surf, radius):
    """A Gaussian-blurred copy of a surface (premultiplied data blurs right)."""
    if radius <= 0:
        return surf
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    image = Image.frombuffer("RGBA", (w, h), bytes(surf.get_data()), "raw", "RGBA",
                             surf.get_stride(), 1)
    data = bytearray(image.filter(ImageFilter.GaussianBlur(radius)).tobytes("raw", "RGBA"))
    blurred_surf = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, w * 4)
    out, ctx = canvas.surface(w, h)
    ctx.set_source_surface(blurred_surf, 0, 0)
    ctx.paint()
    return out


def shadow_of(w, h, shape, radius, color=(0, 0, 0, 0.6)):
    """A blurred silhouette: shape(ctx) builds a path on a w x h surface."""
    surf, ctx = canvas.surface(w, h)
    shape(ctx)
    ctx.set_source_rgba(*color)
    ctx.fill()
    return blurred(surf, radius)


def linear(x0, y0, x1, y1, stops):
    """A linear gradient through (offset, colour) stops."""
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, color in stops:
        gradient.add_color_stop_rgba(offset, *canvas.rgba(color))
    return gradient


def radial(cx, cy, r, stops, r0=0.0):
    gradient = cairo.RadialGradient(cx, cy, r0, cx, cy, r)
    for offset, color in stops:
        gradient.add_color_stop_rgba(offset, *canvas.rgba(color))
    return gradient


def fill_outlined(ctx, fill, outline=None, width=0.0):
    """Fills the current path, first stroking it with an outline behind."""
    if outline is not None and width > 0:
        ctx.save()
        ctx.set_source_rgba(*canvas.rgba(outline))
        ctx.set_line_width(width * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
        ctx.restore()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgba(*canvas.rgba(fill))
    ctx.fill()


def alpha(color, a):
    r, g, b, _ = canvas.rgba(color)
    return (r, g, b, a)


def mix(c1, c2, t):
    a = canvas.rgba(c1)
    b = canvas.rgba(c2)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def star_path(ctx, cx, cy, r_out, r_in, points=5, turn=-90.0):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def polygon(ctx, points):
    ctx.new_sub_path()
    for x, y in points:
        ctx.line_to(x, y)
    ctx.close_path()


def text(ctx, words, cx, cy, size, color, bold=True, outline=None, outline_width=0.0,
         family=FONT, spacing=0.0):
    """Centred text (logos, title emblems); spacing adds room between letters."""
    ctx.save()
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    options = cairo.FontOptions()
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    ctx.set_font_options(options)
    advances = [ctx.text_extents(ch).x_advance for ch in words]
    width = sum(advances) + spacing * max(0, len(words) - 1)
    extents = ctx.text_extents(words)
    x = cx - width / 2.0
    y = cy - (extents.y_bearing + extents.height / 2.0)
    ctx.new_path()
    for ch, adv in zip(words, advances):
        ctx.move_to(x, y)
        ctx.text_path(ch)
        x += adv + spacing
    fill_outlined(ctx, color, outline, outline_width)
    ctx.restore()
    return width
