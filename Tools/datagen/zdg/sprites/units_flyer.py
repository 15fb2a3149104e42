"""Flying units: a body held up by two flapping wings, seen from the side.
The walk cycle is one wing beat; the dangling feet are the figure's lowest
point. [body] keys (pixels): len, depth (body half sizes), head, neck,
span (wing length), leg, tail; features: wings ("bat" or "feather"),
rider ("dragon" head on a neck, or "harpy": an upright torso and a face),
legs (2 or 4), tail_tip ("barb", "spikes", "feathers")."""

import math

from .. import canvas
from .units_draw import blob, ellipse_path, eye, fill, flat, ink_of, limb, line, poly_path, smooth_path, \
    tapered
from .units_heads import color, head


def flyer(ctx, u, pose):
    b, f = u.body, u.features
    length, depth = b["len"], b["depth"]
    cycle = 2 * math.pi * pose.phase
    flap = math.cos(cycle) * (1 - pose.fold)
    lift = math.sin(cycle) * 1.6 * (1 - pose.fold)
    leg_len = b.get("leg", 6)
    cy = -(leg_len + depth + 1) - lift
    harpy = f.get("rider") == "harpy"
    shoulder = (length * 0.25, cy - depth * 0.55) if not harpy else (1.0, cy - depth * 0.9)
    wing(ctx, u, shoulder, cy, flap + 0.25, pose, near=False)
    if harpy:
        # Both wings grow from her back, so both lie behind the body.
        wing(ctx, u, shoulder, cy, flap, pose, near=True)
    tail(ctx, u, -length * (0.3 if harpy else 0.85), cy + (depth * 0.6 if harpy else 0), pose)
    legs(ctx, u, cy, pose, near=False)
    if harpy:
        harpy_body(ctx, u, cy, pose)
    else:
        dragon_body(ctx, u, cy, pose)
    legs(ctx, u, cy, pose, near=True)
    if not harpy:
        wing(ctx, u, shoulder, cy, flap, pose, near=True)


def wing(ctx, u, shoulder, cy, flap, pose, near):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    span = b["span"] * (1 - 0.45 * pose.fold)
    # Elevation of the wing above the backward horizontal: up at the top of
    # the beat, down and back at its bottom, folded up when dying.
    rise = math.radians(25 + 50 * flap)
    rise += (math.radians(80) - rise) * pose.fold
    if not near:
        rise += math.radians(10)
    sx, sy = shoulder

    def point(dist, extra):
        a = rise + math.radians(extra)
        return sx - math.cos(a) * span * dist, sy - math.sin(a) * span * dist

    membrane = color(pal, "wing", "cloth")
    bone = color(pal, "wingbone", "skin")
    if not near:
        membrane, bone = canvas.shade(membrane, -0.28), canvas.shade(bone, -0.28)
    root_back = (sx - b["len"] * 1.15, cy + b["depth"] * 0.1)
    if f.get("wings", "bat") == "feather":
        tips = [point(1.0, 0), point(0.95, -17), point(0.86, -34), point(0.74, -51), point(0.6, -68)]
        outline = [(sx + 1.5, sy), point(0.5, 12), tips[0]]
        for k in range(1, len(tips)):
            prev = tips[k - 1]
            outline += [((prev[0] + tips[k][0]) / 2 * 0.9 + sx * 0.1,
                         (prev[1] + tips[k][1]) / 2 * 0.9 + sy * 0.1),
                        tips[k]]
        outline += [(root_back[0] + span * 0.2, root_back[1] - 1)]
        poly_path(ctx, outline)
        fill(ctx, membrane, ink)
        tip_color = color(pal, "feather_tip", "accent")
        for tip in tips[:3]:
            ellipse_path(ctx, tip[0] + (sx - tip[0]) * 0.08, tip[1] + (sy - tip[1]) * 0.08, 2.0, 1.3)
            flat(ctx, tip_color if near else canvas.shade(tip_color, -0.28))
        line(ctx, [(sx, sy), point(0.5, 12), tips[0]], 1.0, canvas.shade(membrane, -0.35))
        return
    wrist = point(0.45, 16)
    tip = point(1.0, 0)
    fingers = [point(0.92, -30), point(0.8, -62)]
    outline = [(sx, sy), wrist, tip]
    anchors = [tip] + fingers + [root_back]
    for k in range(1, len(anchors)):
        prev, nxt = anchors[k - 1], anchors[k]
        mid = ((prev[0] + nxt[0]) / 2, (prev[1] + nxt[1]) / 2)
        outline += [(mid[0] + (wrist[0] - mid[0]) * 0.18, mid[1] + (wrist[1] - mid[1]) * 0.18), nxt]
    poly_path(ctx, outline)
    fill(ctx, membrane, ink, light=0.35)
    line(ctx, [(sx, sy), wrist, tip], 1.6, bone)
    for fx in fingers:
        line(ctx, [wrist, fx], 0.9, bone)
    blob(ctx, wrist[0], wrist[1], 1.1, 1.1, bone, ink, lw=0.6)


