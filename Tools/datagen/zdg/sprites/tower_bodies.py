"""Bodies of the towers that do not turn, in 3/4 view, standing on their
footing (bases.py). draw(spec, w, h, foot, anim, phase) draws one frame: anim
"idle" loops with phase 0..1, anim "blast" runs once through phase 0..1 (the
shot leaves after its last frame). muzzle(spec, foot) is where a shot or beam
leaves the tower.

Designs (the "design" key of a tower):
- mortar: a squat tube on a cradle that crouches, flashes and smokes; keys
  tube, tube_width, tube_height, bands, cradle, flag, braces;
- pounder: a stone hammer on a frame that lifts and slams the ground;
- totem: a carved pole with faces, wings and a glowing crown (orb or eye);
- treasury: a chest of gold on a plinth whose lid opens to spill coins;
- rift: two pillars holding a swirling portal ring.
"""

import math

import cairo

from .. import canvas
from . import art, bases


def draw(spec, w, h, foot, anim, phase):
    designs = {"mortar": mortar, "pounder": pounder, "totem": totem, "treasury": treasury,
               "rift": rift}
    design = designs.get(spec.get("design"))
    if design is None:
        raise ValueError("%s: unknown tower design %r" % (spec.get("folder"), spec.get("design")))
    surf, ctx = canvas.surface(w, h)
    bases.draw(ctx, spec, foot)
    design(ctx, spec, bases.stand_top(spec, foot), anim, phase)
    return surf


def muzzle(spec, foot):
    x, y = bases.stand_top(spec, foot)
    design = spec.get("design")
    if design == "mortar":
        tilt, height = mortar_shape(spec)
        return x + tilt, y - 10 - height
    if design == "pounder":
        return x, y - 4
    if design == "totem":
        return x, y - float(spec.get("pole", 50)) - 8
    if design == "treasury":
        return x, y - 24
    return x, y - float(spec.get("ring_y", 34))


def pulse(phase):
    """0..1..0 over one idle loop."""
    return 0.5 - 0.5 * math.cos(2 * math.pi * phase)


# --- mortar -------------------------------------------------------------------

def mortar_shape(spec):
    return float(spec.get("tilt", 3)), float(spec.get("tube_height", 24))


def mortar(ctx, spec, top, anim, phase):
    x, y = top
    tilt, height = mortar_shape(spec)
    half = float(spec.get("tube_width", 18)) / 2
    tube, metal = spec["tube"], spec.get("metal", "#8a8f94")
    accent = spec.get("accent", metal)
    step = int(round(phase * 4)) if anim == "blast" else -1
    squash = {0: 3.0, 1: 4.5, 2: -1.0, 3: 0.5}.get(step, 0.0)
    height_now = height - squash

    if spec.get("flag"):
        pennant(ctx, x - half - 8, y + 2, 34, spec["flag"], phase if anim == "idle" else 0.3)
    cradle = spec.get("cradle", "#6d4a2c")
    for side in (-1, 1):
        cx = x + side * (half + 1)
        art.polygon_path(ctx, [(cx - 4, y + 4), (cx + 4, y + 4), (cx + 3, y - 13), (cx - 3, y - 15)])
        art.fill_outlined(ctx, art.linear(cx - 4, 0, cx + 4, 0, [(0, art.shaded(cradle, 0.2)),
                                                                  (1, art.shaded(cradle, -0.3))]))
    if spec.get("braces"):
        for side in (-1, 1):
            ctx.move_to(x + side * (half + 7), y + 6)
            ctx.line_to(x + side * (half - 2), y - height_now * 0.55)
            art.stroke(ctx, art.OUTLINE, 4.2, 0.9)
            ctx.move_to(x + side * (half + 7), y + 6)
            ctx.line_to(x + side * (half - 2), y - height_now * 0.55)
            art.stroke(ctx, spec["braces"], 2.4)
    # The tube: a slightly widening cylinder leaning by tilt.
    bottom = y - 4
    mouth_y = y - 10 - height_now
    mx = x + tilt
    ry = half * 0.45
    ctx.move_to(x - half, bottom)
    art.half_ellipse_down(ctx, x, bottom, half, ry)
    ctx.line_to(mx + half + 1.5, mouth_y)
    ctx.line_to(mx - half - 1.5, mouth_y)
    ctx.close_path()
    art.fill_outlined(ctx, art.linear(x - half, 0, x + half, 0,
                                      [(0, art.shaded(tube, -0.35)), (0.35, art.shaded(tube, 0.35)),
                                       (0.6, tube), (1, art.shaded(tube, -0.5))]))
    bands = int(spec.get("bands", 1))
    for i in range(bands):
        k = (i + 1) / (bands + 1.0)
        by = bottom + (mouth_y - bottom) * k
        bx = x + tilt * k
        ctx.save()
        ctx.translate(bx, by)
        ctx.scale(half + 1 + k, ry)
        ctx.arc(0, 0, 1, 0, math.pi)
        ctx.restore()
        art.stroke(ctx, accent, 2.2, 0.95, cap=cairo.LINE_CAP_BUTT)
    art.ellipse_path(ctx, mx, mouth_y, half + 2.5, ry + 1.2)
    art.fill_outlined(ctx, art.shaded(metal, 0.1), 1.4)
    art.ellipse_path(ctx, mx, mouth_y + 0.6, half - 0.5, ry * 0.7)
    canvas.set_color(ctx, "#140d08")
    ctx.fill()
    if step == 1:
        art.ellipse_path(ctx, mx, mouth_y + 0.6, half - 2.5, ry * 0.5)
        canvas.set_color(ctx, "#ff9a3c", 0.9)
        ctx.fill()
    if step == 2:
        art.glow(ctx, mx, mouth_y - 6, half * 2.2, spec.get("flash", "#ffcf6a"))
        art.star_path(ctx, mx, mouth_y - 7, half * 1.1, half * 0.5, 6)
        canvas.set_color(ctx, "#fff7de", 0.95)
        ctx.fill()
    if step == 3:
        puffs(ctx, mx, mouth_y - 10, half * 0.75, spec.get("smoke", "#d9d4ca"))


