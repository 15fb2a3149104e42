"""The ground picture of a scene: the whole 1366 x 768 canvas with the road
painted along the level's links."""

import math

from .. import canvas
from .level import cubic_controls, sample

WIDTH, HEIGHT = 1366, 768
LEFT = -171          # the canvas starts 171 units left of the design area
ROAD = 72            # the painted road; lanes run up to 20 units off its centre
EDGE = 84


def paint(level, look, rng, shadows):
    surf, ctx = canvas.surface(WIDTH, HEIGHT)
    ctx.translate(-LEFT, 0)
    top, bottom = look["ground"]
    ctx.set_source(canvas.vertical_gradient(0, HEIGHT, top, bottom))
    ctx.paint()
    _patches(ctx, look, rng)
    _details(ctx, look, rng, level)
    crossings = bridges(level)
    for point, _, river in crossings:
        _river(ctx, look, point, river)
    _road(ctx, level, look, rng)
    for point, road, _ in crossings:
        _bridge(ctx, look, point, road)
    for x, y, w in shadows:   # soft shadows at the feet of the props
        ctx.save()
        ctx.translate(x, y - 2)
        ctx.scale(w * 0.55, w * 0.18)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(0, 0, 0, 0.28)
        ctx.fill()
    return surf


def _patches(ctx, look, rng):
    for _ in range(70):
        color = rng.choice(look["patches"])
        x, y = rng.uniform(LEFT, LEFT + WIDTH), rng.uniform(0, HEIGHT)
        r = rng.uniform(30, 110)
        r0, g0, b0, _ = canvas.rgba(color)
        ctx.set_source(canvas.radial_gradient(x, y, r, (r0, g0, b0, 0.45), (r0, g0, b0, 0)))
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.0, rng.uniform(0.45, 0.8))
        ctx.translate(-x, -y)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()


def _details(ctx, look, rng, level):
    kind = look.get("details", "grass")
    colors = look.get("detail_colors", ["#ffffff"])
    for _ in range(look.get("detail_count", 500)):
        x, y = rng.uniform(LEFT, LEFT + WIDTH), rng.uniform(0, HEIGHT)
        color = rng.choice(colors)
        if kind == "grass":
            canvas.set_color(ctx, canvas.shade(look["ground"][0], rng.uniform(-0.35, 0.2)))
            ctx.set_line_width(1.2)
            for blade in (-3, 0, 3):
                ctx.move_to(x + blade, y)
                ctx.line_to(x + blade * 1.6 + rng.uniform(-1, 1), y - rng.uniform(4, 8))
            ctx.stroke()
            if rng.random() < 0.12:
                canvas.set_color(ctx, color)
                ctx.arc(x, y - 7, 1.8, 0, 2 * math.pi)
                ctx.fill()
        elif kind == "snow":
            canvas.set_color(ctx, color, rng.uniform(0.25, 0.6))
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(rng.uniform(4, 14), rng.uniform(1.5, 3.5))
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
        else:  # cracks of glowing ash
            canvas.set_color(ctx, color, rng.uniform(0.3, 0.7))
            ctx.set_line_width(rng.uniform(0.8, 1.8))
            ctx.move_to(x, y)
            for _ in range(3):
                x += rng.uniform(-9, 9)
                y += rng.uniform(-5, 5)
                ctx.line_to(x, y)
            ctx.stroke()


def _stroke_links(ctx, level, width, color):
    ctx.set_line_width(width)
    ctx.set_line_cap(1)   # round
    ctx.set_line_join(1)
    canvas.set_color(ctx, color)
    for link in level.links:
        (c1, c2) = cubic_controls(link)
        ctx.move_to(*link[0])
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], link[2][0], link[2][1])
        ctx.stroke()


def _road(ctx, level, look, rng):
    _stroke_links(ctx, level, EDGE + 10, (0, 0, 0, 0.18))
    _stroke_links(ctx, level, EDGE, look["road_edge"])
    _stroke_links(ctx, level, ROAD, look["road"])
    _stroke_links(ctx, level, ROAD * 0.55, look["road_center"])
    for link in level.links:   # pebbles and ruts along the way
        for x, y in sample(link, 5.0):
            if rng.random() < 0.5:
                canvas.set_color(ctx, rng.choice(look["pebbles"]), rng.uniform(0.4, 0.9))
                ctx.arc(x + rng.uniform(-30, 30), y + rng.uniform(-30, 30), rng.uniform(1, 2.6),
                        0, 2 * math.pi)
                ctx.fill()


