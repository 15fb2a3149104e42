"""The "special" animations: what a unit shows while it uses its ability.
Each style gives the frames of one use: the figure raises its arms (the
pose's cast amount) while an effect grows and fades around it."""

import math
import random

from .. import canvas
from .units_anim import Figure, Frame, posed, shadow_width
from .units_draw import ellipse_path, flat, glow, line, poly_path, smooth_path
from .units_spec import Pose


def envelope(k):
    """0 -> 1 -> 0 over a use, holding in the middle."""
    return min(1.0, k / 0.25, (1.0 - k) / 0.25)


def figure_height(u):
    return u.height - u.ground - u.hover


def special_cast(u, draw, n):
    """A summoner opens a portal in front of itself."""
    magic = u.palette.get("magic", "#c99bff")
    h = figure_height(u)
    px = u.features.get("portal_x", u.width * 0.28)
    py = -h * 0.42
    frames = []
    for i in range(n):
        k = (i + 0.5) / n
        env = envelope(k)

        def portal(ctx, k=k, env=env):
            grow = min(1.0, k / 0.45)
            ry, rx = h * 0.24 * grow * (0.6 + 0.4 * env), h * 0.08 * grow
            ctx.save()
            ctx.translate(px, py)
            ctx.scale(1.0, (ry + 5) / (rx + 6))
            glow(ctx, 0, 0, rx + 6, magic, 0.75 * env)
            ctx.restore()
            ellipse_path(ctx, px, py, rx, ry)
            flat(ctx, canvas.shade(magic, -0.45), 0.7 * env)
            ctx.save()
            ctx.translate(px, py)
            ctx.scale(max(rx, 0.5), max(ry, 0.5))
            for j in range(3):
                start = 2 * math.pi * (k * 1.5 + j / 3.0)
                ctx.new_sub_path()
                ctx.arc(0, 0, 1.0 - 0.25 * j, start, start + 2.2)
            ctx.restore()
            canvas.set_color(ctx, canvas.shade(magic, 0.55), env)
            ctx.set_line_width(1.3)
            ctx.stroke()
            for j in range(4):
                a = 2 * math.pi * (j / 4.0 - k * 1.2)
                sx, sy = px + math.cos(a) * (rx + 3), py + math.sin(a) * (ry + 2)
                ctx.arc(sx, sy, 1.0, 0, 2 * math.pi)
                ctx.set_source_rgba(1, 1, 1, 0.9 * env)
                ctx.fill()

        frames.append(posed(u, draw, Pose(walk=0, t=k, cast=env), front=portal))
    return frames


def plus(ctx, x, y, s, color, alpha):
    t = s * 0.34
    outline = [(-s, -t), (-t, -t), (-t, -s), (t, -s), (t, -t), (s, -t),
               (s, t), (t, t), (t, s), (-t, s), (-t, t), (-s, t)]
    poly_path(ctx, [(x + dx, y + dy) for dx, dy in outline])
    ctx.set_source_rgba(*canvas.rgba(color)[:3], alpha)
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, alpha * 0.8)
    ctx.set_line_width(0.6)
    ctx.stroke()


def special_heal(u, draw, n):
    """A healer's aura: a ring spreading from its feet and rising crosses."""
    heal = u.palette.get("magic", "#8ff0a4")
    h = figure_height(u)
    reach = u.width / 2.0 - 3
    frames = []
    for i in range(n):
        k = (i + 0.5) / n
        env = envelope(k)
        rx = 5 + (reach - 5) * k
        ry = rx * 0.3

        def ring(ctx, upper, k=k, env=env, rx=rx, ry=ry):
            ctx.save()
            ctx.translate(0, -1.5)
            ctx.scale(rx, ry)
            ctx.new_sub_path()
            if upper:
                ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
            else:
                ctx.arc(0, 0, 1, 0, math.pi)
            ctx.restore()
            canvas.set_color(ctx, heal, 0.9 * (1 - k * 0.6))
            ctx.set_line_width(2.0)
            ctx.stroke()

        def behind(ctx, env=env, ring=ring):
            glow(ctx, 0, -h * 0.45, h * 0.42, heal, 0.55 * env)
            ring(ctx, True)

        def front(ctx, k=k, ring=ring):
            ring(ctx, False)
            for j, dx in enumerate((-0.32, 0.05, 0.36)):
                rise = (k + j * 0.3) % 1.0
                plus(ctx, dx * u.width, -h * (0.25 + 0.65 * rise), 2.6, heal, math.sin(math.pi * rise))

        frames.append(posed(u, draw, Pose(walk=0, t=k, cast=env), behind=behind, front=front))
    return frames


