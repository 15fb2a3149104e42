"""The UI sprite container: still frames (ui_icons), the menu icons of the
towers (drawn by the towers' own code from their sources, small, on a round
ground) and animated sprites (ui_effects).

Source keys: container; [[frame]] tables (name is the full layer name, kind,
size, colours); icon_size and [[tower_icon]] tables (name, line: the tower
source under Data/, tower: its folder, rim); [[animation]] tables (name is
the top-level folder; its frames are root layers and its anchor the one
s_point frame, the point a player puts on the sprite's position); loose, the
layers that keep picture files of their own beside the atlas pages."""

import tomllib

from .. import canvas
from ..layerfolder import LayerFolder
from . import art, tower_frames, ui_effects, ui_icons


def tower_icon(source, spec, size, lines):
    path = spec["line"]
    if path not in lines:
        with open(source.data_file(path), "rb") as f:
            lines[path] = tomllib.load(f)
    line = lines[path]
    towers = {tower["folder"]: tower for tower in line.get("tower", [])}
    if spec["tower"] not in towers:
        raise ValueError("%s: no tower %s in %s" % (spec["name"], spec["tower"], path))
    view = tower_frames.icon_view(line, towers[spec["tower"]])
    w, h = size
    surf, ctx = canvas.surface(w, h)
    x, y, r = ui_icons.badge(ctx, w, h, spec.get("rim", "#c9a46a"))
    art.ellipse_path(ctx, x, y, r * 0.8, r * 0.8)
    ctx.clip()
    picture = art.scaled(view, (2 * r * 0.84) / view.get_width())
    canvas.paste(ctx, picture, (w - picture.get_width()) / 2.0,
                 (h - picture.get_height()) / 2.0 + r * 0.04)
    return surf


def generate(source, out):
    data = source.data
    folder = LayerFolder()
    for spec in data.get("frame", []):
        folder.add(spec["name"], 0, 0, picture=ui_icons.picture(spec))
    size = tuple(int(v) for v in data.get("icon_size", (60, 60)))
    lines = {}
    for spec in data.get("tower_icon", []):
        folder.add("ui/" + spec["name"], 0, 0, picture=tower_icon(source, spec, size, lines))
    for spec in data.get("animation", []):
        name = spec["name"]
        for i, picture in enumerate(ui_effects.frames(spec)):
            folder.add("%s/f%02d" % (name, i), 0, 0, picture=picture)
        folder.add(name + "/s_point/p", *ui_effects.anchor(spec))
    folder.write(out, data["container"], packed=True, loose=data.get("loose", []))
