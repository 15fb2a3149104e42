"""Upright figures on two legs (or in a robe): soldiers, casters, trolls,
skeletons, golems. Proportions come from the unit's [body] table, in pixels:

    leg, legw      hip height and leg thickness
    torso, chest   hip-to-shoulder length and half width of the torso
    head, neck     head radius and the gap between shoulders and head
    arm, armw      arm length and thickness
    hunch          forward lean of the torso in degrees
    robe           half width of a robe's hem (0: legs are shown)
    stride, bob    leg swing in degrees, extra bounce in pixels
"""

import math

from .. import canvas
from .units_draw import blob, ellipse_path, fill, flat, glow, ink_of, limb, line, polar, poly_path, \
    smooth_path, two_bone
from .units_heads import color, head
from .units_props import back_items, drum, held, shield


class Skeleton:
    """Where the joints of a biped are in one pose."""

    def __init__(self, u, pose):
        b = u.body
        self.leg = b["leg"]
        self.legw = b.get("legw", 3.5)
        self.torso, self.chest = b["torso"], b["chest"]
        self.head_r = b["head"]
        self.hunch = math.radians(b.get("hunch", 0))
        walk = pose.walk * (1 - pose.fold)
        cycle = 2 * math.pi * pose.phase
        stride = math.radians(b.get("stride", 24)) * walk
        self.front_angle = stride * math.cos(cycle)
        self.lift_front = max(0.0, -math.sin(cycle)) * walk
        self.lift_back = max(0.0, math.sin(cycle)) * walk
        bob = b.get("bob", 0.6) * abs(math.sin(cycle)) * walk
        sink = pose.fold * self.leg * 0.25
        self.hip = (0.0, -self.leg * math.cos(self.front_angle) - bob + sink)
        up = (math.sin(self.hunch), -math.cos(self.hunch))
        self.up = up
        self.shoulder = (self.hip[0] + up[0] * self.torso, self.hip[1] + up[1] * self.torso)
        neck = b.get("neck", 1.0) + self.head_r * 0.85
        self.head = (self.shoulder[0] + up[0] * neck + b.get("head_fwd", 0.0),
                     self.shoulder[1] + up[1] * neck)
        self.cycle = cycle
        self.walk = walk


def biped(ctx, u, pose):
    sk = Skeleton(u, pose)
    robe = u.body.get("robe", 0)
    back_items(ctx, u, sk.shoulder, sk.hip, pose)
    arm(ctx, u, sk, pose, front=False)
    if not robe:
        leg(ctx, u, sk, front=False)
    torso(ctx, u, sk, pose, robe)
    if not robe:
        leg(ctx, u, sk, front=True)
    else:
        robe_feet(ctx, u, sk, robe)
    if u.features.get("front") == "drum":
        drum(ctx, u, sk.hip, sk.shoulder, pose)
    head(ctx, u, sk.head[0], sk.head[1], sk.head_r, pose)
    arm(ctx, u, sk, pose, front=True)


# Legs --------------------------------------------------------------------------

def leg(ctx, u, sk, front):
    angle = sk.front_angle if front else -sk.front_angle
    lift = sk.lift_front if front else sk.lift_back
    hx = sk.hip[0] + (sk.legw * 0.35 if front else -sk.legw * 0.35)
    hip = (hx, sk.hip[1])
    foot = (hx + sk.leg * math.sin(angle), sk.hip[1] + sk.leg * math.cos(angle) - lift * sk.leg * 0.35)
    knee = two_bone(hip, foot, sk.leg * 0.5, sk.leg * 0.5, 1)
    pal = u.palette
    base = color(pal, "legs", "cloth")
    if not front:
        base = canvas.shade(base, -0.22)
    limb_style(ctx, u, [hip, knee, foot], sk.legw, base)
    feet = u.features.get("feet", "boots")
    if feet == "none":
        return
    shoe = color(pal, "boots", "legs") if feet == "boots" else color(pal, "skin")
    if not front:
        shoe = canvas.shade(shoe, -0.22)
    w = sk.legw
    blob(ctx, foot[0] + w * 0.45, foot[1] - w * 0.25, w * 0.85, w * 0.5, shoe, ink_of(pal), lw=0.9)
    if feet == "claws":
        for k in (0.0, 0.6):
            line(ctx, [(foot[0] + w * (0.9 + k * 0.3), foot[1] - w * (0.1 + k * 0.4)),
                       (foot[0] + w * (1.55 + k * 0.2), foot[1] + w * 0.1 - k * w * 0.3)], 0.8, ink_of(pal))


