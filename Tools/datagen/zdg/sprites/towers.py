"""A tower container: one top-level folder per tower tier (tower_frames), plus
the lobbed shell sprite where the source asks for it.

Source keys: container (its data-root path), canvas ([w, h], even), rotating,
pivot_rise, idle_frames, blast_frames, one [[tower]] table per tier (folder,
design and the design's colours and sizes, a [tower.base] table) and an
optional [shell] table (ammo.py) naming the folder of the lobbed shell."""

from ..layerfolder import LayerFolder
from . import ammo, tower_frames


def tower_layers(line, spec):
    if line.get("rotating"):
        return tower_frames.rotating(line, spec).layers
    return tower_frames.still(line, spec).layers


def generate(source, out):
    line = source.data
    folder = LayerFolder()
    for spec in line.get("tower", []):
        for name, x, y, picture in tower_layers(line, spec):
            folder.add(name, x, y, picture=picture)
    if "shell" in line:
        for name, x, y, picture in ammo.shell_sprite(line["shell"]):
            folder.add(name, x, y, picture=picture)
    folder.write(out, line["container"], packed=True)
