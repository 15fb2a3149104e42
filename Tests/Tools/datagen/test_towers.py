import math
import os
import tempfile
import unittest
import xml.etree.ElementTree as ET

import numpy

from zdg.atlas import layer_picture
from zdg.output import Output
from zdg.source import Source
from zdg import sprites

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SOURCES = os.path.join(ROOT, "Data", "src", "sprites", "ostrel")


def load_source(rel):
    return Source.load(os.path.join(SOURCES, rel), "sprites")


def generate(source, root, keep=None):
    """Runs a generator into root; keep limits a tower line to some of its towers."""
    if keep is not None:
        source.data["tower"] = [t for t in source.data["tower"] if t["folder"] in keep]
    out = Output(root, os.path.join(root, "job.stamp"))
    sprites.generate(source, out)
    out.finish()


class Container:
    """A generated layer folder read the way the game reads sprite folders:
    the frames of animation A of folder F are the layers directly in F/A/."""

    def __init__(self, root, path):
        self.dir = os.path.join(root, path)
        self.layers = [dict(layer.attrib) for layer in
                       ET.parse(os.path.join(self.dir, "layers.xml")).getroot()]

    def frames(self, folder, animation=""):
        prefix = folder + "/" + (animation + "/" if animation else "")
        return [layer for layer in self.layers if layer["name"].startswith(prefix)
                and "/" not in layer["name"][len(prefix):]]

    def folders(self):
        return sorted({layer["name"].split("/")[0] for layer in self.layers})

    def pixels(self, name):
        layer = next(layer for layer in self.layers if layer["name"] == name)
        return numpy.asarray(layer_picture(self.dir, layer)).astype(int)

    def alpha(self, layer):
        return self.pixels(layer["name"])[:, :, 3]


def rect(layer):
    return tuple(int(layer[k]) for k in ("x", "y", "width", "height"))


# The game's rules for a rotating tower heading somewhere: the column it
# shows, the s_point frame it reads and where its bullet starts.
def shown_column(heading):
    column = 31 - int(math.floor(heading / 11.25))
    return column - 32 if column > 31 else (31 if column < 0 else column)


def s_point_index(column):
    k = 32 - column
    return 0 if k > 31 else k


def bullet_start(position, s, b, width):
    return (position[0] + (width / 2 - s[0]) + (width / 2 - b[0]), position[1] - (s[1] - b[1]))


class RotatingTowersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.containers = {}
        for line, keep in (("dart", ("dart_0", "dart_skewer")), ("cannon", ("cannon_2", "cannon_flak"))):
            generate(load_source("towers/%s.toml" % line), cls.temp.name, keep)
            cls.containers[line] = Container(cls.temp.name, "ostrel/towers/" + line)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def towers(self):
        for container in self.containers.values():
            for folder in container.folders():
                yield container, folder

    def test_frame_counts_and_one_canvas(self):
        for container, folder in self.towers():
            with self.subTest(folder=folder):
                root = container.frames(folder)
                self.assertEqual(len(root), 128)
                self.assertEqual(len(container.frames(folder, "s_point")), 32)
                self.assertEqual(len(container.frames(folder, "base_point")), 1)
                self.assertEqual({rect(layer)[:2] for layer in root}, {(0, 0)})
                self.assertEqual(len({rect(layer) for layer in root}), 1)

    def test_bullets_start_at_the_barrel_tip(self):
        # Headings whose barrel sticks out of the tower's outline, so the tip is
        # the drawn point furthest along the heading.
        for container, folder in self.towers():
            root = container.frames(folder)
            width = max(int(layer["x"]) + int(layer["width"]) for layer in root)
            base = rect(container.frames(folder, "base_point")[0])[:2]
            s_points = [rect(layer)[:2] for layer in container.frames(folder, "s_point")]
            for heading in (95.0, 120.0, 150.0, 180.0, 203.0, 240.0, 270.0, 281.0):
                with self.subTest(folder=folder, heading=heading):
                    column = shown_column(heading)
                    drawn = math.radians((31 - column) * 11.25)
                    along = numpy.array([math.sin(drawn), math.cos(drawn)])
                    start = bullet_start((500.0, 300.0), s_points[s_point_index(column)], base,
                                         width)
                    # The sprite is drawn with its base point on the tower position.
                    muzzle = numpy.array(start) - (500.0, 300.0) + base
                    alpha = container.alpha(root[4 * column])
                    ys, xs = numpy.nonzero(alpha > 128)
                    points = numpy.stack([xs + 0.5, ys + 0.5], axis=1)
                    reach = points @ along
                    tip = points[reach > reach.max() - 1.5]
                    self.assertLess(abs(reach.max() - muzzle @ along), 2.5)
                    off_axis = numpy.abs((tip - muzzle) @ numpy.array([along[1], -along[0]]))
                    self.assertLess(off_axis.min(), 2.0)


