"""Figures that are not upright people: four-legged beasts (bulls, lizards,
armoured shells), spiders, walking bombs and floating spirits. Sizes come
from the unit's [body] table in pixels; the origin is at the feet."""

import math

from .. import canvas
from .units_draw import blob, ellipse_path, eye, fill, flat, glow, ink_of, limb, line, poly_path, \
    smooth_path, two_bone
from .units_heads import color


def gait(phase, stride, walk):
    """Leg angle and foot lift at a point of the cycle."""
    cycle = 2 * math.pi * phase
    return stride * math.cos(cycle) * walk, max(0.0, -math.sin(cycle)) * walk


# Four legs -----------------------------------------------------------------------

def quadruped(ctx, u, pose):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    length, depth = b["len"], b["depth"]
    leg_len = b["leg"] * (1 - 0.55 * pose.fold)
    legw = b.get("legw", 3.0)
    walk = pose.walk * (1 - pose.fold)
    stride = math.radians(b.get("stride", 28))
    bob = b.get("bob", 0.8) * abs(math.sin(2 * math.pi * pose.phase)) * walk
    cy = -(leg_len + depth * 0.55) - bob
    legs = [(length * 0.55, 0.0, True), (-length * 0.6, 0.5, False)]
    # Far legs first (darker, half a cycle apart from the near ones).
    for near in (False, True):
        dim = 0.0 if near else -0.25
        leg_color = canvas.shade(color(pal, "legs", "skin"), dim)
        hoof_color = canvas.shade(color(pal, "hoof", "legs"), dim)
        for lx, offset, front in legs:
            phase = pose.phase + offset + (0.5 if not near else 0.0)
            angle, lift = gait(phase, stride, walk)
            angle += pose.fold * (0.9 if front else -0.9)
            root = (lx + (0 if near else -1.5), cy + depth * 0.45)
            foot = (root[0] + math.sin(angle) * leg_len * 1.05,
                    root[1] + math.cos(angle) * (leg_len + depth * 0.1) - lift * leg_len * 0.35)
            knee = two_bone(root, foot, leg_len * 0.55, leg_len * 0.6, 1 if front else -1)
            if not near and f.get("shell"):
                continue  # hidden under the shell
            limb(ctx, [root, knee, foot], legw, leg_color, ink)
            blob(ctx, foot[0] + legw * 0.3, foot[1] - legw * 0.2, legw * 0.7, legw * 0.45, hoof_color, ink,
                 lw=0.8)
        if not near:
            beast_tail(ctx, u, -length, cy, pose)
            body_shape(ctx, u, length, depth, cy, pose)
    beast_head(ctx, u, length, depth, cy, pose)
    if f.get("shell"):
        shell(ctx, u, length, depth, cy)


def body_shape(ctx, u, length, depth, cy, pose):
    f, pal = u.features, u.palette
    ink = ink_of(pal)
    body = color(pal, "cloth", "skin")
    if f.get("shape") == "lizard":
        lizard_body(ctx, u, length, depth, cy, pose)
        return
    if f.get("hump"):
        blob(ctx, length * 0.35, cy - depth * 0.55, length * 0.55, depth * 0.75, color(pal, "mane", "cloth"),
             ink)
    blob(ctx, 0, cy, length, depth, body, ink)
    if f.get("hump"):
        ellipse_path(ctx, length * 0.4, cy - depth * 0.35, length * 0.5, depth * 0.65, -0.2)
        flat(ctx, color(pal, "mane", "cloth"))
    ellipse_path(ctx, length * 0.1, cy + depth * 0.5, length * 0.65, depth * 0.35)
    flat(ctx, color(pal, "belly", "skin"), 0.8)


