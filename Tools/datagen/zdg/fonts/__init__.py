"""Bitmap fonts: a TrueType face rendered through FreeType (PIL) into BMFont
XML with PNG pages, white colour and the glyph coverage in alpha.

A source gives the face's file, its pixel size and the characters beyond
printable ASCII; the font is written as ostrel/data/fonts/<name>.fnt with
pages <name>_<n>.png beside it.
"""

import os
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageDraw, ImageFont, features

from .pack import pack

FOLDER = "ostrel/data/fonts"
ASCII = "".join(chr(c) for c in range(32, 127))


class Glyph:
    def __init__(self, char, image, xoffset, yoffset, xadvance):
        self.char = char
        self.image = image          # "L" coverage, None for blank glyphs
        self.xoffset = xoffset
        self.yoffset = yoffset
        self.xadvance = xadvance
        self.x = self.y = self.page = 0

    @property
    def size(self):
        return self.image.size if self.image is not None else (0, 0)


def render_glyphs(face, chars):
    glyphs = []
    for char in chars:
        x0, y0, x1, y1 = face.getbbox(char, anchor="ls")
        advance = int(round(face.getlength(char)))
        if x1 <= x0 or y1 <= y0:
            glyphs.append(Glyph(char, None, 0, 0, advance))
            continue
        image = Image.new("L", (x1 - x0, y1 - y0), 0)
        ImageDraw.Draw(image).text((-x0, -y0), char, font=face, fill=255, anchor="ls")
        glyphs.append(Glyph(char, image, x0, y0, advance))
    return glyphs


def kerning_pairs(face, chars):
    """Pairs whose advance differs from the sum of the two advances."""
    letters = [c for c in chars if c.isalnum() or c in ".,:;'\"-"]
    pairs = []
    for first in letters:
        a = face.getlength(first)
        for second in letters:
            amount = int(round(face.getlength(first + second) - a - face.getlength(second)))
            if amount != 0:
                pairs.append((ord(first), ord(second), amount))
    return pairs


def fnt_xml(name, spec, face, glyphs, pages, page_size, kernings):
    ascent, descent = face.getmetrics()
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<font>"]
    lines.append('  <info face=%s size="%d" bold="%d" italic="0" charset="" unicode="1" '
                 'stretchH="100" smooth="1" aa="1" padding="0,0,0,0" spacing="%d,%d" outline="0"/>'
                 % (quoteattr(spec["face"]), spec["size"], spec.get("bold", 0), SPACING, SPACING))
    lines.append('  <common lineHeight="%d" base="%d" scaleW="%d" scaleH="%d" pages="%d" packed="0" '
                 'alphaChnl="0" redChnl="4" greenChnl="4" blueChnl="4"/>'
                 % (ascent + descent, ascent, page_size, page_size, pages))
    lines.append("  <pages>")
    for page in range(pages):
        lines.append('    <page id="%d" file="%s_%d.png"/>' % (page, name, page))
    lines.append("  </pages>")
    lines.append('  <chars count="%d">' % len(glyphs))
    for g in glyphs:
        w, h = g.size
        lines.append('    <char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="%d" '
                     'yoffset="%d" xadvance="%d" page="%d" chnl="15"/>'
                     % (ord(g.char), g.x, g.y, w, h, g.xoffset, g.yoffset + ascent, g.xadvance,
                        g.page))
    lines.append("  </chars>")
    if kernings:
        lines.append('  <kernings count="%d">' % len(kernings))
        for first, second, amount in kernings:
            lines.append('    <kerning first="%d" second="%d" amount="%d"/>' % (first, second, amount))
        lines.append("  </kernings>")
    lines.append("</font>")
    return "\n".join(lines) + "\n"


SPACING = 2  # empty pixels between glyphs, so filtering never bleeds


def build(name, spec):
    """The .fnt text and the page images of one font source."""
    # Kerning comes from the face's layout tables, which only the shaping
    # layout (libraqm) applies.
    layout = ImageFont.Layout.RAQM if features.check("raqm") else ImageFont.Layout.BASIC
    face = ImageFont.truetype(spec["file"], spec["size"], layout_engine=layout)
    chars = sorted(set(ASCII + spec.get("extra", "")))
    glyphs = render_glyphs(face, chars)
    page_size, pages = pack([g.size for g in glyphs], SPACING, spec.get("max_page", 1024))
    images = [Image.new("RGBA", (page_size, page_size), (255, 255, 255, 0))
              for _ in range(1 + max((p for p, _, _ in pages), default=0))]
    for glyph, (page, x, y) in zip(glyphs, pages):
        glyph.page, glyph.x, glyph.y = page, x, y
        if glyph.image is not None:
            white = Image.new("RGBA", glyph.image.size, (255, 255, 255, 255))
            white.putalpha(glyph.image)
            images[page].paste(white, (x, y))
    text = fnt_xml(name, spec, face, glyphs, len(images), page_size, kerning_pairs(face, chars))
    return text, images


def generate(source, out):
    name = os.path.basename(source.rel)
    text, images = build(name, source.data)
    out.write("%s/%s.fnt" % (FOLDER, name), text)
    for page, image in enumerate(images):
        out.write_png("%s/%s_%d" % (FOLDER, name, page), image)
