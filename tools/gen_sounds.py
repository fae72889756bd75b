#!/usr/bin/python3
"""Writes the game's sounds under assets/sounds/ by synthesis (numpy only; music is encoded to
Ogg Vorbis with oggenc from vorbis-tools). Once written, the files are the source: edit or
replace them by hand, and run this again only to start a sound over.

    /usr/bin/python3 tools/gen_sounds.py            # every sound
    /usr/bin/python3 tools/gen_sounds.py horn_ coin  # only the files whose names start so

Needs the Debian packages python3-numpy and vorbis-tools (neither is needed to build or play).
Everything is 22050 Hz mono 16-bit. Loops (engine, tyres, music) are made of whole periods and
circular filters, so that their end runs seamlessly into their start.
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = 22050
rng = np.random.default_rng(1824)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def env_adsr(n, a=0.01, d=0.05, s=0.7, r=0.1):
    a, d, r = int(a * RATE), int(d * RATE), int(r * RATE)
    sus = max(0, n - a - d - r)
    e = np.concatenate([np.linspace(0, 1, a, endpoint=False), np.linspace(1, s, d, endpoint=False),
                        np.full(sus, s), np.linspace(s, 0, r)])
    return np.pad(e, (0, max(0, n - len(e))))[:n]


def decay(n, seconds):
    return np.exp(-np.arange(n) / (seconds * RATE))


def circ_filter(x, lo, hi):
    """Band-pass by FFT: circular, so a loop stays seamless."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(spectrum, len(x))


def noise(n):
    return rng.standard_normal(n)


def saw(phase):
    return 2 * (phase % 1.0) - 1


def square(phase, duty=0.5):
    return np.where(phase % 1.0 < duty, 1.0, -1.0)


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def fade_ends(x, ms=5):
    n = int(ms / 1000 * RATE)
    x = x.copy()
    x[:n] *= np.linspace(0, 1, n)
    x[-n:] *= np.linspace(1, 0, n)
    return x


# The horns go by loudness, not peak: each as loud as the others, about 6 dB over an engine at full
# throttle in the mix (the engine's loops play at about a third of their level), and well under
# full scale, so that a horn over the rest of the mix does not clip it.
HORN_RMS_DB = -14.5


def write_wav(name, x, peak=0.8, loop=False):
    x = normalise(x, peak)
    if name.startswith("horn_"):
        x = x * (10 ** (HORN_RMS_DB / 20) / np.sqrt(np.mean(x ** 2)))
    if not loop:
        x = fade_ends(x)
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_ogg(name, x, peak=0.7):
    with tempfile.TemporaryDirectory() as d:
        tmp = os.path.join(d, "music.wav")
        pcm = (np.clip(normalise(x, peak), -1, 1) * 32767).astype("<i2")
        with wave.open(tmp, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "3", "-o", os.path.join(OUT, name + ".ogg"), tmp],
                       check=True)


# ---- engines: one second loops at a fixed firing rate; the game pitches and crossfades them ----

ENGINES = {
    # name: (firing Hz of idle, low, high; harmonic roll-off; roughness; noise share; exhaust band)
    "pickup": ((36, 64, 118), 0.55, 0.25, 0.25, (80, 2500)),
    "truck": ((24, 42, 76), 0.7, 0.35, 0.35, (40, 1200)),  # deep, slow, rumbling
    "buggy": ((58, 110, 210), 0.35, 0.15, 0.30, (200, 6000)),  # thin and buzzing
    "rally": ((44, 86, 160), 0.5, 0.2, 0.3, (100, 4000)),
}


def engine_loop(fire_hz, rolloff, rough, noise_share, band):
    n = RATE  # one second: every whole-Hz partial fits exactly
    t = np.arange(n) / RATE
    x = np.zeros(n)
    # Firing pulses: harmonics of the firing rate, with the half-order that gives the lope.
    for k in range(1, 24):
        amp = rolloff ** (k - 1)
        x += amp * np.sin(2 * np.pi * fire_hz * k * t + rng.uniform(0, 2 * np.pi))
    half = fire_hz // 2
    x += rough * np.sin(2 * np.pi * half * t) * (1 + np.sin(2 * np.pi * fire_hz * t))
    # Combustion noise gated by the firing cycle.
    gate = 0.5 + 0.5 * np.sin(2 * np.pi * fire_hz * t) ** 8
    x = x / np.max(np.abs(x)) + noise_share * circ_filter(noise(n), *band) * gate * 3
    return circ_filter(x, 20, band[1] * 1.5)


