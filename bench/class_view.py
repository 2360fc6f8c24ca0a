"""The teacher's view under a class's load, on the school's server as
scripts/classroom runs it: a teacher's lesson window with its クラス view
(bench_classview), and 35 and 1,000 pupils, each a client of the page's
own MQTT library with a pupil's credentials and last will, reporting twice
a second. Prints, per class: how long from a pupil's report to its tile
drawn (tiles in view) and to the view's list taking it (every tile), p50
and p99; the window thread's share of a core; then the memory a pupil
costs.
Usage: class_view.py BUILD [--pupils 35,1000] [--seconds 10]"""

import argparse
import bisect
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from class_test import School  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def percentile(values, share):
    values = sorted(values)
    return values[min(len(values) - 1, int(share * len(values)))] if values else float("nan")


def delays(seen, sent):
    """Each tile's moment against the latest report of that chi before it."""
    out = []
    for client_id, chi, at in seen:
        times = sent.get((int(client_id[5:10]), chi), [])
        i = bisect.bisect_right(times, at + 1) - 1  # clocks read in whole ms
        if i >= 0:
            out.append(max(0, at - times[i]))
    return out


def run(build, count, seconds, rate=2):
    with tempfile.TemporaryDirectory() as site, School(site) as school:
        env = dict(os.environ, KANSU_TEACHER_PASSWORD="secret", QT_QPA_PLATFORM="offscreen")
        teacher = subprocess.Popen([os.path.join(build, "bench", "bench_classview"),
                                    f"http://127.0.0.1:{school.port}/"],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True, env=env)
        code = teacher.stdout.readline().split()[1]
        before = int(teacher.stdout.readline().split()[1])
        script = os.path.join(HERE, "class_reporters.mjs")
        processes = max(1, count // 250)
        shares = [count // processes + (1 if i < count % processes else 0)
                  for i in range(processes)]
        pupils = [subprocess.Popen(["node", script, f"ws://127.0.0.1:{school.port}/mqtt", code,
                                    str(n), str(sum(shares[:i])), str(rate)],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                  for i, n in enumerate(shares)]
        for pupil in pupils:
            assert pupil.stdout.readline().strip() == "ready"
        time.sleep(5)  # every pupil has a tile, every board drawn once
        teacher.stdin.write("measure\n")
        teacher.stdin.flush()
        time.sleep(seconds)
        teacher.stdin.write("stop\n")
        teacher.stdin.flush()
        result = json.loads(teacher.stdout.readline())
        teacher.wait(10)
        sent = {}
        for pupil in pupils:
            pupil.stdin.close()
            for who, chi, at in json.loads(pupil.stdout.readline()):
                sent.setdefault((who, chi), []).append(at)
            pupil.wait(30)
    for times in sent.values():
        times.sort()
    drawn, taken = delays(result["drawn"], sent), delays(result["taken"], sent)
    print(f"class_view pupils={count} ({rate}/s each): tile drawn p50 {percentile(drawn, 0.5):.0f} ms, "
          f"p99 {percentile(drawn, 0.99):.0f} ms ({len(drawn)} tiles in view); taken into the list "
          f"p50 {percentile(taken, 0.5):.0f} ms, p99 {percentile(taken, 0.99):.0f} ms "
          f"({len(taken)} reports); window thread busy {100 * result['busy']:.1f} %; "
          f"resident {result['resident'] / 2**20:.1f} MB ({before / 2**20:.1f} MB before the pupils)")
    return result["resident"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--pupils", default="35,1000")
    parser.add_argument("--seconds", type=int, default=10)
    args = parser.parse_args()
    counts = [int(n) for n in args.pupils.split(",")]
    resident = {count: run(args.build, count, args.seconds) for count in counts}
    if len(counts) > 1:
        # What the class shares (the lesson that draws boards, the boards
        # drawn) is in both runs: the difference is the tiles' own.
        few, many = min(counts), max(counts)
        print(f"class_view memory a pupil: {(resident[many] - resident[few]) / (many - few) / 1024:.1f} kB "
              f"(resident with {many} pupils less with {few}, over {many - few})")


if __name__ == "__main__":
    sys.exit(main())
