"""The match's sound effects, each a short synthesised signal.

Each builder returns (signal, sox effects to apply before encoding). The
referee's counts need a spoken word: `voice` is a callable that turns a text
into a signal (espeak-ng, wrapped by the caller).
"""

import math
import random

from synth import (
    RATE,
    biquad,
    decay,
    drive,
    gain,
    highpass,
    lowpass,
    midi_freq,
    mix_into,
    noise,
    osc,
    pluck,
    seconds,
    silence,
    sweep_bandpass,
    swell,
)

ARENA = ["reverb", "35", "50", "70", "100", "12"]


def slap(rng, brightness=2200):
    """Flesh on canvas: a sharp crack over a small body."""
    crack = decay(biquad(noise(0.12, rng), "bandpass", brightness, 0.9), 0.025)
    body = decay(lowpass(noise(0.15, rng), 700), 0.04)
    thump = decay(osc(170, 0.15, glide_to=90), 0.05)
    out = silence(0.2)
    mix_into(out, crack, 0, 1.0)
    mix_into(out, body, 0, 0.8)
    mix_into(out, thump, 0, 0.6)
    return out


def thud(rng, depth=1.0):
    """A body landing on the mat: a deep boom, the canvas, the ring's springs."""
    out = silence(0.8)
    mix_into(out, decay(osc(115, 0.6, glide_to=38), 0.16, attack=0.002), 0, 1.0 * depth)
    mix_into(out, decay(lowpass(noise(0.2, rng), 1400), 0.03), 0, 0.9)
    mix_into(out, decay(biquad(noise(0.7, rng), "bandpass", 260, 3), 0.18), 0.005, 1.2)
    mix_into(out, decay(osc(168, 0.7, vibrato=(9, 0.3)), 0.22), 0.01, 0.16)
    return out


def falltomat():
    rng = random.Random(101)
    return drive(thud(rng), 1.5), ARENA


def unlock():
    rng = random.Random(102)
    out = silence(2.0)
    for i, note in enumerate((84, 88, 91, 96)):
        f = midi_freq(note)
        bell = silence(1.6)
        for ratio, level, length in ((1.0, 1.0, 0.3), (2.0, 0.45, 0.2), (2.76, 0.3, 0.14), (5.4, 0.12, 0.06)):
            mix_into(bell, decay(osc(f * ratio, 1.6), length, attack=0.002), 0, level)
        mix_into(out, bell, i * 0.085, 0.6 + i * 0.12)
    sparkle = decay(highpass(noise(0.8, rng), 5000), 0.25, attack=0.2)
    mix_into(out, sparkle, 0.25, 0.25)
    return out, ["reverb", "40", "50", "60", "100", "20"]


def shift():
    rng = random.Random(103)
    duration = 1.0
    n = seconds(duration)
    cutoffs = [300 * (14 ** math.sin(math.pi * min(1.0, i / (0.8 * n)))) for i in range(n)]
    whoosh = swell(sweep_bandpass(noise(duration, rng), cutoffs, q=1.6), 0.55)
    rise = swell(osc(180, duration, "saw", glide_to=900), 0.75)
    out = silence(duration)
    mix_into(out, whoosh, 0, 1.0)
    mix_into(out, lowpass(rise, 2500), 0, 0.18)
    return out, ["reverb", "45", "50", "80", "100", "10"]


def tag():
    rng = random.Random(104)
    out = silence(0.45)
    mix_into(out, slap(rng, 2600), 0, 1.0)
    mix_into(out, slap(rng, 1900), 0.012, 0.35)
    return out, ["reverb", "20", "50", "40", "100", "5"]


def struggle():
    """A strained groan over the creak of ropes and leather."""
    rng = random.Random(105)
    duration = 1.5
    n = seconds(duration)
    pitch = []
    wobble = 0.0
    for i in range(n):
        wobble += rng.uniform(-1, 1) * 0.6
        wobble *= 0.995
        pitch.append(92 + 26 * (i / n) ** 0.7 + wobble)
    glottal = [0.0] * n
    phase = 0.0
    for i in range(n):
        phase += pitch[i] / RATE
        glottal[i] = (phase % 1.0) * 2 - 1 + rng.uniform(-0.25, 0.25)
    voice = silence(duration)
    for formant, level, q in ((620, 1.0, 5), (1050, 0.55, 6), (2450, 0.18, 8)):
        mix_into(voice, biquad(glottal, "bandpass", formant, q), 0, level)
    voice = swell(voice, 0.55, 1.4)

    creak = silence(duration)
    t = 0.05
    while t < duration - 0.1:
        click = decay(biquad(noise(0.03, rng), "bandpass", 950 + rng.uniform(-120, 120), 12), 0.006)
        mix_into(creak, click, t, 0.5 + rng.uniform(0, 0.4))
        progress = t / duration
        t += 0.018 + 0.05 * abs(math.sin(progress * math.pi * 2.3)) + rng.uniform(0, 0.01)
    out = silence(duration)
    mix_into(out, drive(voice, 2.0), 0, 0.8)
    mix_into(out, creak, 0, 0.55)
    return out, ARENA


def submit():
    """The hand slapping the mat, faster and faster."""
    rng = random.Random(106)
    out = silence(1.2)
    for i, at in enumerate((0.0, 0.24, 0.44, 0.6, 0.73)):
        tap = silence(0.25)
        mix_into(tap, slap(rng, 1500), 0, 0.8)
        mix_into(tap, decay(osc(95, 0.25, glide_to=60), 0.06), 0, 0.7)
        mix_into(out, tap, at, 0.75 + 0.06 * i)
    return out, ARENA


