"""Panels and other framed surfaces: a dark body in a gold rim with a soft
drop shadow, recessed wells, ribbons, shades and dividers."""

import math

import cairo

from ... import canvas
from . import base, figures, symbols


def rounded(x, y, w, h, r):
    return lambda ctx: canvas.rounded_rect(ctx, x, y, w, h, r)


def framed_body(ctx, x, y, w, h, radius, rim, top, bottom, theme, rim_colors=None):
    """A rimmed rounded body at (x, y, w, h): dark outline, bevelled gold rim,
    gradient inside with a soft top light and an inner shadow."""
    light, mid, dark = rim_colors or (theme.color("rim_light"), theme.color("rim"),
                                      theme.color("rim_dark"))
    canvas.rounded_rect(ctx, x, y, w, h, radius)
    ctx.set_source_rgba(*theme.color("ink"))
    ctx.fill()
    canvas.rounded_rect(ctx, x + 1.5, y + 1.5, w - 3, h - 3, radius - 1.5)
    ctx.set_source(base.linear(0, y, 0, y + h, [(0, light), (0.25, mid), (1, dark)]))
    ctx.fill()
    ix, iy, iw, ih, ir = x + rim, y + rim, w - 2 * rim, h - 2 * rim, max(2, radius - rim)
    canvas.rounded_rect(ctx, ix - 1, iy - 1, iw + 2, ih + 2, ir + 1)
    ctx.set_source_rgba(*base.alpha(dark, 1.0))
    ctx.fill()
    canvas.rounded_rect(ctx, ix, iy, iw, ih, ir)
    ctx.set_source(base.linear(0, iy, 0, iy + ih, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.set_source(base.radial(ix + iw / 2, iy, max(iw, ih) * 0.7,
                               [(0, (1, 1, 1, 0.10)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    canvas.rounded_rect(ctx, ix, iy, iw, ih, ir)
    ctx.set_line_width(6)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.stroke()
    ctx.restore()


def well(ctx, x, y, w, h, radius, theme, color=None):
    """A recessed area: darker fill, shadow along the top, light bottom lip."""
    canvas.rounded_rect(ctx, x, y, w, h, radius)
    ctx.set_source_rgba(*base.alpha(theme.color("cream"), 0.16))
    ctx.set_line_width(2)
    ctx.stroke()
    canvas.rounded_rect(ctx, x, y, w, h, radius)
    ctx.set_source(base.linear(0, y, 0, y + h, [(0, base.alpha(color or theme.color("panel_well"), 1)),
                                                (1, canvas.shade(color or theme.color("panel_well"), 0.08))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    canvas.rounded_rect(ctx, x, y + 1, w, h + 6, radius)
    ctx.set_line_width(6)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.stroke()
    ctx.restore()


def studs(ctx, x, y, w, h, inset, size, theme):
    """Small gold diamonds on the four corners of a rim."""
    for sx, sy in ((x + inset, y + inset), (x + w - inset, y + inset),
                   (x + inset, y + h - inset), (x + w - inset, y + h - inset)):
        base.polygon(ctx, [(sx, sy - size), (sx + size, sy), (sx, sy + size), (sx - size, sy)])
        base.fill_outlined(ctx, base.linear(0, sy - size, 0, sy + size,
                                            [(0, theme.color("rim_light")), (1, theme.color("gold_dark"))]),
                           theme.color("ink"), 1.0)


def divider(ctx, x0, x1, y, theme):
    """A thin gold rule with a diamond in its middle."""
    ctx.rectangle(x0, y - 1, x1 - x0, 2)
    ctx.set_source(base.linear(x0, 0, x1, 0, [(0, base.alpha(theme.color("rim"), 0)),
                                              (0.5, theme.color("rim_light")),
                                              (1, base.alpha(theme.color("rim"), 0))]))
    ctx.fill()
    cx = (x0 + x1) / 2.0
    base.polygon(ctx, [(cx, y - 6), (cx + 6, y), (cx, y + 6), (cx - 6, y)])
    base.fill_outlined(ctx, theme.color("rim_light"), theme.color("rim_dark"), 1.0)


def decorate(ctx, p):
    """The optional extras any panel may carry, in picture coordinates:
    halos {x, y, r, color, alpha}, wells [x, y, w, h], dividers [x0, x1, y],
    holes [cx, cy, r] (cut out and ringed: what lies below shows through),
    symbols and figures {symbol or figure, x, y, size, color}, star sockets
    {x, y, size}, ribbons {x, y, w, h, color} (centred)."""
    theme = p.theme
    for item in p.get("halos", []):
        color = theme.color(item.get("color", "glow"))
        strength = item.get("alpha", 0.5)
        ctx.set_source(base.radial(item["x"], item["y"], item["r"], [(0, base.alpha(color, strength)),
                                                                     (1, base.alpha(color, 0))]))
        ctx.paint()
    for x, y, w, h in p.get("wells", []):
        well(ctx, x, y, w, h, min(12, h / 2.0), theme)
    for x0, x1, y in p.get("dividers", []):
        divider(ctx, x0, x1, y, theme)
    for cx, cy, r in p.get("holes", []):
        hole(ctx, cx, cy, r, theme)
    for item in p.get("symbols", []):
        symbols.draw(ctx, item["symbol"], item["x"], item["y"], item["size"],
                     theme.color(item.get("color", "cream")))
    for item in p.get("figures", []):
        figures.draw(ctx, item["figure"], item["x"], item["y"], item["size"] / 2.0,
                     figures.Colors(theme, item.get("color")))
    for item in p.get("sockets", []):
        star_socket(ctx, item["x"], item["y"], item["size"], theme)
    for item in p.get("ribbons", []):
        picture = ribbon(p.derived(w=item["w"], h=item["h"], color=item.get("color", "red"),
                                   tail=item.get("tail", item["h"] * 0.6)))
        canvas.paste(ctx, picture, item["x"] - item["w"] / 2.0, item["y"] - item["h"] / 2.0)


def hole(ctx, cx, cy, r, theme):
    """A round opening with a gold ring around it."""
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    ctx.new_sub_path()
    ctx.arc(cx, cy, r + 5, 0, 2 * math.pi)
    ctx.arc_negative(cx, cy, r - 1, 2 * math.pi, 0)
    base.fill_outlined(ctx, base.linear(0, cy - r, 0, cy + r, [(0, theme.color("rim_light")),
                                                                (1, theme.color("rim_dark"))]),
                       theme.color("ink"), 1.0)


def decor(p):
    """A transparent picture carrying only decorations (see decorate)."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    decorate(ctx, p)
    return surf


def well_picture(p):
    """A lone recessed box (a text field)."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    color = p.color("color") if p.get("color") else None
    well(ctx, 2, 2, w - 4, h - 4, p.get("radius", min(12, h / 2.0)), p.theme, color)
    return surf


def star_socket(ctx, cx, cy, size, theme):
    """The dim outline of a star not (yet) earned."""
    base.star_path(ctx, cx, cy + size * 0.03, size / 2.0, size * 0.21)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.fill_preserve()
    ctx.set_line_width(2)
    ctx.set_source_rgba(*base.alpha(theme.color("rim"), 0.7))
    ctx.stroke()


def panel(p):
    """A framed panel; the picture holds its shadow: the body is inset by
    "shadow" on the sides and top and by 1.6 x shadow at the bottom."""
    w, h = p.size()
    m = p["shadow"]
    surf, ctx = canvas.surface(w, h)
    bx, by, bw, bh = m, m * 0.6, w - 2 * m, h - m * 2.2
    if m > 0:
        canvas.paste(ctx, base.shadow_of(w, h, rounded(bx, by + m * 0.6, bw, bh, p["radius"]), m * 0.6,
                                         (0, 0, 0, 0.6)), 0, 0)
    rim_colors = None
    if p.get("rim_color"):
        c = p.color("rim_color")
        rim_colors = (canvas.shade(c, 0.55), c, canvas.shade(c, -0.6))
    framed_body(ctx, bx, by, bw, bh, p["radius"], p["rim"], p.color("top"), p.color("bottom"),
                p.theme, rim_colors)
    if p.get("header"):
        header_band(ctx, bx + p["rim"], by + p["rim"], bw - 2 * p["rim"], p["header"],
                    p["radius"] - p["rim"], p.color("header_color", "rim_dark"))
    if p.get("studs", True):
        studs(ctx, bx, by, bw, bh, 0.3 * p["radius"] + p["rim"] / 2.0, max(3, p["rim"]), p.theme)
    decorate(ctx, p)
    return surf


def header_band(ctx, x, y, w, h, r, color):
    ctx.save()
    canvas.rounded_rect(ctx, x, y, w, h + r, r)
    ctx.clip()
    ctx.rectangle(x, y, w, h)
    ctx.set_source(base.linear(0, y, 0, y + h, [(0, canvas.shade(color, 0.15)), (1, color)]))
    ctx.fill()
    ctx.rectangle(x, y + h - 2, w, 2)
    ctx.set_source_rgba(0, 0, 0, 0.4)
    ctx.fill()
    ctx.restore()


def band(p):
    """A full-width bar (a screen's header or footer): the panel body with
    a gold rim and a shadow on its "edge" side ("top" or "bottom")."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    theme = p.theme
    edge = p.get("edge", "bottom")
    rim, shadow = p.get("rim", 6), p.get("shadow", 8)
    if edge == "bottom":
        y0, y1, ry = 0, h - shadow - rim, h - shadow - rim
        ctx.rectangle(0, ry + rim, w, shadow)
        ctx.set_source(base.linear(0, ry + rim, 0, h, [(0, (0, 0, 0, 0.55)), (1, (0, 0, 0, 0))]))
    else:
        y0, y1, ry = shadow + rim, h, shadow
        ctx.rectangle(0, 0, w, shadow)
        ctx.set_source(base.linear(0, shadow, 0, 0, [(0, (0, 0, 0, 0.55)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    ctx.rectangle(0, y0, w, y1 - y0)
    ctx.set_source(base.linear(0, y0, 0, y1, [(0, p.color("top", "panel_top")),
                                               (1, p.color("bottom", "panel_bottom"))]))
    ctx.fill()
    ctx.rectangle(0, ry, w, rim)
    ctx.set_source(base.linear(0, ry, 0, ry + rim, [(0, theme.color("rim_light")), (0.5, theme.color("rim")),
                                                     (1, theme.color("rim_dark"))]))
    ctx.fill()
    for y in (ry, ry + rim - 1):
        ctx.rectangle(0, y, w, 1)
        ctx.set_source_rgba(*theme.color("ink"))
        ctx.fill()
    decorate(ctx, p)
    return surf


def shade(p):
    """A darkening of what lies below, strongest at the edges."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    inner, outer = p.get("inner", 0.35), p.get("outer", 0.7)
    ctx.set_source(base.radial(w / 2, h / 2, math.hypot(w, h) / 2,
                               [(0, (0, 0, 0, inner)), (1, (0, 0, 0, outer))]))
    ctx.paint()
    return surf


def ribbon(p):
    """A banner ribbon: a band in front of two notched tails."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    color = p.color("color", "red")
    ink = p.theme.color("ink")
    tail = p.get("tail", h * 0.6)
    drop = h * 0.22
    bx0, bx1, bh = tail * 0.55, w - tail * 0.55, h - drop
    for side in (-1, 1):
        outer = 0 if side < 0 else w
        inner = bx0 + tail * 0.3 if side < 0 else bx1 - tail * 0.3
        base.polygon(ctx, [(inner, drop), (outer, drop), (outer - side * tail * 0.3, drop + (h - drop) / 2),
                           (outer, h), (inner, h)])
        base.fill_outlined(ctx, canvas.shade(color, -0.3), ink, 1.0)
        fold_x = bx0 if side < 0 else bx1
        base.polygon(ctx, [(fold_x, bh), (fold_x - side * tail * 0.3, h), (fold_x - side * tail * 0.3, bh)])
        base.fill_outlined(ctx, canvas.shade(color, -0.6), ink, 0.8)
    base.polygon(ctx, [(bx0, 0), (bx1, 0), (bx1, bh), (bx0, bh)])
    base.fill_outlined(ctx, base.linear(0, 0, 0, bh, [(0, canvas.shade(color, 0.25)),
                                                       (1, canvas.shade(color, -0.15))]), ink, 1.2)
    ctx.rectangle(bx0 + 3, 4, bx1 - bx0 - 6, 2)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.fill()
    ctx.rectangle(bx0 + 3, bh - 6, bx1 - bx0 - 6, 2)
    ctx.set_source_rgba(*base.alpha(p.theme.color("rim_light"), 0.6))
    ctx.fill()
    return surf


def ground_shadow(p):
    """A soft elliptical shadow; "copies" tells how many copies of the
    picture the game stacks at one place, so that together they give
    "strength"."""
    w, h = p.size()
    copies = max(1, int(p.get("copies", 1)))
    strength = p.get("strength", 0.5)
    a = 1 - (1 - strength) ** (1.0 / copies)
    surf, ctx = canvas.surface(w, h)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2.0, h / 2.0)
    ctx.set_source(base.radial(0, 0, 1, [(0, (0, 0, 0, a)), (0.6, (0, 0, 0, a * 0.6)), (1, (0, 0, 0, 0))]))
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    return surf
