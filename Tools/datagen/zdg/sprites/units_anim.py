"""Turns a unit's figure into frames: every frame is the unit's own canvas
(width x height) with the feet at its bottom centre, a soft ground shadow
under walkers, and the figure posed, turned, moved or broken apart.

A figure is first drawn alone on a scratch surface twice the canvas size
("figure surface", feet at its origin), so the dying frames can measure it,
turn it about its feet and lay it on the ground inside the canvas.
"""

import math
import random

import cairo
import numpy

from .. import canvas
from .units_draw import ellipse_path, flat, glow
from .units_spec import Pose


class Figure:
    """A figure drawn alone, with its extent around the feet."""

    def __init__(self, u, draw, pose):
        self.origin = (float(u.width), u.height * 1.5)
        self.surface, ctx = canvas.surface(2 * u.width, 2 * u.height)
        ctx.translate(*self.origin)
        draw(ctx, u, pose)
        self.box = alpha_box(self.surface, self.origin)


def alpha_box(surface, origin, threshold=12):
    """(x0, y0, x1, y1) of the visible pixels, relative to origin."""
    surface.flush()
    h, stride = surface.get_height(), surface.get_stride()
    data = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(h, stride)
    alpha = data[:, 3::4][:, :surface.get_width()]
    ys, xs = numpy.nonzero(alpha > threshold)
    if len(xs) == 0:
        return (0.0, 0.0, 0.0, 0.0)
    return (xs.min() - origin[0], ys.min() - origin[1], xs.max() + 1 - origin[0], ys.max() + 1 - origin[1])


def turned_box(box, angle):
    x0, y0, x1, y1 = box
    c, s = math.cos(angle), math.sin(angle)
    xs, ys = [], []
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        xs.append(x * c - y * s)
        ys.append(x * s + y * c)
    return (min(xs), min(ys), max(xs), max(ys))


class Frame:
    """One canvas being composed."""

    def __init__(self, u):
        self.u = u
        self.surface, self.ctx = canvas.surface(u.width, u.height)
        self.ground = (u.width / 2.0, float(u.height - u.ground))
        self.feet = (self.ground[0], self.ground[1] - u.hover)

    def shadow(self, width, alpha=1.0):
        if not self.u.shadow or width <= 0:
            return
        ellipse_path(self.ctx, self.ground[0], self.ground[1] - 0.5, width / 2.0, max(1.5, width * 0.14))
        flat(self.ctx, (0, 0, 0, 0.22 * alpha))

    def paste(self, figure, angle=0.0, dx=0.0, dy=0.0, alpha=1.0, sx=1.0, sy=1.0):
        ctx = self.ctx
        ctx.save()
        ctx.translate(self.feet[0] + dx, self.feet[1] + dy)
        ctx.rotate(angle)
        ctx.scale(sx, sy)
        ctx.set_source_surface(figure.surface, -figure.origin[0], -figure.origin[1])
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint_with_alpha(max(0.0, min(1.0, alpha)))
        ctx.restore()

    def local(self):
        """The context moved to the feet, for effects drawn around the figure."""
        self.ctx.save()
        self.ctx.translate(*self.feet)
        return self.ctx


def shadow_width(u, figure):
    x0, _, x1, _ = figure.box
    return u.features.get("shadow_w", (x1 - x0) * 0.8)


def posed(u, draw, pose, behind=None, front=None):
    """A frame of the figure in a pose; behind and front draw effects around
    the feet before and after the figure."""
    frame = Frame(u)
    figure = Figure(u, draw, pose)
    frame.shadow(shadow_width(u, figure))
    effect_layer(frame, behind)
    frame.paste(figure)
    effect_layer(frame, front)
    return frame.surface


def effect_layer(frame, effect):
    if effect is not None:
        ctx = frame.local()
        effect(ctx)
        ctx.restore()


# Dying ---------------------------------------------------------------------------

def fading(k):
    """Opacity over a death: whole for the first half, then down to a half."""
    return 1.0 - 0.5 * max(0.0, (k - 0.45) / 0.55) ** 1.2


