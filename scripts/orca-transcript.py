#!/usr/bin/env python3
"""Plays Slamvale from the keyboard under the Orca screen reader and writes
what Orca said after each key, taken from Orca's debug log (where Orca logs
every utterance as "SPEECH OUTPUT", whether or not a voice is heard).

Run it inside its own session bus (scripts/orca-transcript.sh does), on an X
display with a window manager:

    orca-transcript.py --game build/src/app/slamvale --home /tmp/home \
        --out docs/accessibility SCENARIO...

A scenario is a file of steps, one a line:
    # a comment (copied into the transcript as a heading when it starts "##")
    key Tab                  press keys (xdotool names; several in one line)
    type Ada Quill           type a text
    wait 2                   let the game run (seconds)
    until NAME KEY MAX       press KEY until a window whose title holds NAME
                             appears, at most MAX times
"""

import argparse
import os
import re
import subprocess
import sys
import time

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?:\{.*\})?\s*$")


class Orca:
    def __init__(self, log_path):
        self.log_path = log_path
        self.offset = 0

    def said_since_last(self):
        """The utterances Orca logged since the last call, in order."""
        try:
            with open(self.log_path, "r", encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                text = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return []
        out = []
        for line in text.splitlines():
            match = SPEECH.search(line)
            if match:
                spoken = match.group(1).strip()
                if spoken:
                    out.append(spoken)
        return out


UTTERANCE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\{",
                       re.S | re.M)


def everything_said(log_path):
    """Every utterance in Orca's log with its time, lines joined."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        text = log.read()
    return [(m.group(1), " ".join(m.group(2).split())) for m in UTTERANCE.finditer(text)]


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, check=False)


def window_present(name):
    found = xdotool("search", "--onlyvisible", "--name", name)
    return bool(found.stdout.strip())


def settle(orca, quiet=2.5, longest=12.0):
    """Waits until Orca has said nothing new for `quiet` seconds."""
    said = []
    start = time.time()
    last = start
    while time.time() - start < longest:
        time.sleep(0.2)
        new = orca.said_since_last()
        if new:
            said.extend(new)
            last = time.time()
        elif time.time() - last >= quiet:
            break
    return said


def wait_for_line(path, text, longest):
    """Waits until the file holds `text` (Orca is up once it logs it)."""
    start = time.time()
    while time.time() - start < longest:
        try:
            with open(path, encoding="utf-8", errors="replace") as log:
                if text in log.read():
                    return True
        except FileNotFoundError:
            pass
        time.sleep(0.5)
    raise SystemExit("Orca did not start: no '%s' in %s" % (text, path))


def run_scenario(path, orca, out):
    with open(path, encoding="utf-8") as steps:
        lines = [line.rstrip("\n") for line in steps]
    for line in lines:
        if not line.strip():
            continue
        if line.startswith("#"):
            if line.startswith("##"):
                out.write("\n" + line.lstrip("# ").strip() + "\n")
            continue
        verb, _, rest = line.partition(" ")
        if verb == "wait":
            time.sleep(float(rest))
            said = settle(orca)
            if said:
                out.write("  (waiting)\n")
                for spoken in said:
                    out.write("    Orca: " + spoken + "\n")
            continue
        if verb == "key":
            xdotool("key", "--delay", "120", *rest.split())
            label = "Keys: " + rest
        elif verb == "type":
            xdotool("type", "--delay", "120", rest)
            label = "Typed: " + rest
        elif verb == "until":
            name, key, most = rest.split()
            count = 0
            while not window_present(name) and count < int(most):
                xdotool("key", key)
                count += 1
                out.write("Keys: " + key + "\n")
                for spoken in settle(orca, quiet=1.0):
                    out.write("    Orca: " + spoken + "\n")
                out.flush()
            continue
        else:
            raise SystemExit("unknown step: " + line)
        out.write(label + "\n")
        for spoken in settle(orca):
            out.write("    Orca: " + spoken + "\n")
        out.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefs", default=None)
    parser.add_argument("--logs", default=None, help="where Orca's debug logs go")
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    prefs = args.prefs or os.path.join(args.home, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    env = dict(os.environ)
    env["GTK_MODULES"] = "gail:atk-bridge"
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["QT_ACCESSIBILITY"] = "1"
    env["NO_AT_BRIDGE"] = "0"

    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
    time.sleep(1.5)
    for scenario in args.scenarios:
        name = os.path.splitext(os.path.basename(scenario))[0]
        log_path = os.path.join(args.logs or args.home, name + "-orca-debug.log")
        if os.path.exists(log_path):
            os.remove(log_path)
        orca = subprocess.Popen(["orca", "--replace", "-u", prefs, "--debug-file", log_path],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        reader = Orca(log_path)
        wait_for_line(log_path, "ORCA: ATSPI registry initialized.", 120)
        time.sleep(3)
        game_env = dict(env, SLAMVALE_HOME=args.home)
        game = subprocess.Popen([args.game], env=game_env)
        out_path = os.path.join(args.out, name + ".txt")
        with open(out_path, "w", encoding="utf-8") as out:
            out.write("Orca transcript: " + name + "\n")
            out.write("Keys pressed with xdotool; what Orca said after each key, as its debug\n")
            out.write("log records it (SPEECH OUTPUT). On a loaded machine Orca may speak a\n")
            out.write("key's result a key or two later: the full list of utterances with\n")
            out.write("Orca's own times follows the key-by-key part.\n")
            out.write("\nGame starts\n")
            time.sleep(3)
            for spoken in settle(reader, quiet=1.5, longest=20.0):
                out.write("    Orca: " + spoken + "\n")
            run_scenario(scenario, reader, out)
            time.sleep(3)
            out.write("\nEverything Orca said, in order, with its log's time stamps\n")
            for stamp, spoken in everything_said(log_path):
                out.write("  %s  %s\n" % (stamp, spoken))
        game.terminate()
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
        orca.terminate()
        try:
            orca.wait(timeout=10)
        except subprocess.TimeoutExpired:
            orca.kill()
        print("wrote", out_path)
    bus.terminate()


if __name__ == "__main__":
    sys.exit(main())
