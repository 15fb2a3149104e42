"""Title pictures and splash pages: the crest with a word mark in DejaVu
letters."""

import math

from ... import canvas
from . import base, figures


def word_mark(ctx, words, cx, cy, size, theme, spacing):
    """Gold letters with a dark outline and a soft shadow."""
    w = ctx.get_target().get_width()
    h = ctx.get_target().get_height()
    shadow, sctx = canvas.surface(w, h)
    base.text(sctx, words, cx, cy + size * 0.06, size, (0, 0, 0, 0.7), spacing=spacing)
    canvas.paste(ctx, base.blurred(shadow, size * 0.06), 0, 0)
    gold = base.linear(0, cy - size * 0.4, 0, cy + size * 0.4,
                       [(0, "#fff6c8"), (0.45, theme.color("gold")), (0.55, theme.color("rim")),
                        (1, theme.color("gold_dark"))])
    base.text(ctx, words, cx, cy, size, gold, outline=theme.color("ink"), outline_width=size * 0.05,
              spacing=spacing)


def title(p):
    """The game's title: the crest above its name."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    crest_size = p.get("crest_size", h * 0.5)
    cy = crest_size / 2.0 + 2
    ctx.set_source(base.radial(w / 2, cy, crest_size, [(0, base.alpha(p.theme.color("glow"), 0.35)),
                                                       (1, base.alpha(p.theme.color("glow"), 0))]))
    ctx.paint()
    figures.draw(ctx, "crest", w / 2.0, cy, crest_size / 2.0,
                 figures.Colors(p.theme, p.get("color", "panel_top")))
    word_mark(ctx, p["words"], w / 2.0, h - p["size_words"] * 0.62, p["size_words"], p.theme,
              p.get("spacing", 6))
    return surf


def logo_page(p):
    """A splash page: a dark field with a glow, an emblem figure and words."""
    w, h = p.size()
    surf, ctx = canvas.surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(base.linear(0, 0, 0, h, [(0, p.color("top")), (1, p.color("bottom"))]))
    ctx.fill()
    glow = p.color("glow_color", "glow")
    ctx.set_source(base.radial(w / 2, h * 0.42, h * 0.55, [(0, base.alpha(glow, 0.22)),
                                                          (1, base.alpha(glow, 0))]))
    ctx.paint()
    r = p["emblem_size"] / 2.0
    ey = p.get("emblem_y", h * 0.4)
    if p.get("ring", True):
        ctx.arc(w / 2, ey, r * 1.12, 0, 2 * math.pi)
        ctx.set_line_width(4)
        ctx.set_source_rgba(*p.theme.color("rim"))
        ctx.stroke()
    figures.draw(ctx, p["figure"], w / 2.0, ey, r, figures.Colors(p.theme, p.get("color")))
    word_mark(ctx, p["words"], w / 2.0, p["words_y"], p["size_words"], p.theme, p.get("spacing", 8))
    if p.get("subtitle"):
        base.text(ctx, p["subtitle"], w / 2.0, p["subtitle_y"], p["size_subtitle"],
                  p.color("subtitle_color", "cream"), bold=False, spacing=p.get("subtitle_spacing", 6))
    return surf
