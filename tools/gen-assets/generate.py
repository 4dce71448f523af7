#!/usr/bin/env python3
"""Generates Slamvale's artwork and sound.

    assets/images/              the built-in SVG pictures and images.qrc
    assets/starter/wrestlers/   a JPEG for every wrestler of the starter roster
    assets/hidden/              a JPEG for every hidden wrestler, built into the
                                game and written out when he is unlocked
    assets/starter/belts/       a JPEG for every belt
    assets/starter/announcers/  a JPEG for every announcer
    assets/starter/music/       an MP3 theme for every theme the roster names,
                                and crowd.mp3 for the wrestlers unlocked later
    assets/starter/sounds/      the match's sound effects

Everything is drawn or synthesised here from fixed seeds, so a rerun gives
the same files. The starter pictures and themes follow
assets/roster/starter-roster.json: rerun after it changes.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import artwork  # noqa: E402
import music  # noqa: E402
import portraits  # noqa: E402
import sounds  # noqa: E402
import synth  # noqa: E402

REPO = HERE.parent.parent
IMAGES = REPO / "assets" / "images"
STARTER = REPO / "assets" / "starter"
ROSTER = REPO / "assets" / "roster" / "starter-roster.json"
# The wrestlers the main menu's hidden keys add: pictures only (they all walk
# out to the crowd's chant), kept apart from the roster a new database gets.
# Their pictures go into the game itself, not among the starter pictures, so
# that no list shows them before they are unlocked.
UNLOCKABLES = REPO / "assets" / "roster" / "unlockables.json"
HIDDEN = REPO / "assets" / "hidden"

# What each part needs, with the Debian package that brings it.
TOOLS = {
    "rsvg-convert": "librsvg2-bin",
    "convert": "imagemagick",
    "sox": "sox (and libsox-fmt-mp3 for MP3 output)",
    "espeak-ng": "espeak-ng",
}
NEEDS = {
    "images": [],
    "sounds": ["sox", "espeak-ng"],
    "pictures": ["rsvg-convert", "convert"],
    "music": ["sox"],
}

# Budgets from the brief to the game's packagers: keep the repository small.
LIMITS = {".jpg": 40 * 1024, "sounds": 40 * 1024, "music": 150 * 1024}

PICTURE_SIZES = {"wrestlers": (300, 300), "belts": (400, 240), "announcers": (300, 300)}
EFFECT_BITRATE = "32"
MUSIC_BITRATE = "48"
# The wrestlers that the hidden keys add to the roster all walk out to this.
CROWD_THEME = "crowd.mp3"


class GenerationError(Exception):
    pass


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise GenerationError(f"{command[0]} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def check_tools(parts):
    missing = sorted({tool for part in parts for tool in NEEDS[part] if shutil.which(tool) is None})
    if missing:
        lines = [f"  {tool}  (Debian package: {TOOLS[tool]})" for tool in missing]
        raise GenerationError("missing tools:\n" + "\n".join(lines))
    if "sox" in {tool for part in parts for tool in NEEDS[part]}:
        formats = run(["sox", "-h"])
        if " mp3 " not in formats.replace("\n", " ") + " ":
            raise GenerationError("sox cannot write MP3: install libsox-fmt-mp3")


def bare_name(name, suffix, what):
    """A file name from the roster must be a plain name in its media folder."""
    if not isinstance(name, str) or not name:
        raise GenerationError(f"{what}: missing file name")
    if "/" in name or "\\" in name or ".." in name or name.startswith("."):
        raise GenerationError(f"{what}: '{name}' is not a plain file name")
    if not name.lower().endswith(suffix):
        raise GenerationError(f"{what}: '{name}' does not end in {suffix}")
    return name


def write_text(target, content):
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(content, encoding="utf-8")


def remove_stale(folder, suffix, keep):
    for existing in sorted(folder.glob(f"*{suffix}")):
        if existing.name not in keep:
            existing.unlink()
            print(f"  removed {existing.relative_to(REPO)} (no longer named by the roster)")


def report_size(target, limit):
    size = target.stat().st_size
    note = "" if size <= limit else f"  ** over {limit // 1024} KB **"
    print(f"  {target.relative_to(REPO)}  {size / 1024:.1f} KB{note}")


# --------------------------------------------------------------------------


def generate_images():
    print("built-in pictures")
    IMAGES.mkdir(parents=True, exist_ok=True)
    for name, build in artwork.BUILTIN.items():
        write_text(IMAGES / name, build().render())
        print(f"  assets/images/{name}")
    entries = "\n".join(f'        <file alias="{name}">{name}</file>' for name in artwork.BUILTIN)
    qrc = f'<!DOCTYPE RCC>\n<RCC version="1.0">\n    <qresource prefix="/images">\n{entries}\n    </qresource>\n</RCC>\n'
    write_text(IMAGES / "images.qrc", qrc)
    remove_stale(IMAGES, ".svg", set(artwork.BUILTIN))


def encode_mp3(signal, target, bitrate, effects, scratch):
    wav = Path(scratch) / "render.wav"
    synth.write_wav(wav, signal)
    target.parent.mkdir(parents=True, exist_ok=True)
    # -R keeps sox's own randomness (dither, reverb) the same on every run.
    command = ["sox", "-R", "-V1", str(wav), "-C", bitrate, str(target)]
    if effects:
        command += ["pad", "0", "0.35"] + list(effects)
    command += ["gain", "-n", "-3"]
    run(command)


def make_voice(scratch):
    def voice(words, pitch, speed):
        wav = Path(scratch) / "voice.wav"
        run(["espeak-ng", "-v", "en-us", "-p", str(pitch), "-s", str(speed), "-a", "190", "-w", str(wav), words])
        spoken = synth.read_wav(wav)
        # espeak-ng leads with silence; the call must follow the slap at once.
        start = next((i for i, s in enumerate(spoken) if abs(s) > 0.01), 0)
        return spoken[start:]

    return voice


def generate_sounds(scratch):
    print("sound effects")
    folder = STARTER / "sounds"
    voice = make_voice(scratch)
    for name, build in sounds.EFFECTS.items():
        signal, effects = build(voice)
        encode_mp3(signal, folder / name, EFFECT_BITRATE, effects, scratch)
        report_size(folder / name, LIMITS["sounds"])
    remove_stale(folder, ".mp3", set(sounds.EFFECTS))


def load_roster():
    if not ROSTER.exists():
        raise GenerationError(f"{ROSTER.relative_to(REPO)} is missing: the starter pictures and themes follow it")
    try:
        roster = json.loads(ROSTER.read_text(encoding="utf-8"))
    except json.JSONDecodeError as error:
        raise GenerationError(f"{ROSTER.relative_to(REPO)}: {error}") from error
    for key in ("wrestlers", "belts", "announcers"):
        if not isinstance(roster.get(key), list):
            raise GenerationError(f"{ROSTER.relative_to(REPO)}: '{key}' must be a list")
        for entry in roster[key]:
            if not isinstance(entry, dict) or not isinstance(entry.get("name"), str):
                raise GenerationError(f"{ROSTER.relative_to(REPO)}: every entry of '{key}' needs a name")
    roster["hidden"] = load_unlockables()
    return roster


def load_unlockables():
    if not UNLOCKABLES.exists():
        return []
    try:
        hidden = json.loads(UNLOCKABLES.read_text(encoding="utf-8")).get("wrestlers")
    except (json.JSONDecodeError, AttributeError) as error:
        raise GenerationError(f"{UNLOCKABLES.relative_to(REPO)}: {error}") from error
    if not isinstance(hidden, list) or not all(isinstance(e, dict) and isinstance(e.get("name"), str) for e in hidden):
        raise GenerationError(f"{UNLOCKABLES.relative_to(REPO)}: 'wrestlers' must be a list of entries with a name")
    return hidden


def svg_to_jpeg(svg, target, size, scratch):
    source = Path(scratch) / "picture.svg"
    png = Path(scratch) / "picture.png"
    source.write_text(svg.render(), encoding="utf-8")
    run(["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), "-o", str(png), str(source)])
    target.parent.mkdir(parents=True, exist_ok=True)
    run(["convert", str(png), "-strip", "-background", "black", "-alpha", "remove",
         "-sampling-factor", "4:2:0", "-quality", "85", str(target)])


def generate_pictures(roster, scratch):
    print("starter pictures")
    drawers = {"wrestlers": portraits.wrestler, "belts": portraits.belt, "announcers": portraits.announcer}
    for kind, draw in drawers.items():
        folder = STARTER / kind
        made = set()
        for entry in roster[kind]:
            name = bare_name(entry.get("picture"), ".jpg", f"{kind}: {entry['name']}")
            if name in made:
                continue  # two entries sharing one picture get the first one's
            svg_to_jpeg(draw(entry), folder / name, PICTURE_SIZES[kind], scratch)
            made.add(name)
            report_size(folder / name, LIMITS[".jpg"])
        remove_stale(folder, ".jpg", made)
    made = set()
    for entry in roster["hidden"]:
        name = bare_name(entry.get("picture"), ".jpg", f"hidden: {entry['name']}")
        svg_to_jpeg(portraits.wrestler(entry), HIDDEN / name, PICTURE_SIZES["wrestlers"], scratch)
        made.add(name)
        report_size(HIDDEN / name, LIMITS[".jpg"])
    remove_stale(HIDDEN, ".jpg", made)


def generate_music(roster, scratch):
    print("theme music")
    folder = STARTER / "music"
    made = set()
    for entry in roster["wrestlers"]:
        if not entry.get("music"):
            continue
        name = bare_name(entry["music"], ".mp3", f"wrestlers: {entry['name']}")
        if name in made or name == CROWD_THEME:
            continue
        signal = music.theme(name, portraits.style_code(entry.get("style", 1)))
        encode_mp3(signal, folder / name, MUSIC_BITRATE, ["reverb", "25", "50", "60", "100", "8"], scratch)
        made.add(name)
        report_size(folder / name, LIMITS["music"])
    encode_mp3(music.crowd_chant(), folder / CROWD_THEME, MUSIC_BITRATE, ["reverb", "50"], scratch)
    made.add(CROWD_THEME)
    report_size(folder / CROWD_THEME, LIMITS["music"])
    remove_stale(folder, ".mp3", made)


def preview(folder):
    """Renders the built-in pictures to PNG at twice their size for a look."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name in artwork.BUILTIN:
        run(["rsvg-convert", "-z", "2", "-o", str(folder / name.replace(".svg", ".png")), str(IMAGES / name)])
    print(f"previews in {folder}")


