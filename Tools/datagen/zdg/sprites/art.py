"""Drawing helpers shared by the tower, ammunition and UI sprite generators:
paths, the dark outline every shape gets, fixed top-left lighting, soft glows,
3/4-view platforms and scaling.

Coordinates are cairo's: x to the right, y down the screen."""

import math

import cairo
import numpy

from .. import canvas

OUTLINE = "#1c1510"   # the dark rim every solid shape gets, so it reads on any ground


def ellipse_path(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon_path(ctx, points):
    ctx.move_to(*points[0])
    for point in points[1:]:
        ctx.line_to(*point)
    ctx.close_path()


def star_path(ctx, cx, cy, outer, inner, points=5, turn=0.0):
    """A star with its first point straight up (turned by turn degrees)."""
    corners = []
    for i in range(points * 2):
        a = math.radians(turn) + math.pi * i / points
        r = outer if i % 2 == 0 else inner
        corners.append((cx + math.sin(a) * r, cy - math.cos(a) * r))
    polygon_path(ctx, corners)


def regular_path(ctx, cx, cy, rx, ry, sides, turn=0.0):
    corners = []
    for i in range(sides):
        a = math.radians(turn) + 2 * math.pi * i / sides
        corners.append((cx + math.sin(a) * rx, cy - math.cos(a) * ry))
    polygon_path(ctx, corners)


def fill_outlined(ctx, fill, width=1.5, outline=OUTLINE, alpha=1.0):
    """Fills the current path (a colour or a cairo pattern) and strokes it dark."""
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        canvas.set_color(ctx, fill, canvas.rgba(fill)[3] * alpha)
    ctx.fill_preserve()
    canvas.set_color(ctx, outline, 0.9 * alpha)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def stroke(ctx, color, width, alpha=None, cap=cairo.LINE_CAP_ROUND):
    canvas.set_color(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def shaded(color, k):
    """A colour lighter or darker than color, as an (r, g, b, a) tuple."""
    return canvas.shade(color, k)


def linear(x0, y0, x1, y1, stops):
    """A linear gradient through (offset, colour) stops."""
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, color in stops:
        gradient.add_color_stop_rgba(offset, *canvas.rgba(color))
    return gradient


def radial(cx, cy, r, stops, fx=None, fy=None):
    gradient = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, 0,
                                    cx, cy, r)
    for offset, color in stops:
        gradient.add_color_stop_rgba(offset, *canvas.rgba(color))
    return gradient


def glow(ctx, cx, cy, r, color, strength=1.0):
    """A soft additive-looking halo: colour at the centre fading to nothing."""
    red, green, blue, alpha = canvas.rgba(color)
    ctx.save()
    ctx.set_source(radial(cx, cy, r, [(0, (red, green, blue, alpha * strength)),
                                      (0.45, (red, green, blue, alpha * strength * 0.45)),
                                      (1, (red, green, blue, 0))]))
    ellipse_path(ctx, cx, cy, r, r)
    ctx.fill()
    ctx.restore()


def light(surface, strength=0.28, angle=-45.0):
    """Lights a drawing from the upper left: brighter towards the light, darker
    away from it, its alpha kept. Applied after turning a turret so the light
    stays put while the turret turns."""
    w, h = surface.get_width(), surface.get_height()
    ctx = cairo.Context(surface)
    a = math.radians(angle)
    dx, dy = math.cos(a) * w / 2, math.sin(a) * h / 2
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ctx.set_source(linear(w / 2 + dx, h / 2 + dy, w / 2 - dx, h / 2 - dy,
                          [(0, (1, 1, 1, strength)), (0.5, (1, 1, 1, 0)),
                           (0.5, (0, 0, 0, 0)), (1, (0, 0, 0, strength))]))
    ctx.paint()
    return surface


def drop_shadow(ctx, picture, x, y, dx=2, dy=4, alpha=0.3):
    """Pastes a dark copy of picture offset by (dx, dy): its shadow on the ground."""
    canvas.paste(ctx, canvas.tinted(picture, "#000000"), x + dx, y + dy, alpha)


def scaled(picture, factor):
    """The picture scaled by factor onto a surface of the rounded size."""
    w = max(1, int(round(picture.get_width() * factor)))
    h = max(1, int(round(picture.get_height() * factor)))
    surf, ctx = canvas.surface(w, h)
    ctx.scale(w / picture.get_width(), h / picture.get_height())
    ctx.set_source_surface(picture, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    return surf


def cropped(picture, x, y, w, h):
    surf, ctx = canvas.surface(w, h)
    canvas.paste(ctx, picture, -x, -y)
    return surf


def alpha_array(picture):
    """The picture's alpha channel as an h x w numpy array of 0..255."""
    picture.flush()
    w, h, stride = picture.get_width(), picture.get_height(), picture.get_stride()
    data = numpy.frombuffer(bytes(picture.get_data()), dtype=numpy.uint8)
    return data.reshape(h, stride)[:, 3:w * 4:4]   # BGRA on little-endian machines


def opaque_bounds(picture, threshold=8):
    """(x0, y0, x1, y1) of the pixels whose alpha exceeds threshold, or None."""
    mask = alpha_array(picture) > threshold
    ys, xs = numpy.nonzero(mask)
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


def half_ellipse_down(ctx, cx, cy, rx, ry):
    """Appends the lower half of an ellipse, from its left end to its right end."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.arc_negative(0, 0, 1, math.pi, 0)
    ctx.restore()


def platform(ctx, cx, cy, rx, ry, height, top, side, rim=None):
    """A 3/4-view round platform whose top face is centred at (cx, cy) and whose
    side wall drops height below it."""
    ctx.save()
    ctx.move_to(cx - rx, cy)
    ctx.line_to(cx - rx, cy + height)
    half_ellipse_down(ctx, cx, cy + height, rx, ry)
    ctx.line_to(cx + rx, cy)
    ctx.close_path()
    fill_outlined(ctx, linear(cx - rx, 0, cx + rx, 0,
                              [(0, shaded(side, 0.15)), (0.55, side), (1, shaded(side, -0.35))]))
    ellipse_path(ctx, cx, cy, rx, ry)
    fill_outlined(ctx, radial(cx, cy, max(rx, ry) * 1.1,
                              [(0, shaded(top, 0.18)), (1, shaded(top, -0.12))],
                              fx=cx - rx * 0.3, fy=cy - ry * 0.4))
    if rim:
        ellipse_path(ctx, cx, cy, rx * 0.8, ry * 0.8)
        stroke(ctx, rim, 1.6, 0.9)
    ctx.restore()


def bricks(ctx, cx, cy, rx, ry, height, color, rows=2, count=8):
    """Mortar joints on a platform's side wall (its front half)."""
    ctx.save()
    canvas.set_color(ctx, color, 0.55)
    ctx.set_line_width(1.0)
    for row in range(1, rows):
        y = cy + height * row / rows
        ctx.save()
        ctx.translate(cx, y)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, 0.08 * math.pi, 0.92 * math.pi)
        ctx.restore()
        ctx.stroke()
    for row in range(rows):
        for i in range(count):
            a = math.pi * (i + 0.5 * (row % 2) + 0.5) / count
            if a >= math.pi:
                continue
            x = cx + math.cos(a) * rx * 0.98
            y0 = cy + math.sin(a) * ry + height * row / rows
            ctx.move_to(x, y0 + 1)
            ctx.line_to(x, y0 + height / rows - 1)
        ctx.stroke()
    ctx.restore()