def robe_feet(ctx, u, sk, robe):
    pal = u.palette
    shoe = color(pal, "boots", "legs")
    for front in (False, True):
        angle = sk.front_angle if front else -sk.front_angle
        x = sk.leg * math.sin(angle) * 0.55 + (1.0 if front else -1.5)
        lift = (sk.lift_front if front else sk.lift_back) * 1.2
        c = shoe if front else canvas.shade(shoe, -0.22)
        blob(ctx, x + 1.5, -1.2 - lift, 2.4, 1.4, c, ink_of(pal), lw=0.8)


def limb_style(ctx, u, points, width, base):
    """A leg or arm in the unit's limb style: plain, "bones" or "boulders"."""
    style = u.features.get("limbs", "plain")
    ink = ink_of(u.palette)
    if style == "boulders":
        # A stone at every joint and one between, the last (fist or foot) largest.
        stones = []
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            stones += [((x0, y0), 0.62), (((x0 + x1) / 2, (y0 + y1) / 2), 0.5)]
        stones.append((points[-1], 0.78))
        for (x, y), k in stones:
            blob(ctx, x, y, width * k, width * k * 0.88, base, ink)
    elif style == "bones":
        limb(ctx, points, width * 0.55, base, ink, lw=0.9)
        for x, y in points[1:-1]:
            blob(ctx, x, y, width * 0.45, width * 0.45, base, ink, lw=0.8)
    else:
        limb(ctx, points, width, base, ink)


# Torso ---------------------------------------------------------------------------

def torso(ctx, u, sk, pose, robe):
    pal, ink = u.palette, ink_of(u.palette)
    body = color(pal, "cloth")
    shape = u.features.get("torso", "egg")
    hx, hy = sk.hip
    sx, sy = sk.shoulder
    mx, my = (hx + sx) / 2, (hy + sy) / 2
    c = sk.chest
    if robe:
        sway = math.sin(sk.cycle) * 1.4 * sk.walk
        if u.features.get("hem") == "tattered":
            hem = [(robe + sway - 2 * robe * k / 6.0, -0.5 if k % 2 else -4.5) for k in range(7)]
        else:
            hem = [(robe * 0.6 + sway, 0.5), (-robe * 0.4 + sway, -0.5)]
        smooth_path(ctx, [(sx - c * 0.9, sy - 1.5), (sx + c * 0.9, sy - 1.5), (robe + sway + 1, -3)] + hem
                    + [(-robe + sway - 1, -2.5)])
        fill(ctx, body, ink)
        line(ctx, [(sx + c * 0.2, sy), (robe * 0.25 + sway * 0.5, -1)], 1.2, color(pal, "trim", "accent"))
        line(ctx, [(-robe * 0.9 + sway, -2.6), (robe + sway, -2.8)], 1.3, color(pal, "trim", "accent"))
    elif shape == "block":
        ctx.save()
        ctx.translate(mx, my)
        ctx.rotate(sk.hunch)
        canvas.rounded_rect(ctx, -c, -sk.torso / 2 - 2, 2 * c, sk.torso + 4, c * 0.55)
        ctx.restore()
        fill(ctx, body, ink)
    elif shape == "ribs":
        ribs(ctx, u, sk)
        return
    elif shape == "crystal":
        ctx.save()
        ctx.translate(mx, my)
        ctx.rotate(sk.hunch)
        h = sk.torso / 2 + 2
        poly_path(ctx, [(-c * 0.7, -h), (c * 0.6, -h - 1), (c, -h * 0.2), (c * 0.8, h), (-c * 0.8, h),
                        (-c, -h * 0.1)])
        ctx.restore()
        fill(ctx, body, ink, light=0.4)
        line(ctx, [(mx - c * 0.3, my - sk.torso * 0.35), (mx + c * 0.1, my + sk.torso * 0.3)], 0.9,
             canvas.shade(body, 0.65))
    else:
        ellipse_path(ctx, mx, my, c, sk.torso / 2 + sk.legw * 0.45, sk.hunch)
        fill(ctx, body, ink)
    torso_details(ctx, u, sk, pose, robe)


