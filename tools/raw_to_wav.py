#!/usr/bin/env python3
"""Wraps the raw mix that SDL's disk audio driver writes (16-bit signed little-endian, stereo,
44100 Hz: the game's device settings) into a WAV file anyone can play. Standard library only.

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/level.raw \\
      xvfb-run -a build/debug/vorn-offroad --data-dir /tmp/vorn-rec --script SCRIPT
    python3 tools/raw_to_wav.py /tmp/level.raw /tmp/level.wav
"""

import sys
import wave


def main(src, dst, rate=44100, channels=2):
    with open(src, "rb") as f:
        pcm = f.read()
    pcm = pcm[: len(pcm) - len(pcm) % (2 * channels)]
    with wave.open(dst, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)
    print("%s: %.1f s" % (dst, len(pcm) / (2 * channels * rate)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: raw_to_wav.py MIX.raw OUT.wav")
    main(sys.argv[1], sys.argv[2])
