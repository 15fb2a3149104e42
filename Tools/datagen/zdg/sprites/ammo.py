"""Ammunition pictures, and the lobbed shell sprite of the artillery line.

The game draws every ammunition picture but the lobbed shell unturned at the
bullet's position, so the pictures are round or symmetric shapes that read
the same in every flight direction. Source: one [[ammo]] table per picture
(name, kind, size, colours); each is written as ostrel/ammo/<name>.png.

The lobbed shell (shell_sprite) is a sprite folder whose root animation has as
many frames as its "fire" animation (the bullet plays "fire" through a player
that counts the root's frames) and whose s_point, the player's anchor, is the
frame's centre, so the shell turns about its middle."""

import math

from .. import canvas
from . import art
from .kinds import Kinds

kind = Kinds("ammo")


def picture(spec, spin=0.0):
    draw = kind.of(spec)
    size = int(spec["size"])
    surf, ctx = canvas.surface(size, size)
    draw(ctx, spec, size / 2.0, size / 2.0, float(spec.get("radius", size / 2.0 - 1)), spin)
    return surf


@kind("ball")
def ball(ctx, spec, x, y, r, spin):
    """An iron ball with a band (turned by spin) and a glint."""
    color = spec["color"]
    art.ellipse_path(ctx, x, y, r - 0.5, r - 0.5)
    art.fill_outlined(ctx, art.radial(x, y, r, [(0, art.shaded(color, 0.45)), (0.6, color),
                                                (1, art.shaded(color, -0.45))],
                                      fx=x - r * 0.35, fy=y - r * 0.4), 1.2)
    if spec.get("band"):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(spin)
        ctx.scale(r * 0.35, r * 0.85)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        art.stroke(ctx, spec["band"], max(1.0, r * 0.18), 0.9)
    if spec.get("fuse"):
        a = spin - math.pi / 4
        fx, fy = x + math.cos(a) * r * 0.95, y + math.sin(a) * r * 0.95
        art.glow(ctx, fx, fy, r * 0.75, spec["fuse"])
        art.star_path(ctx, fx, fy, r * 0.45, r * 0.15, 4, math.degrees(spin) * 2)
        canvas.set_color(ctx, "#fffbe6")
        ctx.fill()


@kind("fireball")
def fireball(ctx, spec, x, y, r, spin):
    art.glow(ctx, x, y, r, spec["glow"])
    for i in range(7):
        a = spin + i * 2 * math.pi / 7
        art.polygon_path(ctx, [(x + math.cos(a - 0.35) * r * 0.55, y + math.sin(a - 0.35) * r * 0.55),
                               (x + math.cos(a) * r * 0.98, y + math.sin(a) * r * 0.98),
                               (x + math.cos(a + 0.35) * r * 0.55, y + math.sin(a + 0.35) * r * 0.55)])
        canvas.set_color(ctx, spec["color"], 0.95)
        ctx.fill()
    art.ellipse_path(ctx, x, y, r * 0.62, r * 0.62)
    art.fill_outlined(ctx, art.radial(x, y, r * 0.62, [(0, "#fff6c8"), (0.5, spec["core"]),
                                                       (1, spec["color"])]), 1.0,
                      outline=art.shaded(spec["color"], -0.5))


@kind("spark")
def spark(ctx, spec, x, y, r, spin):
    """A steel bolt head seen end on: a bright bead with a four-pointed glint."""
    art.glow(ctx, x, y, r, spec["glow"])
    art.ellipse_path(ctx, x, y, r * 0.5, r * 0.5)
    art.fill_outlined(ctx, art.radial(x, y, r * 0.5, [(0, "#ffffff"), (1, spec["color"])],
                                      fx=x - r * 0.15, fy=y - r * 0.2), 1.0)
    art.star_path(ctx, x, y, r * 0.98, r * 0.14, 4)
    canvas.set_color(ctx, "#ffffff", 0.9)
    ctx.fill()


@kind("glob")
def glob(ctx, spec, x, y, r, spin):
    art.glow(ctx, x, y, r, spec["glow"])
    art.ellipse_path(ctx, x, y, r * 0.7, r * 0.7)
    art.fill_outlined(ctx, art.radial(x, y, r * 0.7, [(0, art.shaded(spec["color"], 0.55)),
                                                      (1, spec["color"])],
                                      fx=x - r * 0.25, fy=y - r * 0.25), 1.2)
    for dx, dy, k in ((-0.3, -0.3, 0.18), (0.32, 0.2, 0.1)):
        art.ellipse_path(ctx, x + dx * r, y + dy * r, r * k, r * k)
        canvas.set_color(ctx, "#ffffff", 0.8)
        ctx.fill()


@kind("blades")
def blades(ctx, spec, x, y, r, spin):
    """Four steel blades round a hub: a spinning bolt head."""
    for i in range(4):
        a = spin + i * math.pi / 2
        art.polygon_path(ctx, [(x + math.cos(a) * r * 0.2, y + math.sin(a) * r * 0.2),
                               (x + math.cos(a + 0.25) * r * 0.98, y + math.sin(a + 0.25) * r * 0.98),
                               (x + math.cos(a + 0.9) * r * 0.35, y + math.sin(a + 0.9) * r * 0.35)])
        art.fill_outlined(ctx, art.linear(x - r, y - r, x + r, y + r,
                                          [(0, art.shaded(spec["color"], 0.4)),
                                           (1, art.shaded(spec["color"], -0.3))]), 0.9)
    art.ellipse_path(ctx, x, y, r * 0.26, r * 0.26)
    art.fill_outlined(ctx, spec.get("hub", "#5c6670"), 0.9)


@kind("burst")
def burst(ctx, spec, x, y, r, spin):
    """A grey flak shell ringed by a glowing fuse band."""
    art.glow(ctx, x, y, r, spec["glow"])
    art.ellipse_path(ctx, x, y, r * 0.66, r * 0.66)
    art.fill_outlined(ctx, art.radial(x, y, r * 0.66, [(0, art.shaded(spec["color"], 0.4)),
                                                       (1, art.shaded(spec["color"], -0.3))],
                                      fx=x - r * 0.2, fy=y - r * 0.25), 1.1)
    art.ellipse_path(ctx, x, y, r * 0.42, r * 0.42)
    art.stroke(ctx, spec["band"], max(1.0, r * 0.14), 0.95)
    for i in range(6):
        a = spin + i * math.pi / 3
        art.ellipse_path(ctx, x + math.cos(a) * r * 0.85, y + math.sin(a) * r * 0.85,
                         r * 0.1, r * 0.1)
        canvas.set_color(ctx, spec["band"], 0.9)
        ctx.fill()


def shell_sprite(spec):
    """Layers (name, x, y, picture) of the lobbed shell's folder: root frames,
    the same number of "fire" frames and the anchor point."""
    folder = spec["folder"]
    count = int(spec.get("frames", 4))
    size = int(spec["size"])
    if count < 1 or size % 2:
        raise ValueError("shell %s: needs frames >= 1 and an even size" % folder)
    pictures = [picture(spec, 2 * math.pi * i / count) for i in range(count)]
    layers = [("%s/f%d" % (folder, i), 0, 0, p) for i, p in enumerate(pictures)]
    layers += [("%s/fire/f%d" % (folder, i), 0, 0, p) for i, p in enumerate(pictures)]
    layers.append(("%s/s_point/p00" % folder, size // 2, size // 2, None))
    return layers


def generate(source, out):
    for spec in source.data.get("ammo", []):
        out.write_png("ostrel/ammo/" + spec["name"], picture(spec))
