"""A unit type as its source describes it, and the pose a figure is drawn in."""

import zlib
from dataclasses import dataclass

from .. import canvas


@dataclass
class Pose:
    phase: float = 0.0   # position in the walk (or flap) cycle, 0..1
    walk: float = 1.0    # 1 while walking, 0 standing still
    t: float = 0.0       # free-running time 0..1 for flames, tails and sparks
    cast: float = 0.0    # 0..1: arms raised for an ability
    fold: float = 0.0    # 0..1: limbs giving way while dying
    dead: bool = False   # eyes shut


class Unit:
    """One [[unit]] table of a units source."""

    def __init__(self, table, defaults):
        self.name = table.get("psd", "")
        if not self.name:
            raise ValueError("a unit without psd")
        self.kind = table.get("kind", "")
        size = table.get("size")
        whole = isinstance(size, list) and all(isinstance(v, int) and v > 0 for v in size)
        if not (whole and len(size) == 2):
            raise ValueError("%s: size must be [width, height] in pixels" % self.name)
        self.width, self.height = size
        self.body = dict(table.get("body", {}))
        self.features = dict(table.get("features", {}))
        self.palette = dict(defaults.get("palette", {}))
        self.palette.update(table.get("palette", {}))
        for key, value in self.palette.items():
            try:
                canvas.rgba(value)
            except ValueError as error:
                raise ValueError("%s: palette %s: %s" % (self.name, key, error)) from None
        self.death = table.get("death", "fall")
        self.special = table.get("special", "")
        self.shadow = table.get("shadow", True)
        self.ground = table.get("ground", 2)  # rows below the feet, so outlines are not cut
        self.hover = table.get("hover", 0)    # flyers: the lowest point hangs this far up
        self.seed = zlib.crc32(self.name.encode("utf-8"))
