"""Writes many pictures faster: stands in for an Output while a layer folder
is written, passes text straight through and encodes the pictures on a few
threads (the PNG encoder releases the interpreter lock while it compresses).
Each file gets the same bytes as when written one by one; only the time
changes."""

from concurrent.futures import ThreadPoolExecutor

from .. import png

THREADS = 4


class PngBatch:
    def __init__(self, out):
        self.out = out
        self.pending = []

    def write(self, rel, data):
        self.out.write(rel, data)

    def write_png(self, rel, picture):
        self.pending.append((rel, picture))

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        if kind is None:
            self.flush()

    def flush(self):
        pictures = [picture for _, picture in self.pending]
        with ThreadPoolExecutor(THREADS) as pool:
            encoded = list(pool.map(png.encode, pictures))
        for (rel, _), data in zip(self.pending, encoded):
            self.out.write(rel + ".png", data)
        self.pending = []
