"""The game's six sound effects (8-bit mono 44.1 kHz PCM WAV) and the engine's
two Ogg Vorbis sounds, synthesised from fixed seeds.

WAV files hold exactly a 16-byte "fmt " chunk and a "data" chunk. The Ogg
files are encoded by oggenc with a pinned stream serial number, so a rebuild
gives the same bytes.
"""
import math
import os
import random
import struct
import subprocess
import tempfile

RATE = 44100


def _wav8(samples):
    data = bytes(max(0, min(255, 128 + round(s * 127))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    # No pad byte after an odd-sized data chunk: the file is exactly the
    # 44-byte header and the samples, as the game's sound files are.
    return b"RIFF" + struct.pack("<I", len(body)) + body


def _square(phase):
    return 1.0 if (phase % 1.0) < 0.5 else -1.0


def _tri(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def _env(i, n, attack=0.004, release=0.02):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE))
    return a * r


def _sweep(n, f0, f1, wave, vol, curve=1.0):
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * (t ** curve)
        ph += f / RATE
        out.append(wave(ph) * vol * _env(i, n))
    return out


def game_explosion(asset):
    n = asset.samples
    rnd = random.Random(1001)
    out, lp, lp2, ph = [], 0.0, 0.0, 0.0
    for i in range(n):
        t = i / n
        cut = 0.5 * (1 - t) ** 2 + 0.02
        lp += (rnd.uniform(-1, 1) - lp) * cut
        lp2 += (lp - lp2) * cut
        ph += (70 - 40 * t) / RATE
        s = (lp2 * 2.2 + 0.35 * math.sin(2 * math.pi * ph)) * math.exp(-4.2 * t)
        out.append(max(-1, min(1, s)) * _env(i, n, 0.002, 0.03))
    return _wav8(out)


def game_hit(asset):
    n = asset.samples
    rnd = random.Random(1002)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        ph += (1400 - 900 * t) / RATE
        s = 0.55 * _square(ph) * math.exp(-5 * t) + 0.25 * rnd.uniform(-1, 1) * math.exp(-30 * t)
        out.append(s * _env(i, n, 0.001, 0.01))
    return _wav8(out)


def game_hurt(asset):
    n = asset.samples
    rnd = random.Random(1003)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = 520 * (1 - 0.75 * t) * (1 + 0.04 * math.sin(2 * math.pi * 18 * i / RATE))
        ph += f / RATE
        s = 0.5 * _square(ph) + 0.18 * rnd.uniform(-1, 1)
        out.append(s * (1 - t) ** 0.7 * _env(i, n, 0.003, 0.03))
    return _wav8(out)


def game_pickup(asset):
    n = asset.samples
    first = int(n * 0.36)
    out, ph = [], 0.0
    for i in range(n):
        f = 988 if i < first else 1319
        ph += f / RATE
        local = i / first if i < first else (i - first) / (n - first)
        s = 0.45 * _square(ph) * (1 - 0.5 * local)
        out.append(s * _env(i, n, 0.002, 0.03))
    return _wav8(out)


def game_powerup(asset):
    n = asset.samples
    notes = [523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0, 2093.0]
    step = n / len(notes)
    out, ph = [], 0.0
    for i in range(n):
        k = min(len(notes) - 1, int(i / step))
        ph += notes[k] / RATE
        local = (i - k * step) / step
        s = (0.3 * _square(ph) + 0.25 * _tri(ph * 0.5)) * (1 - 0.4 * local)
        out.append(s * _env(i, n, 0.003, 0.06))
    return _wav8(out)


def game_shoot(asset):
    return _wav8(_sweep(asset.samples, 1250, 280, _square, 0.42, curve=0.6))


def _ogg(asset, left, right, serial):
    n = asset.samples
    assert len(left) == len(right) == n
    pcm = bytearray()
    for l, r in zip(left, right):
        pcm += struct.pack("<hh", max(-32767, min(32767, round(l * 32767))), max(-32767, min(32767, round(r * 32767))))
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "in.raw")
        out = os.path.join(tmp, "out.ogg")
        with open(raw, "wb") as f:
            f.write(pcm)
        subprocess.run(["oggenc", "-Q", "-r", "-B", "16", "-C", "2", "-R", str(RATE), "-b", "128",
                        "-s", str(serial), "-o", out, raw], check=True)
        with open(out, "rb") as f:
            return f.read()


def _bell(t, f, decay):
    return (math.sin(2 * math.pi * f * t) + 0.45 * math.sin(2 * math.pi * f * 2.01 * t) * math.exp(-3 * t)
            + 0.2 * math.sin(2 * math.pi * f * 3.02 * t) * math.exp(-6 * t)) * math.exp(-decay * t)


def engine_orb(asset):
    """A rising four-note chime, spread across the stereo field."""
    n = asset.samples
    notes = [(0.00, 523.25, -0.6), (0.22, 659.25, -0.2), (0.44, 783.99, 0.2), (0.66, 1046.5, 0.6)]
    left, right = [0.0] * n, [0.0] * n
    for start, f, pan in notes:
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            v = 0.22 * _bell(t, f, 1.9)
            left[i] += v * (1 - pan) / 2 * 1.6
            right[i] += v * (1 + pan) / 2 * 1.6
    fade = int(0.05 * RATE)
    for i in range(n - fade, n):
        k = (n - i) / fade
        left[i] *= k
        right[i] *= k
    return _ogg(asset, left, right, serial=20261)


def engine_beep(asset):
    n = asset.samples
    left = []
    for i in range(n):
        t = i / RATE
        left.append(0.5 * math.sin(2 * math.pi * 880 * t) * _env(i, n, 0.003, 0.02))
    return _ogg(asset, left, list(left), serial=20262)
