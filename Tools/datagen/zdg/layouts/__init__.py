"""UI layouts: each source Data/src/layouts/<folder>.toml describes the layer
folder <folder> of the data root, one [[layer]] table per layer in order
(see spec.py), and each layer's picture is drawn by a kind of kinds.py with
the shared look of the UI theme."""

from ..layerfolder import LayerFolder
from . import kinds, spec
from .theme import Theme


def generate(source, out):
    build(source.data, Theme.for_source(source)).write(out, source.rel)


def build(data, theme):
    """The LayerFolder a layout source describes."""
    folder = LayerFolder()
    for layer in spec.expand(data.get("layer", [])):
        picture = kinds.draw(layer, theme) if "draw" in layer else None
        if picture is not None:
            w, h = picture.get_width(), picture.get_height()
        elif "w" in layer and "h" in layer:
            w, h = layer["w"], layer["h"]
        else:
            raise ValueError("%s: a layer without picture needs w and h" % layer["name"])
        layer["_size"] = (w, h)
        x, y = spec.corner(layer, w, h)
        folder.add(layer["name"], x, y, picture=picture, w=w, h=h,
                   opacity=layer.get("opacity", 255), ind=layer.get("ind"))
    return folder