# ---- tyres and body ----

def tyre_dirt():
    n = RATE
    return circ_filter(noise(n), 40, 600) * (1 + 0.3 * np.sin(2 * np.pi * 3 * np.arange(n) / RATE))


def tyre_gravel():
    n = RATE
    x = 0.3 * circ_filter(noise(n), 100, 2000)
    for pos in rng.integers(0, n, 260):  # stones: short bright ticks
        m = min(200, n - pos)
        x[pos:pos + m] += rng.uniform(0.3, 1) * noise(m) * decay(m, 0.002)
    return circ_filter(x, 150, 7000)


def tyre_mud():
    n = RATE
    t = np.arange(n) / RATE
    x = circ_filter(noise(n), 30, 300) * (0.6 + 0.4 * np.sin(2 * np.pi * 2 * t))
    for pos in rng.integers(0, n - 3000, 9):  # squelches: falling blips
        m = 2500
        tt = np.arange(m) / RATE
        x[pos:pos + m] += 0.8 * np.sin(2 * np.pi * (300 - 1800 * tt) * tt) * decay(m, 0.03)
    return x


def tyre_water():
    n = RATE
    t = np.arange(n) / RATE
    hiss = circ_filter(noise(n), 800, 8000) * (0.5 + 0.5 * np.sin(2 * np.pi * 1 * t) ** 2)
    x = hiss
    for pos in rng.integers(0, n - 1500, 40):  # droplets
        m = 1200
        f = rng.uniform(600, 1600)
        tt = np.arange(m) / RATE
        x[pos:pos + m] += 0.4 * np.sin(2 * np.pi * f * tt * (1 + 3 * tt)) * decay(m, 0.01)
    return x


def skid():
    n = int(1.0 * RATE)
    t = np.arange(n) / RATE
    squeal = np.sin(2 * np.pi * (880 + 30 * np.sin(2 * np.pi * 7 * t)) * t)
    return 0.6 * circ_filter(noise(n), 1000, 4000) + 0.5 * squeal


def thump(seconds, f0, weight):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    body = np.sin(2 * np.pi * f0 * t * (1 - 0.3 * t)) * decay(n, seconds / 4)
    clank = circ_filter(noise(n), 200, 3000) * decay(n, 0.02)
    return weight * body + 0.4 * clank


def collision(strength):
    n = int((0.25 + 0.35 * strength) * RATE)
    x = circ_filter(noise(n), 60, 1500 + 3000 * strength) * decay(n, 0.03 + 0.08 * strength)
    t = np.arange(n) / RATE
    for f in (210, 347, 590, 830)[: 1 + int(strength * 3)]:  # sheet metal ringing
        x += 0.3 * strength * np.sin(2 * np.pi * f * t) * decay(n, 0.1 + 0.1 * strength)
    x += strength * np.sin(2 * np.pi * 55 * t) * decay(n, 0.08)
    return x


def landing():
    x = thump(0.6, 55, 1.0)
    hit = collision(0.3)
    x[:len(hit)] += 0.3 * hit
    return x


# ---- pickups, outcomes, interface ----

def bell(freq, seconds, bright=1.0):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    x = np.zeros(n)
    for k, a in ((1, 1), (2.76, 0.4 * bright), (5.4, 0.2 * bright), (8.9, 0.08 * bright)):
        x += a * np.sin(2 * np.pi * freq * k * t) * decay(n, seconds / (1 + k))
    return x


def seq(notes, gap):
    """notes: list of (start seconds, samples)."""
    end = max(int(s * RATE) + len(x) for s, x in notes)
    out = np.zeros(end + int(gap * RATE))
    for s, x in notes:
        i = int(s * RATE)
        out[i:i + len(x)] += x
    return out


def brass(freq, seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t)
    ph = np.cumsum(freq * vib) / RATE
    x = sum((0.7 ** k) * np.sin(2 * np.pi * (k + 1) * ph) for k in range(8))
    return x * env_adsr(n, 0.03, 0.08, 0.8, 0.12)


def coin():
    return seq([(0, bell(988, 0.12)), (0.07, bell(1319, 0.35))], 0.02)


def coin_box():
    return seq([(0, bell(784, 0.2)), (0.08, bell(988, 0.2)), (0.16, bell(1175, 0.2)),
                (0.24, bell(1568, 0.5, 1.4))], 0.05) + 0.0


