#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Generates the program's short interface sounds as 16-bit mono 44.1 kHz WAVE files.
#
#   tools/sounds/generate_sounds.py [OUTPUT_DIR]     (default: resources/sounds)
#
# Every sound is a few soft bell-like notes: sine partials under a raised-cosine attack
# and an exponential decay, ending in a raised-cosine fade to silence, so that no sound
# starts or stops with a click. Peaks stay near -18 dBFS: the sounds accompany editing
# and must never be louder than the work they confirm. The output is deterministic.
import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK = 0.125  # about -18 dBFS

# A bell partial: frequency ratio to the note and relative amplitude. The slightly
# inharmonic upper partial gives a soft glassy colour without sounding like a beep.
BELL = ((1.0, 1.0), (2.0, 0.22), (3.01, 0.06))


def note(freq, start, length, decay, level=1.0, partials=BELL):
    """One note as (start seconds, length seconds, function of t returning a sample)."""
    def sample(t):
        attack = min(1.0, t / 0.004)
        release = min(1.0, (length - t) / 0.010)  # each note fades out on its own too
        env = (0.5 - 0.5 * math.cos(math.pi * attack)) * (0.5 - 0.5 * math.cos(math.pi * release))
        env *= math.exp(-t / decay)
        return level * env * sum(a * math.sin(2 * math.pi * freq * r * t) for r, a in partials)
    return (start, length, sample)


def render(notes, total):
    n = int(total * RATE)
    out = [0.0] * n
    for start, length, sample in notes:
        first = int(start * RATE)
        for i in range(int(length * RATE)):
            if first + i < n:
                out[first + i] += sample(i / RATE)
    # A raised-cosine fade over the last 12 ms brings every sound to exact silence.
    fade = int(0.012 * RATE)
    for i in range(fade):
        out[n - fade + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / fade)
    top = max(abs(s) for s in out) or 1.0
    return [s / top * PEAK for s in out]


SOUNDS = {
    # A palette command ran: one short, light tick of a bell.
    "diClassesItemSound": ([note(1318.5, 0, 0.08, 0.022)], 0.08),
    # An element was inserted: two quick rising notes, a soft "pop in".
    "diClassesElementSound": ([note(659.3, 0, 0.07, 0.03), note(987.8, 0.045, 0.09, 0.035)], 0.14),
    # Disabled or enabled: two quick falling notes, lower and duller.
    "diClassesDisableSound": ([note(587.3, 0, 0.07, 0.03, partials=BELL[:2]),
                               note(440.0, 0.05, 0.09, 0.035, partials=BELL[:2])], 0.14),
    # A drop-down list opens: a very short high tick.
    "diClassesDropDownSound": ([note(1568.0, 0, 0.055, 0.014, 0.8)], 0.055),
    # A value was applied: a short mid bell.
    "diClassesValueSound": ([note(1046.5, 0, 0.09, 0.028)], 0.09),
    # Expanding: a rising fifth.
    "diExpandButtonExpandSound": ([note(523.3, 0, 0.07, 0.03), note(784.0, 0.04, 0.09, 0.035)], 0.13),
    # Collapsing: the same fifth falling.
    "diExpandButtonCollapseSound": ([note(784.0, 0, 0.07, 0.03), note(523.3, 0.04, 0.09, 0.035)], 0.13),
    # A message reached the log: a gentle two-tone chime.
    "diLogMessageSound": ([note(880.0, 0, 0.2, 0.07), note(1318.5, 0.06, 0.16, 0.06, 0.7)], 0.22),
}


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "sounds")
    os.makedirs(out, exist_ok=True)
    for name, (notes, total) in SOUNDS.items():
        write(os.path.join(out, name + ".wav"), render(notes, total))
        print(f"{name}.wav  {int(total * 1000)} ms")


if __name__ == "__main__":
    main()
