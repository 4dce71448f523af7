"""Short entrance themes: a one-bar intro hit, four bars of groove with a
lead line, and a final hit that rings out. The wrestler's style sets the
tempo, mode and how hard the guitar is driven; the seed (the file name) sets
the rest.
"""

import random
import zlib

from sounds import claps, crowd_roar
from synth import (
    biquad,
    decay,
    drive,
    fade_out,
    highpass,
    lowpass,
    midi_freq,
    mix_into,
    noise,
    normalise,
    osc,
    adsr,
    silence,
)

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "aeolian": [0, 2, 3, 5, 7, 8, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}

# Per wrestling style: tempo range, modes, guitar drive, lead voice.
FEEL = {
    0: ((146, 164), ("major", "mixolydian"), 1.6, "square"),  # aerial
    1: ((124, 140), ("aeolian", "mixolydian", "dorian"), 2.5, "saw"),  # balanced
    2: ((118, 134), ("phrygian", "aeolian"), 5.0, "saw"),  # brawler
    3: ((98, 112), ("phrygian", "harmonic"), 6.0, "saw"),  # power
    4: ((128, 146), ("dorian", "harmonic"), 2.0, "square"),  # technical
}

PROGRESSIONS = ([0, 5, 3, 4], [0, 3, 4, 0], [0, 6, 5, 4], [0, 0, 5, 6], [0, 4, 5, 3], [0, 2, 3, 4])
CHUGS = ("x.x.xxx.", "xxx.x.x.", "x..xx.x.", "x.xxx.xx", "xxxxxxxx")
KICKS = ("x...x...", "x..x..x.", "x...x.x.", "x.x...x.")
RHYTHMS = ("x.x.xx.x", "xx.x.x..", "x..x.xx.", "x.xx.x.x", "x...x.xx")


def kick():
    body = decay(osc(150, 0.35, glide_to=42), 0.09, attack=0.001)
    click = decay(highpass(osc(1200, 0.35), 800), 0.004)
    return [b + 0.5 * c for b, c in zip(body, click)]


def snare(rng):
    out = silence(0.25)
    mix_into(out, decay(biquad(noise(0.25, rng), "bandpass", 1900, 0.7), 0.06), 0, 1.0)
    mix_into(out, decay(osc(195, 0.25, glide_to=170), 0.035), 0, 0.6)
    return out


def hat(rng):
    return decay(highpass(noise(0.06, rng), 7000), 0.012)


def crash(rng, length=2.0):
    return decay(highpass(noise(length, rng), 3500), length * 0.3, attack=0.002)


def tom(freq):
    return decay(osc(freq, 0.35, glide_to=freq * 0.6), 0.11)


def power_chord(root, length, drive_amount, muted):
    tones = silence(length)
    for interval, level in ((0, 1.0), (7, 0.8), (12, 0.6)):
        f = midi_freq(root + interval)
        mix_into(tones, osc(f, length, "saw", phase=interval / 24), 0, level)
        mix_into(tones, osc(f * 1.004, length, "saw", phase=0.3), 0, level * 0.5)
    tone = drive(tones, drive_amount)
    tone = lowpass(tone, 900 if muted else 2600)
    if muted:
        return decay(tone, length * 0.45, attack=0.003)
    return adsr(tone, 0.005, 0.3, 0.7, min(0.3, length * 0.3))