def lizard_body(ctx, u, length, depth, cy, pose):
    """A long low body running into a tapering tail, both along a spine
    that waves a little with the walk."""
    f, pal = u.features, u.palette
    tail = u.body.get("tail", length)
    count = 10
    spine = []
    for k in range(count + 1):
        s = k / float(count)  # 0 at the shoulders' front, 1 at the tail tip
        x = length - s * (2 * length + tail)
        wave = math.sin(2 * math.pi * (pose.phase - s * 0.8)) * (0.6 + 2.0 * s) * pose.walk
        if 2 * length / (2 * length + tail) < s:
            thick = depth * 0.8 * (1 - s) / (1 - 2 * length / (2 * length + tail))
        else:
            thick = depth * (0.8 + 0.2 * math.sin(math.pi * s * (2 * length + tail) / (2 * length)))
        spine.append((x, cy + wave + (s ** 2) * depth, thick))
    top = [(x, y - t) for x, y, t in spine]
    bottom = [(x, y + t * 0.8) for x, y, t in reversed(spine)]
    smooth_path(ctx, top + bottom)
    fill(ctx, color(pal, "cloth", "skin"), ink_of(pal))
    front = spine[:6]
    belly = [(x, y + t * 0.2) for x, y, t in front] + [(x, y + t * 0.75) for x, y, t in reversed(front)]
    smooth_path(ctx, belly)
    flat(ctx, color(pal, "belly", "skin"), 0.8)
    if f.get("crest") == "flame":
        flames(ctx, u, [(x, y - t + 0.5) for x, y, t in spine[1:7]], pose)


def flames(ctx, u, points, pose):
    pal, ink = u.palette, ink_of(u.palette)
    fire = color(pal, "flame", "accent")
    core = color(pal, "flame_core", "accent")
    for i, (x, y) in enumerate(points):
        flick = 0.75 + 0.25 * math.sin(2 * math.pi * (pose.t * 2 + i * 0.37))
        h = (6.0 - abs(i - 2) * 0.7) * flick
        glow(ctx, x, y - h * 0.4, h * 0.9, fire, 0.35)
        smooth_path(ctx,
                    [(x - 2.4, y + 1), (x - 1.2, y - h * 0.6), (x - 0.8 + flick, y - h),
                     (x + 1.5, y - h * 0.5),
                          (x + 2.4, y + 1)])
        fill(ctx, fire, ink, lw=0.7, light=0.4)
        smooth_path(ctx, [(x - 1.0, y + 0.5), (x - 0.2, y - h * 0.55), (x + 1.0, y + 0.5)])
        flat(ctx, core)


def beast_tail(ctx, u, x, cy, pose):
    f, pal, b = u.features, u.palette, u.body
    ink = ink_of(pal)
    length = b.get("tail", 8)
    style = f.get("tail", "thin")
    swing = math.sin(2 * math.pi * pose.t) * 2.0 * (1 - pose.fold)
    if f.get("shape") == "lizard":
        return  # the lizard's tail is part of its body
    end = (x - length, cy + length * 0.3 + swing)
    mid = (x - length * 0.5, cy - length * 0.35 + swing * 0.5)
    if style == "thick":
        limb(ctx, [(x + 2, cy), mid, end], b.get("tailw", 3.5), color(pal, "skin"), ink)
    else:
        limb(ctx, [(x + 1, cy - 1), mid, end], 1.4, color(pal, "skin"), ink, lw=0.8)
        if style == "tuft":
            blob(ctx, end[0], end[1], 2.0, 2.6, color(pal, "mane", "cloth"), ink, lw=0.8)