def dust(frame, k, spread):
    """Two puffs of dust where a body hits the ground (k: 0..1 of the puff)."""
    if k <= 0 or k > 1:
        return
    ctx = frame.local()
    for side in (-1, 1):
        for j, r in enumerate((3.0, 2.2)):
            x = side * (spread * 0.45 + k * 6 + j * 3)
            ellipse_path(ctx, x, -1.5 - k * 2.5 - j, r * (0.8 + k), r * (0.6 + k * 0.5))
            flat(ctx, (0.85, 0.8, 0.72, 0.55 * (1 - k)))
    ctx.restore()


def tumble(u, draw, n, turn, centre=True, fold_speed=1.5):
    """Frames of a body turning about its feet: turn(k) gives the angle in
    radians and how far the fall has come (0..1) at k = 0..1 of the death.
    The turned body keeps its lowest point where the standing one had it,
    moves towards the canvas centre when centre is set, and fades."""
    frames = []
    upright = Figure(u, draw, Pose(walk=0))
    width = shadow_width(u, upright)
    landed = None
    for i in range(n):
        k = i / (n - 1.0)
        pose = Pose(walk=0, fold=min(1.0, k * fold_speed), dead=i > 0)
        figure = Figure(u, draw, pose)
        angle, amount = turn(k)
        box = turned_box(figure.box, angle)
        dx = -(box[0] + box[2]) / 2.0 * amount if centre else 0.0
        dy = -(box[3] - figure.box[3])
        half = u.width / 2.0 - 1
        dx = min(max(dx, -half - box[0]), half - box[2])
        frame = Frame(u)
        frame.shadow(width * (1 + 0.3 * amount), fading(k))
        frame.paste(figure, angle, dx, dy, fading(k))
        if amount >= 1.0 and landed is None:
            landed = i
        if landed is not None:
            dust(frame, (i - landed + 1) / 3.0, box[2] - box[0])
        frames.append(frame.surface)
    return frames


def falling(k):
    return min(1.0, k / 0.7) ** 1.6


def death_fall(u, draw, n):
    """Falls on its back."""
    return tumble(u, draw, n, lambda k: (-math.pi / 2 * falling(k), falling(k)))


def death_collapse(u, draw, n):
    """Legs give way and the body sinks where it stands."""
    return tumble(u, draw, n, lambda k: (-0.25 * falling(k), falling(k)), centre=False, fold_speed=1.2)


def death_flip(u, draw, n):
    """Rolls over onto its back, legs curled (spiders): the picture turns
    upside down through a flat middle, staying on the ground."""
    frames = []
    width = shadow_width(u, Figure(u, draw, Pose(walk=0)))
    for i in range(n):
        k = i / (n - 1.0)
        roll = falling(k)
        figure = Figure(u, draw, Pose(walk=0, fold=min(1.0, k * 1.3), dead=i > 0))
        sy = math.cos(math.pi * roll)
        sy = math.copysign(max(abs(sy), 0.2), sy)
        low = max(figure.box[1] * sy, figure.box[3] * sy)
        frame = Frame(u)
        frame.shadow(width, fading(k))
        frame.paste(figure, dy=-low, alpha=fading(k), sy=sy)
        if roll >= 1.0:
            dust(frame, k, width)
        frames.append(frame.surface)
    return frames


def death_dive(u, draw, n):
    """A flyer folds its wings and pitches nose down, kept inside its
    canvas (the game spins it and lets it fall on top of this)."""
    return tumble(u, draw, n, lambda k: (0.45 * min(1.0, k * 1.4), 0.0), centre=False)


