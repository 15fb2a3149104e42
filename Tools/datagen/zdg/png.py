"""PNG encoding without time stamps or other varying chunks."""

import io

import cairo
from PIL import Image


def to_image(picture):
    """A PIL RGBA image from a cairo ARGB32 surface (premultiplied) or a PIL image."""
    if isinstance(picture, Image.Image):
        return picture.convert("RGBA") if picture.mode != "RGBA" else picture
    if isinstance(picture, cairo.ImageSurface):
        picture.flush()
        w, h = picture.get_width(), picture.get_height()
        # Cairo stores premultiplied native-endian ARGB: BGRA bytes on x86.
        return Image.frombuffer("RGBA", (w, h), bytes(picture.get_data()), "raw", "BGRa",
                                picture.get_stride(), 1)
    raise TypeError("not a picture: %r" % type(picture))


def size(picture):
    if isinstance(picture, Image.Image):
        return picture.size
    return picture.get_width(), picture.get_height()


def encode(picture):
    image = to_image(picture)
    buffer = io.BytesIO()
    image.save(buffer, "PNG", compress_level=9)
    return buffer.getvalue()
