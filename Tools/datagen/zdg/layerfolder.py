"""A layer folder: layers.xml plus one PNG per layer that has a picture, or
the layers' pictures packed into atlas pages (atlas.py).

The engine reads layers.xml as the layout's list of layers, in order; each
layer's picture is <folder>/<layer name>.png, or the region of an atlas page
its entry names, and its rectangle in layers.xml always equals the picture's
size, which this writer guarantees by taking the size from the picture itself.
"""

from concurrent.futures import ThreadPoolExecutor
from xml.sax.saxutils import quoteattr

from . import atlas, png

ENCODING_THREADS = 4

# The one layer name the game asks for with a capital letter.
CAPITALISED = {"item_plate/Layer_1"}


def capitals_allowed(name):
    """Besides that layer, a text anchor directly inside text/ keeps the case
    of its text key ("text/levelName" is the anchor of "levelName"): screens
    list text/ and key anchors by the exact leaf. Folder parts stay lower case."""
    parts = name.split("/")
    return name in CAPITALISED or (len(parts) == 2 and parts[0] == "text")


class LayerFolder:
    def __init__(self):
        self.layers = []
        self.names = set()

    def add(self, name, x, y, picture=None, w=0, h=0, opacity=255, ind=None):
        """Adds a layer; with a picture its size gives w and h. ind defaults
        to the layer's position in the list."""
        check_name(name)
        if name in self.names:
            raise ValueError("layer %s added twice" % name)
        if picture is not None:
            w, h = png.size(picture)
        self.names.add(name)
        self.layers.append({
            "name": name, "x": int(round(x)), "y": int(round(y)), "w": int(w), "h": int(h),
            "opacity": int(opacity), "ind": len(self.layers) if ind is None else int(ind),
            "picture": picture,
        })
        return self.layers[-1]

    def has(self, name):
        return name in self.names

    def xml(self, regions=None):
        """layers.xml; regions gives the atlas attributes of packed layers by name."""
        regions = regions or {}
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Layers>"]
        for layer in self.layers:
            extra = "".join(' %s="%s"' % pair for pair in regions.get(layer["name"], ()))
            lines.append('  <Layer name=%s x="%d" y="%d" width="%d" height="%d" opacity="%d" ind="%d"%s/>'
                         % (quoteattr(layer["name"]), layer["x"], layer["y"], layer["w"],
                            layer["h"], layer["opacity"], layer["ind"], extra))
        lines.append("</Layers>")
        return "\n".join(lines) + "\n"

    def write(self, out, folder, packed=False, loose=()):
        """Writes the folder at a data-root path through an Output. With
        packed, the pictures go into atlas pages, but for the layers named in
        loose, which keep files of their own (pictures the game also opens
        by their path). The pictures are encoded on a few threads (the PNG
        encoder releases the interpreter lock while it compresses) and
        written in order, so the files are the same as when encoded one by
        one."""
        drawn = [layer for layer in self.layers if layer["picture"] is not None]
        unknown = set(loose) - {layer["name"] for layer in drawn}
        if unknown:
            raise ValueError("no picture layer %s to keep loose" % ", ".join(sorted(unknown)))
        pages = []
        if packed:
            pages = atlas.pack([(layer["name"], layer["picture"]) for layer in drawn
                                if layer["name"] not in loose])
            drawn = [layer for layer in drawn if layer["name"] in loose]
        regions = {member.name: page.region(member) for page in pages for member in page.members}
        for page in pages:
            if page.file[:-len(".png")] in self.names:
                raise ValueError("layer %s has the name of an atlas page" % page.file)
        out.write(folder + "/layers.xml", self.xml(regions))
        files = [(page.file, page.picture()) for page in pages]
        files += [(layer["name"] + ".png", layer["picture"]) for layer in drawn]
        with ThreadPoolExecutor(ENCODING_THREADS) as pool:
            encoded = list(pool.map(png.encode, (picture for _, picture in files)))
        for (name, _), data in zip(files, encoded):
            out.write(folder + "/" + name, data)


def check_name(name):
    parts = name.split("/")
    if not name or "" in parts or any(p in (".", "..") for p in parts):
        raise ValueError("bad layer name %r" % name)
    if "." in name:
        raise ValueError("layer name %r holds a '.'" % name)
    if name != name.lower() and not capitals_allowed(name):
        raise ValueError("layer name %r is not lower case" % name)