def death_vanish(u, draw, n):
    """A spirit stretches upwards and thins out."""
    frames = []
    rng = random.Random(u.seed)
    sparks = [(rng.uniform(-0.5, 0.5), rng.uniform(0.2, 1.0), rng.uniform(1.0, 2.0)) for _ in range(7)]
    for i in range(n):
        k = i / (n - 1.0)
        figure = Figure(u, draw, Pose(walk=0, fold=k, dead=i > 0))
        frame = Frame(u)
        frame.paste(figure, dy=-k * 5, alpha=1.0 - 0.8 * k, sx=1.0 - 0.45 * k, sy=1.0 + 0.3 * k)
        ctx = frame.local()
        x0, y0, x1, y1 = figure.box
        glow_color = canvas.rgba(u.palette.get("glow", "#e9e4ff"))
        for fx, fy, r in sparks:
            if k == 0:
                break
            px, py = fx * (x1 - x0) * (1 + k), y1 + (y0 - y1) * fy - k * 14 * fy
            ctx.arc(px, py, r * (1 - 0.5 * k), 0, 2 * math.pi)
            ctx.set_source_rgba(glow_color[0], glow_color[1], glow_color[2], 0.9 * (1 - k * 0.7))
            ctx.fill()
        ctx.restore()
        frames.append(frame.surface)
    return frames


def shards(figure, cell, burst, rng):
    """The visible cells of a figure as pieces with a start velocity: they
    fly outwards from its middle, higher ones less far up."""
    x0, y0, x1, y1 = figure.box
    surface = figure.surface
    alpha = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(
        surface.get_height(), surface.get_stride())[:, 3::4]
    pieces = []
    for py in numpy.arange(y0, y1, cell):
        for px in numpy.arange(x0, x1, cell):
            ax, ay = int(px + figure.origin[0]), int(py + figure.origin[1])
            if alpha[ay:ay + cell, ax:ax + cell].max(initial=0) <= 40:
                continue
            cx, cy = px + cell / 2.0, py + cell / 2.0
            out = cx / max(1.0, (x1 - x0) / 2.0)
            pieces.append({
                "x": cx, "y": cy,
                "vx": out * (10 + 40 * burst) + rng.uniform(-6, 6) * (1 + burst),
                "vy": -rng.uniform(4, 14) * (1 + 2 * burst) * (1 - cy / (y0 - 1)) * 0.8 - burst * 20,
                "spin": rng.uniform(-4, 4),
            })
    return pieces


def death_shatter(u, draw, n):
    """Breaks into pieces that tumble to the ground (stone, ice, bones) or,
    with a burst, fly apart in a flash. The first two frames are still
    whole (the game flickers between death frames 1 and 2 while a unit is
    held by a teleport beam)."""
    upright = Figure(u, draw, Pose(walk=0, dead=True))
    cell = u.features.get("shard", 5)
    burst = u.features.get("burst", 0.0)
    pieces = shards(upright, cell, burst, random.Random(u.seed))
    x0, y0, x1, y1 = upright.box
    width = shadow_width(u, upright)
    frames = []
    for i in range(n):
        k = i / (n - 1.0)
        frame = Frame(u)
        frame.shadow(width * (1 - 0.5 * k), 1 - k)
        if i < 2:
            frame.paste(upright, angle=-0.12 * i)
            if burst and i == 1:
                ctx = frame.local()
                glow(ctx, 0, (y0 + y1) / 2, (x1 - x0) * 0.8, u.palette.get("flash", "#fff1b8"), 0.9)
                ctx.restore()
            frames.append(frame.surface)
            continue
        tau = 0.9 * ((i - 1) / (n - 2.0)) ** 1.3
        fade = fading(k) if not burst else 1.0 - 0.85 * k
        ctx = frame.ctx
        for p in pieces:
            x = p["x"] + p["vx"] * tau
            y = p["y"] + p["vy"] * tau + 120 * tau * tau
            turn = p["spin"] * tau
            if y > -cell / 2.0:
                y, turn = -cell / 2.0, p["spin"] * 0.2
            ctx.save()
            ctx.translate(frame.feet[0] + x, frame.feet[1] + y)
            ctx.rotate(turn)
            ctx.rectangle(-cell / 2.0, -cell / 2.0, cell, cell)
            ctx.clip()
            ctx.set_source_surface(upright.surface, -(upright.origin[0] + p["x"]),
                                   -(upright.origin[1] + p["y"]))
            ctx.paint_with_alpha(fade)
            ctx.restore()
        frames.append(frame.surface)
    return frames


DEATHS = {"fall": death_fall, "collapse": death_collapse, "flip": death_flip, "dive": death_dive,
          "vanish": death_vanish, "shatter": death_shatter}
