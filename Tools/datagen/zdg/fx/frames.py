"""Drawings of particle frames. Each kind draws one frame of w x h pixels,
white or light grey with alpha (the effect file gives the colour), its shape
fading to nothing before the frame's edge so that filtering never picks up
a neighbour in the atlas."""

import math
import random

import cairo

from .. import canvas

def _glow(ctx, cx, cy, r, alpha=1.0, falloff=2.0):
    """A radial glow whose alpha falls as (1 - d / r) ** falloff."""
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for i in range(9):
        t = i / 8.0
        gradient.add_color_stop_rgba(t, 1, 1, 1, alpha * (1.0 - t) ** falloff)
    ctx.set_source(gradient)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def _star_path(ctx, cx, cy, outer, inner, points, turn=-90.0):
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def dot(w, h, spec):
    """A soft round glow; falloff sharpens the core."""
    surf, ctx = canvas.surface(w, h)
    _glow(ctx, w / 2, h / 2, min(w, h) / 2 - 1, 1.0, spec.get("falloff", 2.0))
    return surf


def star(w, h, spec):
    """A pointed star on a small glow: 4 points for a glint, 5 for a star."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
    _glow(ctx, cx, cy, r, 0.45, 2.5)
    _star_path(ctx, cx, cy, r * 0.95, r * spec.get("inner", 0.4), int(spec.get("points", 5)))
    ctx.set_source(canvas.radial_gradient(cx, cy, r, (1, 1, 1, 1), (1, 1, 1, 0.55)))
    ctx.fill()
    return surf


def ring(w, h, spec):
    """A thin glowing ring."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
    width = spec.get("width", 0.12)
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    middle = 1.0 - width * 1.2
    for t, a in ((0.0, 0.0), (middle - width, 0.0), (middle - width / 3, 0.7), (middle, 1.0),
                 (middle + width / 3, 0.7), (1.0, 0.0)):
        gradient.add_color_stop_rgba(max(0.0, t), 1, 1, 1, a)
    ctx.set_source(gradient)
    ctx.paint()
    return surf


def _cloud(ctx, w, h, rng, count, spread_x, spread_y, radii, alpha):
    """Overlapping soft lobes round the frame's middle, radii a (low, high)
    share of the frame's height, each kept inside the frame."""
    for _ in range(count):
        x = w / 2 + rng.gauss(0, spread_x)
        y = h / 2 + rng.gauss(0, spread_y)
        r = h * rng.uniform(*radii)
        r = min(r, x - 1, w - 1 - x, y - 1, h - 1 - y)
        if r > h * 0.12:
            shade = rng.uniform(0.8, 1.0)
            gradient = cairo.RadialGradient(x, y - r * 0.2, 0, x, y, r)
            gradient.add_color_stop_rgba(0, shade, shade, shade, alpha)
            gradient.add_color_stop_rgba(0.6, shade * 0.92, shade * 0.92, shade * 0.92, alpha * 0.6)
            gradient.add_color_stop_rgba(1, shade * 0.85, shade * 0.85, shade * 0.85, 0)
            ctx.set_source(gradient)
            ctx.arc(x, y, r, 0, 2 * math.pi)
            ctx.fill()


def cloud(w, h, spec):
    """A puff of overlapping soft lobes, lighter on top (smoke), or with
    wide set to true a long, faint bank of mist."""
    surf, ctx = canvas.surface(w, h)
    rng = random.Random(spec.get("seed", 1))
    if spec.get("wide"):
        _cloud(ctx, w, h, rng, int(spec.get("lobes", 24)), w * 0.2, h * 0.06, (0.3, 0.48), 0.35)
    else:
        _cloud(ctx, w, h, rng, int(spec.get("lobes", 10)), w * 0.1, h * 0.1, (0.22, 0.36), 0.5)
    return surf


