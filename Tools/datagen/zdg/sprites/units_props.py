"""What the upright figures carry: items held in a hand, things worn on the
back (capes, packs, wings, tails) and in front (a drum)."""

import math

from .. import canvas
from .units_draw import blob, ellipse_path, fill, flat, glow, ink_of, limb, line, poly_path, \
    polar, smooth_path
from .units_heads import color


# Held items: (x, y) is the hand, angle the forearm's direction (0 down,
# growing towards the front), size the item's length in pixels.

def shaft(ctx, u, x, y, size, tilt, below=0.3):
    """A straight pole through the hand, leaning forward by tilt (radians from
    upright); returns its top end."""
    top = (x + math.sin(tilt) * size * (1 - below), y - math.cos(tilt) * size * (1 - below))
    bottom = (x - math.sin(tilt) * size * below, y + math.cos(tilt) * size * below)
    limb(ctx, [bottom, top], 1.8, color(u.palette, "wood"), ink_of(u.palette), lw=0.8)
    return top


def spear(ctx, u, x, y, angle, size, pose):
    tilt = math.radians(u.features.get("item_tilt", 18))
    tx, ty = shaft(ctx, u, x, y, size, tilt, 0.35)
    ux, uy = math.sin(tilt), -math.cos(tilt)
    head = size * 0.2
    poly_path(ctx,
              [(tx - uy * 2.2, ty + ux * 2.2), (tx + ux * head, ty + uy * head),
               (tx + uy * 2.2, ty - ux * 2.2),
                    (tx - ux * 1.5, ty - uy * 1.5)])
    fill(ctx, color(u.palette, "metal"), ink_of(u.palette), lw=0.9)


def staff(ctx, u, x, y, angle, size, pose):
    pal, ink = u.palette, ink_of(u.palette)
    tilt = math.radians(u.features.get("item_tilt", 8))
    tx, ty = shaft(ctx, u, x, y, size, tilt, 0.3)
    ornament = u.features.get("ornament", "crystal")
    gem = color(pal, "gem", "accent")
    shine = pose.cast
    if ornament == "crystal":
        glow(ctx, tx, ty - 3, 4 + 5 * shine, gem, 0.5 + 0.5 * shine)
        poly_path(ctx, [(tx, ty - 8), (tx + 2.8, ty - 3), (tx, ty + 1.5), (tx - 2.8, ty - 3)])
        fill(ctx, gem, ink, lw=0.8, light=0.5)
    elif ornament == "ring":
        glow(ctx, tx, ty - 4, 3.5 + 5 * shine, gem, 0.4 + 0.6 * shine)
        ctx.arc(tx, ty - 4, 3.6, 0, 2 * math.pi)
        ctx.arc_negative(tx, ty - 4, 2.2, 2 * math.pi, 0)
        fill(ctx, color(pal, "accent"), ink, lw=0.8)
        ctx.arc(tx, ty - 4, 1.3, 0, 2 * math.pi)
        flat(ctx, gem)
    elif ornament == "skull":
        glow(ctx, tx, ty - 3, 4 + 6 * shine, gem, 0.3 + 0.7 * shine)
        blob(ctx, tx + 0.5, ty - 3, 3.4, 3.0, color(pal, "bone"), ink, lw=0.8)
        ellipse_path(ctx, tx + 1.6, ty - 3.2, 0.9, 1.0)
        flat(ctx, gem if shine > 0.2 else ink)
        ellipse_path(ctx, tx - 0.4, ty - 3.2, 0.8, 0.9)
        flat(ctx, gem if shine > 0.2 else ink)
    elif ornament == "feather":
        for i, dx in enumerate((-2.5, 0, 2.5)):
            swing = math.sin(2 * math.pi * pose.t + i) * 0.6
            smooth_path(ctx, [(tx + dx * 0.3, ty), (tx + dx + swing - 1.2, ty + 5), (tx + dx + swing, ty + 9),
                              (tx + dx + swing + 1.2, ty + 5)])
            fill(ctx, color(pal, "feather", "accent") if i != 1 else color(pal, "accent"), ink, lw=0.6)
        blob(ctx, tx, ty - 1.5, 2.6, 2.6, gem, ink, lw=0.8)
        glow(ctx, tx, ty - 1.5, 3 + 6 * shine, gem, shine)


