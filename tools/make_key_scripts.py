#!/usr/bin/env python3
"""Writes the keyboard playthroughs tests/playthrough/keys/<Name>.txt.

Each <Name>.json is a playthrough plan ("start": the scene to start in, when
not the level itself; "expect_log": lines the run must log). The game plays it
from the keyboard alone (`--bot keys:PLAN,SCRIPT`) and writes every press as
an input script, which the test suite then plays without any bot. Run it again
after a change to the vehicles' handling or the levels, then check the result
with `ctest -R KeyboardPlaythrough`.

    python3 tools/make_key_scripts.py [NAME ...]
"""
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEYS = ROOT / "tests" / "playthrough" / "keys"
GAME = ROOT / "build" / "velmora"


def write(plan_file):
    name = plan_file.stem
    scene = name.split(".")[0]
    plan = json.loads(plan_file.read_text())
    start = plan.get("start", scene)
    out = KEYS / (name + ".txt")
    with tempfile.TemporaryDirectory() as data:
        raw = pathlib.Path(data) / "raw.txt"
        run = subprocess.run([str(GAME), "--headless", "--content", str(ROOT / "content"), "--scene", start,
                              "--bot", "keys:%s,%s" % (plan_file, raw), "--data-dir", data, "--seconds", "600"],
                             capture_output=True, text=True)
        log = run.stdout + run.stderr
        if run.returncode != 0 or "plan finished" not in log or "timed out" in log:
            sys.exit("%s: the keyboard run did not finish:\n%s" % (name, log[-3000:]))
        lines = raw.read_text()
    head = ["# Keyboard playthrough of %s, written by tools/make_key_scripts.py from %s." % (scene, plan_file.name),
            "# Only keys and button clicks, as a person at a desktop plays; no bot.",
            "# start: %s" % start]
    head += ["# expect: %s" % line for line in plan.get("expect_log", [])]
    out.write_text("\n".join(head) + "\n" + lines)
    print("wrote", out.relative_to(ROOT))


def main():
    names = sys.argv[1:]
    plans = sorted(KEYS.glob("*.json"))
    for p in plans:
        if not names or p.stem in names:
            write(p)


if __name__ == "__main__":
    main()
