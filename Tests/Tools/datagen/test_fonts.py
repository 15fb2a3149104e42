import random
import unittest
import xml.etree.ElementTree as ET

from zdg.fonts import ASCII, build
from zdg.fonts.pack import pack

FACE = {"face": "DejaVu Sans", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "size": 20, "bold": 0}


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class PackTest(unittest.TestCase):
    def test_boxes_stay_apart_and_inside_their_pages(self):
        rng = random.Random(7)
        for max_page, count in ((256, 40), (128, 200)):  # one page; several pages
            sizes = [(rng.randint(1, 60), rng.randint(1, 60)) for _ in range(count)]
            page_size, places = pack(sizes, 2, max_page)
            boxes = [(page, x, y, w, h) for (page, x, y), (w, h) in zip(places, sizes)]
            for i, (page, x, y, w, h) in enumerate(boxes):
                self.assertTrue(x >= 0 and y >= 0 and x + w <= page_size and y + h <= page_size)
                for other in boxes[i + 1:]:
                    if other[0] == page:
                        self.assertFalse(overlaps((x, y, w + 2, h + 2), other[1:]),
                                         (boxes[i], other))

    def test_page_grows_until_everything_fits_on_one(self):
        page_size, places = pack([(30, 100)] * 20, 2, 1024)
        self.assertEqual(page_size, 512)
        self.assertTrue(all(page == 0 for page, _, _ in places))


class FontTest(unittest.TestCase):
    def test_every_printable_character_is_described_on_its_page(self):
        text, pages = build("t", dict(FACE, extra="\u00e9"))
        font = ET.fromstring(text)
        self.assertEqual(font.find("info").get("unicode"), "1")
        common = font.find("common")
        self.assertEqual([common.get(k) for k in ("packed", "alphaChnl", "redChnl", "greenChnl",
                                                   "blueChnl")], ["0", "0", "4", "4", "4"])
        ids = {int(c.get("id")): c for c in font.find("chars")}
        self.assertEqual(set(ids), {ord(c) for c in ASCII + "\u00e9"})
        page = pages[0]
        for char in "AgQ|\u00e9":
            c = ids[ord(char)]
            x, y, w, h = (int(c.get(k)) for k in ("x", "y", "width", "height"))
            self.assertGreater(w * h, 0)
            crop = page.crop((x, y, x + w, y + h))
            self.assertGreater(crop.getchannel("A").getextrema()[1], 200, char)
            self.assertEqual(crop.convert("RGB").getextrema(), ((255, 255),) * 3)
        # A glyph hanging below the base line (g) starts lower than a capital.
        self.assertGreater(int(ids[ord("g")].get("yoffset")) + int(ids[ord("g")].get("height")),
                           int(common.get("base")))

    def test_kerning_pairs_name_existing_characters(self):
        text, _ = build("t", FACE)
        font = ET.fromstring(text)
        ids = {c.get("id") for c in font.find("chars")}
        kernings = font.find("kernings")
        self.assertIsNotNone(kernings)
        pairs = {(k.get("first"), k.get("second")): int(k.get("amount")) for k in kernings}
        self.assertLess(pairs[(str(ord("A")), str(ord("V")))], 0)
        for first, second in pairs:
            self.assertIn(first, ids)
            self.assertIn(second, ids)

    def test_same_source_same_output(self):
        a_text, a_pages = build("t", FACE)
        b_text, b_pages = build("t", FACE)
        self.assertEqual(a_text, b_text)
        self.assertEqual([p.tobytes() for p in a_pages], [p.tobytes() for p in b_pages])


if __name__ == "__main__":
    unittest.main()