def finish():
    return seq([(0.0, brass(392, 0.18)), (0.18, brass(523, 0.18)), (0.36, brass(659, 0.18)),
                (0.54, brass(784, 0.9)), (0.54, 0.6 * brass(523, 0.9)), (0.54, 0.5 * brass(659, 0.9))],
               0.1)


def fail():
    def wah(f, s):
        n = int(s * RATE)
        t = np.arange(n) / RATE
        ph = np.cumsum(f * (1 - 0.05 * t / s)) / RATE
        return saw(ph) * env_adsr(n, 0.02, 0.05, 0.8, 0.1) * (0.6 + 0.4 * np.sin(2 * np.pi * 4 * t))
    x = seq([(0, wah(392, 0.35)), (0.38, wah(370, 0.35)), (0.76, wah(349, 0.35)), (1.14, wah(330, 0.9))], 0.1)
    return circ_filter(x, 60, 3000)


def ui_click():
    n = int(0.05 * RATE)
    t = np.arange(n) / RATE
    return np.sin(2 * np.pi * 1800 * t) * decay(n, 0.006) + 0.3 * noise(n) * decay(n, 0.002)


def purchase():
    drawer = circ_filter(noise(int(0.15 * RATE)), 300, 3000) * decay(int(0.15 * RATE), 0.04)
    return seq([(0, drawer), (0.1, bell(1397, 0.5)), (0.22, bell(2093, 0.7, 0.6))], 0.05)


def bridge():
    n = int(2.5 * RATE)
    t = np.arange(n) / RATE
    rumble = circ_filter(noise(n), 30, 200) * env_adsr(n, 0.3, 0.2, 0.8, 0.6)
    creak = np.sin(2 * np.pi * np.cumsum(140 + 40 * np.sin(2 * np.pi * 0.7 * t)) / RATE)
    creak = circ_filter(saw(np.cumsum(140 + 40 * np.sin(2 * np.pi * 0.7 * t)) / RATE), 100, 1500) * 0.3 \
        + 0.1 * creak
    x = rumble + creak * env_adsr(n, 0.1, 0.2, 0.6, 0.8)
    for k in range(12):  # ratchet clicks as the deck moves
        i = int((0.2 + k * 0.18) * RATE)
        m = 600
        x[i:i + m] += 0.7 * circ_filter(noise(m), 1000, 5000) * decay(m, 0.004)
    return x


# ---- horns: four different instruments, not one tone at four pitches ----

def horn_classic():  # two-tone car horn, a major third apart, nasal square wave
    n = int(0.7 * RATE)
    t = np.arange(n) / RATE
    x = square(400 * t, 0.4) + 0.8 * square(500 * t, 0.4)
    return circ_filter(x, 200, 4000) * env_adsr(n, 0.01, 0.03, 0.9, 0.05)


def horn_truck():  # air horn: low sawtooth chord with a slow swell and breathy noise
    n = int(1.2 * RATE)
    t = np.arange(n) / RATE
    x = saw(155 * t) + saw(185 * t) + 0.8 * saw(233 * t)
    x = circ_filter(x, 80, 2500) + 0.2 * circ_filter(noise(n), 300, 2000)
    return x * env_adsr(n, 0.12, 0.1, 0.85, 0.2)


def horn_twin():  # two quick high beeps
    def beep(s):
        n = int(s * RATE)
        t = np.arange(n) / RATE
        return (np.sin(2 * np.pi * 880 * t) + 0.5 * np.sin(2 * np.pi * 1760 * t)) * env_adsr(n, 0.005, 0.02, 0.8, 0.02)
    return seq([(0, beep(0.14)), (0.22, beep(0.14))], 0.05)


def horn_siren():  # rising and falling wail
    n = int(1.4 * RATE)
    t = np.arange(n) / RATE
    f = 700 + 450 * np.sin(2 * np.pi * t / 1.4 - np.pi / 2) * 0.5 + 225
    ph = np.cumsum(f) / RATE
    x = np.sin(2 * np.pi * ph) + 0.3 * np.sin(4 * np.pi * ph)
    return x * env_adsr(n, 0.05, 0.05, 0.95, 0.1)


# ---- music: short loops of bass, chords, a lead and drums ----

