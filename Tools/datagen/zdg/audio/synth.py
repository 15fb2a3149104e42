"""Sound synthesis over numpy, shared by the sound and music generators.

A voice turns one note (frequency, length, loudness and the voice's own
parameters) into mono samples at RATE: additive partials, two-operator FM,
band-passed noise, each under an attack / decay / release envelope. Noise
comes from a numpy generator the caller seeds, so the same recipe always
gives the same samples. Filters work on the spectrum (no per-sample loops):
a fixed mask over a whole signal, or a moving band over short overlapping
frames. The reverb convolves with a decaying noise burst, linearly for
sounds and circularly for music loops, whose tails then wrap onto the start.
"""

import math

import numpy as np

RATE = 44100

_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_freq(note):
    """Hz of a note name ("A4" is 440, "C#5", "Eb3") or of a number of Hz."""
    if isinstance(note, (int, float)):
        return float(note)
    text = note.strip()
    if not text or text[0].upper() not in _STEPS:
        raise ValueError("not a note name: %r" % note)
    step = _STEPS[text[0].upper()]
    rest = text[1:]
    while rest[:1] in ("#", "b"):
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise ValueError("not a note name: %r" % note) from None
    return 440.0 * 2.0 ** ((step + 12 * (octave - 4)) / 12.0)


def samples(seconds):
    return max(0, int(round(seconds * RATE)))


def db(value):
    """Linear gain of a level in dB."""
    return 10.0 ** (value / 20.0)


# ---------------------------------------------------------------- envelopes

def envelope(n, gate, attack=0.005, decay=0.0, sustain=1.0, release=0.02):
    """Gain over n samples: a linear attack, then an exponential fall with time
    constant decay towards sustain (no fall when decay is 0), and from the gate
    (seconds) on a cosine release to silence. Past gate + release it is 0."""
    t = np.arange(n) / RATE
    gain = np.ones(n)
    if attack > 0:
        gain = np.minimum(1.0, t / attack)
    if decay > 0:
        after = np.maximum(0.0, t - attack)
        gain = gain * (sustain + (1.0 - sustain) * np.exp(-after / decay))
    if release > 0:
        into = np.clip((t - gate) / release, 0.0, 1.0)
        gain = gain * 0.5 * (1.0 + np.cos(np.pi * into))
    else:
        gain = gain * (t < gate)
    return gain


def _shape(n, p, gate):
    return envelope(n, gate, p.get("attack", 0.005), p.get("decay", 0.0),
                    p.get("sustain", 0.0 if p.get("decay", 0.0) > 0 else 1.0),
                    p.get("release", 0.02))


# ------------------------------------------------------------------ pitch

def frequency_curve(n, freq, p):
    """Frequency per sample: glide towards freq * p["glide"] (a ratio) with
    time constant glide_time, or linearly in pitch over glide_time when
    glide_curve is "linear"; an optional vibrato of (rate Hz, depth cents)."""
    t = np.arange(n) / RATE
    f = np.full(n, float(freq))
    ratio = p.get("glide", 1.0)
    if ratio != 1.0:
        span = max(p.get("glide_time", 0.1), 1e-4)
        if p.get("glide_curve", "exp") == "linear":
            f = freq * ratio ** np.clip(t / span, 0.0, 1.0)
        else:
            f = freq * ratio ** (1.0 - np.exp(-t / span))
    vibrato = p.get("vibrato")
    if vibrato:
        rate, cents = vibrato[0], vibrato[1]
        delay = vibrato[2] if len(vibrato) > 2 else 0.0
        depth = cents * np.clip((t - delay) / 0.2, 0.0, 1.0)
        f = f * 2.0 ** (depth * np.sin(2 * np.pi * rate * t) / 1200.0)
    return f


def _phase(f):
    """Running phase in radians of a frequency curve, 0 at the first sample."""
    phase = np.cumsum(f) * (2 * np.pi / RATE)
    return phase - phase[0] if len(phase) else phase


# ------------------------------------------------------------------ voices