def _tangent(level, point):
    """The point and the road's unit direction there."""
    best = None
    for link in level.links:
        samples = sample(link, 4.0)
        for a, b in zip(samples, samples[1:]):
            d = math.dist(a, point)
            if best is None or d < best[0]:
                best = (d, a, b)
    _, a, b = best
    length = math.dist(a, b) or 1.0
    return point, ((b[0] - a[0]) / length, (b[1] - a[1]) / length)


def river_curve(point, direction):
    """The cubic Bezier of the water crossing the road at a bridge point."""
    (x, y), (dx, dy) = point, direction
    nx, ny = -dy, dx
    return ((x - nx * 900, y - ny * 900), (x - nx * 300 + dx * 60, y - ny * 300 + dy * 60),
            (x + nx * 300 - dx * 60, y + ny * 300 - dy * 60), (x + nx * 900, y + ny * 900))


def _river_samples(curve):
    p0, p1, p2, p3 = curve
    points = []
    for i in range(181):
        t = i / 180.0
        u = 1 - t
        points.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                            for a, b, c, d in zip(p0, p1, p2, p3)))
    return points


def bridges(level):
    """(point, road direction, river direction) per bridge. The river crosses
    the road across it, turned by up to 40 degrees so that it keeps as far as
    it can from the build spots."""
    found = []
    road = [p for link in level.links for p in sample(link, 10.0)]
    for point in level.flagged("upper"):
        point, (dx, dy) = _tangent(level, point)
        best = None
        for turn in (0, 15, -15, 30, -30, 40, -40):
            a = math.radians(turn)
            direction = (dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a))
            samples = _river_samples(river_curve(point, direction))
            clearance = min((math.dist(s, spot) for s in samples for spot in level.spots),
                            default=1e9)
            # Away from the bridge the water should not run along the road.
            away = [s for s in samples if math.dist(s, point) > 90]
            clearance = min([clearance] + [math.dist(s, r) + 30 for s in away for r in road
                                           if math.dist(r, point) > 90])
            if best is None or clearance > best[0] + 1e-6:
                best = (clearance, direction)
        found.append((point, (dx, dy), best[1]))
    return found


def rivers(level):
    """Sample points along every river of the level."""
    return [p for point, _, river in bridges(level) for p in _river_samples(river_curve(point, river))]


def _river(ctx, look, point, direction):
    """Water crossing under the road at a bridge point."""
    p0, p1, p2, p3 = river_curve(point, direction)
    ctx.move_to(*p0)
    ctx.curve_to(*p1, *p2, *p3)
    ctx.set_line_cap(0)
    for width, color in ((70, look.get("bank", "#5a4a32")), (56, look.get("water", "#3f7fb8")),
                         (22, look.get("water_light", "#6aa7d8"))):
        canvas.set_color(ctx, color)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    ctx.new_path()


def _bridge(ctx, look, point, direction):
    """Planks across the road and rails along it."""
    (x, y), (dx, dy) = point, direction
    nx, ny = -dy, dx
    wood = look.get("wood", "#8a6238")
    ctx.set_line_width(9)
    for i in range(-5, 6):
        cx, cy = x + dx * i * 10, y + dy * i * 10
        canvas.set_color(ctx, canvas.shade(wood, 0.15 if i % 2 else -0.05))
        ctx.move_to(cx - nx * 44, cy - ny * 44)
        ctx.line_to(cx + nx * 44, cy + ny * 44)
        ctx.stroke()
    canvas.set_color(ctx, canvas.shade(wood, -0.45))
    ctx.set_line_width(5)
    for side in (-44, 44):
        ctx.move_to(x + nx * side - dx * 58, y + ny * side - dy * 58)
        ctx.line_to(x + nx * side + dx * 58, y + ny * side + dy * 58)
        ctx.stroke()
