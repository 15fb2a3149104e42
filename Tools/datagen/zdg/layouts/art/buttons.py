"""Button pictures. One drawing serves every state; the state changes the
face colours and the light: "normal", "over" (lighter face, bright rim and a
glow around it), "active" (pressed in and lit: the HUD's current speed, a
selected switch or tab). A button may carry a symbol instead of text."""

import math

from ... import canvas
from . import base, symbols

SHAPES = ("rect", "round", "tab")


def body_path(ctx, shape, x, y, w, h, r):
    if shape == "round":
        ctx.new_sub_path()
        ctx.arc(x + w / 2.0, y + h / 2.0, min(w, h) / 2.0, 0, 2 * math.pi)
    elif shape == "tab":
        ctx.new_sub_path()
        ctx.move_to(x, y + h)
        ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        ctx.arc(x + w - r, y + r, r, 1.5 * math.pi, 2 * math.pi)
        ctx.line_to(x + w, y + h)
        ctx.close_path()
    else:
        canvas.rounded_rect(ctx, x, y, w, h, r)


def round_button(p):
    return button(p.derived(shape="round"))


def button(p):
    shape = p.get("shape", "rect")
    if shape not in SHAPES:
        raise ValueError("%s: unknown button shape %r" % (p.get("name"), shape))
    w, h = p.size()
    m = p["margin"]
    state = p["state"]
    theme = p.theme
    surf, ctx = canvas.surface(w, h)
    bx, by, bw, bh = m, m, w - 2 * m, h - 2 * m
    if shape == "tab":
        bh = h - m
    r = p["radius"] if shape != "round" else bw / 2.0
    rim = p["rim"]

    def outline(c, grow=0.0):
        body_path(c, shape, bx - grow, by - grow, bw + 2 * grow, bh + 2 * grow, r + grow)

    if state == "over":
        canvas.paste(ctx, base.shadow_of(w, h, lambda c: outline(c, 1), m * 0.55,
                                         base.alpha(theme.color("glow"), 0.9)), 0, 0)
    elif shape != "tab":
        canvas.paste(ctx, base.shadow_of(w, h, lambda c: body_path(c, shape, bx, by + 3, bw, bh, r),
                                         2.0, (0, 0, 0, 0.55)), 0, 0)
    top, bottom = p.face(state)
    light = theme.color("rim_light") if state != "over" else (1, 1, 0.92, 1)
    outline(ctx)
    ctx.set_source_rgba(*theme.color("ink"))
    ctx.fill()
    body_path(ctx, shape, bx + 1.5, by + 1.5, bw - 3, bh - (1.5 if shape == "tab" else 3), r - 1.5)
    ctx.set_source(base.linear(0, by, 0, by + bh, [(0, light), (0.45, theme.color("rim")),
                                                    (1, theme.color("rim_dark"))]))
    ctx.fill()
    fx, fy, fw, fh = bx + rim, by + rim, bw - 2 * rim, bh - (rim if shape == "tab" else 2 * rim)
    fr = max(1.0, r - rim)
    body_path(ctx, shape, fx, fy, fw, fh, fr)
    ctx.set_source(base.linear(0, fy, 0, fy + fh, [(0, top), (1, bottom)]))
    ctx.fill()
    ctx.save()
    body_path(ctx, shape, fx, fy, fw, fh, fr)
    ctx.clip()
    if state == "active":          # pressed in: shadow from the top edge
        ctx.set_source(base.linear(0, fy, 0, fy + fh * 0.4, [(0, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))]))
        ctx.paint()
    else:                          # gloss over the upper half
        body_path(ctx, shape, fx + 2, fy + 1, fw - 4, fh * 0.5, fr)
        ctx.set_source(base.linear(0, fy, 0, fy + fh * 0.5, [(0, (1, 1, 1, 0.38)), (1, (1, 1, 1, 0.05))]))
        ctx.fill()
    ctx.restore()
    if p.get("symbol"):
        size = p.get("symbol_size", 0.56) * min(fw, fh)
        color = p.color("symbol_color")
        if state == "over":
            color = base.mix(color, (1, 1, 1, 1), 0.5)
        sx = fx + fw / 2.0 + p.get("symbol_dx", 0)
        sy = fy + fh / 2.0 + p.get("symbol_dy", 0)
        symbols.draw(ctx, p["symbol"], sx, sy, size, color, outline_width=max(1.5, size * 0.05))
    if p.get("badge_symbol"):
        size = 0.34 * min(fw, fh)
        symbols.draw(ctx, p["badge_symbol"], fx + fw - size * 0.55, fy + fh - size * 0.55, size,
                     p.color("badge_color", "silver"), outline_width=max(1.5, size * 0.08))
    return surf
