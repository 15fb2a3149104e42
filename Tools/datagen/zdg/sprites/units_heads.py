"""Heads of the upright figures: the head shape, the face and what sits on
it (helmets, hoods, hats, horns, ears). Every head faces right; (x, y) is
its centre and r its radius."""

import math

import cairo

from .. import canvas
from .units_draw import blob, ellipse_path, eye, fill, flat, glow, ink_of, line, poly_path, \
    smooth_path

DEFAULT_COLORS = {
    "skin": "#e8c39e", "cloth": "#9fb3d1", "accent": "#e6c270", "metal": "#cdd4dc",
    "wood": "#b99064", "bone": "#efe7d2", "hair": "#8a6a52",
}


def color(palette, key, fallback=None):
    if key in palette:
        return palette[key]
    if fallback is not None:
        return palette.get(fallback, DEFAULT_COLORS.get(fallback, "#cccccc"))
    return DEFAULT_COLORS.get(key, "#cccccc")


def head(ctx, u, x, y, r, pose):
    f = u.features
    gear = f.get("headgear", "none")
    draw_behind(ctx, u, x, y, r, gear, pose)
    shape = f.get("head", "round")
    if gear != "hood":  # a deep hood hides the whole head but its eyes
        HEAD_SHAPES.get(shape, round_head)(ctx, u, x, y, r, pose)
        if gear != "hood_skin":
            draw_ears(ctx, u, x, y, r)
        if shape not in ("frog", "skull", "crystal", "stone"):
            face(ctx, u, x, y, r, pose)
    GEAR.get(gear, lambda *a: None)(ctx, u, x, y, r, pose)
    draw_horns(ctx, u, x, y, r)


# Head shapes ---------------------------------------------------------------

def round_head(ctx, u, x, y, r, pose):
    blob(ctx, x, y, r, r * 0.96, color(u.palette, "skin"), ink_of(u.palette))


