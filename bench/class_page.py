"""A teacher's step to a pupil's page repainted, in headless Chromium: the
school's nginx and Mosquitto as scripts/classroom runs them, a teacher
script publishing 100 steps, five a second, and the page noting the first
animation frame after its lesson has taken each message. Both clocks are
this machine's. Prints p50 and p99.
Usage: class_page.py [--site build-web/site]"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from class_test import CODE, School, Teacher  # noqa: E402
from engines import PAINTED, Chromium, wait_until  # noqa: E402

# Wraps the page's hand-over of a message to the lesson: the time of the
# frame after the lesson's own turn of the event loop, by sequence number.
WATCH = """
window.kansuFrames = {};
const lesson = kansuLoader.module();
const take = lesson.kansuClassReceived;
lesson.kansuClassReceived = function (id, topic, payload) {
  take(id, topic, payload);
  const seq = JSON.parse(payload).seq;
  setTimeout(() => requestAnimationFrame(() => { kansuFrames[seq] = Date.now(); }), 0);
};
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(HERE, "..", "build-web", "site"))
    site = parser.parse_args().site
    with School(site) as school:
        port = school.port
        page = None
        try:
            teacher = Teacher(port)
            teacher.send("chi=0&y=blue&graph=1&table=1")
            page = Chromium()
            page.open(f"http://127.0.0.1:{port}/kansu.html?class={CODE}")
            wait_until(lambda: page.script("return " + PAINTED), 30)
            teacher.wait_report(lambda r: r.get("state", "").startswith("chi=0&y=blue"))
            page.script(WATCH)
            sent = {}
            for i in range(100):
                halves = i % 21
                sent[teacher.sequence + 1] = time.time() * 1000
                teacher.send(f"chi={halves // 2}{'.5' if halves % 2 else ''}&y=blue&graph=1&table=1",
                             "step" if halves else "sync")
                time.sleep(0.2)
            time.sleep(1)
            frames = page.script("return kansuFrames")
        finally:
            if page:
                page.close()
    delays = sorted(frames[str(seq)] - at for seq, at in sent.items() if str(seq) in frames)
    print(f"class_page: {len(delays)}/{len(sent)} steps repainted; teacher's publish to the "
          f"pupil page's frame p50 {delays[len(delays) // 2]:.0f} ms, "
          f"p99 {delays[min(len(delays) - 1, int(0.99 * len(delays)))]:.0f} ms (goal <= 100)")


if __name__ == "__main__":
    sys.exit(main())
