#!/usr/bin/env python3
"""Composes a generated layer folder into one picture of the 1366 x 768
canvas, to look at a layout the way the screen puts it together.

    preview_layout.py <data root> <layer folder> <out.png> [options]

Pictures are pasted at their (x, y) in layers.xml order (the design area's
corner is at 171, 0 of the picture); layers without a picture are outlined
and named. Grouped buttons show their normal skin on their position.

    --skip a,b     leave out layers whose names start with a or b
    --only a,b     keep only layers whose names start with a or b
    --over         show grouped buttons with their over skin
    --no-boxes     do not outline layers without a picture
"""

import argparse
import os
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

LEFT = 171


def layers(folder):
    root = ET.parse(os.path.join(folder, "layers.xml")).getroot()
    for layer in root:
        yield {"name": layer.get("name"), "x": int(layer.get("x")), "y": int(layer.get("y")),
               "w": int(layer.get("width")), "h": int(layer.get("height"))}


def picture(folder, name):
    path = os.path.join(folder, name + ".png")
    return Image.open(path).convert("RGBA") if os.path.exists(path) else None


def paste(canvas, image, x, y):
    """The canvas with a picture blended in at design coordinates (x, y)."""
    sheet = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    sheet.paste(image, (LEFT + x, y))
    return Image.alpha_composite(canvas, sheet)


def keep(name, only, skip):
    if only and not any(name.startswith(p) for p in only):
        return False
    return not any(name.startswith(p) for p in skip)


def compose(folder, only=(), skip=(), over=False, boxes=True):
    canvas = Image.new("RGBA", (1366, 768), (40, 44, 52, 255))
    draw = ImageDraw.Draw(canvas)  # a checker shows what is left transparent
    for x in range(0, 1366, 32):
        for y in range(0, 768, 32):
            if (x // 32 + y // 32) % 2:
                draw.rectangle([x, y, x + 31, y + 31], fill=(50, 54, 62, 255))
    outlines = []
    skins = []        # grouped buttons' skins go on top of their groups' own pictures
    for layer in layers(folder):
        name = layer["name"]
        if not keep(name, only, skip):
            continue
        parts = name.split("/")
        image = picture(folder, name)
        if len(parts) == 3 and parts[0] == "button" and parts[2] == "pos":
            prefix = parts[1].split("_")[0]
            skin = picture(folder, "button/%s_%s" % (prefix, "over" if over else "normal"))
            if skin is not None:
                cx, cy = layer["x"] + layer["w"] // 2, layer["y"] + layer["h"] // 2
                skins.append((skin, cx - skin.width // 2, cy - skin.height // 2))
        if image is not None:
            canvas = paste(canvas, image, layer["x"], layer["y"])
        elif boxes:
            outlines.append(layer)
    for skin, x, y in skins:
        canvas = paste(canvas, skin, x, y)
    draw = ImageDraw.Draw(canvas)
    for layer in outlines:
        x0, y0 = LEFT + layer["x"], layer["y"]
        draw.rectangle([x0, y0, x0 + max(1, layer["w"]) - 1, y0 + max(1, layer["h"]) - 1],
                       outline=(0, 255, 255, 255))
        draw.text((x0 + 3, y0 + 2), layer["name"], fill=(0, 255, 255, 255))
    draw.rectangle([LEFT, 0, LEFT + 1023, 767], outline=(255, 0, 255, 160))
    return canvas


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root")
    parser.add_argument("folder")
    parser.add_argument("out")
    parser.add_argument("--only", default="")
    parser.add_argument("--skip", default="")
    parser.add_argument("--over", action="store_true")
    parser.add_argument("--no-boxes", action="store_true")
    args = parser.parse_args()
    split = lambda text: [p for p in text.split(",") if p]  # noqa: E731
    image = compose(os.path.join(args.root, args.folder), split(args.only), split(args.skip),
                    args.over, not args.no_boxes)
    image.save(args.out)


if __name__ == "__main__":
    main()
