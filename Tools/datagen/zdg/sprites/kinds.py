"""A table of drawing functions by kind name, filled by a decorator: the
sources name a kind, the generator module registers one function per kind."""


class Kinds:
    def __init__(self, what):
        self.what = what      # "frame", "animation", ...: named in errors
        self.table = {}

    def __call__(self, name):
        def register(function):
            self.table[name] = function
            return function
        return register

    def of(self, spec):
        """The function of a source table's kind; a clear error otherwise."""
        function = self.table.get(spec.get("kind"))
        if function is None:
            raise ValueError("%s %s: unknown kind %r" % (self.what, spec.get("name"), spec.get("kind")))
        return function
