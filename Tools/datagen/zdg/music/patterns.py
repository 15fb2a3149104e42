"""Step patterns of a music track: the text of its tokens to timed notes."""

from collections import namedtuple

from ..audio import synth

# start and length in beats; freq in Hz; velocity 0..1.
Event = namedtuple("Event", "start beats freq velocity")

SOFT = 0.55


def _tokens(track, where):
    if "pattern" in track:
        text = track["pattern"]
    else:
        parts = track.get("parts", {})
        names = track.get("order", "").split()
        missing = [name for name in names if name not in parts]
        if missing or not names:
            raise ValueError("%s: order names no part or an unknown one (%s)"
                             % (where, ", ".join(missing)))
        text = " ".join(parts[name] for name in names)
    return text.replace("|", " ").split()


def _pitches(token, own_freq, shift, where):
    """(frequencies, velocity) of a note or chord token."""
    velocity = 1.0
    if "*" in token:
        token, _, strength = token.partition("*")
        velocity = float(strength)
    if token in ("x", "o"):
        if own_freq is None:
            raise ValueError("%s: %r needs an instrument with its own note" % (where, token))
        return [own_freq], velocity * (1.0 if token == "x" else SOFT)
    try:
        freqs = [synth.note_freq(name) * 2.0 ** shift for name in token.split("+")]
    except ValueError as error:
        raise ValueError("%s: %s" % (where, error)) from None
    return freqs, velocity


def parse_track(track, total_beats, own_freq, where):
    """The events of a track, checked to fill total_beats exactly."""
    step = float(track.get("step", 1.0))
    if step <= 0:
        raise ValueError("%s: step must be above 0" % where)
    tokens = _tokens(track, where)
    if abs(len(tokens) * step - total_beats) > 1e-6:
        raise ValueError("%s: %d steps of %g beats make %g beats, the loop has %g"
                         % (where, len(tokens), step, len(tokens) * step, total_beats))
    gain = float(track.get("velocity", 1.0))
    swing = float(track.get("swing", 0.0))
    shift = int(track.get("octave", 0))
    events = []
    current = []  # [start, steps, freq, velocity] of the notes still held
    for index, token in enumerate(tokens):
        if token == "-":
            for note in current:
                note[1] += 1
            continue
        events.extend(current)
        current = []
        if token == ".":
            continue
        freqs, velocity = _pitches(token, own_freq, shift, where)
        start = index * step + (swing * step if index % 2 else 0.0)
        current = [[start, 1, f, velocity * gain] for f in freqs]
    events.extend(current)
    return [Event(start, steps * step, freq, velocity) for start, steps, freq, velocity in events]