def club(ctx, u, x, y, angle, size, pose):
    pal, ink = u.palette, ink_of(u.palette)
    end = polar(x, y, size, angle)
    nx, ny = math.cos(angle), -math.sin(angle)
    start = polar(x, y, -size * 0.12, angle)
    w0, w1 = 1.4, size * 0.17
    poly_path(ctx, [(start[0] + nx * w0, start[1] + ny * w0), (end[0] + nx * w1, end[1] + ny * w1),
                    (end[0] - nx * w1, end[1] - ny * w1), (start[0] - nx * w0, start[1] - ny * w0)])
    fill(ctx, color(pal, "wood"), ink)
    blob(ctx, end[0], end[1], w1, w1, color(pal, "wood"), ink)
    if u.features.get("spikes"):
        for k in (0.55, 0.8, 1.0):
            px, py = polar(x, y, size * k, angle)
            for s in (1, -1):
                poly_path(ctx, [(px + nx * w1 * k * 0.8 * s, py + ny * w1 * k * 0.8 * s),
                                (px + nx * (w1 * k + 2.5) * s, py + ny * (w1 * k + 2.5) * s),
                                polar(px + nx * w1 * k * 0.8 * s, py + ny * w1 * k * 0.8 * s, 1.6, angle)])
                fill(ctx, color(pal, "metal"), ink, lw=0.6)


def blade(ctx, u, x, y, angle, size, pose):
    pal, ink = u.palette, ink_of(u.palette)
    tip = polar(x, y, size, angle)
    nx, ny = math.cos(angle), -math.sin(angle)
    base = polar(x, y, size * 0.15, angle)
    w = max(1.2, size * 0.09)
    poly_path(ctx, [(base[0] + nx * w, base[1] + ny * w), tip, (base[0] - nx * w, base[1] - ny * w)])
    fill(ctx, color(pal, "metal"), ink, lw=0.8, light=0.5)
    line(ctx, [(base[0] + nx * w * 2, base[1] + ny * w * 2), (base[0] - nx * w * 2, base[1] - ny * w * 2)],
         1.4,
         color(pal, "accent"))


def wand(ctx, u, x, y, angle, size, pose):
    pal = u.palette
    tip = polar(x, y, size, angle)
    limb(ctx, [polar(x, y, -1.5, angle), tip], 1.3, color(pal, "wood"), ink_of(pal), lw=0.7)
    gem = color(pal, "gem", "accent")
    glow(ctx, tip[0], tip[1], 3 + 6 * pose.cast + 1.5 * math.sin(2 * math.pi * pose.t) ** 2, gem, 0.85)
    ctx.arc(tip[0], tip[1], 1.2, 0, 2 * math.pi)
    flat(ctx, canvas.shade(gem, 0.6))


def lantern(ctx, u, x, y, angle, size, pose):
    pal, ink = u.palette, ink_of(u.palette)
    swing = math.sin(2 * math.pi * pose.t) * 0.25
    hook = (x + math.sin(swing) * size * 0.4, y + math.cos(swing) * size * 0.4)
    line(ctx, [(x, y), hook], 0.9, ink)
    cx, cy = hook[0], hook[1] + size * 0.3
    light = color(pal, "gem", "accent")
    glow(ctx, cx, cy, size * (0.9 + 0.6 * pose.cast), light, 0.55)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-swing)
    w, h = size * 0.3, size * 0.38
    poly_path(ctx, [(-w, -h), (w, -h), (w * 0.8, h), (-w * 0.8, h)])
    fill(ctx, canvas.shade(light, 0.4), ink, lw=0.8, light=0.4)
    line(ctx, [(-w * 1.1, -h), (w * 1.1, -h)], 1.4, color(pal, "metal"))
    line(ctx, [(-w, h), (w, h)], 1.4, color(pal, "metal"))
    ctx.restore()


def stick(ctx, u, x, y, angle, size, pose):
    tip = polar(x, y, size, angle)
    limb(ctx, [polar(x, y, -1.0, angle), tip], 1.2, color(u.palette, "wood"), ink_of(u.palette), lw=0.7)
    blob(ctx, tip[0], tip[1], 1.5, 1.5, color(u.palette, "accent"), ink_of(u.palette), lw=0.7)


