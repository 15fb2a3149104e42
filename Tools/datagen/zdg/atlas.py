"""Packs the pictures of a layer folder into shared atlas pictures.

A sprite draws from one texture per picture unless its pictures share one:
the engine reads a layer whose layers.xml entry names an atlas picture of
its folder (atlas="atlas_0.png") and the layer's region of it (tu1, tv1,
tu2, tv2: u from the left, v from the bottom, both 0 to 1) as that region,
so frames packed together draw one after another without a texture change.

Pictures go onto shelves, tallest first, with GUTTER clear pixels between
neighbours so that filtering at a picture's edge never reads its neighbour.
A page is at most MAX_SIDE pixels a side, a texture size graphics devices
commonly take; its width is the power of two that gives the smallest page,
its height what the shelves need. The top-level folders (one sprite each)
stay whole on one page while they fit on one."""

import os

from PIL import Image

from . import png

GUTTER = 2
MAX_SIDE = 4096
MIN_WIDTH = 64


class Member:
    """One picture's place: page index and its rectangle in that page."""

    def __init__(self, name, picture):
        self.name = name
        self.picture = picture
        self.w, self.h = png.size(picture)
        self.page = 0
        self.x = 0
        self.y = 0


def shelves(members, width):
    """Places members on shelves of a page width in the order given; returns
    the height used, or None when a member is wider than the page."""
    x = y = shelf = 0
    for member in members:
        if member.w > width:
            return None
        if x > 0 and x + member.w > width:
            y += shelf + GUTTER
            x = shelf = 0
        member.x, member.y = x, y
        x += member.w + GUTTER
        shelf = max(shelf, member.h)
    return y + shelf


def tallest_first(members):
    return sorted(members, key=lambda m: (-m.h, -m.w))


def fit(members):
    """(width, height) of the smallest page that holds members, placing
    them; None when no page within MAX_SIDE does."""
    order = tallest_first(members)
    best = None
    width = MIN_WIDTH
    while width <= MAX_SIDE:
        height = shelves(order, width)
        if height is not None and height <= MAX_SIDE:
            key = (width * height, max(width, height))
            if best is None or key < best[0]:
                best = (key, width, height)
        width *= 2
    if best is None:
        return None
    _, width, height = best
    shelves(order, width)
    return width, height


def top_folder(name):
    return name.split("/")[0]


def groups(members):
    """The members by top-level folder, in the order the folders first come."""
    grouped = {}
    for member in members:
        grouped.setdefault(top_folder(member.name), []).append(member)
    return list(grouped.values())


def split(members):
    """Lists of members, one per page: whole folders while they fit on the
    page being filled, a folder too large for any page across several."""
    if fit(members) is not None:
        return [members]
    pages, current = [], []
    for group in groups(members):
        if fit(current + group) is not None:
            current += group
            continue
        if current:
            pages.append(current)
            current = []
        if fit(group) is not None:
            current = group
            continue
        for member in group:
            if fit([member]) is None:
                raise ValueError("layer %s (%dx%d) is larger than an atlas page"
                                 % (member.name, member.w, member.h))
            if current and fit(current + [member]) is None:
                pages.append(current)
                current = []
            current.append(member)
    if current:
        pages.append(current)
    return pages


class Page:
    def __init__(self, index, members):
        self.file = "atlas_%d.png" % index
        self.members = members
        self.width, self.height = fit(members)
        for member in members:
            member.page = index

    def picture(self):
        image = Image.new("RGBA", (self.width, self.height), (0, 0, 0, 0))
        for member in self.members:
            image.paste(png.to_image(member.picture), (member.x, member.y))
        return image

    def region(self, member):
        """The atlas attributes of a member, as layers.xml writes them."""
        return (("atlas", self.file),
                ("tu1", coordinate(member.x / self.width)),
                ("tv1", coordinate(1.0 - (member.y + member.h) / self.height)),
                ("tu2", coordinate((member.x + member.w) / self.width)),
                ("tv2", coordinate(1.0 - member.y / self.height)))


def coordinate(value):
    """A texture coordinate with digits enough to give back its pixel."""
    return "%.9g" % value


def pack(named_pictures):
    """Pages for [(layer name, picture)]: a list of Page, every member placed."""
    members = [Member(name, picture) for name, picture in named_pictures]
    if not members:
        return []
    return [Page(i, page) for i, page in enumerate(split(members))]


def layer_picture(folder, layer):
    """The picture of a written layer as a PIL RGBA image: its own file, or
    its region of the atlas page its layers.xml entry (attributes) names;
    folder is the layer folder's directory."""
    name = layer.get("atlas")
    if name is None:
        with Image.open(os.path.join(folder, layer["name"] + ".png")) as image:
            return image.convert("RGBA")
    with Image.open(os.path.join(folder, name)) as image:
        page = image.convert("RGBA")
    x = int(round(float(layer["tu1"]) * page.width))
    y = int(round((1.0 - float(layer["tv2"])) * page.height))
    return page.crop((x, y, x + int(layer["width"]), y + int(layer["height"])))