def flake(w, h, spec):
    """A six-armed snowflake with side branches."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    _glow(ctx, cx, cy, r + 1, 0.35, 2.0)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(max(1.2, r * 0.13))
    for i in range(6):
        a = math.radians(i * 60 - 90)
        dx, dy = math.cos(a), math.sin(a)
        ctx.move_to(cx, cy)
        ctx.line_to(cx + dx * r, cy + dy * r)
        for along, side in ((0.5, 0.32), (0.75, 0.22)):
            bx, by = cx + dx * r * along, cy + dy * r * along
            for sign in (-1, 1):
                b = a + sign * math.radians(50)
                ctx.move_to(bx, by)
                ctx.line_to(bx + math.cos(b) * r * side, by + math.sin(b) * r * side)
    ctx.stroke()
    return surf


def leaf(w, h, spec):
    """A pointed leaf with a darker middle vein, pointing up."""
    surf, ctx = canvas.surface(w, h)
    cx, top, bottom = w / 2, 2.0, h - 2.0
    half = w * 0.3
    ctx.move_to(cx, top)
    ctx.curve_to(cx + half * 1.6, top + h * 0.3, cx + half, bottom - h * 0.15, cx, bottom)
    ctx.curve_to(cx - half, bottom - h * 0.15, cx - half * 1.6, top + h * 0.3, cx, top)
    ctx.set_source(canvas.vertical_gradient(top, bottom, (1, 1, 1, 1), (0.8, 0.8, 0.8, 1)))
    ctx.fill()
    ctx.set_source_rgba(0.6, 0.6, 0.6, 0.9)
    ctx.set_line_width(1.0)
    ctx.move_to(cx, top + 3)
    ctx.line_to(cx, bottom)
    ctx.stroke()
    return surf


def butterfly(w, h, spec):
    """A butterfly from above, head up; open is how far its wings are spread
    (0..1). Broad forewings with a spot, smaller hind wings, a dark body."""
    surf, ctx = canvas.surface(w, h)
    cx, cy = w / 2, h / 2
    spread = max(0.12, spec.get("open", 1.0))
    reach = (w / 2 - 2) * spread
    for sign in (-1, 1):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(sign, 1)
        # Forewing.
        ctx.move_to(0.5, -h * 0.05)
        ctx.curve_to(reach * 0.3, -h * 0.42, reach * 1.0, -h * 0.46, reach, -h * 0.2)
        ctx.curve_to(reach * 0.95, -h * 0.02, reach * 0.5, h * 0.04, 0.5, h * 0.02)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.97)
        ctx.fill()
        # Hind wing.
        ctx.move_to(0.5, h * 0.02)
        ctx.curve_to(reach * 0.8, h * 0.02, reach * 0.85, h * 0.3, reach * 0.45, h * 0.38)
        ctx.curve_to(reach * 0.2, h * 0.42, 0.5, h * 0.25, 0.5, h * 0.15)
        ctx.close_path()
        ctx.set_source_rgba(0.86, 0.86, 0.86, 0.97)
        ctx.fill()
        if spread > 0.3:
            ctx.arc(reach * 0.62, -h * 0.2, max(1.0, reach * 0.16), 0, 2 * math.pi)
            ctx.set_source_rgba(0.45, 0.45, 0.45, 0.9)
            ctx.fill()
        ctx.restore()
    ctx.save()
    ctx.translate(cx, cy + h * 0.05)
    ctx.scale(max(1.0, w * 0.045), h * 0.28)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(0.2, 0.2, 0.2, 1)
    ctx.fill()
    ctx.set_line_width(0.8)
    for sign in (-1, 1):
        ctx.move_to(cx, cy - h * 0.2)
        ctx.line_to(cx + sign * w * 0.1, cy - h * 0.42)
    ctx.stroke()
    return surf


def bird(w, h, spec):
    """A gliding bird seen from below; wings is the wing tips' height
    (-1 up .. 1 down)."""
    surf, ctx = canvas.surface(w, h)
    cx, cy = w / 2, h / 2
    tip = spec.get("wings", 0.0) * h * 0.35
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(max(1.5, h * 0.09))
    for sign in (-1, 1):
        ctx.move_to(cx, cy)
        ctx.curve_to(cx + sign * w * 0.15, cy - h * 0.12 + tip * 0.3,
                     cx + sign * w * 0.3, cy - h * 0.05 + tip * 0.8,
                     cx + sign * (w / 2 - 3.5), cy + tip)
    ctx.stroke()
    ctx.arc(cx, cy, h * 0.07, 0, 2 * math.pi)
    ctx.fill()
    return surf


def bubble(w, h, spec):
    """A clear bubble: faint body, bright rim and a highlight."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    gradient.add_color_stop_rgba(0, 1, 1, 1, 0.15)
    gradient.add_color_stop_rgba(0.8, 1, 1, 1, 0.35)
    gradient.add_color_stop_rgba(0.95, 1, 1, 1, 0.95)
    gradient.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(gradient)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    _glow(ctx, cx - r * 0.35, cy - r * 0.35, r * 0.35, 1.0, 1.5)
    return surf


