"""Music: one recipe Data/src/music/<track>.toml gives
ostrel/data/music/<track>.ogg, a stereo Ogg Vorbis loop.

A recipe is a small sequencer song: a tempo, a length in bars, instruments
made of zdg.synth voices, and tracks that play an instrument from a pattern
of steps. The loop is seamless: whatever still sounds at the end (held
notes, releases, the room) is folded back onto the start, and every filter
and the reverb work circularly, so the last sample leads into the first.

    tempo = 96                 # beats per minute
    bars = 8
    beats = 4                  # beats per bar
    peak = -3                  # dBFS
    reverb = { time = 1.8, mix = 0.3 }

    [instrument.keys]
    voice = "fm"               # one voice, or layers = [{voice = ...}, ...]
    ratio = 1.0
    index = 1.5
    decay = 0.6
    pan = -0.3                 # -1 left .. 1 right
    band = [80, 6000]          # Hz kept of the instrument's sum
    legato = 0.9               # share of a note's steps it is held

    [[track]]
    instrument = "keys"
    step = 0.5                 # beats per token
    parts = { a = "C4 E4 G4 - | C5 . G4 .", b = "..." }
    order = "a a b a"          # or pattern = "..." for the whole loop

A token is a note ("C4", a chord "C4+E4+G4", "x" or "o" for the
instrument's own pitch at full or soft strength), a rest ".", or "-" holding
the previous note one step more; "*0.6" after a note sets its strength, "|"
only marks bars. The tokens of a track fill the loop exactly.
"""

import zlib

import numpy as np

from ..audio import ogg, synth
from .patterns import parse_track

SONG_KEYS = frozenset(("tempo", "bars", "beats", "peak", "seed", "reverb", "quality",
                       "instrument", "track"))
INSTRUMENT_KEYS = frozenset(("pan", "band", "legato", "layers", "note", "freq", "voice",
                             "transpose")) | synth.VOICE_PARAMS
LAYER_KEYS = frozenset(("voice", "transpose", "note", "freq")) | synth.VOICE_PARAMS
TRACK_KEYS = frozenset(("instrument", "step", "parts", "order", "pattern", "velocity",
                        "swing", "octave"))


def loop_length(data):
    """Samples in the loop: bars x beats at the tempo."""
    seconds = data["bars"] * data.get("beats", 4) * 60.0 / data["tempo"]
    return synth.samples(seconds)


class Instrument:
    def __init__(self, name, table):
        synth.check_names(table, INSTRUMENT_KEYS, "instrument " + name)
        self.name = name
        self.pan = float(table.get("pan", 0.0))
        self.band = table.get("band")
        self.legato = float(table.get("legato", 0.9))
        own = table.get("note", table.get("freq"))
        self.own_freq = synth.note_freq(own) if own is not None else None
        if "layers" in table:
            layers = table["layers"]
        else:
            layers = [{k: v for k, v in table.items() if k in LAYER_KEYS}]
        self.layers = []
        for number, layer in enumerate(layers):
            synth.check_names(layer, LAYER_KEYS, "instrument %s layer %d" % (name, number + 1))
            fixed = layer.get("note", layer.get("freq"))
            self.layers.append((layer.get("voice", "tone"),
                                float(layer.get("transpose", 1.0)),
                                synth.note_freq(fixed) if fixed is not None else None,
                                {k: v for k, v in layer.items() if k in synth.VOICE_PARAMS}))
        self.cache = {}

    def render(self, freq, gate, rng):
        """One note at strength 1; the same pitch and length are made once
        and reused, as a sampler would."""
        key = (round(freq, 3), synth.samples(gate))
        if key not in self.cache:
            parts = []
            for voice, transpose, fixed, params in self.layers:
                pitch = fixed if fixed is not None else freq * transpose
                parts.append(synth.render_note(voice, pitch, gate, 1.0, params, rng))
            size = max(len(p) for p in parts)
            note = np.zeros(size)
            for p in parts:
                note[:len(p)] += p
            self.cache[key] = note
        return self.cache[key]


def _place(buffer, note, at):
    """Adds note into the loop buffer from sample at, wrapping past the end."""
    n = len(buffer)
    at %= n
    while len(note):
        room = min(len(note), n - at)
        buffer[at:at + room] += note[:room]
        note = note[room:]
        at = 0


def render(data, name):
    """The stereo samples (2, n) of a song recipe, peak-normalised; name seeds
    its noise."""
    synth.check_names(data, SONG_KEYS, name)
    n = loop_length(data)
    if n <= 0:
        raise ValueError("%s: the loop is empty" % name)
    beat = 60.0 / data["tempo"]
    total_beats = data["bars"] * data.get("beats", 4)
    rng = np.random.default_rng(int(data.get("seed", zlib.crc32(name.encode("utf-8")))))
    instruments = {key: Instrument(key, table)
                   for key, table in sorted(data.get("instrument", {}).items())}
    sums = {key: np.zeros(n) for key in instruments}
    for number, track in enumerate(data.get("track", [])):
        where = "%s: track %d" % (name, number + 1)
        synth.check_names(track, TRACK_KEYS, where)
        instrument = instruments.get(track.get("instrument"))
        if instrument is None:
            raise ValueError("%s: unknown instrument %r" % (where, track.get("instrument")))
        for event in parse_track(track, total_beats, instrument.own_freq, where):
            gate = event.beats * beat * instrument.legato
            note = instrument.render(event.freq, gate, rng) * event.velocity
            _place(sums[instrument.name], note, synth.samples(event.start * beat))
    mix = np.zeros((2, n))
    for key, instrument in instruments.items():
        part = sums[key]
        if instrument.band:
            part = synth.spectral_filter(part, float(instrument.band[0]),
                                         float(instrument.band[1]), 0.5, circular=True)
        mix += synth.pan(part, instrument.pan)
    mix = synth.room(mix, data.get("reverb"), rng, name, circular=True)
    mix = synth.remove_dc(mix, circular=True)
    return synth.normalise(mix, float(data.get("peak", -3.0)), name)


def generate(source, out):
    ogg.write(out, "ostrel/data/music/%s.ogg" % source.rel, render(source.data, source.rel),
              source.data.get("quality", 4))
