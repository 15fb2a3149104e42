"""A generator's source: a TOML file under Data/src/<family>/."""

import os
import tomllib


class Source:
    def __init__(self, path, family, data, rel):
        self.path = path      # the file itself
        self.family = family
        self.data = data      # the parsed TOML table
        self.rel = rel        # path below Data/src/<family>/ without ".toml"
        # Data/ itself: "depends" entries and level files are read from here.
        self.data_dir = os.path.normpath(os.path.join(os.path.dirname(path),
                                                      *([".."] * (rel.count("/") + 2))))

    @staticmethod
    def load(path, family):
        with open(path, "rb") as f:
            data = tomllib.load(f)
        norm = os.path.abspath(path).replace(os.sep, "/")
        marker = "/src/%s/" % family
        at = norm.rfind(marker)
        if at < 0 or not norm.endswith(".toml"):
            raise ValueError("%s is not a source of Data/src/%s/" % (path, family))
        rel = norm[at + len(marker):-len(".toml")]
        return Source(path, family, data, rel)

    def data_file(self, rel_path):
        """A text file of the data set by its data-root path (Data/<rel_path>)."""
        return os.path.join(self.data_dir, rel_path)