def claws(ctx, u, x, y, angle, size, pose):
    pal, ink = u.palette, ink_of(u.palette)
    for k in (-0.5, 0.0, 0.5):
        a = angle + k
        base = polar(x, y, 0.8, a)
        tip = polar(x, y, size, a + 0.25)
        line(ctx, [base, tip], 1.1, ink)
        line(ctx, [base, tip], 0.6, color(pal, "claw", "bone"))


HELD = {"spear": spear, "staff": staff, "club": club, "sword": blade, "dagger": blade, "wand": wand,
        "lantern": lantern, "stick": stick, "claws": claws}


def held(ctx, u, kind, x, y, angle, pose):
    draw = HELD.get(kind)
    if draw is None:
        raise ValueError("%s: unknown item %r" % (u.name, kind))
    size = u.features.get("item_size", {"spear": 34, "staff": 30, "club": 15, "sword": 14, "dagger": 7,
                                        "wand": 9, "lantern": 7, "stick": 8, "claws": 4}[kind])
    draw(ctx, u, x, y, angle, size, pose)


def shield(ctx, u, x, y, pose):
    pal, ink = u.palette, ink_of(u.palette)
    size = u.features.get("shield_size", 9)
    ellipse_path(ctx, x, y, size * 0.62, size)
    fill(ctx, color(pal, "shield", "cloth"), ink)
    ellipse_path(ctx, x, y, size * 0.62 - 1.6, size - 1.6)
    canvas.set_color(ctx, color(pal, "metal"))
    ctx.set_line_width(1.2)
    ctx.stroke()
    line(ctx, [(x, y - size + 2.5), (x, y + size - 2.5)], 1.6, color(pal, "accent"))
    blob(ctx, x, y, 1.8, 2.0, color(pal, "metal"), ink, lw=0.7)


# Worn on the back or in front ---------------------------------------------------

def cape(ctx, u, shoulder, hip, pose):
    pal, ink = u.palette, ink_of(u.palette)
    sx, sy = shoulder
    flutter = math.sin(2 * math.pi * pose.t) * 1.5
    length = (hip[1] - sy) + u.body.get("leg", 12) * 0.7
    smooth_path(ctx, [(sx + 2, sy - 1), (sx - 5, sy), (sx - 9 + flutter, sy + length * 0.9),
                      (sx - 3 + flutter * 0.5, sy + length), (sx, sy + length * 0.5)])
    fill(ctx, color(pal, "cape", "cloth"), ink)


def backpack(ctx, u, shoulder, hip, pose):
    pal, ink = u.palette, ink_of(u.palette)
    sx, sy = shoulder
    h = (hip[1] - sy) * 0.8
    bx = sx - 6
    antenna_top = (bx - 3, sy - 13)
    line(ctx, [(bx - 1, sy + 1), antenna_top], 1.1, ink)
    spark = color(pal, "spark", "accent")
    flicker = 0.5 + 0.5 * abs(math.sin(2 * math.pi * pose.t * 2))
    glow(ctx, antenna_top[0], antenna_top[1], 3 + 3 * flicker, spark, 0.9)
    for k in range(3):
        ang = 2 * math.pi * (pose.t * 2 + k / 3.0)
        ex = antenna_top[0] + math.cos(ang) * 4.5 * flicker
        ey = antenna_top[1] + math.sin(ang) * 4.5 * flicker
        line(ctx, [antenna_top, ((antenna_top[0] + ex) / 2 + 1, (antenna_top[1] + ey) / 2 - 1), (ex, ey)],
             0.8,
             canvas.shade(spark, 0.4))
    poly_path(ctx, [(bx - 4, sy - 1), (bx + 4, sy - 2), (bx + 5, sy + h), (bx - 5, sy + h)])
    fill(ctx, color(pal, "pack", "metal"), ink)
    ctx.arc(bx, sy + h * 0.45, 2.0, 0, 2 * math.pi)
    fill(ctx, spark, ink, lw=0.7, light=0.5)