def shard(w, h, spec):
    """A long ice splinter lying along x, with a bright edge."""
    surf, ctx = canvas.surface(w, h)
    cy = h / 2
    ctx.move_to(1.5, cy)
    ctx.line_to(w * 0.35, 1.5)
    ctx.line_to(w - 1.5, cy)
    ctx.line_to(w * 0.35, h - 1.5)
    ctx.close_path()
    ctx.set_source(canvas.vertical_gradient(0, h, (1, 1, 1, 1), (0.75, 0.75, 0.75, 0.85)))
    ctx.fill_preserve()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.set_line_width(0.8)
    ctx.stroke()
    return surf


def hammer(w, h, spec):
    """A war hammer, head up: the boost marker over towers."""
    surf, ctx = canvas.surface(w, h)
    cx = w / 2
    ctx.set_source_rgba(0.78, 0.78, 0.78, 1)
    canvas.rounded_rect(ctx, cx - w * 0.06, h * 0.3, w * 0.12, h * 0.64, w * 0.04)
    ctx.fill()
    canvas.rounded_rect(ctx, cx - w * 0.38, h * 0.08, w * 0.76, h * 0.26, w * 0.06)
    ctx.set_source(canvas.vertical_gradient(h * 0.08, h * 0.34, (1, 1, 1, 1),
                                            (0.7, 0.7, 0.7, 1)))
    ctx.fill_preserve()
    ctx.set_source_rgba(0.5, 0.5, 0.5, 1)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return surf


def flame(w, h, spec):
    """A soft tongue of flame: glows stacked up the middle, widest and
    brightest low down, thinning to a point at the top."""
    surf, ctx = canvas.surface(w, h)
    cx = w / 2
    steps = 7
    for i in range(steps):
        t = i / (steps - 1)
        r = (w / 2 - 1) * (1.0 - 0.75 * t)
        y = h - 1 - (w / 2 - 1) - t * (h - w * 0.75)
        _glow(ctx, cx, y, r, 0.55 * (1.0 - 0.5 * t), 1.4)
    return surf


def ash(w, h, spec):
    """A ragged flake of ash or splinter."""
    surf, ctx = canvas.surface(w, h)
    rng = random.Random(spec.get("seed", 3))
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    corners = 7
    for i in range(corners):
        a = 2 * math.pi * i / corners + rng.uniform(-0.3, 0.3)
        d = r * rng.uniform(0.45, 1.0)
        (ctx.move_to if i == 0 else ctx.line_to)(cx + d * math.cos(a), cy + d * 0.7 * math.sin(a))
    ctx.close_path()
    ctx.set_source_rgba(0.9, 0.9, 0.9, 1)
    ctx.fill()
    return surf