def pennant(ctx, x, y, height, color, phase):
    ctx.move_to(x, y)
    ctx.line_to(x, y - height)
    art.stroke(ctx, art.OUTLINE, 2.6, 0.9)
    ctx.move_to(x, y)
    ctx.line_to(x, y - height)
    art.stroke(ctx, "#8a6a44", 1.4)
    wave = math.sin(2 * math.pi * phase) * 2.5
    top = y - height
    ctx.move_to(x, top)
    ctx.curve_to(x - 5, top + 1 + wave, x - 9, top + 2 - wave, x - 14, top + 4 + wave)
    ctx.line_to(x - 10, top + 6)
    ctx.curve_to(x - 8, top + 8 - wave, x - 4, top + 9 + wave, x, top + 10)
    ctx.close_path()
    art.fill_outlined(ctx, color, 1.0)


def puffs(ctx, x, y, r, color):
    for dx, dy, k in ((0, 0, 1.0), (-r * 0.9, r * 0.5, 0.75), (r * 0.9, r * 0.4, 0.7),
                      (r * 0.2, -r * 0.8, 0.65)):
        art.ellipse_path(ctx, x + dx, y + dy, r * k, r * k * 0.9)
        art.fill_outlined(ctx, color, 0.8, outline="#7d776f", alpha=0.85)


# --- pounder ------------------------------------------------------------------

