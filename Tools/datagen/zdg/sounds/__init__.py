"""Sound effects: one recipe Data/src/sounds/<name>.toml gives
ostrel/data/sound/<name>.ogg, a mono Ogg Vorbis file.

A recipe sets the sound's length in seconds, its peak level and optionally a
room (reverb) and a final band, and lists layers. A layer is one voice of
zdg.synth played once or as a run of notes:

    length = 0.3
    peak = -6                          # dBFS of the loudest sample
    reverb = { time = 0.4, mix = 0.15 }
    band = [80, 12000]                 # Hz kept at the end

    [[layer]]
    voice = "fm"                       # tone, fm or noise
    notes = ["C6", "G6"]               # or note = "C6", or freq = 1046.5
    step = 0.06                        # seconds between notes (or times = [...])
    at = 0.0                           # start of the first note
    gate = 0.05                        # seconds held before the release
    attack = 0.001
    decay = 0.08
    ratio = 3.5
    index = 2.0

Every name is checked, so a misspelt parameter stops the job with a message.
"""

import zlib

import numpy as np

from ..audio import ogg, synth

SOUND_KEYS = frozenset(("length", "peak", "seed", "reverb", "band", "quality", "layer"))
LAYER_KEYS = synth.VOICE_PARAMS | {"voice", "note", "freq", "notes", "step", "times",
                                   "velocities", "at", "gate"}


def _onsets(layer, where):
    """(start seconds, frequency, velocity) of each note of a layer."""
    at = float(layer.get("at", 0.0))
    if "notes" in layer:
        notes = list(layer["notes"])
    else:
        notes = [layer.get("note", layer.get("freq", 440.0))]
    if "times" in layer:
        times = [at + float(t) for t in layer["times"]]
        if len(notes) == 1:
            notes = notes * len(times)
    else:
        step = float(layer.get("step", 0.0))
        times = [at + i * step for i in range(len(notes))]
    if len(times) != len(notes):
        raise ValueError("%s: %d notes but %d times" % (where, len(notes), len(times)))
    velocities = list(layer.get("velocities", [1.0] * len(times)))
    if len(velocities) != len(times):
        raise ValueError("%s: %d velocities for %d notes" % (where, len(velocities), len(times)))
    return [(t, synth.note_freq(f), float(v)) for t, f, v in zip(times, notes, velocities)]


def render(data, name):
    """The mono samples of a recipe, peak-normalised; name seeds its noise."""
    synth.check_names(data, SOUND_KEYS, name)
    length = float(data["length"])
    n = synth.samples(length)
    if n <= 0:
        raise ValueError("%s: length must be above 0" % name)
    rng = np.random.default_rng(int(data.get("seed", zlib.crc32(name.encode("utf-8")))))
    mix = np.zeros(n)
    for number, layer in enumerate(data.get("layer", [])):
        where = "%s: layer %d" % (name, number + 1)
        synth.check_names(layer, LAYER_KEYS, where)
        params = {k: v for k, v in layer.items() if k in synth.VOICE_PARAMS}
        for start, freq, velocity in _onsets(layer, where):
            begin = synth.samples(start)
            if begin >= n:
                raise ValueError("%s: a note starts after the sound's end" % where)
            gate = float(layer.get("gate", length - start - params.get("release", 0.02)))
            note = synth.render_note(layer.get("voice", "tone"), freq, max(gate, 0.0),
                                     velocity, params, rng)[:n - begin]
            mix[begin:begin + len(note)] += note
    mix = synth.room(mix, data.get("reverb"), rng, name)
    low, high = data.get("band", [20.0, synth.RATE / 2])
    mix = synth.spectral_filter(mix, float(low), float(high), 0.5)
    mix = synth.fade(synth.remove_dc(mix), 0.002, min(0.015, length / 4))
    return synth.normalise(mix, float(data.get("peak", -3.0)), name)


def generate(source, out):
    ogg.write(out, "ostrel/data/sound/%s.ogg" % source.rel, render(source.data, source.rel),
              source.data.get("quality", 4))