FORBIDDEN_SVG = {"filter", "mask", "style", "foreignObject", "image", "script", "use", "pattern", "clipPath"}


def check_svg(target):
    """Problems that would keep Qt's renderer from drawing the file as meant."""
    import xml.etree.ElementTree as ET

    try:
        root = ET.parse(target).getroot()
    except ET.ParseError as error:
        return [f"{target.name}: not well-formed XML ({error})"]
    problems = []
    if not root.tag.endswith("svg") or "viewBox" not in root.attrib:
        problems.append(f"{target.name}: root must be <svg> with a viewBox")
    for node in root.iter():
        tag = node.tag.split("}")[-1]
        if tag in FORBIDDEN_SVG:
            problems.append(f"{target.name}: uses <{tag}>")
        if "style" in node.attrib:
            problems.append(f"{target.name}: uses a style attribute")
        for key, value in node.attrib.items():
            if value.startswith("url(") and not value.startswith("url(#"):
                problems.append(f"{target.name}: refers outside the file ({key}={value})")
    return problems


def check_outputs(roster):
    """Verifies the committed output against the roster without regenerating."""
    problems = []
    for name in artwork.BUILTIN:
        target = IMAGES / name
        problems += check_svg(target) if target.exists() else [f"missing assets/images/{name}"]
    qrc = IMAGES / "images.qrc"
    listed = set()
    if qrc.exists():
        import xml.etree.ElementTree as ET

        resource = ET.parse(qrc).getroot().find("qresource")
        if resource is None or resource.get("prefix") != "/images":
            problems.append("images.qrc: needs one qresource with prefix /images")
        else:
            listed = {f.get("alias") for f in resource.findall("file") if f.get("alias") == f.text}
    if listed != set(artwork.BUILTIN):
        problems.append("images.qrc: does not list exactly the built-in pictures, each under its own name")

    def expect(folder, name, magic, limit, base=STARTER):
        target = base / folder / name
        shown = target.relative_to(REPO)
        if not target.exists():
            problems.append(f"missing {shown}")
            return
        head = target.read_bytes()[:3]
        if not any(head.startswith(m) for m in magic):
            problems.append(f"{shown}: not the expected file type")
        if target.stat().st_size > limit:
            problems.append(f"{shown}: over {limit // 1024} KB")

    jpeg, mp3 = [b"\xff\xd8\xff"], [b"ID3", b"\xff\xfb", b"\xff\xf3", b"\xff\xf2"]
    for kind in PICTURE_SIZES:
        for entry in roster[kind]:
            expect(kind, bare_name(entry.get("picture"), ".jpg", f"{kind}: {entry['name']}"), jpeg, LIMITS[".jpg"])
    for entry in roster["hidden"]:
        expect(".", bare_name(entry.get("picture"), ".jpg", f"hidden: {entry['name']}"), jpeg, LIMITS[".jpg"], HIDDEN)
        if (STARTER / "wrestlers" / entry["picture"]).exists():
            problems.append(f"assets/starter/wrestlers/{entry['picture']}: a hidden wrestler's picture among the starter pictures")
    for entry in roster["wrestlers"]:
        if entry.get("music"):
            expect("music", bare_name(entry["music"], ".mp3", f"wrestlers: {entry['name']}"), mp3, LIMITS["music"])
    expect("music", CROWD_THEME, mp3, LIMITS["music"])
    for name in sounds.EFFECTS:
        expect("sounds", name, mp3, LIMITS["sounds"])
    return problems