def note_hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def music(bpm, bars, chords, lead, drive):
    beat = 60 / bpm
    n = int(bars * 4 * beat * RATE)
    out = np.zeros(n)

    def put(at, x):
        i = int(at * RATE)
        m = min(len(x), n - i)
        out[i:i + m] += x[:m]

    for bar in range(bars):
        root = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        for b in range(4):  # bass on every beat, octave jump on the off-beat
            for k, off in ((0, 0), (0.5, 12)):
                m = int(beat / 2 * RATE)
                tt = np.arange(m) / RATE
                f = note_hz(root - 24 + off)
                put(t0 + (b + k) * beat, 0.5 * saw(f * tt) * decay(m, 0.12) * (0.6 + 0.4 * drive))
        m = int(4 * beat * RATE)
        tt = np.arange(m) / RATE
        pad = sum(np.sin(2 * np.pi * note_hz(root + i) * tt) for i in (0, 4, 7))
        put(t0, 0.15 * pad * env_adsr(m, 0.2, 0.2, 0.8, 0.3))
        for b in range(4):  # drums
            m = int(0.2 * RATE)
            tt = np.arange(m) / RATE
            kick = np.sin(2 * np.pi * (50 + 100 * np.exp(-tt * 40)) * tt) * decay(m, 0.08)
            put(t0 + b * beat, 0.8 * kick)
            hat = circ_filter(noise(m // 4), 6000, 10000) * decay(m // 4, 0.01)
            put(t0 + (b + 0.5) * beat, 0.25 * drive * hat)
            if b % 2 == 1:
                snare = circ_filter(noise(m), 200, 6000) * decay(m, 0.05)
                put(t0 + b * beat, 0.4 * drive * snare)
    step = beat / 2
    for i, semi in enumerate(lead * (int(bars * 8 / len(lead)) + 1)):
        if semi is None or i * step >= n / RATE:
            continue
        m = int(step * 0.95 * RATE)
        tt = np.arange(m) / RATE
        f = note_hz(semi)
        put(i * step, 0.25 * (square(f * tt, 0.3) * 0.5 + np.sin(2 * np.pi * f * tt)) * env_adsr(m, 0.01, 0.05, 0.6, 0.05))
    # A seamless loop: the tails that ran past the end are folded onto the start.
    return out


MUSIC = {
    "music_menu": (96, 8, [0, -4, -7, -2], [12, None, 16, 19, None, 16, 14, None], 0.3),
    "music_level_a": (128, 8, [-5, -5, -2, 0], [7, 10, 12, None, 10, 7, 5, 7], 1.0),
    "music_level_b": (116, 8, [-9, -5, -7, -2], [3, None, 7, 3, 10, None, 8, 7], 0.8),
}


def build():
    sounds = {}
    for name, (fires, rolloff, rough, ns, band) in ENGINES.items():
        for layer, f in zip(("idle", "low", "high"), fires):
            sounds["engine_%s_%s" % (name, layer)] = (lambda f=f, r=rolloff, g=rough, s=ns, b=band:
                                                     engine_loop(f, r, g, s, b), True)
    sounds.update({
        "tyre_dirt": (tyre_dirt, True), "tyre_gravel": (tyre_gravel, True),
        "tyre_mud": (tyre_mud, True), "tyre_water": (tyre_water, True), "skid": (skid, True),
        "suspension_thump": (lambda: thump(0.25, 90, 0.8), False),
        "landing": (lambda: landing(), False),
        "collision_light": (lambda: collision(0.2), False),
        "collision_medium": (lambda: collision(0.55), False),
        "collision_heavy": (lambda: collision(1.0), False),
        "coin": (coin, False), "coin_box": (coin_box, False), "finish": (finish, False),
        "fail": (fail, False), "ui_click": (ui_click, False), "purchase": (purchase, False),
        "bridge_open": (bridge, False),
        "horn_classic": (horn_classic, False), "horn_truck": (horn_truck, False),
        "horn_twin": (horn_twin, False), "horn_siren": (horn_siren, False),
    })
    return sounds


def main(prefixes):
    os.makedirs(OUT, exist_ok=True)
    want = lambda n: not prefixes or any(n.startswith(p) for p in prefixes)
    for name, (make, loop) in build().items():
        if want(name):
            write_wav(name, make(), peak=0.7 if loop else 0.85, loop=loop)
            print("wrote", name + ".wav")
    for name, args in MUSIC.items():
        if want(name):
            write_ogg(name, music(*args))
            print("wrote", name + ".ogg")


if __name__ == "__main__":
    main(sys.argv[1:])
