"""Plain pictures (no layer folder): each [[picture]] of a source names its
data-root path (without extension) and a drawing kind, with that kind's
parameters. The kinds and the look are those of the UI layouts
(zdg.layouts.kinds, Data/src/ui_theme.toml), so splash pages, the loading
picture and the spell icons match the screens."""

from ..layouts import kinds
from ..layouts.theme import Theme


def generate(source, out):
    theme = Theme.for_source(source)
    for spec in source.data.get("picture", []):
        if "path" not in spec or "kind" not in spec:
            raise ValueError("a [[picture]] names its path and kind: %r" % spec)
        out.write_png(spec["path"], kinds.draw(spec, theme, key="kind"))
