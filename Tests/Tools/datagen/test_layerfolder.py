import os
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

from zdg import canvas
from zdg.layerfolder import LayerFolder
from zdg.output import Output


def sample_folder():
    folder = LayerFolder()
    surf, ctx = canvas.surface(30, 12)
    canvas.set_color(ctx, "#ff8000")
    ctx.paint()
    folder.add("button/ok", 10, 20, picture=surf)
    folder.add("text/caption", 5, 6, w=100, h=40)
    folder.add("item_plate/Layer_1", 0, 0, picture=canvas.soft_disc(16), ind=7)
    return folder


class LayerFolderTest(unittest.TestCase):
    def write(self, root):
        out = Output(root, os.path.join(root, "job.stamp"))
        sample_folder().write(out, "ostrel/shop")
        out.finish()

    def test_sizes_come_from_pictures(self):
        with tempfile.TemporaryDirectory() as root:
            self.write(root)
            layers = ET.parse(os.path.join(root, "ostrel/shop/layers.xml")).getroot()
            self.assertEqual(layers.tag, "Layers")
            for layer in layers:
                for attribute in ("name", "x", "y", "width", "height", "opacity", "ind"):
                    self.assertIn(attribute, layer.attrib)
                path = os.path.join(root, "ostrel/shop", layer.get("name") + ".png")
                if os.path.exists(path):
                    with Image.open(path) as image:
                        self.assertEqual(image.size, (int(layer.get("width")),
                                                      int(layer.get("height"))))
            names = [layer.get("name") for layer in layers]
            self.assertEqual(names, ["button/ok", "text/caption", "item_plate/Layer_1"])
            self.assertFalse(os.path.exists(os.path.join(root, "ostrel/shop/text/caption.png")))

    def test_same_input_same_bytes(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as root:
                self.write(root)
                files = {}
                for rel in ("layers.xml", "button/ok.png", "item_plate/Layer_1.png"):
                    with open(os.path.join(root, "ostrel/shop", rel), "rb") as f:
                        files[rel] = f.read()
                outputs.append(files)
        self.assertEqual(outputs[0], outputs[1])

    def test_refuses_names_the_game_cannot_find(self):
        folder = LayerFolder()
        for name in ("Goblin/walk", "a.b", "", "a//b", "../x"):
            with self.assertRaises(ValueError, msg=name):
                folder.add(name, 0, 0, w=1, h=1)
        folder.add("dup", 0, 0, w=1, h=1)
        with self.assertRaises(ValueError):
            folder.add("dup", 0, 0, w=1, h=1)

    def test_rerun_removes_what_the_last_run_wrote(self):
        with tempfile.TemporaryDirectory() as root:
            stamp = os.path.join(root, "job.stamp")
            out = Output(root, stamp)
            out.write("ostrel/old.txt", "x")
            out.finish()
            again = Output(root, stamp)
            again.remove_previous()
            again.write("ostrel/new.txt", "y")
            again.finish()
            self.assertFalse(os.path.exists(os.path.join(root, "ostrel/old.txt")))
            with open(stamp) as f:
                self.assertEqual(f.read(), "ostrel/new.txt\n")


if __name__ == "__main__":
    unittest.main()
