"""A small software synthesiser: oscillators, envelopes, filters and mixing.

Signals are plain lists of floats at RATE samples a second, nominally in
[-1, 1]. Everything random takes an explicit random.Random, so that the same
seed gives the same sound on every run.
"""

import array
import math
import wave

RATE = 22050
TABLE_SIZE = 2048

_tables = {}


def seconds(n):
    return int(round(n * RATE))


def silence(duration):
    return [0.0] * seconds(duration)


def midi_freq(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def _table(shape, harmonics):
    key = (shape, harmonics)
    if key in _tables:
        return _tables[key]
    if shape == "sine":
        partials = [(1, 1.0)]
    elif shape == "saw":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1)]
    elif shape == "square":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1, 2)]
    elif shape == "organ":
        partials = [(k, a) for k, a in ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.25), (6, 0.12), (8, 0.08)) if k <= harmonics]
    else:
        raise ValueError(shape)
    table = [sum(a * math.sin(2 * math.pi * k * i / TABLE_SIZE) for k, a in partials) for i in range(TABLE_SIZE)]
    peak = max(abs(v) for v in table) or 1.0
    table = [v / peak for v in table]
    _tables[key] = table
    return table


def osc(freq, duration, shape="sine", vibrato=None, glide_to=None, phase=0.0):
    """A band-limited oscillator.

    vibrato is (rate in Hz, depth in semitones); glide_to bends the pitch
    exponentially to another frequency over the duration.
    """
    n = seconds(duration)
    top = max(freq, glide_to or freq)
    harmonics = max(1, min(48, int(9500 / top)))
    table = _table(shape, harmonics)
    out = [0.0] * n
    pos = phase * TABLE_SIZE
    for i in range(n):
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (i / n)
        if vibrato is not None:
            f *= 2 ** (vibrato[1] * math.sin(2 * math.pi * vibrato[0] * i / RATE) / 12)
        out[i] = table[int(pos) & (TABLE_SIZE - 1)]
        pos += f * TABLE_SIZE / RATE
    return out


def noise(duration, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(duration))]


def adsr(signal, attack=0.005, decay=0.1, sustain=0.7, release=0.05):
    """Shapes a note: the release runs over the last `release` seconds."""
    n = len(signal)
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            level = sustain
        if i > n - r and r > 0:
            level *= (n - i) / r
        out[i] = signal[i] * level
    return out


def decay(signal, time_constant, attack=0.001):
    """An exponential decay envelope with a short linear attack."""
    a = max(1, seconds(attack))
    k = 1.0 / max(1, seconds(time_constant))
    return [s * (min(1.0, i / a)) * math.exp(-(i * k)) for i, s in enumerate(signal)]


def swell(signal, peak_at, attack_curve=2.0):
    """Rises to full level at peak_at (a fraction of the length), then falls."""
    n = len(signal)
    p = max(1, int(n * peak_at))
    out = [0.0] * n
    for i, s in enumerate(signal):
        if i < p:
            level = (i / p) ** attack_curve
        else:
            level = ((n - i) / (n - p)) ** 1.5
        out[i] = s * level
    return out


def lowpass(signal, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y = (1 - a) * x + a * y
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def biquad(signal, kind, freq, q=0.707):
    """The usual second-order filters (lowpass, highpass, bandpass)."""
    w0 = 2 * math.pi * freq / RATE
    alpha = math.sin(w0) / (2 * q)
    cos = math.cos(w0)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cos) / 2, 1 - cos, (1 - cos) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cos) / 2, -(1 + cos), (1 + cos) / 2
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cos, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def sweep_bandpass(signal, cutoffs, q=2.0):
    """A state-variable band-pass whose centre follows `cutoffs` (one per sample)."""
    low = band = 0.0
    damp = 1.0 / q
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        f = 2 * math.sin(math.pi * min(cutoffs[i], RATE / 6) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def drive(signal, amount):
    scale = 1.0 / math.tanh(amount)
    return [math.tanh(s * amount) * scale for s in signal]


def gain(signal, g):
    return [s * g for s in signal]


def mix_into(target, signal, at, level=1.0):
    """Adds signal into target starting at `at` seconds, growing target if needed."""
    start = seconds(at)
    end = start + len(signal)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, s in enumerate(signal):
        target[start + i] += s * level
    return target


def pluck(freq, duration, rng, brightness=0.5, stretch=0.996):
    """A plucked string (Karplus-Strong): the twang of a rope or a string."""
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    out = [0.0] * seconds(duration)
    prev = 0.0
    for i in range(len(out)):
        j = i % period
        current = line[j]
        line[j] = stretch * (brightness * current + (1 - brightness) * prev)
        prev = current
        out[i] = current
    return out


def fade_out(signal, duration):
    n = seconds(duration)
    out = list(signal)
    for k in range(min(n, len(out))):
        out[len(out) - 1 - k] *= k / n
    return out


def normalise(signal, peak=0.89):
    top = max((abs(s) for s in signal), default=0.0) or 1.0
    return [s * peak / top for s in signal]


def write_wav(filename, signal):
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32000) for s in signal))
    with wave.open(str(filename), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data.tobytes())


def read_wav(filename):
    """Reads a mono 16-bit file at RATE (what espeak-ng writes)."""
    with wave.open(str(filename), "rb") as source:
        if source.getnchannels() != 1 or source.getsampwidth() != 2:
            raise ValueError(f"{filename}: expected mono 16-bit audio")
        rate = source.getframerate()
        data = array.array("h")
        data.frombytes(source.readframes(source.getnframes()))
    signal = [s / 32768.0 for s in data]
    if rate != RATE:
        step = rate / RATE
        signal = [signal[int(i * step)] for i in range(int(len(signal) / step))]
    return signal
