"""Particle atlases: a source Data/src/fx/<name>.toml draws one atlas image
of the effect file the game reads (ostrel/fx/fx2.ptc, written by hand).

The effect file is the one place where the atlas's size and its frames'
rectangles are written; the source names that file and the atlas image and
says how to draw each frame, by a kind of zdg.fx.frames:

    effects = "ostrel/fx/fx2.ptc"
    depends = ["ostrel/fx/fx2.ptc"]
    image = "fx.png"               # as the effect file's <atlas image> says
    [frame.dot]
    kind = "dot"
    falloff = 2.0

Every frame of the atlas needs a drawing and every drawing a frame, so the
picture and the file cannot drift apart. The image is written under the
effect file's folder (ostrel/fx/fx.png)."""

import posixpath
import xml.etree.ElementTree as ET

from .. import canvas
from .frames import KINDS


def atlas_frames(effects_text, image):
    """(width, height, {frame: (x, y, w, h)}) of the atlas of that image."""
    root = ET.fromstring(effects_text)
    for atlas in root.findall("atlas"):
        if atlas.get("image") == image:
            frames = {}
            for frame in atlas.findall("frame"):
                frames[frame.get("name")] = tuple(int(frame.get(key, "0"))
                                                  for key in ("x", "y", "width", "height"))
            return int(atlas.get("width")), int(atlas.get("height")), frames
    raise ValueError("the effect file has no atlas %r" % image)


def draw_atlas(width, height, frames, drawings):
    """The atlas picture: each frame's drawing at its rectangle."""
    missing = sorted(set(frames) - set(drawings))
    unused = sorted(set(drawings) - set(frames))
    if missing or unused:
        raise ValueError("frames without a drawing: %s; drawings without a frame: %s"
                         % (", ".join(missing) or "none", ", ".join(unused) or "none"))
    surf, ctx = canvas.surface(width, height)
    for name in sorted(frames):
        x, y, w, h = frames[name]
        if x + w > width or y + h > height:
            raise ValueError("frame %s lies outside the %d x %d atlas" % (name, width, height))
        spec = drawings[name]
        draw = KINDS.get(spec.get("kind"))
        if draw is None:
            raise ValueError("frame %s: unknown kind %r" % (name, spec.get("kind")))
        canvas.paste(ctx, draw(w, h, spec), x, y)
    return surf


def generate(source, out):
    effects = source.data["effects"]
    image = source.data["image"]
    with open(source.data_file(effects), encoding="utf-8") as f:
        width, height, frames = atlas_frames(f.read(), image)
    picture = draw_atlas(width, height, frames, source.data.get("frame", {}))
    rel = posixpath.join(posixpath.dirname(effects), image)
    if not rel.endswith(".png"):
        raise ValueError("the atlas image %r is not a .png name" % image)
    out.write_png(rel[:-len(".png")], picture)