def pounder(ctx, spec, top, anim, phase):
    x, y = top
    frame = spec.get("frame", "#5b4636")
    stone = spec["stone"]
    rune = spec.get("rune", "#ffb347")
    if anim == "blast":
        step = int(round(phase * 4))
        lift = {0: 30.0, 1: 36.0, 2: 0.0, 3: 6.0}[step]
    else:
        step = -1
        lift = 14.0 + 1.5 * math.sin(2 * math.pi * phase)
    if step in (2, 3):
        ring = 0.6 + 0.4 * (step - 2)
        art.ellipse_path(ctx, x, y + 2, 30 * ring + 6, (30 * ring + 6) * bases.SQUASH)
        art.stroke(ctx, rune, 2.5, 0.8 - 0.35 * (step - 2))
        puffs(ctx, x - 16, y + 2, 4 + step, "#c2a888")
        puffs(ctx, x + 16, y + 2, 4 + step, "#c2a888")
    post_top = y - 62
    for side in (-1, 1):
        px = x + side * 19
        art.polygon_path(ctx, [(px - 4, y + 5), (px + 4, y + 5), (px + 3, post_top),
                               (px - 3, post_top)])
        art.fill_outlined(ctx, art.linear(px - 4, 0, px + 4, 0, [(0, art.shaded(frame, 0.25)),
                                                                  (1, art.shaded(frame, -0.35))]))
    canvas.rounded_rect(ctx, x - 25, post_top - 6, 50, 8, 3)
    art.fill_outlined(ctx, art.shaded(frame, 0.1))
    # The shaft from the beam to the hammer head.
    head_bottom = y - 2 - lift
    head_top = head_bottom - 20
    ctx.rectangle(x - 2.5, post_top + 2, 5, head_top - post_top - 2)
    art.fill_outlined(ctx, spec.get("metal", "#7f8488"), 1.0)
    art.polygon_path(ctx, [(x - 15, head_top), (x + 15, head_top), (x + 17, head_top + 6),
                           (x + 15, head_bottom), (x - 15, head_bottom), (x - 17, head_top + 6)])
    art.fill_outlined(ctx, art.linear(x - 17, 0, x + 17, 0, [(0, art.shaded(stone, 0.3)),
                                                              (0.5, stone),
                                                              (1, art.shaded(stone, -0.4))]))
    ctx.move_to(x - 17, head_top + 6)
    ctx.line_to(x + 17, head_top + 6)
    art.stroke(ctx, art.shaded(stone, -0.45), 1.2)
    glow = 0.55 + 0.45 * (1.0 if step in (1, 2) else pulse(phase) if anim == "idle" else 0.4)
    art.glow(ctx, x, head_top + 13, 9, rune, glow * 0.8)
    art.regular_path(ctx, x, head_top + 13, 4.5, 4.5, 4)
    art.stroke(ctx, rune, 1.8, glow)


# --- totem --------------------------------------------------------------------

def totem(ctx, spec, top, anim, phase):
    x, y = top
    wood, paint = spec["wood"], spec.get("paint", "#c8463a")
    glow = spec.get("glow", "#ffd36b")
    pole = float(spec.get("pole", 50))
    faces = int(spec.get("faces", 2))
    head_y = y - pole
    art.polygon_path(ctx, [(x - 11, y + 3), (x + 11, y + 3), (x + 9.5, head_y), (x - 9.5, head_y)])
    art.fill_outlined(ctx, art.linear(x - 11, 0, x + 11, 0, [(0, art.shaded(wood, 0.25)),
                                                            (0.45, wood),
                                                            (1, art.shaded(wood, -0.4))]))
    for i in range(faces):
        fy = y - 8 - (pole - 14) * (i + 0.5) / faces
        face(ctx, x, fy, paint if i % 2 == 0 else spec.get("paint2", paint), wood)
    if spec.get("wings"):
        for side in (-1, 1):
            wx = x + side * 10
            art.polygon_path(ctx, [(wx, head_y + 6), (wx + side * 17, head_y - 4),
                                   (wx + side * 15, head_y + 3), (wx + side * 18, head_y + 6),
                                   (wx + side * 12, head_y + 10), (wx, head_y + 13)])
            art.fill_outlined(ctx, spec["wings"], 1.2)
    if anim == "blast":
        strength = 1.0 + 0.45 * math.sin(math.pi * phase)
        art.ellipse_path(ctx, x, head_y - 8, 10 + 10 * phase, 10 + 10 * phase)
        art.stroke(ctx, glow, 2.2, 0.9 * (1 - phase) + 0.1)
    else:
        strength = 0.7 + 0.4 * pulse(phase)
    art.glow(ctx, x, head_y - 8, 14 * strength, glow, 0.9)
    if spec.get("eye"):
        eye(ctx, x, head_y - 8, spec["eye"], spec.get("gold", "#e0b44a"))
    else:
        art.ellipse_path(ctx, x, head_y - 8, 6, 6)
        art.fill_outlined(ctx, art.radial(x, head_y - 8, 7, [(0, "#fffbe6"), (0.5, glow),
                                                             (1, art.shaded(glow, -0.4))],
                                          fx=x - 2, fy=head_y - 10), 1.2)
        art.polygon_path(ctx, [(x - 7, head_y + 1), (x + 7, head_y + 1), (x + 4, head_y - 3),
                               (x - 4, head_y - 3)])
        art.fill_outlined(ctx, spec.get("gold", "#c9a44c"), 1.0)