def tail(ctx, u, x, y, pose):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    length = b.get("tail", 12)
    cycle = 2 * math.pi * pose.phase
    wave = math.sin(cycle + 1.2) * 2.5
    skin = color(pal, "skin")
    style = f.get("tail_tip", "barb")
    if style == "feathers":
        for k, a in enumerate((-0.35, 0.0, 0.35)):
            tip = (x - length * math.cos(a), y + length * 0.2 + length * math.sin(a) + wave * 0.4)
            smooth_path(ctx, [(x, y - 1), ((x + tip[0]) / 2, (y + tip[1]) / 2 - 2.2), tip,
                              ((x + tip[0]) / 2, (y + tip[1]) / 2 + 2.2)])
            fill(ctx, color(pal, "wing", "cloth") if k != 1 else color(pal, "feather_tip", "accent"), ink,
                 lw=0.8)
        return
    # A tapering S-curve: the wave runs down the tail.
    points = []
    for k in range(5):
        s = k / 4.0
        points.append((x + 2 - s * (length + 2),
                       y + length * 0.15 * s + math.sin(cycle + 1.2 - s * 2.5) * 2.2 * s))
    width = b.get("tailw", 3.4)
    tapered(ctx, points, [width * (1 - 0.2 * k) for k in range(4)], skin, ink)
    mid, end = points[3], points[4]
    if style == "barb":
        dx, dy = end[0] - mid[0], end[1] - mid[1]
        d = math.hypot(dx, dy) or 1.0
        ux, uy = dx / d, dy / d
        poly_path(ctx, [(end[0] - uy * 2.8, end[1] + ux * 2.8), (end[0] + ux * 4.5, end[1] + uy * 4.5),
                        (end[0] + uy * 2.8, end[1] - ux * 2.8)])
        fill(ctx, color(pal, "accent"), ink, lw=0.8)
    elif style == "spikes":
        for k in (0.25, 0.55, 0.85):
            px, py = x + (end[0] - x) * k, y + (end[1] - y) * k - 1.6
            poly_path(ctx, [(px - 1.6, py + 0.8), (px - 0.4, py - 2.8), (px + 1.4, py + 0.8)])
            fill(ctx, color(pal, "accent"), ink, lw=0.7)


def legs(ctx, u, cy, pose, near):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    leg_len = b.get("leg", 6)
    sway = math.sin(2 * math.pi * pose.phase + 0.8) * 0.2
    skin = color(pal, "legs", "skin")
    if not near:
        skin = canvas.shade(skin, -0.28)
    roots = [(-b["len"] * 0.35, cy + b["depth"] * 0.6)]
    if f.get("legs", 2) == 4:
        roots.append((b["len"] * 0.55, cy + b["depth"] * 0.55))
    if f.get("rider") == "harpy":
        roots = [(-0.5, cy + b["depth"] * 0.9)]
    for i, (rx, ry) in enumerate(roots):
        rx += 0 if near else -2
        short = 0.7 if i == 1 else 1.0
        knee = (rx + 2.5 * short, ry + leg_len * 0.5 * short)
        foot = (rx - 1.0 + sway * 6, ry + leg_len * short)
        limb(ctx, [(rx, ry), knee, foot], b.get("legw", 2.6) * short, skin, ink)
        for k in (-0.6, 0.0, 0.6):
            line(ctx, [foot, (foot[0] + 2.2 + k, foot[1] + 1.8 - abs(k))], 0.9, ink)