def quiver(ctx, u, shoulder, hip, pose):
    pal, ink = u.palette, ink_of(u.palette)
    sx, sy = shoulder
    top, bottom = (sx - 7, sy - 4), (sx - 1, sy + 12)
    for dx in (-1.5, 0.5, 2.5):
        line(ctx, [(top[0] + dx, top[1] + 1), (top[0] + dx - 2.5, top[1] - 4)], 0.9, ink)
        poly_path(ctx, [(top[0] + dx - 2.5, top[1] - 4), (top[0] + dx - 4.0, top[1] - 6.5),
                        (top[0] + dx - 1.0, top[1] - 5.5)])
        flat(ctx, color(pal, "accent"))
    limb(ctx, [top, bottom], 4.2, color(pal, "quiver", "wood"), ink)


def bat_wings(ctx, u, shoulder, hip, pose):
    pal, ink = u.palette, ink_of(u.palette)
    sx, sy = shoulder
    span = u.features.get("wing_span", 10)
    flap = math.sin(2 * math.pi * pose.t * 2)
    for k, shade_k in ((0.75, -0.25), (1.0, 0.0)):
        a = math.radians(-60 + 35 * flap) * k
        tip = (sx - 2 - math.cos(a) * span * k, sy + math.sin(a) * span * k)
        mid = (sx - 1 - math.cos(a - 0.6) * span * 0.55 * k, sy + math.sin(a - 0.6) * span * 0.55 * k)
        poly_path(ctx, [(sx, sy), mid, tip, (sx - span * 0.45 * k, sy + span * 0.25),
                        (sx - span * 0.2, sy + span * 0.45), (sx - 1, sy + span * 0.5)])
        fill(ctx, canvas.shade(color(pal, "wing", "skin"), shade_k), ink, lw=0.9)


def devil_tail(ctx, u, hip, pose):
    pal, ink = u.palette, ink_of(u.palette)
    hx, hy = hip
    swing = math.sin(2 * math.pi * pose.t) * 2.5
    pts = [(hx - 2, hy), (hx - 7, hy + 2 + swing * 0.3), (hx - 11, hy - 2 + swing), (hx - 13, hy - 7 + swing)]
    ctx.save()
    ctx.move_to(*pts[0])
    ctx.curve_to(*pts[1], *pts[2], *pts[3])
    path = ctx.copy_path()
    canvas.set_color(ctx, ink)
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.append_path(path)
    canvas.set_color(ctx, color(pal, "skin"))
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.restore()
    tx, ty = pts[3]
    poly_path(ctx, [(tx - 2.5, ty + 0.5), (tx - 0.5, ty - 3.5), (tx + 2.0, ty + 0.5), (tx, ty + 1.5)])
    fill(ctx, color(pal, "skin"), ink, lw=0.8)


def drum(ctx, u, hip, shoulder, pose):
    """A drum hung at the belly, its head on top; returns the head's centre."""
    pal, ink = u.palette, ink_of(u.palette)
    hx, hy = hip
    w = u.features.get("drum_size", 6.0)
    h = w * 1.05
    cx, cy = hx + w * 1.05, (hy + shoulder[1]) / 2 + 2
    shell = color(pal, "drum", "accent")
    ctx.move_to(cx - w, cy - h / 2)
    ctx.line_to(cx - w, cy + h / 2)
    ctx.save()
    ctx.translate(cx, cy + h / 2)
    ctx.scale(w, w * 0.35)
    ctx.arc_negative(0, 0, 1, math.pi, 0)
    ctx.restore()
    ctx.line_to(cx + w, cy - h / 2)
    ctx.close_path()
    fill(ctx, shell, ink)
    # The cords zigzag between the top and bottom rims.
    cords = [(cx - w + w * k / 2.0, cy - h / 2 + 1 if k % 2 == 0 else cy + h / 2 - 0.5) for k in range(5)]
    line(ctx, cords, 0.7, canvas.shade(shell, -0.45))
    ellipse_path(ctx, cx, cy - h / 2, w, w * 0.35)
    fill(ctx, color(pal, "drumhead", "bone"), ink, light=0.1)
    return cx, cy - h / 2


BACK = {"cape": cape, "backpack": backpack, "quiver": quiver, "bat_wings": bat_wings}


def back_items(ctx, u, shoulder, hip, pose):
    for kind in u.features.get("back", []):
        draw = BACK.get(kind)
        if draw is None:
            raise ValueError("%s: unknown back item %r" % (u.name, kind))
        draw(ctx, u, shoulder, hip, pose)
    if u.features.get("tail") == "devil":
        devil_tail(ctx, u, hip, pose)