def digest(paths):
    h = hashlib.sha256()
    for p in sorted(paths):
        h.update(p.name.encode())
        h.update(p.read_bytes())
    return h.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", choices=sorted(NEEDS), action="append",
                        help="generate only this part (may be repeated); default: everything")
    parser.add_argument("--preview", metavar="DIR", help="also render the built-in pictures to PNG files in DIR")
    parser.add_argument("--check", action="store_true",
                        help="generate nothing; verify that the committed files match the roster and the rules")
    args = parser.parse_args()
    if args.check:
        try:
            problems = check_outputs(load_roster())
        except GenerationError as error:
            problems = [str(error)]
        for problem in problems:
            print(f"generate.py: {problem}", file=sys.stderr)
        print("check: " + ("failed" if problems else "all files present and within the rules"))
        return 1 if problems else 0
    parts = args.only or list(NEEDS)
    try:
        check_tools(parts + (["pictures"] if args.preview else []))
        roster = load_roster() if {"pictures", "music"} & set(parts) else None
        with tempfile.TemporaryDirectory(prefix="slamvale-assets-") as scratch:
            if "images" in parts:
                generate_images()
            if "sounds" in parts:
                generate_sounds(scratch)
            if "pictures" in parts:
                generate_pictures(roster, scratch)
            if "music" in parts:
                generate_music(roster, scratch)
        if args.preview:
            preview(args.preview)
    except GenerationError as error:
        print(f"generate.py: {error}", file=sys.stderr)
        return 1
    produced = [p for p in list(IMAGES.glob("*")) + list(STARTER.rglob("*")) + list(HIDDEN.glob("*")) if p.is_file()]
    print(f"done: {len(produced)} files, fingerprint {digest(produced)}")
    return 0


if __name__ == "__main__":
    os.umask(0o022)
    sys.exit(main())