class StillTowersTest(unittest.TestCase):
    def test_animations_and_the_lobbed_shell(self):
        with tempfile.TemporaryDirectory() as root:
            generate(load_source("towers/artillery.toml"), root)
            container = Container(root, "ostrel/towers/artillery")
            shell = container.frames("tower3_1b")
            self.assertGreaterEqual(len(shell), 1)
            self.assertEqual(len(shell), len(container.frames("tower3_1b", "fire")))
            for folder in ("artillery_0", "artillery_1", "artillery_2", "artillery_quake",
                           "artillery_siege"):
                with self.subTest(folder=folder):
                    frames = (container.frames(folder) + container.frames(folder, "idle")
                              + container.frames(folder, "blast"))
                    self.assertGreaterEqual(len(container.frames(folder, "idle")), 4)
                    self.assertGreaterEqual(len(container.frames(folder, "blast")), 4)
                    self.assertEqual(len(container.frames(folder, "base_point")), 1)
                    self.assertEqual(len(container.frames(folder, "s_point")), 1)
                    self.assertEqual(len({rect(layer) for layer in frames}), 1)


class UiPartsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        generate(load_source("data/ui_parts.toml"), cls.temp.name)
        cls.ui = Container(cls.temp.name, "ostrel/data/ui_parts")
        cls.sizes = {layer["name"]: rect(layer)[2:] for layer in cls.ui.layers}

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_frames_the_game_measures(self):
        self.assertEqual(self.sizes["ui/radius"][0], 336)
        for name in ("spots/s", "spots/g", "spots/p"):
            w, h = self.sizes[name]
            self.assertEqual((w % 2, h % 2), (0, 0), name)
            self.assertGreaterEqual(w, 56, name)

    def test_tinted_pictures_are_white(self):
        for name in ("ui/brush", "ui/bar", "ui/radius"):
            with self.subTest(name=name):
                pixels = self.ui.pixels(name)
                seen = pixels[:, :, 3] > 0
                self.assertTrue(seen.any())
                self.assertTrue((pixels[seen][:, :3] >= 250).all())

    def test_tower_icons_are_all_different(self):
        icons = [self.ui.pixels("ui/tower_%02d" % i).tobytes() for i in range(1, 13)]
        self.assertEqual(len(set(icons)), 12)

    def test_animations_played_by_name_have_an_anchor(self):
        for folder in ("enemy_spot", "crystall", "spell_cast", "mob_dot", "mob_heal",
                       "disabletower", "tower_debuff", "spell_fire", "spell_frost",
                       "spell_poison", "spell_thunder", "spell_rally"):
            with self.subTest(folder=folder):
                frames = self.ui.frames(folder)
                self.assertGreaterEqual(len(frames), 4)
                self.assertEqual(len({rect(layer) for layer in frames}), 1)
                self.assertEqual(len(self.ui.frames(folder, "s_point")), 1)


if __name__ == "__main__":
    unittest.main()
