import os
import tempfile
import unittest

import numpy as np

from zdg import music, sounds
from zdg.audio import ogg, synth
from zdg.output import Output
from zdg.source import Source

DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "Data"))

CHIME = {
    "length": 0.25,
    "peak": -6,
    "reverb": {"time": 0.2, "mix": 0.2},
    "layer": [
        {"voice": "fm", "notes": ["E6", "B6"], "step": 0.05, "ratio": 3.5, "index": 1.0,
         "decay": 0.1},
        {"voice": "noise", "low": 3000, "high": 9000, "decay": 0.02, "grains": 80},
    ],
}

# Two bars at 120 beats per minute (4 s); the pad's chord is held from the
# second bar across the loop's end into the first, and a drum hits every beat.
LOOP = {
    "tempo": 120,
    "bars": 2,
    "beats": 4,
    "reverb": {"time": 0.8, "mix": 0.3},
    "instrument": {
        "pad": {"voice": "tone", "wave": "saw", "count": 6, "attack": 0.2, "release": 0.6,
                "legato": 1.0},
        "drum": {"freq": 90, "legato": 0.5,
                 "layers": [{"voice": "tone", "glide": 0.5, "decay": 0.1, "release": 0.05}]},
    },
    "track": [
        {"instrument": "pad", "step": 4, "pattern": "A3+E4 | C4+G4"},
        {"instrument": "drum", "step": 1, "parts": {"a": "x o x o"}, "order": "a a"},
    ],
}


def generate(module, family, data, rel):
    """The bytes a job writes for a source, run in a fresh data root."""
    with tempfile.TemporaryDirectory() as root:
        out = Output(root, os.path.join(root, "job.stamp"))
        module.generate(Source(os.path.join(root, rel + ".toml"), family, data, rel), out)
        out.finish()
        (path,) = out.written
        with open(os.path.join(root, path), "rb") as f:
            return path, f.read()


def join_jump(x):
    """How sharply the loop's end turns into its start (the second difference
    across the join), and the sharpest turn just before and after it."""
    ring = np.concatenate([x[:, -300:], x[:, :300]], axis=1)
    d2 = np.abs(np.diff(ring, 2, axis=1))
    return d2[:, 297:301].max(), np.concatenate([d2[:, :290], d2[:, 308:]], axis=1).max()


class SoundTest(unittest.TestCase):
    def test_same_recipe_same_bytes_and_its_length(self):
        path, first = generate(sounds, "sounds", CHIME, "chime")
        _, second = generate(sounds, "sounds", CHIME, "chime")
        self.assertEqual(path, "ostrel/data/sound/chime.ogg")
        self.assertEqual(first, second)
        decoded = ogg.decode(first, 1)
        self.assertEqual(decoded.shape[1], synth.samples(CHIME["length"]))

    def test_decoded_peak_stays_under_the_limit(self):
        loud = dict(CHIME, peak=0.0)
        _, data = generate(sounds, "sounds", loud, "loud")
        decoded = ogg.decode(data, 1)
        self.assertLessEqual(ogg.peak_db(decoded), ogg.PEAK_LIMIT_DB)
        self.assertGreater(ogg.peak_db(decoded), ogg.PEAK_LIMIT_DB - 3.0)
        self.assertLess(abs(float(np.mean(decoded))), 1e-3)

    def test_misspelt_names_are_refused(self):
        for bad in (dict(CHIME, lenght=1.0),
                    dict(CHIME, layer=[{"voice": "fm", "deacy": 0.1}]),
                    dict(CHIME, layer=[{"voice": "organ"}]),
                    dict(CHIME, layer=[{"notes": ["C4", "D4"], "times": [0.0]}])):
            with self.assertRaises(ValueError):
                sounds.render(bad, "bad")


class MusicTest(unittest.TestCase):
    def test_loop_is_seamless(self):
        x = music.render(LOOP, "loop")
        self.assertEqual(x.shape, (2, synth.samples(4.0)))
        # The chord still sounds at the end, so a cut there would be a click.
        self.assertGreater(np.abs(x[:, -200:]).max(), 0.1)
        join, around = join_jump(x)
        self.assertLessEqual(join, around)

    def test_same_recipe_same_bytes_and_its_length(self):
        path, first = generate(music, "music", LOOP, "loop")
        _, second = generate(music, "music", LOOP, "loop")
        self.assertEqual(path, "ostrel/data/music/loop.ogg")
        self.assertEqual(first, second)
        self.assertEqual(ogg.decode(first, 2).shape, (2, synth.samples(4.0)))

    def test_tracks_must_fill_the_loop(self):
        for pattern in ("A3+E4", "A3+E4 | C4 | G4", "A3+E4 | H4"):
            song = dict(LOOP, track=[{"instrument": "pad", "step": 4, "pattern": pattern}])
            with self.assertRaises(ValueError):
                music.render(song, "bad")

    def test_held_steps_lengthen_the_note(self):
        from zdg.music.patterns import parse_track
        events = parse_track({"step": 0.5, "pattern": "C4 - - . | E4+G4 - x*0.5 ."}, 4.0,
                             110.0, "t")
        self.assertEqual([(e.start, e.beats, e.velocity) for e in events],
                         [(0.0, 1.5, 1.0), (2.0, 1.0, 1.0), (2.0, 1.0, 1.0), (3.0, 0.5, 0.5)])
        self.assertAlmostEqual(events[0].freq, synth.note_freq("C4"))
        self.assertEqual(events[3].freq, 110.0)


class SoundSheetTest(unittest.TestCase):
    """The shipped sheet defines every tag the game plays, with a recipe
    behind every file it names."""

    TOWERS = [line * 10000 + tier for line in (1, 2, 3, 4) for tier in (0, 1, 2, 100, 200)]
    AMMO = [2001, 2002, 2003, 2101, 2102, 2103, 2104, 2901, 3000, 3001, 3002, 3003, 3004]
    UNITS = list(range(23)) + [36, 37, 38, 39]
    TIERS = [101, 201, 104, 204, 30, 31, 32, 33, 111, 211, 112, 212]

    def test_every_tag_has_a_generated_file(self):
        with open(os.path.join(DATA, "ostrel", "sounds_sheet.csv"), "rb") as f:
            text = f.read().decode("utf-8")
        self.assertNotIn("\r", text)
        self.assertNotIn(" ", text)
        self.assertTrue(text.endswith("\n"))
        files = {}
        for line in text.split("\n")[:-1]:
            fields = line.split(";")
            self.assertEqual(len(fields), 4, line)
            self.assertNotIn(fields[0], files, "tag twice: " + line)
            files[fields[0]] = fields[1]
        tags = ["simple", "buildTower", "sellTower", "buySpot", "upgradeTower", "context_in",
                "context_out", "winSound", "loseSound", "teleportEnemy"]
        tags += ["tower%dshot" % i for i in self.TOWERS] + ["ammo%dhit" % i for i in self.AMMO]
        tags += ["enemy%dhit" % i for i in self.UNITS]
        tags += ["enemy%ddie" % i for i in self.UNITS + self.TIERS]
        tags += ["spell%d" % i for i in range(5)]
        for tag in tags:
            self.assertTrue(files.get(tag), "no file for " + tag)
        recipes = {name[:-5] for name in os.listdir(os.path.join(DATA, "src", "sounds"))}
        self.assertEqual(set(files.values()), recipes)


if __name__ == "__main__":
    unittest.main()
