"""Layer folders written with their pictures packed into atlas pages: each
layer reads back as its own picture, pages keep sprites whole and stay within
their size, and the same input gives the same bytes."""

import os
import tempfile
import unittest
import xml.etree.ElementTree as ET
from unittest import mock

from PIL import Image

from zdg import atlas
from zdg.atlas import layer_picture
from zdg.layerfolder import LayerFolder
from zdg.output import Output


def noise(w, h, seed):
    """A picture whose every pixel differs from its neighbours', opaque to its edges."""
    data = bytes((seed * 31 + i * 7 + (i // 4) * 13) % 256 if i % 4 != 3 else 255
                 for i in range(w * h * 4))
    return Image.frombytes("RGBA", (w, h), data)


# Three sprites of mixed sizes, a point layer and a picture kept loose.
SPRITES = {
    "imp/stand": (40, 40), "imp/walk/00": (40, 40), "imp/walk/01": (40, 40),
    "tower/d00_0": (60, 90), "tower/d00_1": (60, 90),
    "bolt/f00": (12, 7), "bolt/f01": (12, 7), "bolt/f02": (13, 5),
}
LOOSE = "bolt/shadow"


def sample_folder():
    folder = LayerFolder()
    for i, (name, (w, h)) in enumerate(SPRITES.items()):
        folder.add(name, 0, 0, picture=noise(w, h, i))
    folder.add("tower/s_point/p", 30, 12)
    folder.add(LOOSE, 0, 0, picture=noise(9, 4, 99))
    return folder


def write(root, folder):
    out = Output(root, os.path.join(root, "job.stamp"))
    folder.write(out, "ostrel/things", packed=True, loose=[LOOSE])
    out.finish()
    path = os.path.join(root, "ostrel/things")
    entries = [dict(layer.attrib) for layer in ET.parse(os.path.join(path, "layers.xml")).getroot()]
    return path, entries


def page_rect(path, entry):
    """(page, left, top, right, bottom) of an atlas member in page pixels."""
    with Image.open(os.path.join(path, entry["atlas"])) as page:
        w, h = page.size
    left, right = float(entry["tu1"]) * w, float(entry["tu2"]) * w
    top, bottom = (1.0 - float(entry["tv2"])) * h, (1.0 - float(entry["tv1"])) * h
    for value in (left, right, top, bottom):
        assert abs(value - round(value)) < 1e-3, "a region edge between pixels"
    return entry["atlas"], round(left), round(top), round(right), round(bottom)


class AtlasTest(unittest.TestCase):
    def test_members_read_back_as_their_pictures(self):
        folder = sample_folder()
        pictures = {layer["name"]: layer["picture"] for layer in folder.layers}
        with tempfile.TemporaryDirectory() as root:
            path, entries = write(root, folder)
            files = sorted(os.path.relpath(os.path.join(d, f), path)
                           for d, _, names in os.walk(path) for f in names)
            self.assertEqual(files, ["atlas_0.png", LOOSE + ".png", "layers.xml"])
            for entry in entries:
                name = entry["name"]
                with self.subTest(layer=name):
                    if name in SPRITES:
                        self.assertEqual(entry["atlas"], "atlas_0.png")
                        _, left, top, right, bottom = page_rect(path, entry)
                        self.assertEqual((right - left, bottom - top), SPRITES[name])
                        self.assertEqual(layer_picture(path, entry).tobytes(),
                                         pictures[name].tobytes())
                    else:
                        self.assertNotIn("atlas", entry)
            self.assertEqual(layer_picture(path, entries[-1]).tobytes(), pictures[LOOSE].tobytes())

    def test_members_keep_a_clear_gutter_apart(self):
        with tempfile.TemporaryDirectory() as root:
            path, entries = write(root, sample_folder())
            rects = [page_rect(path, e)[1:] for e in entries if "atlas" in e]
            for i, a in enumerate(rects):
                for b in rects[i + 1:]:
                    apart = (a[2] + atlas.GUTTER <= b[0] or b[2] + atlas.GUTTER <= a[0] or
                             a[3] + atlas.GUTTER <= b[1] or b[3] + atlas.GUTTER <= a[1])
                    self.assertTrue(apart, "%s and %s touch" % (a, b))

    def test_same_input_same_bytes(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as root:
                path, _ = write(root, sample_folder())
                files = {}
                for rel in ("layers.xml", "atlas_0.png"):
                    with open(os.path.join(path, rel), "rb") as f:
                        files[rel] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])

    def test_small_pages_hold_whole_sprites_within_their_size(self):
        # Pages of 128 pixels: the imp's frames and the tower's do not fit on
        # one page together, so the sprites take two pages, each sprite whole.
        with mock.patch.object(atlas, "MAX_SIDE", 128):
            with tempfile.TemporaryDirectory() as root:
                path, entries = write(root, sample_folder())
                pages = {}
                for entry in entries:
                    if "atlas" in entry:
                        pages.setdefault(entry["name"].split("/")[0], set()).add(entry["atlas"])
                        with Image.open(os.path.join(path, entry["atlas"])) as page:
                            self.assertLessEqual(max(page.size), 128)
                self.assertEqual({len(files) for files in pages.values()}, {1})
                self.assertEqual(len(set().union(*pages.values())), 2)
            with self.assertRaises(ValueError):
                folder = LayerFolder()
                folder.add("huge/f00", 0, 0, picture=noise(129, 4, 1))
                folder.write(Output(root, os.path.join(root, "stamp")), "ostrel/huge", packed=True)

    def test_refuses_unknown_loose_layers_and_page_names(self):
        cases = [(["nothing/here"], "a"), ([], "atlas_0")]
        for loose, name in cases:
            folder = LayerFolder()
            folder.add(name, 0, 0, picture=noise(4, 4, 1))
            with tempfile.TemporaryDirectory() as root:
                with self.assertRaises(ValueError, msg=name):
                    folder.write(Output(root, os.path.join(root, "stamp")), "ostrel/x",
                                 packed=True, loose=loose)


if __name__ == "__main__":
    unittest.main()
