"""The unit sprite containers made from the real sources: every unit folder
holds what the game reads, and the pictures fit their canvas."""

import os
import tempfile
import unittest
import xml.etree.ElementTree as ET


from zdg.atlas import layer_picture
from zdg.output import Output
from zdg.source import Source
from zdg.sprites import generate

SOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                        "Data", "src", "sprites", "ostrel", "units"))

CONTAINERS = {
    "t1units": ["imp", "footman", "scout", "wyvern", "brute", "shaman", "mender", "drummer"],
    "t2units": ["shade", "veilcaster", "drake", "hatchling", "broodmother", "golem", "frostling", "troll",
                "jammer", "hexer"],
    "t3units": ["bombling", "salamander", "bogling", "charger", "necromancer", "ghoul", "ironback", "harpy",
                "risen"],
}
# Units that enter their special state: healers, summoners, raisers and the raised.
SPECIAL = {"shaman", "mender", "necromancer", "risen"}
# Grey level below which a pixel counts as outline.
OUTLINE = 90
MIN_FRAMES = 4


def make(container, root):
    source = Source.load(os.path.join(SOURCES, container + ".toml"), "sprites")
    out = Output(root, os.path.join(root, container + ".stamp"))
    generate(source, out)
    out.finish()
    return os.path.join(root, source.rel)


def read_entries(folder):
    return {layer.get("name"): dict(layer.attrib)
            for layer in ET.parse(os.path.join(folder, "layers.xml")).getroot()}


def read_layers(folder):
    layers = []
    for name, layer in read_entries(folder).items():
        rect = tuple(int(layer[k]) for k in ("x", "y", "width", "height"))
        layers.append((name, rect))
    return layers


def picture(folder, name):
    return layer_picture(folder, read_entries(folder)[name])


def alpha(folder, name):
    return picture(folder, name).getchannel("A")


class UnitContainersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.folders = {name: make(name, cls.tmp.name) for name in CONTAINERS}
        cls.layers = {name: read_layers(folder) for name, folder in cls.folders.items()}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def units(self):
        """(container folder, unit, {animation: [(name, rect)]}) per unit;
        the root frames are under the animation ""."""
        for container, names in CONTAINERS.items():
            for unit in names:
                animations = {}
                for name, rect in self.layers[container]:
                    parts = name.split("/")
                    if parts[0] == unit:
                        animations.setdefault("/".join(parts[1:-1]), []).append((name, rect))
                yield self.folders[container], unit, animations

    def test_folders_are_the_units_of_each_container(self):
        for container, names in CONTAINERS.items():
            folders = {name.split("/")[0] for name, _ in self.layers[container]}
            self.assertEqual(folders, set(names), container)

    def test_every_unit_has_its_frames_on_one_canvas(self):
        for folder, unit, animations in self.units():
            with self.subTest(unit=unit):
                self.assertEqual(len(animations.get("", [])), 1, "one root frame")
                expected = {"walk", "death"} | ({"special"} if unit in SPECIAL else set())
                self.assertEqual(set(animations) - {""}, expected)
                for animation in expected:
                    self.assertGreaterEqual(len(animations[animation]), MIN_FRAMES, animation)
                root_rect = animations[""][0][1]
                for frames in animations.values():
                    for name, rect in frames:
                        self.assertEqual(rect, root_rect, name)
                        self.assertEqual(picture(folder, name).size, rect[2:], name)

    def test_animations_move_and_deaths_fade(self):
        for folder, unit, animations in self.units():
            with self.subTest(unit=unit):
                walk = [alpha(folder, name).tobytes() for name, _ in animations["walk"]]
                self.assertEqual(len(set(walk)), len(walk), "walk frames repeat")
                death = [alpha(folder, name) for name, _ in animations["death"]]
                first, last = (sum(a.getdata()) for a in (death[0], death[-1]))
                self.assertLess(last, first * 0.8, "the last death frame has not faded")
                if unit in SPECIAL:
                    special = {alpha(folder, name).tobytes() for name, _ in animations["special"]}
                    self.assertGreater(len(special), MIN_FRAMES // 2, "special frames hardly change")

    def test_feet_stand_at_the_bottom_centre(self):
        for folder, unit, animations in self.units():
            with self.subTest(unit=unit):
                mask = alpha(folder, animations[""][0][0]).point(lambda v: 255 if v > 40 else 0)
                w, h = mask.size
                left, top, right, bottom = mask.getbbox()
                self.assertGreaterEqual(bottom, h - 5, "the figure floats above the canvas bottom")
                feet = mask.crop((0, bottom - 4, w, bottom)).getbbox()
                centre = (feet[0] + feet[2]) / 2.0
                self.assertLess(abs(centre - w / 2.0), w / 4.0, "the feet are not at the centre")

    def test_nothing_is_cut_at_the_canvas_edges(self):
        for folder, unit, animations in self.units():
            frames = animations[""] + animations["walk"] + animations.get("special", [])
            for name, _ in frames:
                mask = alpha(folder, name).point(lambda v: 255 if v > 40 else 0)
                w, h = mask.size
                for edge in ((0, 0, w, 1), (0, 0, 1, h), (w - 1, 0, w, h)):
                    self.assertIsNone(mask.crop(edge).getbbox(), "%s touches the edge %s" % (name, edge))

    def test_bodies_are_light_enough_to_tint(self):
        # Tier rows multiply the pictures by a colour, which only reads on a
        # light body: the filled (non-outline) pixels are mostly light.
        for folder, unit, animations in self.units():
            rgba = picture(folder, animations[""][0][0])
            pairs = zip(rgba.convert("L").getdata(), rgba.getchannel("A").getdata())
            fills = sorted(grey for grey, a in pairs if a > 200 and grey > OUTLINE)
            self.assertGreater(fills[len(fills) // 2], 150, unit)


class UnitSourceTest(unittest.TestCase):
    def test_same_source_same_bytes(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as root:
                folder = make("t3units", root)
                files = {}
                for name in sorted(os.listdir(folder)):
                    for dirpath, _, filenames in os.walk(os.path.join(folder, name)):
                        for filename in filenames:
                            with open(os.path.join(dirpath, filename), "rb") as f:
                                files[os.path.relpath(os.path.join(dirpath, filename), folder)] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])

    def test_bad_sources_are_refused_naming_the_unit(self):
        good = {"psd": "blob", "kind": "ball", "size": [30, 30], "body": {"r": 8}}
        cases = [
            ({"kind": "dragonfly"}, "blob: unknown kind"),
            ({"death": "explode"}, "blob: unknown death"),
            ({"special": "dance"}, "blob: unknown special"),
            ({"size": [30]}, "blob: size"),
            ({"body": {}}, "blob: bad or missing value"),
            ({"palette": {"skin": "pink"}}, "blob: palette skin"),
            ({"frames": {"walk": 2}}, "frames.walk"),
        ]
        for change, message in cases:
            unit = dict(good)
            frames = change.pop("frames", None) if "frames" in change else None
            unit.update(change)
            data = {"generator": "units", "unit": [unit]}
            if frames:
                data["frames"] = frames
            source = Source("units.toml", "sprites", data, "ostrel/units/test")
            with tempfile.TemporaryDirectory() as root:
                with self.assertRaises(ValueError, msg=message) as caught:
                    generate(source, Output(root, os.path.join(root, "stamp")))
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
