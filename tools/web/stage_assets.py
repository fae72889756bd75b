#!/usr/bin/env python3
"""Lays out the browser page's copy of the assets: the same files, with each WAV sound encoded as
Ogg Vorbis beside its name (sounds/coin.wav becomes sounds/coin.ogg, which the game plays where
the WAV is named) so the download is small. Only files that changed are redone; files gone from
the source go from the copy. Needs oggenc (Debian's vorbis-tools).
    python3 tools/web/stage_assets.py SOURCE_ASSETS PAGE_ASSETS
"""
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def staged_name(relative):
    stem, ext = os.path.splitext(relative)
    return stem + ".ogg" if ext.lower() == ".wav" else relative


def stale(source, target):
    return not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(source)


def encode(source, target):
    # Quality 4 (about 128 kbit/s for stereo): the engine and tyre loops keep their texture.
    done = subprocess.run(["oggenc", "-Q", "-q", "4", "-o", target + ".part", source],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"stage-assets: oggenc could not encode {source}: {done.stderr.strip()}")
    os.replace(target + ".part", target)


def main(source_root, target_root):
    if shutil.which("oggenc") is None:
        sys.exit("stage-assets: oggenc is missing (tools/install-deps.sh installs vorbis-tools)")
    wanted, encodes = set(), []
    for folder, _, files in os.walk(source_root):
        for name in files:
            source = os.path.join(folder, name)
            relative = staged_name(os.path.relpath(source, source_root))
            target = os.path.join(target_root, relative)
            wanted.add(relative)
            if not stale(source, target):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if relative.endswith(".ogg") and not name.endswith(".ogg"):
                encodes.append((source, target))
            else:
                shutil.copy2(source, target)
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        list(pool.map(lambda job: encode(*job), encodes))
    for folder, _, files in os.walk(target_root):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.relpath(path, target_root) not in wanted:
                os.remove(path)
    if encodes:
        print(f"stage-assets: encoded {len(encodes)} sounds as Ogg Vorbis")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stage_assets.py SOURCE_ASSETS PAGE_ASSETS")
    main(sys.argv[1], sys.argv[2])
