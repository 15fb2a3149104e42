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
    _road(ctx, level, look, rng)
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
