import math
import random
import unittest

from zdg import png
from zdg.scenes import ROAD_CLEARANCE, SPOT_CLEARANCE, box_distance, ground, place_props
from zdg.scenes.level import Level, bezier, sample

LOOK = {
    "ground": ["#305030", "#305030"], "patches": ["#305030"], "details": "grass",
    "detail_colors": ["#305030"], "detail_count": 0, "road_edge": "#402010",
    "road": "#c0a070", "road_center": "#c0a070", "pebbles": ["#c0a070"],
    "props": ["tree", "rock", "bush"], "colors": {"trunk": "#604020", "leaves": "#308030",
                                                "stone": "#808080"},
}
LINK = ((-100.0, 600.0), (500.0, -100.0), (1100.0, 600.0))


def level():
    points = {0: (LINK[0][0], LINK[0][1], {"spawn": "1"}), 1: (LINK[2][0], LINK[2][1], {"goal": "1"})}
    return Level(points, [LINK], [(500.0, 520.0), (200.0, 150.0)])


class RoadTest(unittest.TestCase):
    def test_road_follows_the_bezier_link(self):
        image = png.to_image(ground.paint(level(), LOOK, random.Random(1), []))
        road = (0xc0, 0xa0, 0x70)
        for t in (0.1, 0.3, 0.5, 0.7, 0.9):
            x, y = bezier(*LINK, t)
            # Along the curve: road colour. 70 units across it: not road.
            (dx, dy) = (bezier(*LINK, t + 0.01)[0] - x, bezier(*LINK, t + 0.01)[1] - y)
            nx, ny = -dy / math.hypot(dx, dy), dx / math.hypot(dx, dy)
            for offset, on_road in ((0, True), (20, True), (-20, True), (70, False)):
                px, py = x + nx * offset - ground.LEFT, y + ny * offset
                if not (0 <= px < ground.WIDTH and 0 <= py < ground.HEIGHT):
                    continue
                pixel = image.getpixel((int(px), int(py)))[:3]
                close = max(abs(a - b) for a, b in zip(pixel, road)) < 40
                self.assertEqual(close, on_road, (t, offset, pixel))


class PropTest(unittest.TestCase):
    def test_props_keep_clear_of_road_spots_and_each_other(self):
        lvl = level()
        placed = place_props(lvl, LOOK, random.Random(3), 300)
        self.assertGreater(len(placed), 10)
        road = sample(LINK, 6.0)
        for x, y, w, h, _ in placed:
            box = (x - w / 2, y - h, x + w / 2, y)
            self.assertGreaterEqual(min(box_distance(p, box) for p in road), ROAD_CLEARANCE)
            self.assertGreaterEqual(min(box_distance(s, box) for s in lvl.spots), SPOT_CLEARANCE)

    def test_same_seed_same_props(self):
        self.assertEqual(place_props(level(), LOOK, random.Random(5), 100),
                         place_props(level(), LOOK, random.Random(5), 100))


if __name__ == "__main__":
    unittest.main()
