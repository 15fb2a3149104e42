"""Plain pictures (no layer folder): each [[picture]] of a source names its
data-root path (without extension), its size and a drawing kind of KINDS."""

from .. import canvas

KINDS = {}


def kind(name):
    def register(function):
        KINDS[name] = function
        return function
    return register


@kind("backdrop")
def backdrop(spec):
    """A full picture of a vertical gradient with a soft vignette."""
    w, h = spec["w"], spec["h"]
    surf, ctx = canvas.surface(w, h)
    ctx.set_source(canvas.vertical_gradient(0, h, spec["top"], spec["bottom"]))
    ctx.paint()
    ctx.set_source(canvas.radial_gradient(w / 2, h / 2, max(w, h) * 0.7, (0, 0, 0, 0),
                                          (0, 0, 0, 0.55)))
    ctx.paint()
    return surf


def generate(source, out):
    for spec in source.data.get("picture", []):
        draw = KINDS.get(spec.get("kind"))
        if draw is None:
            raise ValueError("%s: unknown picture kind %r" % (spec.get("path"), spec.get("kind")))
        out.write_png(spec["path"], draw(spec))
