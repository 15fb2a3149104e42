"""Writes a job's files under the data root and keeps its stamp."""

import os

from . import png


def check_relative(path):
    parts = path.split("/")
    if not path or path.startswith("/") or "\\" in path or ":" in parts[0] or ".." in parts \
            or "" in parts:
        raise ValueError("not a plain relative data path: %r" % path)


class Output:
    def __init__(self, root, stamp):
        self.root = root
        self.stamp = stamp
        self.written = []
        self.names = set()

    def remove_previous(self):
        """Removes the files the last run of this job wrote."""
        if not os.path.exists(self.stamp):
            return
        with open(self.stamp, encoding="utf-8") as f:
            for line in f:
                rel = line.rstrip("\n")
                if rel:
                    try:
                        os.remove(os.path.join(self.root, rel))
                    except FileNotFoundError:
                        pass
        os.remove(self.stamp)

    def write(self, rel, data):
        """Writes bytes (or text, as UTF-8 with LF) at a data-root path."""
        check_relative(rel)
        if rel in self.names:
            raise ValueError("%s written twice" % rel)
        self.names.add(rel)
        if isinstance(data, str):
            data = data.encode("utf-8")
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.written.append(rel)

    def write_png(self, rel, picture):
        """Writes a cairo surface or PIL image as PNG; rel has no extension."""
        self.write(rel + ".png", png.encode(picture))

    def finish(self):
        os.makedirs(os.path.dirname(os.path.abspath(self.stamp)), exist_ok=True)
        with open(self.stamp, "w", encoding="utf-8") as f:
            for rel in sorted(self.written):
                f.write(rel + "\n")