def _partials(p):
    """(ratio, amplitude, decay factor) of an additive voice."""
    if "partials" in p:
        out = []
        for item in p["partials"]:
            out.append((float(item[0]), float(item[1]), float(item[2]) if len(item) > 2 else 1.0))
        return out
    if "harmonics" in p:
        return [(k + 1.0, float(a), 1.0) for k, a in enumerate(p["harmonics"])]
    if p.get("wave") == "saw":
        count = int(p.get("count", 16))
        return [(k, 1.0 / k, 1.0) for k in range(1, count + 1)]
    if p.get("wave") == "square":
        count = int(p.get("count", 16))
        return [(k, 1.0 / k, 1.0) for k in range(1, count + 1, 2)]
    return [(1.0, 1.0, 1.0)]


def voice_tone(n, freq, gate, p, rng):
    """Additive partials; each partial k decays tilt times faster per step
    above the first, as plucked and struck things do. unison adds detuned
    copies (cents apart) for a wider, softer tone."""
    f = frequency_curve(n, freq, p)
    t = np.arange(n) / RATE
    decay = p.get("decay", 0.0)
    tilt = p.get("tilt", 0.0)
    unison = int(p.get("unison", 1))
    spread = p.get("detune", 0.0)
    out = np.zeros(n)
    for u in range(unison):
        cents = spread * (u - (unison - 1) / 2.0) if unison > 1 else 0.0
        phase = _phase(f * 2.0 ** (cents / 1200.0)) + rng.uniform(0, 2 * np.pi) * (unison > 1)
        for index, (ratio, amp, factor) in enumerate(_partials(p)):
            if ratio * freq * max(1.0, p.get("glide", 1.0)) >= RATE * 0.45:
                continue
            part = amp * np.sin(ratio * phase)
            if decay > 0 and (factor != 1.0 or tilt > 0):
                # The envelope below gives every partial the main decay; a
                # faster one is the remaining factor.
                own = decay / (factor * (1.0 + tilt * index))
                part = part * np.exp(-t / own + t / decay)
            out += part
    return out / max(1, unison) * _shape(n, p, gate)


def voice_fm(n, freq, gate, p, rng):
    """Two operators: a sine carrier (ratio_c) whose phase a sine modulator
    (ratio) moves by index, the index falling to index_end with time constant
    index_decay: bells, keys, plucks and metallic hits."""
    f = frequency_curve(n, freq, p)
    t = np.arange(n) / RATE
    phase = _phase(f)
    index = p.get("index", 1.0)
    index_end = p.get("index_end", 0.0)
    span = p.get("index_decay", 0.0)
    depth = index_end + (index - index_end) * np.exp(-t / span) if span > 0 else np.full(n, index)
    mod = np.sin(p.get("ratio", 1.0) * phase)
    out = np.sin(p.get("ratio_c", 1.0) * phase + depth * mod)
    return out * _shape(n, p, gate)


def voice_noise(n, freq, gate, p, rng):
    """Noise in a band from low to high Hz, moving to low_end and high_end over
    the sound (for whooshes and sweeps); grains > 0 breaks it into that many
    short crackles per second, each falling with grain_decay."""
    x = rng.standard_normal(n)
    grains = p.get("grains", 0.0)
    if grains > 0:
        x = x * grain_train(n, grains, p.get("grain_decay", 0.01), rng)
    low, high = p.get("low", 20.0), p.get("high", RATE / 2)
    x = band_filter(x, low, high, p.get("low_end", low), p.get("high_end", high),
                    p.get("edge", 0.5))
    x = x / (np.sqrt(np.mean(x * x)) + 1e-12) * 0.35
    return x * _shape(n, p, gate)


VOICES = {"tone": voice_tone, "fm": voice_fm, "noise": voice_noise}

# Every parameter a voice reads; recipes are checked against it, so a
# misspelt name is an error rather than a silent default.
VOICE_PARAMS = frozenset((
    "attack", "decay", "sustain", "release", "gain",
    "glide", "glide_time", "glide_curve", "vibrato",
    "partials", "harmonics", "wave", "count", "tilt", "unison", "detune",
    "ratio", "ratio_c", "index", "index_end", "index_decay",
    "low", "high", "low_end", "high_end", "edge", "grains", "grain_decay"))