def chord_root(scale, root, degree):
    return root + scale[degree % 7] + 12 * (degree // 7)


def theme(seed_name, style):
    rng = random.Random(zlib.crc32(seed_name.encode("utf-8")))
    bpm_range, modes, drive_amount, lead_shape = FEEL.get(style, FEEL[1])
    bpm = rng.randint(*bpm_range)
    scale = MODES[rng.choice(modes)]
    root = rng.randint(38, 45)
    progression = rng.choice(PROGRESSIONS)
    chug = rng.choice(CHUGS)
    kicks = rng.choice(KICKS)
    rhythm = rng.choice(RHYTHMS) + rng.choice(RHYTHMS)

    beat = 60.0 / bpm
    eighth = beat / 2
    bar = beat * 4
    # Five bars and the final hit's ring-out keep every theme within 8 to 15 s.
    out = silence(5 * bar + 1.8)

    # Intro: a crash and a held chord, then a tom fill into the groove.
    mix_into(out, crash(rng), 0, 0.25)
    mix_into(out, kick(), 0, 1.0)
    mix_into(out, power_chord(root + 12, beat * 2.5, drive_amount, False), 0, 0.42)
    mix_into(out, lowpass(osc(midi_freq(root), beat * 2.5, "saw"), 400), 0, 0.5)
    for i, f in enumerate((220, 196, 165, 147)):
        mix_into(out, tom(f), beat * 2 + i * eighth, 0.7)

    # The melody: a two-bar phrase over chord tones, answered with a new ending.
    phrase = []
    degree = rng.choice([0, 2, 4])
    for slot, hit in enumerate(rhythm):
        if hit == "x":
            degree = max(-2, min(9, degree + rng.choice([-2, -1, -1, 1, 1, 2, 3])))
            length = 1
            while slot + length < len(rhythm) and rhythm[slot + length] == "." and length < 3:
                length += 1
            phrase.append((slot, degree, length))
    answer = list(phrase[:-1]) + [(phrase[-1][0], 0, phrase[-1][2])] if phrase else []

    for b in range(4):
        start = bar * (b + 1)
        chord = progression[b]
        note = chord_root(scale, root, chord)
        # Drums.
        for s in range(8):
            t = start + s * eighth
            if kicks[s] == "x":
                mix_into(out, kick(), t, 1.0)
            if s in (2, 6):
                mix_into(out, snare(rng), t, 0.55)
            mix_into(out, hat(rng), t, 0.16 if s % 2 else 0.24)
        # Bass and guitar.
        for s in range(8):
            t = start + s * eighth
            octave = 12 if (s == 7 and rng.random() < 0.5) else 0
            bass = adsr(osc(midi_freq(note + octave), eighth * 0.9, "square"), 0.004, 0.05, 0.8, 0.02)
            mix_into(out, lowpass(bass, 600), t, 0.45)
            if chug[s] == "x":
                mix_into(out, power_chord(note + 12, eighth * 0.95, drive_amount, True), t, 0.3)
        # Lead.
        # Bars 1 and 2 play the phrase, bars 3 and 4 its answer.
        line = phrase if b < 2 else answer
        for slot, deg, length in line:
            if slot // 8 != b % 2:
                continue
            t = start + (slot % 8) * eighth
            pitch = chord_root(scale, root + 24, deg)
            dur = eighth * length * 0.95
            voice = osc(midi_freq(pitch), dur, lead_shape, vibrato=(5.5, 0.12))
            voice = adsr(voice, 0.01, 0.08, 0.75, 0.04)
            mix_into(out, lowpass(voice, 3200), t, 0.22)
            mix_into(out, lowpass(osc(midi_freq(pitch + 12), dur, "sine"), 3000), t, 0.05)

    # The final hit rings out.
    end = bar * 5
    mix_into(out, crash(rng, 1.8), end, 0.28)
    mix_into(out, kick(), end, 1.0)
    mix_into(out, power_chord(root + 12, 1.8, drive_amount, False), end, 0.45)
    mix_into(out, lowpass(osc(midi_freq(root), 1.6, "saw"), 400), end, 0.5)
    mix_into(out, lowpass(adsr(osc(midi_freq(root + 24 + scale[4]), 1.6, lead_shape, vibrato=(5.5, 0.2)), 0.01, 0.2, 0.7, 0.6), 3000), end, 0.2)
    return fade_out(normalise(out), 1.2)


def crowd_chant():
    """The crowd on its feet, clapping along: the theme for the legends."""
    rng = random.Random(2025)
    duration = 10.0
    out = silence(duration)
    mix_into(out, crowd_roar(rng, duration, voices=12, peak_at=0.5), 0, 0.5)
    mix_into(out, claps(rng, duration, 60), 0, 0.6)
    beat = 0.5
    t = 0.5
    while t < duration - 1.0:
        for offset in (0, 1, 2, 2.5, 3):
            group = silence(0.2)
            for _ in range(10):
                mix_into(group, decay(biquad(noise(0.06, rng), "bandpass", rng.uniform(1300, 2300), 1.1), 0.014), rng.uniform(0, 0.03), 0.3)
            mix_into(out, group, t + offset * beat, 1.0)
        mix_into(out, decay(osc(90, 0.3, glide_to=50), 0.07), t, 0.6)
        mix_into(out, decay(osc(90, 0.3, glide_to=50), 0.07), t + 2 * beat, 0.6)
        t += 4 * beat
    return fade_out(normalise(out), 1.5)
