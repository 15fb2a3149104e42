"""The geometry of a level file that a scene is painted for: points, the
quadratic Bezier links between them and the build spots."""

import math
import xml.etree.ElementTree as ET


class Level:
    def __init__(self, points, links, spots):
        self.points = points    # id -> (x, y, attributes)
        self.links = links      # [(start, anchor, end)] as (x, y) tuples
        self.spots = spots      # [(x, y)]

    @staticmethod
    def read(path):
        root = ET.parse(path).getroot()
        points = {}
        for element in root.find("points") or []:
            points[int(element.get("id"))] = (float(element.get("x")), float(element.get("y")),
                                              dict(element.attrib))
        links = []
        for element in root.find("links") or []:
            a = points[int(element.get("sid"))]
            b = points[int(element.get("eid"))]
            anchor = (float(element.get("anchor_x")), float(element.get("anchor_y")))
            links.append(((a[0], a[1]), anchor, (b[0], b[1])))
        spots = [(float(s.get("x")), float(s.get("y"))) for s in root.find("spots") or []]
        return Level(points, links, spots)

    def flagged(self, flag):
        return [(x, y) for x, y, attributes in self.points.values() if attributes.get(flag) == "1"]


def bezier(start, anchor, end, t):
    u = 1.0 - t
    return (u * u * start[0] + 2 * u * t * anchor[0] + t * t * end[0],
            u * u * start[1] + 2 * u * t * anchor[1] + t * t * end[1])


def sample(link, step=8.0):
    """Points along a link about step units apart, both ends included."""
    start, anchor, end = link
    rough = math.dist(start, anchor) + math.dist(anchor, end)
    count = max(2, int(rough / step) + 1)
    return [bezier(start, anchor, end, i / (count - 1)) for i in range(count)]


def distance_to_polyline(point, polyline):
    best = float("inf")
    for (ax, ay), (bx, by) in zip(polyline, polyline[1:]):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((point[0] - ax) * dx + (point[1] - ay) * dy) / length))
        best = min(best, math.dist(point, (ax + t * dx, ay + t * dy)))
    return best


def cubic_controls(link):
    """The cubic Bezier controls of a quadratic link (cairo draws cubics)."""
    (x0, y0), (ax, ay), (x1, y1) = link
    return ((x0 + 2.0 / 3.0 * (ax - x0), y0 + 2.0 / 3.0 * (ay - y0)),
            (x1 + 2.0 / 3.0 * (ax - x1), y1 + 2.0 / 3.0 * (ay - y1)))