def torso_details(ctx, u, sk, pose, robe):
    pal, ink = u.palette, ink_of(u.palette)
    hx, hy = sk.hip
    sx, sy = sk.shoulder
    c = sk.chest
    for detail in u.features.get("torso_detail", []):
        if detail == "belt":
            by = hy - 1.5
            line(ctx, [(hx - c * 0.92, by + 0.5), (hx + c * 0.95, by - 0.5)], 2.0, color(pal, "belt", "wood"))
            blob(ctx, hx + c * 0.6, by - 0.3, 1.3, 1.3, color(pal, "accent"), ink, lw=0.6)
        elif detail == "tabard":
            poly_path(ctx, [(sx + c * 0.05, sy + 1.5), (sx + c * 0.8, sy + 2), (hx + c * 0.8, hy + 3),
                            (hx + c * 0.25, hy + 4.5), (hx - c * 0.1, hy + 3)])
            fill(ctx, color(pal, "tabard", "accent"), ink, lw=0.9)
        elif detail == "plate":
            ellipse_path(ctx, sx + c * 0.3, sy + sk.torso * 0.3, c * 0.75, sk.torso * 0.3, sk.hunch)
            fill(ctx, color(pal, "metal"), ink, lw=0.9, light=0.45)
        elif detail == "belly":
            ellipse_path(ctx, (hx + sx) / 2 + c * 0.35, (hy + sy) / 2 + sk.torso * 0.1, c * 0.55,
                         sk.torso * 0.36, sk.hunch)
            flat(ctx, color(pal, "belly", "skin"))
        elif detail == "cracks":
            mx, my = (hx + sx) / 2, (hy + sy) / 2
            line(ctx, [(mx - c * 0.5, my - sk.torso * 0.3), (mx - c * 0.1, my - sk.torso * 0.05),
                       (mx - c * 0.3, my + sk.torso * 0.25)], 0.9, canvas.shade(ink, 0.2))
            line(ctx, [(mx + c * 0.5, my - sk.torso * 0.15), (mx + c * 0.2, my + sk.torso * 0.1)], 0.9,
                 canvas.shade(ink, 0.2))
        elif detail == "moss":
            moss = color(pal, "moss", "accent")
            for dx, dy, r in ((-0.5, -0.42, 2.6), (-0.1, -0.5, 2.2), (0.35, -0.45, 2.0)):
                blob(ctx, sx + c * dx, sy + sk.torso * 0.1 + dy * 2, r * 1.3, r * 0.8, moss, ink, lw=0.6)
        elif detail == "rune":
            mx, my = (hx + sx) / 2 + c * 0.55, (hy + sy) / 2 - sk.torso * 0.22
            glow_rune(ctx, pal, mx, my, 2.6, pose)
        elif detail == "sash":
            line(ctx, [(sx - c * 0.6, sy + 1), (hx + c * 0.8, hy - 1)], 2.2, color(pal, "sash", "accent"))
        else:
            raise ValueError("%s: unknown torso detail %r" % (u.name, detail))


