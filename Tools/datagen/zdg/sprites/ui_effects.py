"""Animated sprites of the UI sprite container, by kind: each [[animation]]
of the source names its folder, a kind registered here, the frame size, the frame
count, the anchor (the point the game puts on the sprite's position) and the
kind's colours. Loops ("loop" kinds) end where they began."""

import math
import random

from .. import canvas
from . import art, glyphs
from .kinds import Kinds

kind = Kinds("animation")


def frames(spec):
    draw = kind.of(spec)
    w, h = (int(v) for v in spec["size"])
    count = int(spec["frames"])
    pictures = []
    for i in range(count):
        surf, ctx = canvas.surface(w, h)
        # One seed per frame of each sprite: sparks differ between frames but
        # never between runs.
        draw(ctx, spec, w, h, i / float(count), random.Random("%s/%d" % (spec["name"], i)))
        pictures.append(surf)
    return pictures


def anchor(spec):
    w, h = (int(v) for v in spec["size"])
    x, y = spec.get("anchor", [w // 2, h // 2])
    return int(x), int(y)


def ease_out(t):
    return 1 - (1 - t) ** 2


def fade(t, start=0.6):
    """1 until start, then down to 0 at the end."""
    return 1.0 if t < start else max(0.0, 1 - (t - start) / (1 - start))


# --- loops --------------------------------------------------------------------

@kind("marker")
def marker(ctx, spec, w, h, t, rng):
    """The selected-unit marker: a pulsing ground ring with four turning ticks."""
    x, y = anchor(spec)
    color = spec["color"]
    k = 0.5 - 0.5 * math.cos(2 * math.pi * t)
    rx, ry = w / 2.0 - 6 + 2 * k, (w / 2.0 - 6 + 2 * k) * 0.45
    art.ellipse_path(ctx, x, y, rx, ry)
    art.stroke(ctx, art.OUTLINE, 4.2, 0.6)
    art.ellipse_path(ctx, x, y, rx, ry)
    art.stroke(ctx, color, 2.4, 0.75 + 0.25 * k)
    for i in range(4):
        a = 2 * math.pi * (i / 4.0 + t / 4.0)
        px, py = x + math.cos(a) * (rx + 3), y + math.sin(a) * (ry + 1.5)
        # A tick pointing in at the ring, flattened like the ring.
        bx, by = px + math.cos(a) * 2, py + math.sin(a) * 1
        qx, qy = -math.sin(a) * 4.5, math.cos(a) * 2.5
        art.polygon_path(ctx, [(px - math.cos(a) * 4, py - math.sin(a) * 2),
                               (bx + qx, by + qy), (bx - qx, by - qy)])
        art.fill_outlined(ctx, color, 1.0)


@kind("gem")
def gem(ctx, spec, w, h, t, rng):
    """The dropped gem, bobbing, with a glint running round it."""
    x, y = anchor(spec)
    bob = math.sin(2 * math.pi * t) * 1.5
    r = min(w, h) / 2.0 - 4
    art.glow(ctx, x, y + bob, r + 4, spec.get("glow", "#8af0ff"), 0.45)
    glyphs.gem(ctx, x, y + bob, r, spec.get("color", glyphs.GEM))
    a = 2 * math.pi * t
    sx, sy = x + math.cos(a) * r * 0.8, y + bob + math.sin(a) * r * 0.8
    art.star_path(ctx, sx, sy, 3.5, 0.9, 4)
    canvas.set_color(ctx, "#ffffff", 0.95)
    ctx.fill()


@kind("reticle")
def reticle(ctx, spec, w, h, t, rng):
    """The spell cursor: a dashed ring with four pointers turning a quarter turn
    per loop (so the loop closes) and a breathing centre."""
    x, y = anchor(spec)
    color = spec["color"]
    r = min(w, h) / 2.0 - 5
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(t * math.pi / 2)
    ctx.set_dash([7.0, 5.0])
    art.ellipse_path(ctx, 0, 0, r, r)
    art.stroke(ctx, art.OUTLINE, 4.0, 0.5)
    art.ellipse_path(ctx, 0, 0, r, r)
    art.stroke(ctx, color, 2.2, 0.9)
    ctx.set_dash([])
    for i in range(4):
        a = i * math.pi / 2
        cx, cy = math.cos(a), math.sin(a)
        art.polygon_path(ctx, [(cx * (r - 11), cy * (r - 11)),
                               (cx * (r + 3) - cy * 5, cy * (r + 3) + cx * 5),
                               (cx * (r + 3) + cy * 5, cy * (r + 3) - cx * 5)])
        art.fill_outlined(ctx, color, 1.2)
    ctx.restore()
    k = 0.5 - 0.5 * math.cos(2 * math.pi * t)
    art.glow(ctx, x, y, 8 + 3 * k, color, 0.8)


@kind("sparks")
def sparks(ctx, spec, w, h, t, rng):
    """A blocked tower: a red ring crossed out and electric crackle round it."""
    x, y = w / 2.0, h / 2.0
    color = spec["color"]
    r = min(w, h) / 2.0 - 8
    for _ in range(3):
        a = rng.uniform(0, 2 * math.pi)
        ctx.move_to(x + math.cos(a) * r * 0.4, y + math.sin(a) * r * 0.4)
        for step in range(1, 5):
            d = r * (0.4 + 0.17 * step)
            b = a + rng.uniform(-0.35, 0.35)
            ctx.line_to(x + math.cos(b) * d, y + math.sin(b) * d)
        art.stroke(ctx, spec.get("spark", "#ffe27a"), 1.6, 0.95)
    art.ellipse_path(ctx, x, y, r * 0.62, r * 0.62)
    art.stroke(ctx, art.OUTLINE, 6.0, 0.7)
    art.ellipse_path(ctx, x, y, r * 0.62, r * 0.62)
    art.stroke(ctx, color, 3.6)
    d = r * 0.62 * math.cos(math.pi / 4)
    ctx.move_to(x - d, y - d)
    ctx.line_to(x + d, y + d)
    art.stroke(ctx, art.OUTLINE, 6.0, 0.7)
    ctx.move_to(x - d, y - d)
    ctx.line_to(x + d, y + d)
    art.stroke(ctx, color, 3.6)


@kind("slow")
def slow(ctx, spec, w, h, t, rng):
    """A slowed tower: a purple swirl turning a third of a turn per loop and
    motes drifting down."""
    x, y = w / 2.0, h / 2.0
    color = spec["color"]
    r = min(w, h) / 2.0 - 6
    art.glow(ctx, x, y, r, color, 0.5)
    glyphs.spiral(ctx, x, y, r * 0.9, color, turn=2 * math.pi * t / 3, arms=3, width=2.6)
    for i in range(5):
        phase = (t + i / 5.0) % 1.0
        mx = x + math.cos(i * 2.4) * r * 0.7
        my = y - r * 0.6 + phase * r * 1.3
        art.ellipse_path(ctx, mx, my, 1.8, 1.8)
        canvas.set_color(ctx, art.shaded(color, 0.5), 0.9 * (1 - phase))
        ctx.fill()


# --- one-shot sprites ---------------------------------------------------------

@kind("bubbles")
def bubbles(ctx, spec, w, h, t, rng):
    """A poison tick: bubbles rising from the unit and popping."""
    x, y = anchor(spec)
    color = spec["color"]
    for i in range(5):
        start = i * 0.12
        k = (t - start) / 0.55
        if not 0 <= k <= 1:
            continue
        bx = x + math.sin(i * 2.1) * w * 0.25
        by = y - k * (h * 0.7)
        r = 2.5 + 2.0 * k
        art.ellipse_path(ctx, bx, by, r, r)
        art.fill_outlined(ctx, art.radial(bx, by, r, [(0, art.shaded(color, 0.4)), (1, color)],
                                          fx=bx - r * 0.3, fy=by - r * 0.3), 1.0,
                          alpha=fade(k, 0.7))


@kind("heal")
def heal(ctx, spec, w, h, t, rng):
    """A heal: a ring widening round the unit and crosses rising."""
    x, y = anchor(spec)
    color = spec["color"]
    rx = w * 0.2 + w * 0.25 * ease_out(t)
    art.ellipse_path(ctx, x, y, rx, rx * 0.45)
    art.stroke(ctx, color, 2.2, fade(t, 0.3))
    for i in range(3):
        k = (t - i * 0.15) / 0.7
        if not 0 <= k <= 1:
            continue
        px = x + (i - 1) * w * 0.26
        py = y - 8 - k * h * 0.55
        glyphs.plus(ctx, px, py, 4.5 - i * 0.5, color)


@kind("fire_burst")
def fire_burst(ctx, spec, w, h, t, rng):
    """The fire spell: flames leaping up from the ground and dying down."""
    x, y = anchor(spec)
    grow = math.sin(math.pi * min(1.0, t * 1.15))
    art.ellipse_path(ctx, x, y, w * 0.42, w * 0.42 * 0.4)
    canvas.set_color(ctx, "#2a1208", 0.45 * fade(t, 0.5))
    ctx.fill()
    art.glow(ctx, x, y - 10, w * 0.45 * (0.5 + grow * 0.5), spec.get("glow", "#ff8a2a"),
             0.7 * fade(t, 0.6))
    for i in range(6):
        a = i * 2 * math.pi / 6 + 0.4
        fx = x + math.cos(a) * w * 0.26
        fy = y + math.sin(a) * w * 0.1
        size = (7 + 5 * ((i * 5) % 3)) * (0.3 + grow)
        if size > 1:
            glyphs.flame(ctx, fx, fy - size * 0.7, size)
    if grow > 0.1:
        glyphs.flame(ctx, x, y - 16 * grow - 6, 16 * grow)
    for _ in range(int(6 * grow)):
        ex, ey = x + rng.uniform(-w * 0.35, w * 0.35), y - rng.uniform(10, h * 0.7)
        art.ellipse_path(ctx, ex, ey, 1.4, 1.4)
        canvas.set_color(ctx, "#ffd24a", 0.9)
        ctx.fill()


@kind("frost_burst")
def frost_burst(ctx, spec, w, h, t, rng):
    """The frost spell: ice shards shooting out of the ground, then melting."""
    x, y = anchor(spec)
    color = spec["color"]
    grow = ease_out(min(1.0, t * 2.2))
    alpha = fade(t, 0.55)
    art.ellipse_path(ctx, x, y, w * 0.44 * grow + 2, (w * 0.44 * grow + 2) * 0.42)
    ctx.set_source(art.radial(x, y, w * 0.44, [(0, (0.85, 0.95, 1.0, 0.55 * alpha)),
                                               (1, (0.6, 0.85, 1.0, 0.15 * alpha))]))
    ctx.fill()
    for i in range(9):
        a = math.pi + i * math.pi / 8
        length = (18 + 10 * ((i * 3) % 4) / 3.0) * grow
        bx, by = x + math.cos(a) * 6, y + math.sin(a) * 3
        tx, ty = x + math.cos(a) * length * 0.9, y - length * 0.45 + math.sin(a) * length * 0.5
        nx, ny = -(ty - by), tx - bx
        norm = math.hypot(nx, ny) or 1
        nx, ny = nx / norm * 3.5, ny / norm * 3.5
        art.polygon_path(ctx, [(bx - nx, by - ny), (tx, ty), (bx + nx, by + ny)])
        art.fill_outlined(ctx, art.linear(bx, by, tx, ty, [(0, color), (1, "#ffffff")]), 1.0,
                          outline="#2a4a6a", alpha=alpha)
    if t < 0.35:
        art.star_path(ctx, x, y - 8, 10 * (1 - t / 0.35) + 3, 2, 6)
        canvas.set_color(ctx, "#ffffff", 0.9)
        ctx.fill()


@kind("poison_cloud")
def poison_cloud(ctx, spec, w, h, t, rng):
    """The poison spell: a green cloud swelling over the ground and thinning out."""
    x, y = anchor(spec)
    color = spec["color"]
    grow = ease_out(min(1.0, t * 1.6))
    alpha = fade(t, 0.5)
    puffs = [(-0.28, 0.0, 0.2), (0.27, 0.02, 0.19), (0.0, -0.12, 0.24), (-0.12, 0.1, 0.18),
             (0.14, 0.11, 0.18), (0.0, 0.05, 0.2)]
    for dx, dy, r in puffs:
        px, py = x + dx * w * (0.6 + 0.4 * grow), y - h * 0.12 + dy * h - 6 * t
        rr = r * w * (0.42 + 0.4 * grow)
        art.ellipse_path(ctx, px, py, rr, rr * 0.85)
        art.fill_outlined(ctx, art.radial(px, py, rr, [(0, art.shaded(color, 0.35)),
                                                        (1, art.shaded(color, -0.15))],
                                          fx=px - rr * 0.3, fy=py - rr * 0.4), 1.2,
                          outline=art.shaded(color, -0.55), alpha=0.7 * alpha)
    for i in range(4):
        k = (t * 2 + i * 0.25) % 1.0
        bx, by = x + (i - 1.5) * w * 0.16, y - h * 0.2 - k * h * 0.3
        art.ellipse_path(ctx, bx, by, 2.2, 2.2)
        canvas.set_color(ctx, "#e8ffd0", 0.8 * alpha * (1 - k))
        ctx.fill()


@kind("lightning")
def lightning(ctx, spec, w, h, t, rng):
    """The thunder spell: a bolt from the sky onto the point, its flash and
    sparks, then a scorch ring fading."""
    x, y = anchor(spec)
    color = spec["color"]
    if t < 0.5:
        points = [(x + rng.uniform(-6, 6), 2.0)]
        steps = 7
        for i in range(1, steps):
            points.append((x + rng.uniform(-10, 10) * (1 - i / steps), 2 + (y - 2) * i / steps))
        points.append((x, y))
        for width, col, a in ((7, color, 0.35), (3.5, color, 0.9), (1.5, "#ffffff", 1.0)):
            ctx.move_to(*points[0])
            for p in points[1:]:
                ctx.line_to(*p)
            art.stroke(ctx, col, width, a)
    flash = fade(t, 0.15)
    art.glow(ctx, x, y, 26 + 14 * t, color, 0.9 * flash)
    ring = ease_out(t)
    art.ellipse_path(ctx, x, y, 10 + 26 * ring, (10 + 26 * ring) * 0.42)
    art.stroke(ctx, color, 2.5, 0.9 * fade(t, 0.4))
    for i in range(6):
        a = i * math.pi / 3 + 0.5
        d = 6 + 30 * ring
        art.ellipse_path(ctx, x + math.cos(a) * d, y - 4 + math.sin(a) * d * 0.45 - 8 * ring, 1.6, 1.6)
        canvas.set_color(ctx, "#fff7c0", fade(t, 0.5))
        ctx.fill()


@kind("rally")
def rally(ctx, spec, w, h, t, rng):
    """The rally spell: a golden hammer rising in a burst of rays."""
    x, y = anchor(spec)
    color = spec["color"]
    grow = ease_out(min(1.0, t * 1.8))
    alpha = fade(t, 0.6)
    for i in range(12):
        a = i * math.pi / 6 + t * 0.6
        r0, r1 = 10 + 6 * grow, 18 + 22 * grow
        ctx.move_to(x + math.cos(a) * r0, y - 22 + math.sin(a) * r0)
        ctx.line_to(x + math.cos(a) * r1, y - 22 + math.sin(a) * r1)
        art.stroke(ctx, color, 2.6, 0.8 * alpha)
    art.glow(ctx, x, y - 22, 20 + 8 * grow, color, 0.7 * alpha)
    art.ellipse_path(ctx, x, y, 12 + 22 * grow, (12 + 22 * grow) * 0.42)
    art.stroke(ctx, color, 2.2, 0.9 * alpha)
    ctx.save()
    ctx.push_group()
    glyphs.hammer(ctx, x, y - 22 - 6 * grow, 14)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()