def check_names(table, known, where):
    """Refuses a recipe table holding names nothing reads."""
    unknown = sorted(set(table) - known)
    if unknown:
        raise ValueError("%s: unknown %s" % (where, ", ".join(unknown)))


def render_note(kind, freq, gate, velocity, p, rng):
    """One note of a voice: gate seconds held, then its release."""
    draw = VOICES.get(kind)
    if draw is None:
        raise ValueError("unknown voice %r (known: %s)" % (kind, ", ".join(sorted(VOICES))))
    n = samples(gate + p.get("release", 0.02))
    if n == 0:
        return np.zeros(0)
    return draw(n, freq, gate, p, rng) * velocity * db(p.get("gain", 0.0))


def grain_train(n, density, decay, rng):
    """A gain made of short clicks at random times (density per second) with
    random strengths, each falling exponentially."""
    count = rng.poisson(density * n / RATE)
    impulses = np.zeros(n)
    if count:
        at = rng.integers(0, n, count)
        np.add.at(impulses, at, rng.uniform(0.3, 1.0, count))
    kernel = np.exp(-np.arange(samples(decay * 6) + 1) / max(1.0, decay * RATE))
    return fft_convolve(impulses, kernel)[:n]


# ------------------------------------------------------------------ filters

def _band_mask(freqs, low, high, edge):
    """1 inside low..high Hz, falling smoothly over edge octaves outside."""
    logs = np.log2(np.maximum(freqs, 1.0))
    edge = max(edge, 1e-3)
    up = np.clip((logs - (math.log2(max(low, 1.0)) - edge)) / edge, 0.0, 1.0)
    down = np.clip(((math.log2(max(high, 1.0)) + edge) - logs) / edge, 0.0, 1.0)
    return (up * up * (3 - 2 * up)) * (down * down * (3 - 2 * down))


def fft_size(n):
    """The smallest size of at least n made of the factors 2, 3 and 5, which
    the FFT handles fast (a loop's own length may hold a large prime)."""
    best = 1 << max(0, (n - 1).bit_length())
    fives = 1
    while fives < best:
        threes = fives
        while threes < best:
            size = threes
            while size < n:
                size *= 2
            best = min(best, size)
            threes *= 3
        fives *= 5
    return best


