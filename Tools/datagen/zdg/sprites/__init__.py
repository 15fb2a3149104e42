"""Sprite containers and other sprite pictures. A source names its
generator module of this package (generator = "units", "towers", ...), whose
generate(source, out) does the work."""

import importlib


def generate(source, out):
    name = source.data.get("generator")
    if not name or not name.isidentifier():
        raise ValueError("a sprites source names its generator (generator = \"...\")")
    importlib.import_module(__name__ + "." + name).generate(source, out)