def ropebreak():
    """A hand grabs the rope: a slap and the deep twang of the cable."""
    rng = random.Random(107)
    out = silence(1.3)
    mix_into(out, slap(rng, 1800), 0, 0.6)
    twang = pluck(68, 1.2, rng, brightness=0.62, stretch=0.997)
    twang = [s * (1 + 0.35 * math.sin(2 * math.pi * 7 * i / RATE)) for i, s in enumerate(twang)]
    mix_into(out, lowpass(twang, 1800), 0.01, 1.1)
    mix_into(out, decay(osc(136, 1.0, vibrato=(7, 0.25), glide_to=128), 0.35), 0.01, 0.3)
    return out, ARENA


def crowd_roar(rng, duration, voices=22, peak_at=0.25):
    """Many voices crying out at once, over a wash of noise."""
    out = silence(duration)
    for _ in range(voices):
        start = rng.uniform(0, 0.12)
        length = duration - start - rng.uniform(0, 0.3)
        f = rng.uniform(115, 330)
        voice = osc(f, length, "saw", vibrato=(rng.uniform(4, 7), rng.uniform(0.2, 0.6)), glide_to=f * rng.uniform(0.82, 1.18))
        vowel = rng.choice(((700, 1150), (520, 900), (780, 1250), (400, 2000)))
        shaped = silence(length)
        mix_into(shaped, biquad(voice, "bandpass", vowel[0], 4), 0, 1.0)
        mix_into(shaped, biquad(voice, "bandpass", vowel[1], 5), 0, 0.5)
        mix_into(out, swell(shaped, peak_at * rng.uniform(0.7, 1.4), 1.3), start, rng.uniform(0.5, 1.0))
    wash = swell(lowpass(biquad(noise(duration, rng), "bandpass", 900, 0.7), 2600), peak_at, 1.2)
    mix_into(out, wash, 0, 1.2)
    return out


def claps(rng, duration, count):
    out = silence(duration)
    for _ in range(count):
        clap = decay(biquad(noise(0.05, rng), "bandpass", rng.uniform(1200, 2400), 1.2), 0.012)
        mix_into(out, clap, rng.uniform(0, duration - 0.06), rng.uniform(0.2, 0.5))
    return out


def kickout():
    rng = random.Random(108)
    duration = 1.8
    out = crowd_roar(rng, duration, voices=30)
    mix_into(out, claps(rng, duration, 40), 0, 1.0)
    return out, ["reverb", "60", "50", "100", "100", "15"]


def count(number, voice):
    """The referee's hand hits the mat, then he calls the count."""
    rng = random.Random(110 + number)
    out = silence(1.1)
    mix_into(out, slap(rng, 2000), 0, 0.9)
    mix_into(out, decay(osc(110, 0.4, glide_to=45), 0.09), 0, 0.8)
    word = {1: "One!", 2: "Two!", 3: "Three!"}[number]
    spoken = voice(word, pitch=44 + number * 4, speed=120 + number * 5)
    mix_into(out, gain(highpass(spoken, 120), 1.0 + 0.15 * number), 0.09, 1.0)
    return out, ["reverb", "30", "50", "60", "100", "10"]


def voodoo():
    """Something that does not belong in a wrestling ring."""
    rng = random.Random(109)
    duration = 2.8
    out = silence(duration)
    for f, level in ((55.0, 0.5), (55.0 * 1.4142, 0.35), (55.4, 0.5)):
        drone = osc(f, duration, "saw", vibrato=(0.7, 0.15))
        mix_into(out, swell(lowpass(drone, 420), 0.45, 1.2), 0, level)
    for f, trem in ((880.0, 5.0), (1244.5, 6.3), (1661.2, 3.7)):
        glass = osc(f, duration, vibrato=(trem, 0.4))
        glass = [s * (0.5 + 0.5 * math.sin(2 * math.pi * trem * i / RATE)) for i, s in enumerate(glass)]
        mix_into(out, swell(glass, 0.6), 0, 0.07)
    whisper = noise(duration, rng)
    n = len(whisper)
    syllables = [1200 + 900 * math.sin(2 * math.pi * 4.3 * i / RATE) * math.sin(2 * math.pi * 0.7 * i / RATE) for i in range(n)]
    mix_into(out, swell(sweep_bandpass(whisper, syllables, q=4), 0.5, 1.0), 0, 0.45)
    for at in (0.0, 0.42, 1.3):
        mix_into(out, decay(osc(72, 0.6, glide_to=48), 0.14), at, 0.9)
    reverse = noise(0.9, rng)
    reverse = [s * (i / len(reverse)) ** 3 for i, s in enumerate(reverse)]
    mix_into(out, highpass(reverse, 1500), duration - 1.05, 0.5)
    return out, ["reverb", "85", "50", "100", "100", "30"]


EFFECTS = {
    "falltomat.mp3": lambda voice: falltomat(),
    "unlock.mp3": lambda voice: unlock(),
    "shift.mp3": lambda voice: shift(),
    "tag.mp3": lambda voice: tag(),
    "struggle.mp3": lambda voice: struggle(),
    "submit.mp3": lambda voice: submit(),
    "ropebreak.mp3": lambda voice: ropebreak(),
    "kickout.mp3": lambda voice: kickout(),
    "count(1).mp3": lambda voice: count(1, voice),
    "count(2).mp3": lambda voice: count(2, voice),
    "count(3).mp3": lambda voice: count(3, voice),
    "voodoo.mp3": lambda voice: voodoo(),
}
