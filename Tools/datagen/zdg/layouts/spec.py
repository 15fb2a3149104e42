"""Reading the [[layer]] tables of a layout source.

Each table is one layer: "name", its place ("x", "y" for the corner or "cx",
"cy" for the centre), and either "draw" (a drawing kind, with that kind's
parameters) or "w", "h" (a layer without picture: a text place, a point, a
button position). Two shorthands keep sources short:

- "like" names an earlier layer whose table this one starts from (every key
  but the name), so a button's over picture repeats only what differs;
- "group" makes the two position layers of a grouped button,
  button/<group>/pos and button/<group>/label, sized like the skin picture
  button/<prefix>_normal given earlier in the source ("label = false" leaves
  the label out).
"""

PLACE_KEYS = ("x", "y", "cx", "cy")


def expand(tables):
    """Yields the layer tables in order, shorthands resolved. The caller
    stores each drawn picture's size as "_size" in the yielded table before
    asking for the next one (groups take their size from their skin)."""
    by_name = {}
    for table in tables:
        table = resolve_like(table, by_name)
        made = expand_group(table, by_name) if "group" in table else [table]
        for layer in made:
            if "name" not in layer:
                raise ValueError("a layer without name: %r" % layer)
            by_name[layer["name"]] = layer
            yield layer


def resolve_like(table, by_name):
    if "like" not in table:
        return dict(table)
    base = by_name.get(table["like"])
    if base is None:
        raise ValueError("%s: 'like' names no earlier layer: %r" % (table.get("name"), table["like"]))
    merged = {k: v for k, v in base.items() if k not in ("name", "ind", "_size")}
    if any(k in table for k in PLACE_KEYS):  # a new place replaces the whole old one
        for k in PLACE_KEYS:
            merged.pop(k, None)
    merged.update({k: v for k, v in table.items() if k != "like"})
    return merged


def expand_group(table, by_name):
    group = table["group"]
    prefix, _, rest = group.partition("_")
    if not prefix or not rest or "_" in rest:
        raise ValueError("group %r: a button group is <prefix>_<name> with one '_'" % group)
    skin = by_name.get("button/%s_normal" % prefix)
    if skin is None or "_size" not in skin:
        raise ValueError("group %r: its skin button/%s_normal must come first" % (group, prefix))
    w, h = skin["_size"]
    place = {k: table[k] for k in PLACE_KEYS if k in table}
    pos = dict(place, name="button/%s/pos" % group, w=w, h=h)
    layers = [pos]
    if table.get("label", True):
        layers.append(dict(place, name="button/%s/label" % group, w=w, h=h))
    return layers


def corner(layer, w, h):
    """Top-left corner of a layer of size w x h from its place: per axis
    either the corner coordinate (x, y) or the centre (cx, cy)."""
    return axis(layer, "x", "cx", w), axis(layer, "y", "cy", h)


def axis(layer, edge, centre, size):
    if edge in layer and centre in layer:
        raise ValueError("%s: give %s or %s, not both" % (layer["name"], edge, centre))
    if edge in layer:
        return layer[edge]
    if centre in layer:
        return layer[centre] - size / 2.0
    raise ValueError("%s: no place on %s (%s or %s)" % (layer["name"], edge, edge, centre))
