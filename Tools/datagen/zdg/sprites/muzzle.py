"""Headings, sprite columns and muzzle points of rotating towers.

A rotating tower has 32 direction columns of 4 firing frames: root frame
4 c + t is firing frame t of column c, and column c shows the tower at heading
(31 - c) x 11.25 degrees, where heading 0 points down the screen and 90 to the
right, so a heading h points along (sin h, cos h) in screen coordinates.

The game starts a bullet of a tower showing column c at its s_point frame
k = (32 - c) mod 32, at

    (x + (W / 2 - s.x) + (W / 2 - b.x),  y - (s.y - b.y))

with (x, y) the tower's position, s that s_point frame, b the base_point frame
and W the sprite's width. The tower's sprite is drawn with its base point on
(x, y), so a sprite point p lands on (x + p.x - b.x, y + p.y - b.y). Asking the
bullet to start on the muzzle m therefore gives s = (W - m.x, 2 b.y - m.y): the
muzzle mirrored through the sprite's vertical centre line and the base point's
row. With the base point at the sprite's centre, as this data set draws every
tower, that is the muzzle reflected through the centre, and it stays inside the
sprite."""

import math

COLUMNS = 32
STEP = 360.0 / COLUMNS
FIRE_FRAMES = 4


def column_heading(column):
    """The heading, in degrees, that direction column column shows."""
    return (COLUMNS - 1 - column) * STEP


def frame_column(k):
    """The column whose muzzle s_point frame k holds."""
    return (COLUMNS - k) % COLUMNS


def direction(heading):
    """The unit vector of a heading on screen (y down)."""
    a = math.radians(heading)
    return math.sin(a), math.cos(a)


def s_point(muzzle, base, width):
    """The s_point layer position that makes the game's bullet start on muzzle
    (a sprite point), for base point base and sprite width width; integers, as
    layer positions are."""
    return int(round(width - muzzle[0])), int(round(2 * base[1] - muzzle[1]))

