"""Drawing primitives of the unit figures: outlined shapes with a soft
top-lit gradient, limbs as outlined strokes, eyes.

Figures are drawn in cairo's own coordinates with the origin at the feet:
x grows to the right (the way every unit faces), y grows downwards, so
everything above the ground has a negative y.
"""

import math

import cairo

from .. import canvas

LINE = 1.2  # outline width in pixels


def ink_of(palette):
    return palette.get("ink", "#2b2430")


def ellipse_path(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def poly_path(ctx, points, closed=True):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    if closed:
        ctx.close_path()


def smooth_path(ctx, points):
    """A closed path through the points, rounded with quadratic joins
    (each point is a control point, the curve passes the midpoints)."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2)
            for i in range(n)]
    ctx.move_to(*mids[-1])
    for i in range(n):
        (cx, cy), (ex, ey) = points[i], mids[i]
        x0, y0 = ctx.get_current_point()
        ctx.curve_to(x0 + 2 / 3 * (cx - x0), y0 + 2 / 3 * (cy - y0),
                     ex + 2 / 3 * (cx - ex), ey + 2 / 3 * (cy - ey), ex, ey)
    ctx.close_path()


def fill(ctx, color, ink, lw=LINE, light=0.28, dark=-0.18, alpha=1.0):
    """Fills the current path with a top-lit gradient of the colour and
    strokes it with the outline colour; the path is consumed."""
    x0, y0, x1, y1 = ctx.fill_extents()
    top, bottom = canvas.shade(color, light), canvas.shade(color, dark)
    gradient = cairo.LinearGradient(0, y0, 0, max(y1, y0 + 1))
    gradient.add_color_stop_rgba(0, *top[:3], top[3] * alpha)
    gradient.add_color_stop_rgba(1, *bottom[:3], bottom[3] * alpha)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    if lw > 0:
        canvas.set_color(ctx, ink, alpha)
        ctx.set_line_width(lw)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    else:
        ctx.new_path()


def flat(ctx, color, alpha=None):
    """Fills the current path in one colour, no outline."""
    canvas.set_color(ctx, color, alpha)
    ctx.fill()


def blob(ctx, cx, cy, rx, ry, color, ink, angle=0.0, lw=LINE):
    ellipse_path(ctx, cx, cy, rx, ry, angle)
    fill(ctx, color, ink, lw)


def limb(ctx, points, width, color, ink, lw=LINE):
    """A limb through the points: an outlined stroke with round caps."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    poly_path(ctx, points, closed=False)
    path = ctx.copy_path()
    canvas.set_color(ctx, ink)
    ctx.set_line_width(width + 2 * lw)
    ctx.stroke()
    ctx.append_path(path)
    canvas.set_color(ctx, color)
    ctx.set_line_width(width)
    ctx.stroke()
    ctx.restore()


def tapered(ctx, points, widths, color, ink, lw=LINE):
    """A limb whose segments narrow along the points (tails, necks): all
    outlines first, then all fills, so the joints show no seams."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for extra, paint in ((2 * lw, ink), (0, color)):
        canvas.set_color(ctx, paint)
        for (a, b), width in zip(zip(points, points[1:]), widths):
            ctx.move_to(*a)
            ctx.line_to(*b)
            ctx.set_line_width(width + extra)
            ctx.stroke()
    ctx.restore()


def line(ctx, points, width, color, cap=cairo.LINE_CAP_ROUND):
    ctx.save()
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    poly_path(ctx, points, closed=False)
    canvas.set_color(ctx, color)
    ctx.set_line_width(width)
    ctx.stroke()
    ctx.restore()


def glow(ctx, cx, cy, r, color, alpha=1.0):
    """A soft disc of light fading to nothing at radius r."""
    if r <= 0 or alpha <= 0:
        return
    red, green, blue, a = canvas.rgba(color)
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    gradient.add_color_stop_rgba(0, red, green, blue, a * alpha)
    gradient.add_color_stop_rgba(0.45, red, green, blue, a * alpha * 0.55)
    gradient.add_color_stop_rgba(1, red, green, blue, 0)
    ctx.save()
    ctx.set_source(gradient)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def polar(x, y, length, angle):
    """The point at a distance along a direction; angle 0 points down the
    screen and grows towards the front (+x)."""
    return x + length * math.sin(angle), y + length * math.cos(angle)


def two_bone(root, foot, upper, lower, bend=1):
    """The joint of a two-segment limb from root to foot, on the side given
    by bend (+1: the joint lies to the left of the root-to-foot direction
    on screen, -1 the other side); a foot out of reach straightens it."""
    dx, dy = foot[0] - root[0], foot[1] - root[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return root
    d_clamped = min(d, upper + lower - 1e-3)
    a = (upper * upper - lower * lower + d_clamped * d_clamped) / (2 * d_clamped)
    h = math.sqrt(max(upper * upper - a * a, 0.0))
    ux, uy = dx / d, dy / d
    mx, my = root[0] + ux * a, root[1] + uy * a
    return mx + bend * uy * h, my - bend * ux * h


def eye(ctx, x, y, r, style, palette, dead=False):
    """One eye: "dot", "angry" (a dot under a brow), "glow" (a coloured
    light), "big" (white with a pupil) or "slit"."""
    ink = ink_of(palette)
    if dead:
        d = r * 1.1
        line(ctx, [(x - d, y - d), (x + d, y + d)], max(0.9, r * 0.6), ink)
        line(ctx, [(x - d, y + d), (x + d, y - d)], max(0.9, r * 0.6), ink)
        return
    if style == "glow":
        color = palette.get("eye", "#fff27a")
        glow(ctx, x, y, r * 3.0, color, 0.7)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        flat(ctx, canvas.shade(color, 0.6))
        return
    if style == "big":
        ctx.arc(x, y, r * 1.6, 0, 2 * math.pi)
        fill(ctx, palette.get("eyewhite", "#fbf6e4"), ink)
        ctx.arc(x + r * 0.5, y, r * 0.75, 0, 2 * math.pi)
        flat(ctx, ink)
        return
    if style == "slit":
        ellipse_path(ctx, x, y, r * 1.2, r * 0.9)
        flat(ctx, palette.get("eye", "#f3d250"))
        ellipse_path(ctx, x + r * 0.2, y, r * 0.3, r * 0.85)
        flat(ctx, ink)
        return
    ellipse_path(ctx, x, y, r * 0.8, r)
    flat(ctx, palette.get("eye", ink))
    if style == "angry":
        line(ctx, [(x - r * 1.4, y - r * 2.0), (x + r * 1.3, y - r * 1.0)], max(1.0, r * 0.7), ink)