def face(ctx, x, y, paint, wood):
    canvas.rounded_rect(ctx, x - 12, y - 7.5, 24, 15, 4)
    art.fill_outlined(ctx, art.shaded(wood, 0.1), 1.2)
    for side in (-1, 1):
        art.ellipse_path(ctx, x + side * 5, y - 2, 3, 2)
        canvas.set_color(ctx, paint)
        ctx.fill()
        art.ellipse_path(ctx, x + side * 5, y - 2, 1.1, 1.1)
        canvas.set_color(ctx, art.OUTLINE)
        ctx.fill()
    ctx.move_to(x - 5, y + 3.5)
    ctx.line_to(x + 5, y + 3.5)
    art.stroke(ctx, paint, 1.6)


def eye(ctx, x, y, iris, gold):
    ctx.move_to(x - 11, y)
    ctx.curve_to(x - 5, y - 8, x + 5, y - 8, x + 11, y)
    ctx.curve_to(x + 5, y + 8, x - 5, y + 8, x - 11, y)
    ctx.close_path()
    art.fill_outlined(ctx, "#fbf6e8", 1.4)
    art.ellipse_path(ctx, x, y, 4.2, 4.2)
    canvas.set_color(ctx, iris)
    ctx.fill()
    art.ellipse_path(ctx, x, y, 1.8, 1.8)
    canvas.set_color(ctx, art.OUTLINE)
    ctx.fill()
    ctx.move_to(x - 12, y)
    ctx.curve_to(x - 5, y - 10, x + 5, y - 10, x + 12, y)
    art.stroke(ctx, gold, 1.8)


# --- treasury -----------------------------------------------------------------

def treasury(ctx, spec, top, anim, phase):
    x, y = top
    wood, gold = spec["wood"], spec.get("gold", "#e8b838")
    step = int(round(phase * 4)) if anim == "blast" else -1
    opening = {0: 0.35, 1: 1.0, 2: 1.0, 3: 0.5}.get(step, 0.0)
    coin_pile(ctx, x - 20, y + 2, gold, 3)
    coin_pile(ctx, x + 21, y + 3, gold, 2)
    # Chest body: front face and the top edge in 3/4 view.
    bw, bh, depth = 36.0, 18.0, 9.0
    left, right, front = x - bw / 2, x + bw / 2, y - 2
    art.polygon_path(ctx, [(left, front), (right, front), (right, front - bh),
                           (left, front - bh)])
    art.fill_outlined(ctx, art.linear(0, front - bh, 0, front, [(0, art.shaded(wood, 0.2)),
                                                                (1, art.shaded(wood, -0.35))]))
    for bx in (left + 5, right - 5):
        ctx.move_to(bx, front)
        ctx.line_to(bx, front - bh)
        art.stroke(ctx, gold, 2.4, cap=cairo.LINE_CAP_BUTT)
    lid_y = front - bh
    if opening > 0:
        art.polygon_path(ctx, [(left + 1, lid_y), (right - 1, lid_y), (right - 3, lid_y - depth),
                               (left + 3, lid_y - depth)])
        art.fill_outlined(ctx, "#3a2412", 1.0)
        art.ellipse_path(ctx, x, lid_y - depth * 0.45, bw * 0.42, depth * 0.4)
        art.fill_outlined(ctx, art.shaded(gold, 0.2), 0.8)
        rise = depth + 10 * opening
        ctx.save()
        art.polygon_path(ctx, [(left, lid_y - depth), (right, lid_y - depth),
                               (right - 1, lid_y - rise - 4), (left + 1, lid_y - rise - 4)])
        art.fill_outlined(ctx, art.linear(0, lid_y - rise, 0, lid_y, [(0, art.shaded(wood, -0.2)),
                                                                      (1, art.shaded(wood, 0.2))]))
        ctx.restore()
        for i in range(int(2 + 3 * opening)):
            cx = x + (i - 2) * 5 + (step % 2) * 2
            cy = lid_y - depth - 4 - ((i * 7 + step * 5) % 11) * opening
            coin(ctx, cx, cy, gold, 2.8)
    else:
        art.polygon_path(ctx, [(left, lid_y), (right, lid_y), (right - 2, lid_y - depth),
                               (left + 2, lid_y - depth)])
        art.fill_outlined(ctx, art.linear(0, lid_y - depth, 0, lid_y,
                                          [(0, art.shaded(wood, 0.35)), (1, wood)]))
        ctx.move_to(left + 2, lid_y - depth)
        ctx.curve_to(x - 8, lid_y - depth - 6, x + 8, lid_y - depth - 6, right - 2, lid_y - depth)
        ctx.close_path()
        art.fill_outlined(ctx, art.shaded(wood, 0.25), 1.2)
    canvas.rounded_rect(ctx, x - 3.5, lid_y - 3, 7, 8, 1.5)
    art.fill_outlined(ctx, gold, 1.0)
    if anim == "idle":
        for i, (sx, sy) in enumerate(((-17, -6), (18, -3), (-6, -30), (9, -26))):
            k = pulse(phase + i * 0.25)
            if k > 0.55:
                sparkle(ctx, x + sx, y + sy, 2 + 3 * k)