def special_raise(u, draw, n):
    """A raiser calls the dead: a glowing circle on the ground and spirits
    rising from it to its raised hands."""
    magic = u.palette.get("magic", "#9cf5b0")
    h = figure_height(u)
    rx = u.width / 2.0 - 2
    rng = random.Random(u.seed)
    wisps = [(rng.uniform(-0.85, 0.85), rng.uniform(0, 1)) for _ in range(5)]
    frames = []
    for i in range(n):
        k = (i + 0.5) / n
        env = envelope(k)

        def behind(ctx, k=k, env=env):
            ellipse_path(ctx, 0, -1.5, rx, rx * 0.26)
            flat(ctx, magic, 0.35 * env)
            ellipse_path(ctx, 0, -1.5, rx * 0.8, rx * 0.2)
            canvas.set_color(ctx, canvas.shade(magic, 0.5), env)
            ctx.set_line_width(1.0)
            ctx.stroke()
            for j in range(6):
                a = 2 * math.pi * (j / 6.0 + k * 0.25)
                x, y = math.cos(a) * rx * 0.8, -1.5 + math.sin(a) * rx * 0.2
                line(ctx, [(x - 1.2, y), (x + 1.2, y)], 1.0, canvas.shade(magic, 0.6))
            glow(ctx, 0, -h * 0.78, h * 0.24, magic, 0.7 * env)

        def front(ctx, k=k, env=env):
            for fx, offset in wisps:
                rise = (k * 1.3 + offset) % 1.0
                x = fx * rx * (1 - rise * 0.6)
                y = -1.5 - rise * h * 0.9
                a = math.sin(math.pi * rise) * env
                glow(ctx, x, y - 1, 5, magic, 0.6 * a)
                smooth_path(ctx, [(x - 2.4, y), (x, y - 6), (x + 2.4, y), (x + 0.4, y + 3)])
                flat(ctx, canvas.shade(magic, 0.45), a)

        frames.append(posed(u, draw, Pose(walk=0, t=k, cast=env), behind=behind, front=front))
    return frames


def special_rise(u, draw, n):
    """The raised dead climbs out of the ground; the last frame stands."""
    dirt = u.palette.get("dirt", "#a48a6c")
    rng = random.Random(u.seed)
    clods = [(rng.uniform(-1, 1), rng.uniform(8, 16), rng.uniform(1.0, 1.8)) for _ in range(6)]
    frames = []
    for i in range(n):
        k = i / (n - 1.0)
        up = 1.0 - (1.0 - k) ** 2
        figure = Figure(u, draw, Pose(walk=0, t=k, cast=1.0 - up))
        depth = figure.box[3] - figure.box[1]
        frame = Frame(u)
        frame.shadow(shadow_width(u, figure) * up)
        ctx = frame.ctx
        ctx.save()
        ctx.rectangle(0, 0, u.width, frame.feet[1] + 0.5)
        ctx.clip()
        frame.paste(figure, dy=(1.0 - up) * depth)
        ctx.restore()
        ctx = frame.local()
        mound = (1.0 - 0.7 * k)
        rx = u.width * 0.4
        smooth_path(ctx, [(-rx, 1), (-rx * 0.5, -3.5 * mound), (0, -4.5 * mound), (rx * 0.5, -3.5 * mound),
                          (rx, 1), (0, 2)])
        ctx.set_source_rgba(*canvas.rgba(dirt)[:3], 0.95 * (1.0 - 0.6 * k))
        ctx.fill()
        for fx, speed, r in clods:
            tau = k * 0.8
            x = fx * rx * 0.5 + fx * speed * tau
            y = -2 - speed * 2.2 * tau + 30 * tau * tau
            if y < 0 and 0 < k < 1:
                ctx.arc(x, y, r, 0, 2 * math.pi)
                ctx.set_source_rgba(*canvas.rgba(canvas.shade(dirt, -0.25))[:3], 1.0 - k * 0.5)
                ctx.fill()
        ctx.restore()
        frames.append(frame.surface)
    return frames


SPECIALS = {"cast": special_cast, "heal": special_heal, "raise": special_raise, "rise": special_rise}