def bolt(w, h, spec):
    """A lightning bolt from the top edge down to the frame's centre (the
    particle's place is where it strikes), with a glow at the strike."""
    surf, ctx = canvas.surface(w, h)
    rng = random.Random(spec.get("seed", 5))
    cx, cy = w / 2, h / 2
    top = w * 0.13 + 2.0
    points = [(cx + rng.uniform(-w * 0.15, w * 0.15), top)]
    steps = 9
    for i in range(1, steps):
        points.append((cx + rng.uniform(-w * 0.26, w * 0.26), top + (cy - top) * i / steps))
    points.append((cx, cy))
    _glow(ctx, cx, cy, w / 2 - 1, 0.8, 2.0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for width, alpha in ((w * 0.22, 0.25), (w * 0.11, 0.5), (w * 0.045, 1.0)):
        ctx.set_line_width(width)
        ctx.set_source_rgba(1, 1, 1, alpha)
        for i, (x, y) in enumerate(points):
            (ctx.move_to if i == 0 else ctx.line_to)(x, y)
        ctx.stroke()
    return surf


def swirl(w, h, spec):
    """Spiral arms winding into a bright middle: portals."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    arms = int(spec.get("arms", 3))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for arm in range(arms):
        start = 2 * math.pi * arm / arms
        for i in range(40):
            t0, t1 = i / 40.0, (i + 1) / 40.0
            ctx.set_line_width(1.0 + 3.0 * t0)
            ctx.set_source_rgba(1, 1, 1, 0.15 + 0.85 * (1 - t0))
            for j, t in enumerate((t0, t1)):
                a = start + t * 2.6 * math.pi
                d = r * (0.1 + 0.85 * t)
                (ctx.move_to if j == 0 else ctx.line_to)(cx + d * math.cos(a), cy + d * math.sin(a))
            ctx.stroke()
    _glow(ctx, cx, cy, r * 0.5, 0.9, 1.5)
    return surf


def streak(w, h, spec):
    """A soft line along x, thickest in the middle."""
    surf, ctx = canvas.surface(w, h)
    across = canvas.vertical_gradient(1, h - 1, (1, 1, 1, 0), (1, 1, 1, 0))
    across.add_color_stop_rgba(0.5, 1, 1, 1, 1)
    ctx.set_source(across)
    ctx.rectangle(1, 1, w - 2, h - 2)
    ctx.clip()
    ctx.paint()
    surf2, ctx2 = canvas.surface(w, h)
    along = cairo.LinearGradient(1, 0, w - 1, 0)
    along.add_color_stop_rgba(0, 1, 1, 1, 0)
    along.add_color_stop_rgba(0.5, 1, 1, 1, 1)
    along.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx2.set_source_surface(surf, 0, 0)
    ctx2.mask(along)
    return surf2


def drop(w, h, spec):
    """A falling drop, round at the bottom, with a highlight."""
    surf, ctx = canvas.surface(w, h)
    cx, top, bottom = w / 2, 2.0, h - 2.0
    r = w * 0.3
    ctx.move_to(cx, top)
    ctx.curve_to(cx + r * 0.3, top + h * 0.25, cx + r * 1.2, bottom - r * 1.6, cx + r,
                 bottom - r)
    ctx.arc(cx, bottom - r, r, 0, math.pi)
    ctx.curve_to(cx - r * 1.2, bottom - r * 1.6, cx - r * 0.3, top + h * 0.25, cx, top)
    ctx.set_source_rgba(0.85, 0.85, 0.85, 0.95)
    ctx.fill()
    _glow(ctx, cx - r * 0.35, bottom - r * 1.2, r * 0.4, 1.0, 1.5)
    return surf


def burst(w, h, spec):
    """Rays round a hot core: explosion flashes."""
    surf, ctx = canvas.surface(w, h)
    rng = random.Random(spec.get("seed", 7))
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    rays = int(spec.get("rays", 12))
    for i in range(rays):
        a = 2 * math.pi * (i + rng.uniform(-0.25, 0.25)) / rays
        length = r * rng.uniform(0.6, 1.0)
        side = 2 * math.pi / rays * 0.22
        ctx.move_to(cx + r * 0.15 * math.cos(a - side * 2), cy + r * 0.15 * math.sin(a - side * 2))
        ctx.line_to(cx + length * math.cos(a), cy + length * math.sin(a))
        ctx.line_to(cx + r * 0.15 * math.cos(a + side * 2), cy + r * 0.15 * math.sin(a + side * 2))
        ctx.close_path()
    ctx.set_source(canvas.radial_gradient(cx, cy, r, (1, 1, 1, 1), (1, 1, 1, 0)))
    ctx.fill()
    _glow(ctx, cx, cy, r * 0.6, 1.0, 1.2)
    return surf


def rune(w, h, spec):
    """A magic circle: two rings, 20 tick marks between them and a five-pointed
    star inside, so that a turn of 72 degrees looks the same (a looping
    effect may restart its turn each cycle)."""
    surf, ctx = canvas.surface(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 2
    ctx.set_source_rgba(1, 1, 1, 1)
    for radius, width in ((r * 0.95, 1.6), (r * 0.78, 1.0)):
        ctx.set_line_width(width)
        ctx.arc(cx, cy, radius, 0, 2 * math.pi)
        ctx.stroke()
    ctx.set_line_width(1.2)
    for i in range(20):
        a = 2 * math.pi * i / 20
        inner = r * (0.82 if i % 2 else 0.8)
        ctx.move_to(cx + inner * math.cos(a), cy + inner * math.sin(a))
        ctx.line_to(cx + r * 0.91 * math.cos(a), cy + r * 0.91 * math.sin(a))
    ctx.stroke()
    ctx.set_line_width(1.0)
    _star_path(ctx, cx, cy, r * 0.74, r * 0.3, 5)
    ctx.stroke()
    return surf


# The drawing of each kind a source's frames name.
KINDS = {
    "dot": dot,
    "star": star,
    "ring": ring,
    "flake": flake,
    "leaf": leaf,
    "butterfly": butterfly,
    "bird": bird,
    "bubble": bubble,
    "shard": shard,
    "hammer": hammer,
    "flame": flame,
    "ash": ash,
    "bolt": bolt,
    "swirl": swirl,
    "streak": streak,
    "drop": drop,
    "burst": burst,
    "rune": rune,
    "cloud": cloud,
}
