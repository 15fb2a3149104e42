#!/usr/bin/env python3
"""Generates one part of the game's data root from one source file.

    datagen.py <family> <source> <data root> <stamp>

<family> names a package under zdg/ (layouts, sprites, scenes, pictures,
fonts, sounds, music, fx); its generate(source, out) turns the source text into
files under the data root. The stamp lists every file written, so the next run
of the same job first removes what it wrote last time (a renamed layer leaves
no stale picture behind) and the build knows the job is done.
"""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zdg.output import Output  # noqa: E402
from zdg.source import Source  # noqa: E402

FAMILIES = ("layouts", "sprites", "scenes", "pictures", "fonts", "sounds", "music", "fx")


def main(argv):
    if len(argv) != 5 or argv[1] not in FAMILIES:
        sys.stderr.write(__doc__)
        return 2
    family, source_path, root, stamp = argv[1:]
    source = Source.load(source_path, family)
    out = Output(root, stamp)
    out.remove_previous()
    module = importlib.import_module("zdg." + family)
    module.generate(source, out)
    out.finish()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # one clear line instead of a trace in the build log
        if os.environ.get("ZENTH_DATAGEN_TRACE"):
            raise
        sys.stderr.write("datagen: %s: %s\n" % (" ".join(sys.argv[1:3]), error))
        sys.exit(1)
