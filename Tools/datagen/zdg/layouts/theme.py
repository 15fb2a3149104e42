"""The shared UI look (Data/src/ui_theme.toml) and the parameters of one
drawing: a layer's table merged over its kind's defaults, with colours
resolved through the theme's palette."""

import tomllib

from .. import canvas

# The theme's data-root-relative place (below Data/); sources list it in their
# "depends" so that an edit of the theme regenerates them.
THEME_FILE = "src/ui_theme.toml"


class Theme:
    def __init__(self, data):
        self.palette = data.get("palette", {})
        self.faces = data.get("faces", {})
        self.kinds = data.get("kinds", {})

    @staticmethod
    def for_source(source):
        if THEME_FILE not in source.data.get("depends", []):
            raise ValueError("the source must list %r in depends" % THEME_FILE)
        with open(source.data_file(THEME_FILE), "rb") as f:
            return Theme(tomllib.load(f))

    def color(self, value):
        """(r, g, b, a) of a palette name, "#rrggbb[aa]" or a tuple."""
        if isinstance(value, str) and not value.startswith("#"):
            if value not in self.palette:
                raise ValueError("unknown colour %r" % value)
            value = self.palette[value]
        return canvas.rgba(value)

    def face(self, name, state):
        """[top, bottom] colours of a button face in a state."""
        if name not in self.faces:
            raise ValueError("unknown button face %r" % name)
        face = self.faces[name]
        if state not in face:
            raise ValueError("button face %r has no state %r" % (name, state))
        return [self.color(c) for c in face[state]]

    def params(self, kind, table):
        merged = dict(self.kinds.get(kind, {}))
        merged.update(table)
        return Params(merged, self)


class Params(dict):
    """A drawing's parameters; missing required keys give a clear error."""

    def __init__(self, values, theme):
        super().__init__(values)
        self.theme = theme

    def __missing__(self, key):
        raise ValueError("%s: missing parameter %r" % (self.get("name", "?"), key))

    def color(self, key, default=None):
        value = self.get(key, default)
        if value is None:
            raise ValueError("%s: missing colour %r" % (self.get("name", "?"), key))
        return self.theme.color(value)

    def face(self, state=None):
        return self.theme.face(self["face"], state or self["state"])

    def size(self):
        if "size" in self:
            return int(self["size"]), int(self["size"])
        return int(self["w"]), int(self["h"])

    def derived(self, **changes):
        values = dict(self)
        values.update(changes)
        return Params(values, self.theme)