def beast_head(ctx, u, length, depth, cy, pose):
    f, pal, b = u.features, u.palette, u.body
    ink = ink_of(pal)
    r = b["head"]
    hx = length + b.get("neck", 1.0)
    hy = cy + b.get("head_drop", 0.0)
    skin = color(pal, "head", "skin")
    if f.get("shape") == "lizard":
        ellipse_path(ctx, hx + r * 0.4, hy - 0.5, r * 1.55, r * 0.75, 0.08)
        fill(ctx, skin, ink)
        eye(ctx, hx + r * 0.5, hy - r * 0.35, r * 0.28, f.get("eyes", "slit"), pal, pose.dead)
        line(ctx, [(hx + r * 0.4, hy + r * 0.25), (hx + r * 1.8, hy + r * 0.05)], 0.8, ink)
        return
    if f.get("horns") == "bull":
        for k, c in ((0.8, canvas.shade(color(pal, "horn", "bone"), -0.2)),
                     (1.0, color(pal, "horn", "bone"))):
            ctx.move_to(hx - r * 0.2, hy - r * 0.5)
            ctx.curve_to(hx + r * 0.6 * k, hy - r * 1.6 * k, hx + r * 1.7 * k, hy - r * 1.4 * k,
                         hx + r * 2.1 * k, hy - r * 0.9 * k)
            ctx.curve_to(hx + r * 1.4 * k, hy - r * 1.0, hx + r * 0.6, hy - r * 0.9, hx + r * 0.4,
                         hy - r * 0.15)
            ctx.close_path()
            fill(ctx, c, ink, lw=0.9)
    blob(ctx, hx, hy, r * 1.05, r * 0.9, skin, ink)
    snout = f.get("snout", "short")
    if snout != "none":
        blob(ctx, hx + r * 0.85, hy + r * 0.3, r * 0.62, r * 0.5, color(pal, "snout", "belly"), ink, lw=0.9)
        ctx.arc(hx + r * 1.15, hy + r * 0.2, r * 0.12, 0, 2 * math.pi)
        flat(ctx, ink)
    if f.get("tusks"):
        poly_path(ctx,
                  [(hx + r * 0.9, hy + r * 0.6), (hx + r * 1.6, hy - r * 0.1),
                   (hx + r * 1.15, hy + r * 0.75)])
        fill(ctx, color(pal, "bone"), ink, lw=0.7)
    if f.get("ears", "none") != "none":
        poly_path(ctx,
                  [(hx - r * 0.5, hy - r * 0.5), (hx - r * 1.3, hy - r * 0.95),
                   (hx - r * 0.7, hy - r * 0.05)])
        fill(ctx, skin, ink, lw=0.8)
    eye(ctx, hx + r * 0.35, hy - r * 0.25, r * 0.2, f.get("eyes", "angry"), pal, pose.dead)


def shell(ctx, u, length, depth, cy):
    pal, ink = u.palette, ink_of(u.palette)
    metal = color(pal, "metal")
    rx, ry = length * 1.1, depth * 1.5
    base = cy + depth * 0.55
    ctx.save()
    ctx.translate(0, base)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
    ctx.restore()
    ctx.close_path()
    fill(ctx, metal, ink, light=0.4)
    for k in (-0.55, -0.1, 0.35):
        ctx.save()
        ctx.translate(rx * k, base)
        ctx.scale(rx * 0.42, ry * 0.95)
        ctx.arc(0, 0, 1, math.pi * 1.18, math.pi * 1.82)
        ctx.restore()
        canvas.set_color(ctx, canvas.shade(metal, -0.45))
        ctx.set_line_width(1.0)
        ctx.stroke()
    for i in range(5):
        a = math.pi * (1.15 + 0.175 * i)
        ctx.arc(math.cos(a) * rx * 0.78, base + math.sin(a) * ry * 0.78, 0.9, 0, 2 * math.pi)
        flat(ctx, canvas.shade(metal, 0.6))
    for k in range(3):
        a = math.pi * (1.3 + 0.2 * k)
        tip = (math.cos(a) * (rx + 3.5), base + math.sin(a) * (ry + 3.5))
        left = (math.cos(a - 0.09) * rx * 0.97, base + math.sin(a - 0.09) * ry * 0.97)
        right = (math.cos(a + 0.09) * rx * 0.97, base + math.sin(a + 0.09) * ry * 0.97)
        poly_path(ctx, [left, tip, right])
        fill(ctx, canvas.shade(metal, -0.15), ink, lw=0.8)
    line(ctx, [(-rx, base), (rx, base)], 2.2, color(pal, "rim", "accent"))


# Spiders -----------------------------------------------------------------------------

