"""The drawing kinds a layer or plain picture may name with "draw" (or
"kind"): each maps to a function of the art package."""

from .art import buttons, emblems, frames, logos, scenery, widgets

KINDS = {
    "panel": frames.panel,
    "shade": frames.shade,
    "band": frames.band,
    "ribbon": frames.ribbon,
    "ground_shadow": frames.ground_shadow,
    "button": buttons.button,
    "round_button": buttons.round_button,
    "emblem": emblems.emblem,
    "decor": frames.decor,
    "well": frames.well_picture,
    "star": widgets.star,
    "pointer": widgets.pointer,
    "track": widgets.track,
    "fill_bar": widgets.fill_bar,
    "cover": widgets.cover,
    "landscape": scenery.landscape,
    "chapter": scenery.chapter,
    "side": scenery.side,
    "title": logos.title,
    "logo_page": logos.logo_page,
}


def draw(table, theme, key="draw"):
    """The picture of a layer (or plain picture) table."""
    name = table[key]
    if name not in KINDS:
        raise ValueError("%s: unknown drawing kind %r" % (table.get("name", table.get("path")), name))
    return KINDS[name](theme.params(name, table))
