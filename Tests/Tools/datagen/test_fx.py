import os
import tempfile
import unittest

from PIL import Image

from zdg import fx
from zdg.output import Output
from zdg.source import Source

DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "Data"))

EFFECTS = """<effects version="1">
  <atlas image="tiny.png" width="64" height="32">
    <frame name="a" x="0" y="0" width="32" height="32"/>
    <frame name="b" x="32" y="0" width="32" height="16"/>
  </atlas>
</effects>"""


class AtlasTest(unittest.TestCase):
    def test_frames_come_from_the_effect_file(self):
        width, height, frames = fx.atlas_frames(EFFECTS, "tiny.png")
        self.assertEqual((width, height), (64, 32))
        self.assertEqual(frames, {"a": (0, 0, 32, 32), "b": (32, 0, 32, 16)})
        with self.assertRaises(ValueError):
            fx.atlas_frames(EFFECTS, "other.png")

    def test_every_frame_needs_a_drawing_and_every_drawing_a_frame(self):
        frames = {"a": (0, 0, 32, 32), "b": (32, 0, 32, 16)}
        for drawings in ({"a": {"kind": "dot"}},
                         {"a": {"kind": "dot"}, "b": {"kind": "dot"}, "c": {"kind": "dot"}},
                         {"a": {"kind": "dot"}, "b": {"kind": "teapot"}}):
            with self.assertRaises(ValueError):
                fx.draw_atlas(64, 32, frames, drawings)
        with self.assertRaises(ValueError):
            fx.draw_atlas(48, 32, frames, {"a": {"kind": "dot"}, "b": {"kind": "dot"}})

    def test_shipped_atlas_has_the_declared_size_and_no_empty_frame(self):
        source = Source.load(os.path.join(DATA, "src", "fx", "fx.toml"), "fx")
        with tempfile.TemporaryDirectory() as root:
            out = Output(root, os.path.join(root, "job.stamp"))
            fx.generate(source, out)
            self.assertEqual(out.written, ["ostrel/fx/fx.png"])
            with open(source.data_file("ostrel/fx/fx2.ptc"), encoding="utf-8") as f:
                width, height, frames = fx.atlas_frames(f.read(), "fx.png")
            with Image.open(os.path.join(root, "ostrel/fx/fx.png")) as image:
                self.assertEqual(image.size, (width, height))
                alpha = image.getchannel("A")
                for name, (x, y, w, h) in frames.items():
                    frame = alpha.crop((x, y, x + w, y + h))
                    self.assertGreater(frame.getextrema()[1], 128, name)
                    # The frame's border stays clear, so filtering never
                    # picks up a neighbour.
                    edge = [frame.getpixel((i, j)) for i in range(w) for j in (0, h - 1)]
                    edge += [frame.getpixel((i, j)) for j in range(h) for i in (0, w - 1)]
                    self.assertLessEqual(max(edge), 24, name)


if __name__ == "__main__":
    unittest.main()
