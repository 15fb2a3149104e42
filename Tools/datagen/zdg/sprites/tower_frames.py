"""The frames of one tower sprite folder.

Every frame of a tower is one canvas of the line's size at (0, 0); the base
point is the canvas centre, so the tower's foot lands on the build spot's
centre and every muzzle point (muzzle.s_point) stays inside the canvas.

Rotating towers: a fixed footing plus one turret drawing per firing frame,
turned to each of the 32 headings and lit afterwards, so the light stays put
while the turret turns. Other towers: a body drawing (tower_bodies) called for
the root, idle and blast frames."""

import math

from .. import canvas
from . import art, bases, muzzle, tower_bodies, turrets

ICON_HEADING = 135.0   # up and to the right: the turret's best side for a menu icon


class Frames:
    """The layers of one tower folder: (name, x, y, picture) in order."""

    def __init__(self, folder):
        self.folder = folder
        self.layers = []

    def picture(self, name, picture):
        self.layers.append((self.folder + "/" + name, 0, 0, picture))

    def point(self, name, x, y):
        self.layers.append((self.folder + "/" + name, x, y, None))


def geometry(line):
    w, h = (int(v) for v in line["canvas"])
    if w % 2 or h % 2:
        raise ValueError("tower canvas %dx%d: both sides must be even" % (w, h))
    return w, h, (w // 2, h // 2)


def pivot(line, spec, foot):
    """The point the turret turns about: a little above the top it stands on."""
    x, y = bases.stand_top(spec, foot)
    return x, y - float(spec.get("pivot_lift", line.get("pivot_lift", 5)))


def footing(spec, w, h, foot, pivot_point):
    """The fixed part of a rotating tower: plinth, wall and the short pedestal
    the turret turns on."""
    surf, ctx = canvas.surface(w, h)
    bases.draw(ctx, spec, foot)
    px, py = pivot_point
    top = bases.stand_top(spec, foot)[1]
    r = float(spec.get("pedestal", 8))
    metal = spec.get("metal", "#8a8f94")
    art.platform(ctx, px, py + 2, r, r * bases.SQUASH, max(0.0, top - py - 2), metal,
                 art.shaded(metal, -0.35))
    return surf


def turned_turret(drawing, heading):
    """The down-pointing turret turned to heading and lit. Heading h points
    along (sin h, cos h): the drawing turned counter-clockwise on screen by h,
    which canvas.rotated (clockwise for positive angles) does for -h."""
    return art.light(canvas.rotated(drawing, -heading), 0.3)


def composed(base, turret, pivot_point):
    """The footing with the turned turret and its shadow on top, turret centre
    on the pivot."""
    x0 = int(round(pivot_point[0] - turrets.SIZE / 2))
    y0 = int(round(pivot_point[1] - turrets.SIZE / 2))
    surf, ctx = canvas.surface(base.get_width(), base.get_height())
    canvas.paste(ctx, base, 0, 0)
    art.drop_shadow(ctx, turret, x0, y0, 2, 5, 0.28)
    canvas.paste(ctx, turret, x0, y0)
    return surf


def rotating(line, spec):
    """128 root frames, the base point and 32 s_point frames."""
    w, h, foot = geometry(line)
    pivot_point = pivot(line, spec, foot)
    base = footing(spec, w, h, foot, pivot_point)
    drawings = [turrets.draw(spec, t) for t in range(muzzle.FIRE_FRAMES)]
    frames = Frames(spec["folder"])
    for column in range(muzzle.COLUMNS):
        heading = muzzle.column_heading(column)
        for t, drawing in enumerate(drawings):
            frames.picture("d%02d_%d" % (column, t),
                           composed(base, turned_turret(drawing, heading), pivot_point))
    frames.point("base_point/p", *foot)
    reach = turrets.muzzle(spec)
    for k in range(muzzle.COLUMNS):
        dx, dy = muzzle.direction(muzzle.column_heading(muzzle.frame_column(k)))
        tip = (pivot_point[0] + dx * reach, pivot_point[1] + dy * reach)
        if not (0 <= tip[0] < w and 0 <= tip[1] < h):
            raise ValueError("%s: the muzzle leaves the %dx%d canvas" % (spec["folder"], w, h))
        frames.point("s_point/p%02d" % k, *muzzle.s_point(tip, foot, w))
    return frames


def still(line, spec):
    """Root frame, idle and blast animations, the base point and one s_point."""
    w, h, foot = geometry(line)
    idle = int(line.get("idle_frames", 4))
    blast = int(line.get("blast_frames", 4))
    frames = Frames(spec["folder"])
    frames.picture("stand", tower_bodies.draw(spec, w, h, foot, "idle", 0.0))
    for i in range(idle):
        frames.picture("idle/i%d" % i, tower_bodies.draw(spec, w, h, foot, "idle", i / idle))
    for i in range(blast):
        frames.picture("blast/b%d" % i, tower_bodies.draw(spec, w, h, foot, "blast", i / blast))
    frames.point("base_point/p", *foot)
    frames.point("s_point/p00", *muzzle.s_point(tower_bodies.muzzle(spec, foot), foot, w))
    return frames


def icon_view(line, spec):
    """One resting picture of the tower for its menu icon, cropped to what is
    drawn: rotating towers face up and to the right."""
    w, h, foot = geometry(line)
    if line.get("rotating"):
        pivot_point = pivot(line, spec, foot)
        surf = composed(footing(spec, w, h, foot, pivot_point),
                        turned_turret(turrets.draw(spec, 0), ICON_HEADING), pivot_point)
    else:
        surf = tower_bodies.draw(spec, w, h, foot, "idle", 0.0)
    x0, y0, x1, y1 = art.opaque_bounds(surf)
    side = max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    return art.cropped(surf, int(math.floor(cx - side / 2)), int(math.floor(cy - side / 2)),
                       side, side)