def coin(ctx, x, y, gold, r):
    art.ellipse_path(ctx, x, y, r, r * 0.8)
    art.fill_outlined(ctx, art.radial(x, y, r, [(0, art.shaded(gold, 0.4)), (1, gold)]), 0.8)


def coin_pile(ctx, x, y, gold, rows):
    for row in range(rows):
        for i in range(rows - row + 1):
            coin(ctx, x + (i - (rows - row) / 2.0) * 5, y - row * 3.5, gold, 3.2)


def sparkle(ctx, x, y, r):
    art.star_path(ctx, x, y, r, r * 0.28, 4)
    canvas.set_color(ctx, "#fffbe8", 0.95)
    ctx.fill()


# --- rift ---------------------------------------------------------------------

def rift(ctx, spec, top, anim, phase):
    x, y = top
    stone, swirl = spec["stone"], spec["swirl"]
    ring_y = y - float(spec.get("ring_y", 34))
    rx, ry = 14.0, 21.0
    flare = math.sin(math.pi * phase) if anim == "blast" else 0.0
    spin = phase * 2 * math.pi / (3 if anim == "idle" else 1)
    for side in (-1, 1):
        px = x + side * 22
        art.polygon_path(ctx, [(px - 5, y + 4), (px + 5, y + 4), (px + 3.5, y - 52),
                               (px, y - 58), (px - 3.5, y - 52)])
        art.fill_outlined(ctx, art.linear(px - 5, 0, px + 5, 0, [(0, art.shaded(stone, 0.3)),
                                                                  (1, art.shaded(stone, -0.4))]))
        art.ellipse_path(ctx, px, y - 40, 2, 2)
        canvas.set_color(ctx, swirl, 0.7 + 0.3 * flare)
        ctx.fill()
    art.glow(ctx, x, ring_y, 26 + 10 * flare, swirl, 0.6 + 0.4 * flare)
    art.ellipse_path(ctx, x, ring_y, rx, ry)
    art.fill_outlined(ctx, art.radial(x, ring_y, ry, [(0, "#fff4ff"), (0.35, swirl),
                                                      (1, art.shaded(swirl, -0.55))]), 2.0)
    ctx.save()
    art.ellipse_path(ctx, x, ring_y, rx - 1, ry - 1)
    ctx.clip()
    for arm in range(3):
        ctx.new_path()
        for i in range(24):
            t = i / 23.0
            a = spin + arm * 2 * math.pi / 3 + t * 4.0
            px, py = x + math.cos(a) * rx * t, ring_y + math.sin(a) * ry * t
            if i == 0:
                ctx.move_to(px, py)
            else:
                ctx.line_to(px, py)
        art.stroke(ctx, "#fbe8ff", 1.6, 0.75)
    ctx.restore()
    art.ellipse_path(ctx, x, ring_y, rx + 2, ry + 2)
    art.stroke(ctx, spec.get("rim", "#c9b26a"), 2.4)
    if anim == "blast":
        art.ellipse_path(ctx, x, ring_y, rx + 4 + 10 * phase, ry + 4 + 12 * phase)
        art.stroke(ctx, swirl, 2.0, 0.9 * (1 - phase) + 0.1)