def spider(ctx, u, pose):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    arx, ary = b["abdomen"]
    tr = b["thorax"]
    seg = b["leg"]
    legw = b.get("legw", 1.6)
    walk = pose.walk
    height = b.get("height", seg * 0.9) * (1 - 0.5 * pose.fold)
    bob = abs(math.sin(4 * math.pi * pose.phase)) * 0.6 * walk
    ty = -height - bob
    tx = tr * 0.6
    stride = b.get("stride", seg * 0.35)
    spread = [-1.7, -0.8, 0.45, 1.45]
    skin = color(pal, "legs", "skin")

    def legs(near):
        for i, s in enumerate(spread):
            phase = pose.phase + (0.5 if (i % 2) ^ near else 0.0)
            cycle = 2 * math.pi * phase
            root = (tx + (i - 1.5) * tr * 0.35, ty + tr * 0.2)
            fx = tx + s * seg + stride * math.cos(cycle) * walk + (0 if near else 1.5)
            fy = -max(0.0, -math.sin(cycle)) * seg * 0.35 * walk
            if pose.fold:
                fx += (root[0] - fx) * pose.fold * 0.7
                fy += (root[1] - seg * 0.6 - fy) * pose.fold
            knee = two_bone(root, (fx, fy), seg * 1.2, seg * 1.35, 1 if s > 0 else -1)
            c = skin if near else canvas.shade(skin, -0.3)
            limb(ctx, [root, knee, (fx, fy)], legw, c, ink, lw=0.8)

    legs(False)
    acx, acy = tx - tr - arx * 0.85, ty - ary * 0.35
    blob(ctx, acx, acy, arx, ary, color(pal, "cloth", "skin"), ink)
    pattern = color(pal, "pattern", "accent")
    ellipse_path(ctx, acx + arx * 0.1, acy - ary * 0.3, arx * 0.5, ary * 0.3)
    flat(ctx, pattern, 0.8)
    for k in range(b.get("eggs", 0)):
        a = math.pi * (1.15 + 0.7 * k / max(1, b.get("eggs", 1) - 1))
        ex, ey = acx + math.cos(a) * arx * 0.75, acy + math.sin(a) * ary * 0.75
        blob(ctx, ex, ey, 2.4, 2.2, color(pal, "egg", "bone"), ink, lw=0.8)
    blob(ctx, tx, ty, tr, tr * 0.85, color(pal, "skin"), ink)
    for dx, dy, r in ((0.55, -0.3, 0.2), (0.25, -0.45, 0.16), (0.75, 0.0, 0.14), (0.35, -0.05, 0.12)):
        eye(ctx, tx + tr * dx, ty + tr * dy, tr * r, f.get("eyes", "glow"), pal, pose.dead)
    for dx in (0.6, 0.9):
        line(ctx, [(tx + tr * dx, ty + tr * 0.55), (tx + tr * (dx + 0.15), ty + tr * 1.05)], 1.2, ink)
    legs(True)


# Walking bombs -------------------------------------------------------------------

def ball(ctx, u, pose):
    b, pal = u.body, u.palette
    ink = ink_of(pal)
    r = b["r"]
    leg_len = b.get("leg", 4) * (1 - 0.6 * pose.fold)
    legw = b.get("legw", 3)
    walk = pose.walk * (1 - pose.fold)
    cycle = 2 * math.pi * pose.phase
    hop = abs(math.sin(cycle)) * b.get("bob", 1.5) * walk
    cx, cy = 0.0, -(leg_len + r * 0.9) - hop
    for near in (False, True):
        angle, lift = gait(pose.phase + (0 if near else 0.5), math.radians(35), walk)
        hip = (cx + (1.5 if near else -1.5), cy + r * 0.7)
        foot = (hip[0] + math.sin(angle) * leg_len * 1.3, hip[1] + leg_len + r * 0.2 - lift * 2.0)
        c = color(pal, "legs", "skin") if near else canvas.shade(color(pal, "legs", "skin"), -0.25)
        if not near:
            limb(ctx, [hip, foot], legw, c, ink)
            blob(ctx, foot[0] + 1, foot[1] - 0.6, legw * 0.85, legw * 0.5, c, ink, lw=0.8)
            waddle = math.sin(cycle) * 0.1 * walk
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(waddle)
            bomb(ctx, u, r, pose)
            ctx.restore()
        else:
            limb(ctx, [hip, foot], legw, c, ink)
            blob(ctx, foot[0] + 1, foot[1] - 0.6, legw * 0.85, legw * 0.5, c, ink, lw=0.8)