def spectral_filter(x, low=20.0, high=RATE / 2, edge=0.5, circular=False):
    """A fixed band over the whole signal. Linear unless circular, which keeps
    a loop's end joined to its start."""
    n = len(x)
    if n == 0:
        return x
    if circular:
        # The band as a centred FIR of 1.5 s, wrapped round the loop.
        size = 65536
        kernel = np.fft.irfft(_band_mask(np.fft.rfftfreq(size, 1.0 / RATE), low, high, edge),
                              size)
        kernel = np.roll(kernel, size // 2) * np.hanning(size)
        return np.roll(fft_convolve(x, kernel, circular=True), -(size // 2))
    size = fft_size(n + min(8192, n))
    spectrum = np.fft.rfft(x, size)
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    return np.fft.irfft(spectrum * _band_mask(freqs, low, high, edge), size)[:n]


def band_filter(x, low, high, low_end, high_end, edge=0.5, frame=1024):
    """A band moving from (low, high) to (low_end, high_end), evenly in pitch,
    over the signal: overlapping frames, each with its own mask."""
    if low == low_end and high == high_end:
        return spectral_filter(x, low, high, edge)
    n = len(x)
    hop = frame // 2
    count = n // hop + 2
    padded = np.concatenate([np.zeros(hop), x, np.zeros(count * hop + frame - n - hop)])
    window = np.sqrt(0.5 - 0.5 * np.cos(2 * np.pi * np.arange(frame) / frame))
    index = np.arange(frame)[None, :] + hop * np.arange(count)[:, None]
    frames = np.fft.rfft(padded[index] * window, axis=1)
    along = np.clip((np.arange(count) * hop) / max(1, n), 0.0, 1.0)
    freqs = np.fft.rfftfreq(frame, 1.0 / RATE)
    masks = np.empty((count, len(freqs)))
    for i, k in enumerate(along):
        masks[i] = _band_mask(freqs, low * (low_end / low) ** k, high * (high_end / high) ** k,
                              edge)
    pieces = np.fft.irfft(frames * masks, frame, axis=1) * window
    out = np.zeros(len(padded))
    np.add.at(out, index, pieces)
    return out[hop:hop + n]


def fft_convolve(x, kernel, circular=False):
    """x convolved with kernel: the first len(x) + len(kernel) - 1 samples, or
    with circular the kernel wrapped round a loop of len(x)."""
    n = len(x)
    if circular and len(kernel) > n:
        wrapped = np.zeros(n)
        np.add.at(wrapped, np.arange(len(kernel)) % n, kernel)
        kernel = wrapped
    full = n + len(kernel) - 1
    size = fft_size(full)
    out = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(kernel, size), size)[:full]
    if not circular:
        return out
    looped = out[:n].copy()
    looped[:full - n] += out[n:]
    return looped


def reverb_kernel(time, rng, damp=5000.0, predelay=0.012):
    """A room's answer: noise falling 60 dB over time seconds, its top above
    damp Hz removed, after a short pre-delay; unit energy."""
    n = samples(time)
    t = np.arange(n) / RATE
    tail = rng.standard_normal(n) * np.exp(-6.9 * t / max(time, 1e-3))
    tail = spectral_filter(tail, 120.0, damp, 1.0)
    tail /= np.sqrt(np.sum(tail * tail)) + 1e-12
    return np.concatenate([np.zeros(samples(predelay)), tail])


def reverb(x, time, mix, rng, damp=5000.0, circular=False):
    """x with mix of a room of the given time added (the same length as x:
    a sound's recipe leaves room for its tail)."""
    if mix <= 0 or time <= 0:
        return x
    wet = fft_convolve(x, reverb_kernel(time, rng, damp), circular)[:len(x)]
    return x * (1.0 - mix * 0.5) + wet * mix


ROOM_NAMES = frozenset(("time", "mix", "damp"))


def room(x, table, rng, where, circular=False):
    """x (mono, or channels first) in the room a recipe's reverb table gives:
    time (seconds), mix, damp (Hz); unchanged without a table."""
    if not table:
        return x
    check_names(table, ROOM_NAMES, where + ": reverb")
    args = (float(table.get("time", 1.0)), float(table.get("mix", 0.25)), rng,
            float(table.get("damp", 5000.0)))
    if x.ndim == 2:
        return np.stack([reverb(channel, *args, circular=circular) for channel in x])
    return reverb(x, *args, circular=circular)


# ---------------------------------------------------------------- finishing

def remove_dc(x, circular=False):
    """Takes out the offset and what lies below 20 Hz."""
    if x.ndim == 2:
        return np.stack([remove_dc(c, circular) for c in x])
    x = spectral_filter(x - np.mean(x), 20.0, RATE / 2, 0.5, circular)
    return x - np.mean(x)


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short cosine fades at both ends, so a sound starts and stops without a click."""
    x = np.array(x, dtype=float)
    n = x.shape[-1]
    for count, ramp_at in ((samples(fade_in), slice(0, None)), (samples(fade_out), None)):
        count = min(count, n)
        if count == 0:
            continue
        ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(count) / count)
        if ramp_at is None:
            x[..., n - count:] *= ramp[::-1]
        else:
            x[..., :count] *= ramp
    return x


def normalise(x, peak_db, where="the recipe"):
    """Scaled so that its largest sample is at peak_db dBFS; silence is an error."""
    peak = np.max(np.abs(x)) if x.size else 0.0
    if peak == 0:
        raise ValueError("%s makes no sound" % where)
    return x * (db(peak_db) / peak)


def pan(x, position):
    """Mono to stereo with constant power; position -1 left .. 1 right."""
    angle = (np.clip(position, -1.0, 1.0) + 1.0) * np.pi / 4
    return np.stack([x * math.cos(angle), x * math.sin(angle)])
