"""Ogg Vorbis files from float samples through oggenc (vorbis-tools), and
back through oggdec. The stream serial number is fixed by the file's name and
oggenc writes no time or host into the stream, so the bytes depend only on
the samples and the encoder's version."""

import os
import subprocess
import tempfile
import zlib

import numpy as np

from .synth import RATE

# The largest sample a decoded file may hold: 1 dB below full scale.
PEAK_LIMIT_DB = -1.0


def serial_for(name):
    """The stream serial number of a data-root path: fixed, and different
    for different files."""
    return zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF


def pcm16(x):
    """Interleaved little-endian 16-bit PCM of mono (n) or channel-first
    (channels, n) samples in -1..1."""
    x = np.atleast_2d(np.asarray(x, dtype=float))
    clipped = np.clip(np.round(x.T * 32767.0), -32767, 32767)
    return clipped.astype("<i2").tobytes()


def encode(x, serial, quality=4):
    """The Ogg Vorbis bytes of the samples (mono or (2, n) stereo)."""
    channels = 1 if np.ndim(x) == 1 else len(x)
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "out.ogg")
        subprocess.run(["oggenc", "-Q", "-r", "-B", "16", "-C", str(channels),
                        "-R", str(RATE), "--raw-endianness", "0", "--serial", str(serial),
                        "-q", str(quality), "-o", path, "-"],
                       input=pcm16(x), check=True, stdout=subprocess.DEVNULL)
        with open(path, "rb") as f:
            return f.read()


def decode(data, channels):
    """Samples (channels, n) in -1..1 of Ogg Vorbis bytes."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "in.ogg")
        with open(path, "wb") as f:
            f.write(data)
        raw = subprocess.run(["oggdec", "-Q", "-R", "-b", "16", "-e", "0", "-s", "1",
                              "-o", "-", path], check=True, capture_output=True).stdout
    pcm = np.frombuffer(raw, dtype="<i2").astype(float) / 32768.0
    return pcm.reshape(-1, channels).T


def peak_db(x):
    peak = float(np.max(np.abs(x))) if np.size(x) else 0.0
    return -200.0 if peak == 0 else 20.0 * np.log10(peak)


def encode_limited(x, serial, quality=4):
    """Encodes, and when the decoded file peaks above PEAK_LIMIT_DB (lossy
    coding can raise peaks a little) scales the samples down and encodes
    again. Returns the bytes and the decoded peak in dBFS."""
    channels = 1 if np.ndim(x) == 1 else len(x)
    for _ in range(4):
        data = encode(x, serial, quality)
        level = peak_db(decode(data, channels))
        if level <= PEAK_LIMIT_DB:
            return data, level
        x = np.asarray(x) * 10.0 ** ((PEAK_LIMIT_DB - 0.3 - level) / 20.0)
    raise ValueError("cannot bring the peak under %.1f dBFS" % PEAK_LIMIT_DB)


def write(out, rel, x, quality=4):
    """Encodes the samples and writes them at the data-root path rel, the
    serial number taken from rel."""
    data, _ = encode_limited(x, serial_for(rel), int(quality))
    out.write(rel, data)