def glow_rune(ctx, pal, x, y, r, pose):
    gem = color(pal, "gem", "accent")
    glow(ctx, x, y, r * 2.4, gem, 0.6 + 0.4 * math.sin(2 * math.pi * pose.t) ** 2)
    line(ctx, [(x - r * 0.6, y - r), (x + r * 0.6, y), (x - r * 0.6, y + r)], 1.0, canvas.shade(gem, 0.5))


def ribs(ctx, u, sk):
    pal, ink = u.palette, ink_of(u.palette)
    bone = color(pal, "bone")
    hx, hy = sk.hip
    sx, sy = sk.shoulder
    blob(ctx, hx + 0.5, hy - 0.5, sk.chest * 0.7, 2.4, bone, ink, lw=0.9)
    limb(ctx, [(hx, hy), (sx, sy)], 1.8, bone, ink, lw=0.8)
    for k in range(4):
        t = 0.3 + 0.2 * k
        px, py = hx + (sx - hx) * t, hy + (sy - hy) * t
        w = sk.chest * (1.0 - 0.12 * abs(k - 1.5))
        ctx.move_to(px - w * 0.15, py)
        ctx.curve_to(px + w * 0.6, py - 2.0, px + w * 1.1, py + 0.5, px + w * 0.5, py + 1.6)
        path = ctx.copy_path()
        canvas.set_color(ctx, ink)
        ctx.set_line_width(2.6)
        ctx.stroke()
        ctx.append_path(path)
        canvas.set_color(ctx, bone)
        ctx.set_line_width(1.2)
        ctx.stroke()


# Arms --------------------------------------------------------------------------------

def arm(ctx, u, sk, pose, front):
    b, pal = u.body, u.palette
    side = "front" if front else "back"
    length = b.get("arm", sk.torso * 0.95)
    width = b.get("armw", sk.legw * 0.85)
    upper = math.radians(b.get("arm_" + side, 10 if front else -5))
    elbow = math.radians(b.get("elbow_" + side, 25))
    swing = math.radians(b.get("arm_swing", 22)) * sk.walk * math.cos(sk.cycle)
    upper += -swing if front else swing
    beat = b.get("arm_beat", 0)
    if beat:
        hit = math.sin(2 * sk.cycle + (0 if front else math.pi))
        upper += math.radians(beat) * hit * max(sk.walk, 0.6)
        elbow += math.radians(beat) * 0.6 * hit * max(sk.walk, 0.6)
    cast_target = b.get("cast_" + side)
    if cast_target is not None and pose.cast > 0:
        k = pose.cast
        upper += (math.radians(cast_target) - upper) * k
        elbow += (math.radians(b.get("cast_elbow", 5)) - elbow) * k
    upper += pose.fold * (math.radians(60 if front else 90))
    root_dx = sk.chest * b.get("shoulder_" + side, 0.15 if front else -0.35)
    root = (sk.shoulder[0] + root_dx + sk.up[0] * -1.5, sk.shoulder[1] + sk.up[1] * -1.5 + 1.5)
    elbow_pt = polar(root[0], root[1], length * 0.5, upper)
    hand = polar(elbow_pt[0], elbow_pt[1], length * 0.5, upper + elbow)
    sleeve = color(pal, "sleeve", "cloth")
    skin = color(pal, "hand", "skin")
    if not front:
        sleeve, skin = canvas.shade(sleeve, -0.22), canvas.shade(skin, -0.22)
    item = u.features.get("item" if front else "item_back")
    if item and item != "claws":
        held(ctx, u, item, hand[0], hand[1], upper + elbow, pose)
    limb_style(ctx, u, [root, elbow_pt, hand], width, sleeve)
    if u.features.get("limbs") != "boulders":
        blob(ctx, hand[0], hand[1], width * 0.62, width * 0.62, skin, ink_of(pal), lw=0.9)
    if item == "claws":
        held(ctx, u, item, hand[0], hand[1], upper + elbow, pose)
    if front and u.features.get("shield"):
        shield(ctx, u, (elbow_pt[0] + hand[0]) / 2 + 2.5, (elbow_pt[1] + hand[1]) / 2 + 1, pose)