def bomb(ctx, u, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    body = color(pal, "cloth", "metal")
    fuse_top = (-r * 0.5, -r * 1.75)
    ctx.move_to(r * 0.05, -r * 1.05)
    ctx.curve_to(r * 0.1, -r * 1.5, -r * 0.2, -r * 1.55, *fuse_top)
    canvas.set_color(ctx, ink)
    ctx.set_line_width(1.8)
    ctx.stroke()
    poly_path(ctx,
              [(-r * 0.3, -r * 0.85), (r * 0.4, -r * 0.85), (r * 0.35, -r * 1.15), (-r * 0.25, -r * 1.15)])
    fill(ctx, color(pal, "metal"), ink, lw=0.8)
    blob(ctx, 0, 0, r, r, body, ink)
    ellipse_path(ctx, -r * 0.35, -r * 0.4, r * 0.3, r * 0.2, -0.6)
    flat(ctx, (1, 1, 1, 0.55))
    line(ctx, [(-r * 0.95, r * 0.25), (r * 0.95, r * 0.25)], 1.6, color(pal, "band", "accent"))
    if not pose.dead:
        flick = 0.6 + 0.4 * abs(math.sin(2 * math.pi * pose.t * 3))
        spark = color(pal, "spark", "accent")
        glow(ctx, fuse_top[0], fuse_top[1], 4 + 2.5 * flick, spark, 0.9)
        for k in range(4):
            a = 2 * math.pi * (k / 4.0 + pose.t)
            line(ctx,
                 [fuse_top,
                  (fuse_top[0] + math.cos(a) * 3.5 * flick, fuse_top[1] + math.sin(a) * 3.5 * flick)],
                 0.8, canvas.shade(spark, 0.6))
    for dx in (0.5, 0.12):
        eye(ctx, r * dx, -r * 0.1, r * 0.14, "angry", pal, pose.dead)


# Floating spirits ----------------------------------------------------------------

def wisp(ctx, u, pose):
    b, pal = u.body, u.palette
    ink = ink_of(pal)
    r = b["head"]
    length = b["length"]
    cycle = 2 * math.pi * pose.phase
    float_y = -b.get("float", 4) - math.sin(cycle) * 1.5
    hx, hy = 1.0, float_y - length - r
    body = color(pal, "cloth")
    ctx.push_group()
    glow(ctx, hx, hy + length * 0.4, length * 0.9, color(pal, "glow", "cloth"), 0.35)
    tips = []
    for k in range(3):
        x = -r * 1.1 + k * r * 0.7 - 2
        wave = math.sin(cycle + k * 1.7) * 2.0
        tips.append((x - 3 + wave, float_y - 1 + abs(wave) * 0.3 - k * 0.8))
    outline = [(hx - r * 0.95, hy), (hx - r * 0.6, hy - r * 0.95), (hx + r * 0.6, hy - r * 0.95),
               (hx + r * 1.05, hy),
               (hx + r * 0.9, hy + length * 0.6)]
    outline.append((tips[2][0] + 4, tips[2][1] - 3))
    for k in (2, 1, 0):
        outline.append(tips[k])
        outline.append((tips[k][0] + 1, tips[k][1] - length * 0.25))
    outline.append((hx - r * 1.1, hy + length * 0.5))
    smooth_path(ctx, outline)
    fill(ctx, body, ink)
    arm_y = hy + length * 0.35 + pose.fold * 4
    reach = (1 - pose.fold) * 2.0 + math.sin(cycle) * 0.8
    limb(ctx, [(hx + r * 0.5, hy + r), (hx + r * 1.2 + reach, arm_y)], 2.2, canvas.shade(body, -0.1), ink,
         lw=0.8)
    for k in (-0.5, 0.0, 0.5):
        line(ctx, [(hx + r * 1.2 + reach, arm_y), (hx + r * 1.2 + reach + 2.2, arm_y + 1.2 + k * 2)], 0.8,
             ink)
    ellipse_path(ctx, hx + r * 0.35, hy + r * 0.05, r * 0.62, r * 0.7)
    flat(ctx, pal.get("shadow", canvas.shade(ink, 0.15)))
    for dx, k in ((0.6, 1.0), (0.18, 0.8)):
        eye(ctx, hx + r * dx, hy, r * 0.16 * k, "glow", pal, pose.dead)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(b.get("alpha", 0.9))