def dragon_body(ctx, u, cy, pose):
    b, f, pal = u.body, u.features, u.palette
    ink = ink_of(pal)
    length, depth = b["len"], b["depth"]
    skin = color(pal, "skin")
    ellipse_path(ctx, 0, cy, length, depth, -0.12)
    fill(ctx, skin, ink)
    ellipse_path(ctx, length * 0.1, cy + depth * 0.45, length * 0.7, depth * 0.4, -0.12)
    flat(ctx, color(pal, "belly", "skin"))
    for k in range(4):
        x = length * (0.5 - 0.3 * k)
        line(ctx, [(x, cy + depth * 0.2), (x - 1, cy + depth * 0.75)], 0.7,
             canvas.shade(color(pal, "belly", "skin"), -0.3))
    if f.get("back_spikes"):
        for k in range(4):
            x = length * (0.3 - 0.32 * k)
            y = cy - depth * 0.95 + abs(k - 1) * 0.5
            poly_path(ctx, [(x - 1.8, y + 1.5), (x - 0.8, y - 2.4), (x + 1.6, y + 1.2)])
            fill(ctx, color(pal, "accent"), ink, lw=0.7)
    neck = b.get("neck", 6)
    cycle = 2 * math.pi * pose.phase
    nod = math.sin(cycle + 0.5) * 0.8
    root = (length * 0.75, cy - depth * 0.3)
    hx, hy = root[0] + neck * 0.8, root[1] - neck * 0.7 + nod + pose.fold * 4
    limb(ctx, [root, (root[0] + neck * 0.45, root[1] - neck * 0.55), (hx, hy)], b.get("neckw", depth * 1.0),
         skin, ink)
    r = b["head"]
    if f.get("horns", "dragon") == "dragon":
        for k, c in ((0.8, canvas.shade(color(pal, "horn", "bone"), -0.2)),
                     (1.0, color(pal, "horn", "bone"))):
            poly_path(ctx,
                      [(hx - r * 0.2, hy - r * 0.6), (hx - r * 1.9 * k, hy - r * 1.3 * k),
                       (hx - r * 0.7, hy - r * 0.1)])
            fill(ctx, c, ink, lw=0.8)
    jaw_open = (0.25 + 0.2 * math.sin(cycle)) * (1 - pose.fold)
    ctx.save()
    ctx.translate(hx, hy)
    ctx.rotate(jaw_open)
    ellipse_path(ctx, r * 0.8, r * 0.3, r * 1.2, r * 0.35)
    fill(ctx, canvas.shade(skin, -0.1), ink, lw=0.9)
    ctx.restore()
    shape = [(-1.0, -0.2), (-0.2, -0.95), (1.3, -0.45), (2.2, -0.05), (1.2, 0.45), (-0.6, 0.6)]
    smooth_path(ctx, [(hx + r * dx, hy + r * dy) for dx, dy in shape])
    fill(ctx, skin, ink)
    ctx.arc(hx + r * 1.8, hy - r * 0.25, r * 0.1, 0, 2 * math.pi)
    flat(ctx, ink)
    eye(ctx, hx + r * 0.35, hy - r * 0.35, r * 0.25, f.get("eyes", "slit"), pal, pose.dead)


def harpy_body(ctx, u, cy, pose):
    b, pal = u.body, u.palette
    ink = ink_of(pal)
    depth = b["depth"]
    ellipse_path(ctx, 0, cy, b["len"] * 0.55, depth, 0.15)
    fill(ctx, color(pal, "cloth"), ink)
    smooth_path(ctx, [(-b["len"] * 0.5, cy + depth * 0.2), (b["len"] * 0.5, cy + depth * 0.1),
                      (b["len"] * 0.3, cy + depth * 1.15), (-b["len"] * 0.45, cy + depth * 1.05)])
    fill(ctx, color(pal, "wing", "cloth"), ink, lw=0.9)
    r = b["head"]
    head(ctx, u, 2.0, cy - depth - r * 0.7, r, pose)