def skull_head(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    bone = color(pal, "bone")
    ellipse_path(ctx, x + r * 0.35, y + r * 0.55, r * 0.5, r * 0.38)
    fill(ctx, canvas.shade(bone, -0.1), ink)
    blob(ctx, x, y - r * 0.08, r, r * 0.88, bone, ink)
    ex = x + r * 0.38
    for dx, rr in ((0.0, 0.3), (-0.45, 0.24)):
        ellipse_path(ctx, ex + dx * r, y - r * 0.05, r * rr, r * rr * 1.15)
        flat(ctx, canvas.shade(ink, 0.1))
    if not pose.dead:
        glow(ctx, ex, y - r * 0.05, r * 0.55, color(pal, "eye", "accent"), 0.9)
    for i in range(3):
        tx = x + r * (0.1 + 0.22 * i)
        line(ctx, [(tx, y + r * 0.45), (tx, y + r * 0.75)], 0.7, ink)


def frog_head(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    skin = color(pal, "skin")
    for dx, k in ((-0.05, 0.82), (0.55, 1.0)):
        blob(ctx, x + dx * r, y - r * 0.7, r * 0.42 * k, r * 0.42 * k, skin, ink)
    blob(ctx, x + r * 0.15, y, r * 1.3, r * 0.78, skin, ink)
    ellipse_path(ctx, x + r * 0.35, y + r * 0.3, r * 0.9, r * 0.32)
    flat(ctx, color(pal, "belly", "skin"))
    for dx, k in ((-0.05, 0.8), (0.55, 1.0)):
        eye(ctx, x + dx * r, y - r * 0.75, r * 0.2 * k, "big", pal, pose.dead)
    ctx.move_to(x - r * 0.3, y + r * 0.15)
    ctx.curve_to(x + r * 0.3, y + r * 0.45, x + r * 1.0, y + r * 0.35, x + r * 1.35, y + r * 0.05)
    canvas.set_color(ctx, ink)
    ctx.set_line_width(1.0)
    ctx.stroke()


def crystal_head(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    ice = color(pal, "skin")
    for ang, ln in ((-0.5, 1.9), (-0.05, 2.3), (0.45, 1.7)):
        tip = (x + math.sin(ang) * r * ln, y - math.cos(ang) * r * ln)
        base_l = (x + math.sin(ang - 0.45) * r * 0.7, y - math.cos(ang - 0.45) * r * 0.7)
        base_r = (x + math.sin(ang + 0.45) * r * 0.7, y - math.cos(ang + 0.45) * r * 0.7)
        poly_path(ctx, [base_l, tip, base_r])
        fill(ctx, canvas.shade(ice, 0.2), ink)
    pts = [(x + r * math.cos(a) * (1.0 if i % 2 else 0.88), y + r * math.sin(a) * 0.95)
           for i, a in enumerate(k * math.pi / 3 + 0.3 for k in range(6))]
    poly_path(ctx, pts)
    fill(ctx, ice, ink)
    line(ctx, [(x - r * 0.3, y - r * 0.6), (x + r * 0.1, y + r * 0.2)], 0.8, canvas.shade(ice, 0.6))
    face(ctx, u, x, y, r, pose)


def stone_head(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    pts = [(x - r, y - r * 0.2), (x - r * 0.6, y - r * 0.9), (x + r * 0.4, y - r),
           (x + r * 1.05, y - r * 0.35), (x + r * 0.9, y + r * 0.7), (x - r * 0.7, y + r * 0.8)]
    smooth_path(ctx, pts)
    fill(ctx, color(pal, "skin"), ink)
    style = u.features.get("eyes", "glow")
    for dx in (0.55, 0.05):
        eye(ctx, x + dx * r, y - r * 0.1, r * 0.18, style, pal, pose.dead)
    line(ctx, [(x - r * 0.2, y - r * 0.55), (x + r * 0.9, y - r * 0.45)], 1.1, ink)


HEAD_SHAPES = {"round": round_head, "skull": skull_head, "frog": frog_head,
               "crystal": crystal_head, "stone": stone_head}


# The face --------------------------------------------------------------------

def face(ctx, u, x, y, r, pose):
    f, pal, ink = u.features, u.palette, ink_of(u.palette)
    style = f.get("eyes", "dot")
    size = max(0.9, r * f.get("eye_size", 0.19))
    eye(ctx, x + r * 0.55, y + r * 0.12, size, style, pal, pose.dead)
    eye(ctx, x + r * 0.12, y + r * 0.1, size * 0.85, style, pal, pose.dead)
    nose = f.get("nose", "none")
    if nose == "long":
        poly_path(ctx, [(x + r * 0.75, y - r * 0.05), (x + r * 1.55, y + r * 0.25),
                        (x + r * 0.8, y + r * 0.35)])
        fill(ctx, color(pal, "skin"), ink)
    elif nose == "button":
        blob(ctx, x + r * 0.95, y + r * 0.12, r * 0.16, r * 0.14, canvas.shade(color(pal, "skin"), -0.12),
             ink, lw=0.8)
    mouth = f.get("mouth", "none")
    if mouth == "tusks":
        for dx in (0.7, 0.3):
            poly_path(ctx, [(x + r * (dx - 0.1), y + r * 0.55), (x + r * (dx + 0.02), y + r * 0.05),
                            (x + r * (dx + 0.14), y + r * 0.55)])
            fill(ctx, color(pal, "bone"), ink, lw=0.8)
    elif mouth == "fangs":
        line(ctx, [(x + r * 0.3, y + r * 0.45), (x + r * 0.9, y + r * 0.35)], 0.9, ink)
        for dx in (0.45, 0.75):
            poly_path(ctx, [(x + r * dx, y + r * 0.42), (x + r * (dx + 0.08), y + r * 0.62),
                            (x + r * (dx + 0.16), y + r * 0.4)])
            flat(ctx, "#ffffff")
    elif mouth == "grin":
        ctx.arc(x + r * 0.55, y + r * 0.2, r * 0.35, 0.3, 2.3)
        canvas.set_color(ctx, ink)
        ctx.set_line_width(0.9)
        ctx.stroke()
    elif mouth == "beard":
        smooth_path(ctx, [(x + r * 0.1, y + r * 0.3), (x + r * 0.95, y + r * 0.25),
                          (x + r * 0.75, y + r * 1.2), (x + r * 0.3, y + r * 1.0)])
        fill(ctx, color(pal, "hair"), ink, lw=0.8)


def draw_ears(ctx, u, x, y, r):
    ears = u.features.get("ears", "none")
    if ears == "pointy":
        poly_path(ctx, [(x - r * 0.5, y - r * 0.3), (x - r * 1.6, y - r * 0.75), (x - r * 0.6, y + r * 0.2)])
        fill(ctx, color(u.palette, "skin"), ink_of(u.palette))
    elif ears == "round":
        blob(ctx, x - r * 0.55, y - r * 0.1, r * 0.32, r * 0.38, color(u.palette, "skin"),
             ink_of(u.palette))


def draw_horns(ctx, u, x, y, r):
    horns = u.features.get("horns", "none")
    pal, ink = u.palette, ink_of(u.palette)
    horn = color(pal, "horn", "bone")
    if horns == "imp":
        for dx, k in ((-0.15, 0.85), (0.35, 1.0)):
            bx = x + r * dx
            poly_path(ctx, [(bx - r * 0.22, y - r * 0.75), (bx - r * 0.25 * k, y - r * 1.6 * k),
                            (bx + r * 0.22, y - r * 0.85)])
            fill(ctx, horn, ink, lw=0.9)
    elif horns == "bull":
        for dx, k in ((-0.1, 0.8), (0.3, 1.0)):
            bx = x + r * dx
            ctx.move_to(bx - r * 0.3, y - r * 0.6)
            ctx.curve_to(bx - r * 1.0 * k, y - r * 1.0, bx - r * 0.6 * k, y - r * 1.8 * k,
                         bx + r * 0.05, y - r * 1.7 * k)
            ctx.curve_to(bx - r * 0.2, y - r * 1.3, bx - r * 0.2, y - r * 1.0, bx + r * 0.2, y - r * 0.75)
            ctx.close_path()
            fill(ctx, horn, ink, lw=0.9)


def draw_behind(ctx, u, x, y, r, gear, pose):
    pal, ink = u.palette, ink_of(u.palette)
    hair = u.features.get("hair", "none")
    if hair == "long":
        sway = math.sin(2 * math.pi * pose.t) * r * 0.15
        smooth_path(ctx, [(x + r * 0.3, y - r * 1.05), (x - r * 1.3, y - r * 0.6),
                          (x - r * 1.9 + sway, y + r * 1.4), (x - r * 0.8, y + r * 1.1),
                          (x - r * 0.2, y + r * 0.4)])
        fill(ctx, color(pal, "hair"), ink)
    elif hair == "mohawk":
        pts = [(x - r * 0.9, y - r * 0.35)]
        for i in range(4):
            a = -2.3 + i * 0.5
            pts += [(x + math.cos(a) * r * 1.55, y + math.sin(a) * r * 1.55),
                    (x + math.cos(a + 0.25) * r * 0.9, y + math.sin(a + 0.25) * r * 0.9)]
        poly_path(ctx, pts)
        fill(ctx, color(pal, "hair"), ink, lw=0.9)
    if gear in ("hood", "hood_skin"):
        tip_sway = math.sin(2 * math.pi * pose.t) * r * 0.25
        smooth_path(ctx, [(x - r * 0.1, y - r * 1.05), (x - r * 1.5, y - r * 0.2),
                          (x - r * 2.0, y + r * 0.6 + tip_sway), (x - r * 1.2, y + r * 0.6),
                          (x - r * 0.4, y + r * 1.0)])
        fill(ctx, color(pal, "hood", "cloth"), ink)


# Head gear -------------------------------------------------------------------

def helmet(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    metal = color(pal, "metal")
    ctx.arc(x, y - r * 0.42, r * 1.05, math.pi, 2 * math.pi)
    ctx.close_path()
    fill(ctx, metal, ink)
    ellipse_path(ctx, x + r * 0.1, y - r * 0.42, r * 1.45, r * 0.22)
    fill(ctx, canvas.shade(metal, -0.1), ink)
    if u.features.get("plume"):
        smooth_path(ctx, [(x - r * 0.2, y - r * 1.3), (x - r * 1.3, y - r * 1.95), (x - r * 1.7, y - r * 1.1),
                          (x - r * 0.6, y - r * 1.15)])
        fill(ctx, color(pal, "accent"), ink, lw=0.9)


def horned_helmet(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    metal = color(pal, "metal")
    for dx, k in ((-0.55, 0.8), (0.55, 1.0)):
        bx = x + r * dx
        side = 1 if dx > 0 else -1
        ctx.move_to(bx - r * 0.2, y - r * 0.8)
        ctx.curve_to(bx + r * 0.6 * k * side, y - r * 1.1, bx + r * 0.9 * side, y - r * 1.6 * k,
                     bx + r * 0.7 * side, y - r * 2.1 * k)
        ctx.curve_to(bx + r * 0.4 * side, y - r * 1.5, bx, y - r * 1.3, bx + r * 0.2, y - r * 0.75)
        ctx.close_path()
        fill(ctx, color(pal, "horn", "bone"), ink, lw=0.9)
    ctx.arc(x, y - r * 0.3, r * 1.06, math.pi, 2 * math.pi)
    ctx.close_path()
    fill(ctx, metal, ink)
    line(ctx, [(x - r * 1.0, y - r * 0.32), (x + r * 1.02, y - r * 0.32)], 1.6, canvas.shade(metal, -0.25))


def hood_shell(ctx, u, x, y, r, face_color=None):
    """A hood around the head with an opening for the face, filled with
    face_color when the face is hidden in its shadow."""
    pal, ink = u.palette, ink_of(u.palette)
    fx, fy, fr = x + r * 0.45, y + r * 0.12, r * 0.78
    if face_color is not None:
        ctx.arc(fx, fy, fr, 0, 2 * math.pi)
        flat(ctx, face_color)
    ctx.save()
    ctx.rectangle(x - 3 * r, y - 3 * r, 6 * r, 6 * r)
    ctx.arc_negative(fx, fy, fr, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.arc(x - r * 0.05, y - r * 0.05, r * 1.18, 0, 2 * math.pi)
    fill(ctx, color(pal, "hood", "cloth"), ink)
    ctx.restore()
    ctx.save()
    ctx.arc(x - r * 0.05, y - r * 0.05, r * 1.18, 0, 2 * math.pi)
    ctx.clip()
    ctx.arc(fx, fy, fr, 0, 2 * math.pi)
    canvas.set_color(ctx, ink)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.restore()


def hood_front(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    hood_shell(ctx, u, x, y, r, pal.get("shadow", canvas.shade(ink, 0.15)))
    style = u.features.get("eyes", "glow")
    for dx, k in ((0.68, 1.0), (0.3, 0.8)):
        eye(ctx, x + r * dx, y + r * 0.1, r * 0.15 * k, style, pal, pose.dead)


def hood_skin(ctx, u, x, y, r, pose):
    hood_shell(ctx, u, x, y, r)


def pointy_hat(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    hat = color(pal, "hat", "cloth")
    bend = math.sin(2 * math.pi * pose.t) * r * 0.15
    ctx.move_to(x - r * 0.95, y - r * 0.45)
    ctx.curve_to(x - r * 0.3, y - r * 1.5, x - r * 0.6, y - r * 2.6, x - r * 1.6 + bend, y - r * 2.9)
    ctx.curve_to(x - r * 0.1, y - r * 2.3, x + r * 0.6, y - r * 1.3, x + r * 0.95, y - r * 0.45)
    ctx.close_path()
    fill(ctx, hat, ink)
    ellipse_path(ctx, x, y - r * 0.45, r * 1.65, r * 0.3)
    fill(ctx, canvas.shade(hat, -0.1), ink)
    ellipse_path(ctx, x - r * 0.05, y - r * 0.78, r * 0.82, r * 0.16)
    flat(ctx, color(pal, "accent"))


def headdress(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    feathers = [color(pal, "accent"), color(pal, "feather", "cloth"), color(pal, "accent")]
    for i, (ang, ln) in enumerate(((-0.9, 1.6), (-0.35, 2.0), (0.2, 1.7))):
        wob = math.sin(2 * math.pi * pose.t + i) * 0.08
        bx, by = x + math.sin(ang) * r * 0.8, y - math.cos(ang) * r * 0.8
        tx, ty = x + math.sin(ang + wob) * r * (0.8 + ln), y - math.cos(ang + wob) * r * (0.8 + ln)
        nx, ny = (ty - by) * 0.28, -(tx - bx) * 0.28
        smooth_path(ctx, [(bx, by), (bx + (tx - bx) * 0.5 + nx, by + (ty - by) * 0.5 + ny), (tx, ty),
                          (bx + (tx - bx) * 0.5 - nx, by + (ty - by) * 0.5 - ny)])
        fill(ctx, feathers[i], ink, lw=0.8)
    ctx.arc(x, y - r * 0.05, r * 1.02, math.pi * 1.05, math.pi * 1.95)
    ctx.arc_negative(x, y - r * 0.05, r * 0.75, math.pi * 1.9, math.pi * 1.1)
    ctx.close_path()
    fill(ctx, color(pal, "band", "wood"), ink, lw=0.9)
    # Painted stripes on the cheek.
    for k in range(2):
        yy = y + r * (0.32 + 0.2 * k)
        line(ctx, [(x + r * 0.25, yy), (x + r * 0.7, yy - r * 0.05)], 1.0, color(pal, "mask", "accent"))


def shako(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    hat = color(pal, "hat", "cloth")
    poly_path(ctx, [(x - r * 0.85, y - r * 0.4), (x - r * 0.75, y - r * 1.85), (x + r * 0.75, y - r * 1.95),
                    (x + r * 0.9, y - r * 0.4)])
    fill(ctx, hat, ink)
    line(ctx, [(x - r * 0.8, y - r * 0.95), (x + r * 0.85, y - r * 1.0)], 1.2, color(pal, "accent"))
    ellipse_path(ctx, x + r * 0.45, y - r * 0.35, r * 0.8, r * 0.2)
    fill(ctx, canvas.shade(hat, -0.3), ink, lw=0.8)
    wob = math.sin(2 * math.pi * pose.t) * r * 0.2
    smooth_path(ctx,
                [(x - r * 0.1, y - r * 1.9), (x - r * 0.5 + wob, y - r * 3.0),
                 (x + r * 0.4 + wob, y - r * 2.9),
                      (x + r * 0.25, y - r * 1.9)])
    fill(ctx, color(pal, "plume", "accent"), ink, lw=0.8)


def cap(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    ctx.arc(x - r * 0.05, y - r * 0.3, r * 1.06, math.pi, math.pi * 2)
    ctx.close_path()
    fill(ctx, color(pal, "hat", "cloth"), ink)
    cross = color(pal, "accent")
    cx, cy, s = x + r * 0.05, y - r * 0.75, r * 0.24
    poly_path(ctx, [(cx - s, cy - s * 0.35), (cx - s * 0.35, cy - s * 0.35), (cx - s * 0.35, cy - s),
                    (cx + s * 0.35, cy - s), (cx + s * 0.35, cy - s * 0.35), (cx + s, cy - s * 0.35),
                    (cx + s, cy + s * 0.35), (cx + s * 0.35, cy + s * 0.35), (cx + s * 0.35, cy + s),
                    (cx - s * 0.35, cy + s), (cx - s * 0.35, cy + s * 0.35), (cx - s, cy + s * 0.35)])
    flat(ctx, cross)


def goggles(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    line(ctx, [(x - r * 0.95, y - r * 0.45), (x + r * 0.95, y - r * 0.5)], r * 0.32,
         color(pal, "strap", "wood"))
    for dx, k in ((0.6, 1.0), (0.1, 0.85)):
        ctx.arc(x + r * dx, y - r * 0.5, r * 0.3 * k, 0, 2 * math.pi)
        fill(ctx, color(pal, "lens", "accent"), ink, lw=0.9)


def crown(ctx, u, x, y, r, pose):
    pal, ink = u.palette, ink_of(u.palette)
    pts = [(x - r * 0.8, y - r * 0.6)]
    for i in range(4):
        px = x - r * 0.8 + r * 0.53 * i
        pts += [(px + r * 0.26, y - r * 1.3), (px + r * 0.53, y - r * 0.85)]
    pts[-1] = (x + r * 0.8, y - r * 0.6)
    poly_path(ctx, pts)
    fill(ctx, color(pal, "accent"), ink, lw=0.9)


GEAR = {"helmet": helmet, "horned_helmet": horned_helmet, "hood": hood_front, "hood_skin": hood_skin,
        "pointy_hat": pointy_hat, "headdress": headdress, "shako": shako, "cap": cap,
        "goggles": goggles, "crown": crown}
