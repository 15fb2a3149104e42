"""Landscapes painted from a few shapes: sky, sun or moon, ridges of hills
and mountains, a winding road, trees, a castle and drifting particles. They
make the menu backdrop, the screen backdrops and the episode pictures; every
random choice comes from the "seed" of the picture."""

import math
import random

import cairo

from ... import canvas
from . import base, emblems, figures, frames


def sky(ctx, w, h, top, bottom):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(base.linear(0, 0, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()


def sun(ctx, x, y, r, color):
    ctx.set_source(base.radial(x, y, r * 4, [(0, base.alpha(color, 0.55)), (1, base.alpha(color, 0))]))
    ctx.paint()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(base.radial(x, y, r, [(0, "#ffffff"), (1, color)]))
    ctx.fill()


def ridge(ctx, w, h, rng, y, amp, waves, top, bottom, jag=0.0):
    """A band of land whose upper edge is a sum of waves (jag adds peaks)."""
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    steps = max(24, int(w / 6))
    ctx.new_path()
    ctx.move_to(0, h)
    for i in range(steps + 1):
        x = w * i / steps
        t = x / w * 2 * math.pi
        v = (math.sin(t * waves + phases[0]) * 0.55 + math.sin(t * waves * 2.3 + phases[1]) * 0.3
             + math.sin(t * waves * 5.1 + phases[2]) * 0.15)
        if jag:
            v += jag * (abs(((x / w * waves * 3 + phases[0]) % 1.0) - 0.5) * 2 - 0.5)
        ctx.line_to(x, y - v * amp)
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(base.linear(0, y - amp, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()


def pine(ctx, x, y, s, color, snow=None):
    ctx.rectangle(x - s * 0.06, y - s * 0.15, s * 0.12, s * 0.2)
    ctx.set_source_rgba(*canvas.rgba("#3a2616"))
    ctx.fill()
    for i, (wd, top) in enumerate(((0.42, 0.55), (0.34, 0.8), (0.24, 1.02))):
        base.polygon(ctx, [(x - s * wd, y - s * (top - 0.42)), (x + s * wd, y - s * (top - 0.42)),
                           (x, y - s * top)])
        ctx.set_source_rgba(*canvas.shade(color, 0.06 * i))
        ctx.fill()
        if snow:
            cap = y - s * (top - 0.22)
            base.polygon(ctx, [(x - s * wd * 0.45, cap), (x + s * wd * 0.45, cap), (x, y - s * top)])
            ctx.set_source_rgba(*canvas.rgba(snow))
            ctx.fill()


def round_tree(ctx, x, y, s, color):
    ctx.rectangle(x - s * 0.05, y - s * 0.4, s * 0.1, s * 0.42)
    ctx.set_source_rgba(*canvas.rgba("#4a3020"))
    ctx.fill()
    for dx, dy, r, k in ((-0.15, -0.5, 0.24, -0.1), (0.14, -0.52, 0.24, -0.05), (0.0, -0.7, 0.28, 0.08)):
        ctx.arc(x + dx * s, y + dy * s, r * s, 0, 2 * math.pi)
        ctx.set_source_rgba(*canvas.shade(color, k))
        ctx.fill()


def dead_tree(ctx, x, y, s, color):
    ctx.save()
    ctx.set_source_rgba(*canvas.rgba(color))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def branch(x0, y0, angle, length, width, depth):
        x1 = x0 + math.cos(angle) * length
        y1 = y0 - math.sin(angle) * length
        ctx.set_line_width(width)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.stroke()
        if depth > 0:
            branch(x1, y1, angle + 0.5, length * 0.62, width * 0.62, depth - 1)
            branch(x1, y1, angle - 0.45, length * 0.58, width * 0.62, depth - 1)

    branch(x, y, math.pi / 2, s * 0.45, s * 0.08, 3)
    ctx.restore()


TREES = {"pine": pine, "round": round_tree, "dead": dead_tree}


def trees(ctx, w, rng, spec, theme):
    draw = TREES[spec["kind"]]
    color = theme.color(spec["color"])
    snow = theme.color(spec["snow"]) if spec.get("snow") else None
    y0, y1 = spec["y"]
    items = []
    for _ in range(int(spec["count"])):
        y = rng.uniform(y0, y1)
        x = rng.uniform(spec.get("x0", 0), spec.get("x1", w))
        items.append((y, x, spec["size"] * (0.6 + 0.8 * (y - y0) / max(1, y1 - y0))))   # nearer, larger
    for y, x, s in sorted(items):                     # far ones first
        if spec["kind"] == "pine":
            draw(ctx, x, y, s, color, snow)
        else:
            draw(ctx, x, y, s, color)


def road(ctx, spec, theme):
    """A road from the bottom edge towards the horizon, narrowing."""
    points = spec["points"]
    width0, width1 = spec["width"]
    color = theme.color(spec["color"])
    steps = 60
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        x, y = bezier(points, t)
        dx, dy = bezier(points, min(1, t + 0.01))
        ex, ey = bezier(points, max(0, t - 0.01))
        nx, ny = -(dy - ey), dx - ex
        n = math.hypot(nx, ny) or 1
        half = (width0 + (width1 - width0) * t) / 2
        left.append((x + nx / n * half, y + ny / n * half))
        right.append((x - nx / n * half, y - ny / n * half))
    base.polygon(ctx, left + right[::-1])              # the verge
    ctx.set_source_rgba(*canvas.shade(color, -0.3))
    ctx.fill()
    edge = 0.1                                          # the paved middle
    base.polygon(ctx, [lerp(a, b, edge) for a, b in zip(left, right)]
                 + [lerp(b, a, edge) for a, b in zip(left, right)][::-1])
    ctx.set_source_rgba(*color)
    ctx.fill()


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def bezier(points, t):
    """A point of a Bezier curve through control points (any count)."""
    pts = [tuple(p) for p in points]
    while len(pts) > 1:
        pts = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(pts, pts[1:])]
    return pts[0]


def castle(ctx, spec, theme):
    x, y, s = spec["x"], spec["y"], spec["scale"]
    color = theme.color(spec["color"])
    light = theme.color(spec.get("light", "glow"))
    parts = [(-1.2, -0.9, 2.4, 0.9), (-1.55, -1.5, 0.5, 1.5), (1.05, -1.5, 0.5, 1.5), (-0.3, -2.0, 0.6, 1.2)]
    for px, py, pw, ph in parts:
        ctx.rectangle(x + px * s, y + py * s, pw * s, ph * s)
        n = max(2, int(pw / 0.2))
        for i in range(n):
            if i % 2 == 0:
                ctx.rectangle(x + (px + i * pw / n) * s, y + (py - 0.12) * s, pw / n * s, 0.13 * s)
    ctx.set_source_rgba(*color)
    ctx.fill()
    for px, top in ((-1.3, -1.5), (1.3, -1.5), (0.0, -2.0)):
        eave = y + (top - 0.12) * s
        base.polygon(ctx, [(x + (px - 0.32) * s, eave), (x + (px + 0.32) * s, eave),
                           (x + px * s, y + (top - 0.75) * s)])
        ctx.set_source_rgba(*color)
        ctx.fill()
        base.polygon(ctx, [(x + px * s, y + (top - 0.75) * s), (x + (px + 0.3) * s, y + (top - 0.85) * s),
                           (x + px * s, y + (top - 0.95) * s)])
        ctx.set_source_rgba(*theme.color(spec.get("flag", "red")))
        ctx.fill()
    for wx, wy in ((-1.3, -1.1), (1.3, -1.1), (0.0, -1.6), (-0.6, -0.55), (0.6, -0.55)):
        canvas.rounded_rect(ctx, x + (wx - 0.07) * s, y + wy * s, 0.14 * s, 0.22 * s, 0.06 * s)
        ctx.set_source_rgba(*light)
        ctx.fill()
    canvas.rounded_rect(ctx, x - 0.22 * s, y - 0.5 * s, 0.44 * s, 0.5 * s, 0.2 * s)
    ctx.set_source_rgba(*canvas.shade(color, -0.5))
    ctx.fill()


def particles(ctx, w, h, rng, spec, theme):
    color = theme.color(spec["color"])
    y0, y1 = spec.get("y", (0, h))
    for _ in range(int(spec["count"])):
        x, y = rng.uniform(0, w), rng.uniform(y0, y1)
        r = rng.uniform(*spec["size"])
        a = rng.uniform(0.35, 1.0)
        if spec["kind"] == "glow":
            ctx.set_source(base.radial(x, y, r * 3, [(0, base.alpha(color, a)), (1, base.alpha(color, 0))]))
            ctx.arc(x, y, r * 3, 0, 2 * math.pi)
            ctx.fill()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*base.alpha(color, a))
        ctx.fill()


def paint(ctx, w, h, p):
    """The landscape a picture's parameters describe, on a w x h context."""
    theme = p.theme
    rng = random.Random(p.get("seed", 1))
    sky(ctx, w, h, p.color("sky_top"), p.color("sky_bottom"))
    for spec in p.get("stars", []):
        particles(ctx, w, h, rng, spec, theme)
    if p.get("sun"):
        s = p["sun"]
        sun(ctx, s["x"], s["y"], s["r"], theme.color(s["color"]))
    for spec in p.get("ridges", []):
        ridge(ctx, w, h, rng, spec["y"], spec["amp"], spec["waves"], theme.color(spec["top"]),
              theme.color(spec["bottom"]), spec.get("jag", 0.0))
        for tree_spec in spec.get("trees", []):
            trees(ctx, w, rng, tree_spec, theme)
        if spec.get("castle"):
            castle(ctx, spec["castle"], theme)
        if spec.get("road"):
            road(ctx, spec["road"], theme)
    for spec in p.get("particles", []):
        particles(ctx, w, h, rng, spec, theme)
    if p.get("dim"):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source_rgba(*base.alpha(p.color("dim_color", "ink"), p["dim"]))
        ctx.fill()
    if p.get("vignette"):
        ctx.set_source(base.radial(w / 2, h / 2, math.hypot(w, h) / 2,
                                   [(0, (0, 0, 0, 0)), (0.6, (0, 0, 0, 0)), (1, (0, 0, 0, p["vignette"]))]))
        ctx.paint()


def landscape(p):
    """A full picture of a landscape (backdrops)."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    paint(ctx, w, h, p)
    frames.decorate(ctx, p)
    return surf


def chapter(p):
    """An episode's picture: a landscape in a gold frame with the episode's
    emblem at the bottom."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    rim = p.get("rim", 10)
    frames.framed_body(ctx, 0, 0, w, h, 20, rim, p.theme.color("panel_top"), p.theme.color("panel_bottom"),
                       p.theme)
    inner, ictx = canvas.surface(w - 2 * rim, h - 2 * rim)
    paint(ictx, w - 2 * rim, h - 2 * rim, p)
    ctx.save()
    canvas.rounded_rect(ctx, rim, rim, w - 2 * rim, h - 2 * rim, 12)
    ctx.clip()
    canvas.paste(ctx, inner, rim, rim)
    canvas.rounded_rect(ctx, rim, rim, w - 2 * rim, h - 2 * rim, 12)
    ctx.set_line_width(8)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.stroke()
    ctx.restore()
    frames.studs(ctx, 0, 0, w, h, rim / 2.0 + 5, 5, p.theme)
    if p.get("emblem"):
        e = p["emblem"]
        r = e["size"] / 2.0
        cx, cy = w / 2.0, h - rim - r * 0.75
        colors = figures.Colors(p.theme, e["color"])
        inner_r = emblems.medallion(ctx, cx, cy, r, colors.accent, p.theme)
        figures.draw(ctx, e["figure"], cx, cy, inner_r * 0.72, colors)
    return surf


def side(p):
    """A side column filling a strip beside the design area: dark stone
    with a gold border along its inner edge ("mirror" for the right one)."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    theme = p.theme
    if p.get("mirror"):
        ctx.translate(w, 0)
        ctx.scale(-1, 1)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(base.linear(0, 0, w, 0, [(0, p.color("outer")), (0.75, p.color("inner")),
                                             (1, canvas.shade(p.color("inner"), -0.3))]))
    ctx.fill()
    rng = random.Random(p.get("seed", 3))
    ctx.set_line_width(1)
    for i in range(0, h, 48):                         # stone courses
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.move_to(0, i + 0.5)
        ctx.line_to(w - 14, i + 0.5)
        ctx.stroke()
        x = rng.uniform(20, w - 40) if (i // 48) % 2 else rng.uniform(40, w - 60)
        ctx.move_to(x + 0.5, i)
        ctx.line_to(x + 0.5, i + 48)
        ctx.stroke()
    ctx.rectangle(w - 14, 0, 14, h)                     # the gold border
    ctx.set_source(base.linear(w - 14, 0, w, 0, [(0, theme.color("rim_dark")),
                                                  (0.4, theme.color("rim_light")),
                                                  (0.7, theme.color("rim")), (1, theme.color("ink"))]))
    ctx.fill()
    ctx.rectangle(w - 24, 0, 4, h)
    ctx.set_source_rgba(*base.alpha(theme.color("rim"), 0.6))
    ctx.fill()
    cx = (w - 24) / 2.0
    for y in range(96, h, 192):                       # gems along the column
        base.polygon(ctx, [(cx, y - 26), (cx + 18, y), (cx, y + 26), (cx - 18, y)])
        base.fill_outlined(ctx, base.linear(0, y - 26, 0, y + 26, [(0, theme.color("rim_light")),
                                                                    (1, theme.color("rim_dark"))]),
                           theme.color("ink"), 1.5)
        base.polygon(ctx, [(cx, y - 14), (cx + 9, y), (cx, y + 14), (cx - 9, y)])
        ctx.set_source(base.linear(0, y - 14, 0, y + 14, [(0, canvas.shade(p.color("gem"), 0.5)),
                                                           (1, canvas.shade(p.color("gem"), -0.4))]))
        ctx.fill()
    ctx.set_source(base.linear(0, 0, 0, h, [(0, (0, 0, 0, 0.45)), (0.15, (0, 0, 0, 0)), (0.85, (0, 0, 0, 0)),
                                             (1, (0, 0, 0, 0.5))]))
    ctx.paint()
    return surf
