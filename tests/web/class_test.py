"""The class in the page, in Chromium: a pupil's page joins a class through
the school's nginx and Mosquitto as scripts/classroom runs them, follows a
teacher (a script speaking the teacher's messages with a teacher's
password), comes back after the broker is killed and started again, and
drops a malformed message with one line on the console. What the page's
lesson shows is read from the reports it sends its teacher.
Usage: class_test.py --site build-web/site   (exit 77: the site is not built)"""

import argparse
import json
import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import paho.mqtt.client as mqtt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engines import PAINTED, Chromium, Firefox, WebKit, own_display, serve, wait_until  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CODE = "ACD347"
TEACHER = "tanaka"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class School:
    """scripts/classroom on loopback ports of its own, with the teacher
    tanaka: the site, nginx and Mosquitto, gone at the end of the block."""

    def __init__(self, site):
        self.site = site

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory()
        os.environ["KANSU_TEACHERS"] = os.path.join(self.folder.name, "teachers")
        classroom = os.path.join(ROOT, "scripts", "classroom")
        subprocess.run([classroom, "--add-teacher", TEACHER], input=b"secret\n", check=True,
                       stdout=subprocess.DEVNULL)
        self.port, self.broker = free_port(), free_port()
        self.run = os.path.join(self.folder.name, "run")
        self.server = subprocess.Popen(
            [classroom, "--port", str(self.port), "--broker-port", str(self.broker), "--state",
             self.run, "--site", self.site],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        wait_until(lambda: os.path.exists(os.path.join(self.run, "mosquitto.pid")), 10)
        time.sleep(0.5)  # nginx listening
        return self

    def __exit__(self, *exception):
        try:  # a broker started again by hand (mosquitto -d) is the school's too
            os.kill(self.broker_pid(), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        os.killpg(self.server.pid, signal.SIGTERM)
        self.server.wait(10)
        self.folder.cleanup()

    def broker_pid(self):
        with open(os.path.join(self.run, "mosquitto.pid")) as f:
            return int(f.read())

    def restart_broker(self):
        """The broker killed with kill -9, and started again a second later."""
        os.kill(self.broker_pid(), signal.SIGKILL)
        time.sleep(1)
        subprocess.run(["mosquitto", "-d", "-c", os.path.join(self.run, "mosquitto.conf")],
                       check=True)


class Teacher:
    """The teacher's side of the messages, as the lesson sends them."""

    def __init__(self, port):
        self.reports = queue.Queue()
        self.sequence = 0
        self.state = "chi=0"
        self.client = mqtt.Client(client_id="teacherscript01", protocol=mqtt.MQTTv5,
                                  transport="websockets")
        self.client.ws_set_options(path="/mqtt/teacher")
        self.client.username_pw_set(TEACHER, "secret")
        self.client.on_connect = self._connected
        self.client.on_message = lambda c, u, m: self.reports.put(json.loads(m.payload))
        self.client.reconnect_delay_set(1, 2)
        self.client.connect("127.0.0.1", port)
        self.client.loop_start()

    def _connected(self, client, userdata, flags, rc, properties=None):
        client.subscribe(f"kansu/class/{CODE}/pupil/+", qos=1)
        self.send(self.state, "sync")  # the broker keeps nothing across a restart

    def send(self, state, act="sync", mode="follow"):
        self.state = state
        self.sequence += 1
        self.raw(json.dumps({"kansu": 1, "session": "scriptsession1", "seq": self.sequence,
                             "act": act, "state": state, "mode": mode, "running": False,
                             "speed": "20", "open": True}).encode())

    def raw(self, payload):
        self.client.publish(f"kansu/class/{CODE}/lesson/{TEACHER}", payload, qos=1, retain=True)

    def wait_report(self, condition, seconds=15):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                report = self.reports.get(timeout=0.2)
            except queue.Empty:
                continue
            if condition(report):
                return report
        return None


def pupil_page_follows(site, expect):
    """A pupil's page joins late, follows, comes back after the broker's
    kill -9, and drops a malformed message with a line on the console."""
    with School(site) as school:
        port = school.port
        page = None
        try:
            teacher = Teacher(port)
            teacher.send("chi=3&y=blue&table=1")
            page = Chromium()
            page.open(f"http://127.0.0.1:{port}/kansu.html?class={CODE}&name=Hanako")
            expect(wait_until(lambda: page.script("return " + PAINTED), 30), "the page is painted")
            joined = teacher.wait_report(lambda r: r.get("name") == "Hanako"
                                         and r.get("state") == "chi=3&y=blue&table=1")
            expect(joined is not None and joined["follow"],
                   "the pupil's page joins late and shows the teacher's lesson")
            teacher.send("chi=3.5&y=blue&table=1", "step")
            expect(teacher.wait_report(lambda r: r.get("state") == "chi=3.5&y=blue&table=1"),
                   "it follows the teacher's step")

            school.restart_broker()
            started = time.monotonic()
            teacher.send("chi=5&y=red", "sync")
            back = teacher.wait_report(lambda r: r.get("state") == "chi=5&y=red", 20)
            expect(back is not None, "after kill -9 and a restart the page has the teacher's "
                   f"state again ({time.monotonic() - started:.1f} s)")

            teacher.raw(b'{"kansu":1,"session":"scriptsession1","seq":9999,"act":"sync",'
                        b'"state":"chi=99","mode":"follow","running":false,"speed":"20","open":true}')
            dropped = wait_until(lambda: [e["message"] for e in page.driver.get_log("browser")
                                          if "chi out of range" in e["message"]], 10)
            expect(bool(dropped), f"a malformed message is dropped with a line ({dropped[:1]})")
            teacher.send("chi=6&y=red", "sync")
            expect(teacher.wait_report(lambda r: r.get("state") == "chi=6&y=red"),
                   "and the class goes on")
            # Looked at by hand: KANSU_SHOTS=folder keeps the page's picture.
            page.screenshot().save(os.path.join(os.environ.get("KANSU_SHOTS", school.folder.name),
                                                "class-page.png"))
            teacher.client.loop_stop()
        finally:
            if page:
                page.close()


def teach_in_page(site, expect):
    """A teacher's page: ?teach asks for the name and password in the page's
    own form, the code and the join link's QR code cover the lesson, and a
    pupil with the code hears the lesson."""
    with School(site) as school:
        port, state = school.port, school.folder.name
        page = None
        try:
            page = Chromium()
            page.open(f"http://127.0.0.1:{port}/kansu.html?teach")
            expect(wait_until(lambda: page.script("return " + PAINTED), 30), "the teacher's page is painted")
            form = wait_until(lambda: page.script(
                "return document.querySelector('dialog.kansu-class-form[open]') !== null"), 15)
            expect(form, "?teach asks for the teacher in the page's own form")
            page.script("""
                const form = document.querySelector('dialog.kansu-class-form form');
                form.teacher.value = 'tanaka'; form.password.value = 'secret';
                form.querySelector('button[value=ok]').click();""")
            said = wait_until(lambda: [e["message"] for e in page.driver.get_log("browser")
                                       if "授業 " in e["message"]], 15)
            line = said[0].rsplit('"', 2)[-2] if said else ""
            expect(line.startswith("授業 "), f"the page says the class's code and link ({line})")
            code, link = (line.split()[1:3] + ["", ""])[:2] if line else ("", "")
            heard = queue.Queue()
            pupil = mqtt.Client(client_id="pupilscript0001", protocol=mqtt.MQTTv5,
                                transport="websockets")
            pupil.ws_set_options(path="/mqtt")
            pupil.username_pw_set(code)
            pupil.on_connect = lambda c, u, f, rc, p=None: c.subscribe(
                f"kansu/class/{code}/lesson/+", 1)
            pupil.on_message = lambda c, u, m: heard.put(json.loads(m.payload))
            pupil.connect("127.0.0.1", port)
            pupil.loop_start()
            try:
                lesson = heard.get(timeout=15)
            except queue.Empty:
                lesson = {}
            pupil.loop_stop()
            expect(lesson.get("state") == "chi=0", f"a pupil with the code hears the lesson ({lesson})")
            picture = os.path.join(os.environ.get("KANSU_SHOTS", state), "class-page-teacher.png")
            time.sleep(1)  # the QR module arrives after the card
            page.screenshot().save(picture)
            if shutil.which("zbarimg"):
                read = subprocess.run(["zbarimg", "-q", "--raw", picture], capture_output=True,
                                      text=True).stdout.strip()
                expect(read == link, f"the card's QR code reads as the join link ({read})")
            teachers_panel(page, code, port, state, expect)
        finally:
            if page:
                page.close()


def teachers_panel(page, code, port, state, expect):
    """The teacher's panel over the page's lesson, opened from the menu by
    keys: a pupil's report makes its tile, the summary is told in the
    readers' layer, a tile is read as one line, and the pupil's name is
    nowhere in the page."""
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    told = "return document.querySelector('#kansu-told').textContent;"
    page.keys(Keys.ESCAPE)  # the code's card
    # The menu, its last entries from below: キー一覧, the link, 授業 ▸ クラス.
    ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    page.keys(Keys.UP, Keys.UP, Keys.UP, Keys.RIGHT, Keys.ENTER)
    pupil = mqtt.Client(client_id="pupilpanel000001", protocol=mqtt.MQTTv5, transport="websockets")
    pupil.ws_set_options(path="/mqtt")
    pupil.username_pw_set(code)
    pupil.connect("127.0.0.1", port)
    pupil.loop_start()
    report = {"kansu": 1, "name": "Hanako", "follow": True, "state": "chi=2.5&y=blue"}
    pupil.publish(f"kansu/class/{code}/pupil/pupilpanel000001", json.dumps(report), qos=1)
    summary = "1 人 ・ ついてきている 1 ・ 自由 0 ・ 切れた 0"
    heard = wait_until(lambda: page.script(told) == summary, 15)
    expect(heard, f"the panel's summary is told ({page.script(told)!r})")
    page.keys(Keys.RIGHT)  # onto the first tile
    line = wait_until(lambda: "、ついてきている、χ = 2.5 cm、青" in page.script(told) and page.script(told), 5)
    expect(line, f"a tile is read as one line ({page.script(told)!r})")
    shot = os.path.join(os.environ.get("KANSU_SHOTS", state), "class-page-panel.png")
    page.screenshot().save(shot)
    expect("Hanako" not in page.script("return document.documentElement.outerHTML;"),
           "the pupil's name is nowhere in the page while names are hidden")
    pupil.loop_stop()


def desktop_teacher_page_pupil(site, kansu, expect):
    """The desktop program teaching (opened at a state), a pupil's page
    following it: the page reports the desktop's lesson."""
    with School(site) as school:
        port, state = school.port, school.folder.name
        page = teacher = None
        try:
            teacher = subprocess.Popen(
                [kansu, "--teach", f"http://127.0.0.1:{port}/", "--teacher", TEACHER,
                 "--state", "chi=4.5&y=yellow&graph=1&grid=1"],
                stdout=subprocess.PIPE, text=True,
                env=dict(os.environ, KANSU_TEACHER_PASSWORD="secret", QT_QPA_PLATFORM="offscreen"))
            line = teacher.stdout.readline().split()
            expect(len(line) == 3 and line[0] == "授業", f"the desktop says 授業 CODE LINK ({line})")
            reports = queue.Queue()
            listener = mqtt.Client(client_id="auditscript001", protocol=mqtt.MQTTv5,
                                   transport="websockets")
            listener.ws_set_options(path="/mqtt/teacher")
            listener.username_pw_set(TEACHER, "secret")
            listener.on_connect = lambda c, u, f, rc, p=None: c.subscribe(
                f"kansu/class/{line[1]}/pupil/+", 1)
            listener.on_message = lambda c, u, m: reports.put(json.loads(m.payload))
            listener.connect("127.0.0.1", port)
            listener.loop_start()
            page = Chromium()
            page.open(line[2])
            wanted = "chi=4.5&y=yellow&graph=1&grid=1"
            deadline, followed = time.monotonic() + 30, False
            while not followed and time.monotonic() < deadline:
                try:
                    followed = reports.get(timeout=0.5).get("state") == wanted
                except queue.Empty:
                    pass
            listener.loop_stop()
            expect(followed, "a pupil's page shows the desktop teacher's lesson")
        finally:
            if page:
                page.close()
            if teacher:
                teacher.terminate()
                teacher.wait(10)


def state_link_in_page(site, expect):
    """kansu.html#… opens the lesson at that state, and a malformed one opens
    the lesson as always."""
    server = serve(site)
    page = Chromium()
    try:
        base = f"http://127.0.0.1:{server.server_address[1]}/kansu.html"
        chi = "return document.querySelector('#kansu-layer [role=textbox]')?.textContent"
        # The first quantity, the red line (its caption is long with the table).
        red = "return document.querySelector('#kansu-layer [role=radio]')?.getAttribute('aria-checked')"
        page.open(base + "#chi=2.5&y=red&table=1")
        shown = wait_until(lambda: (page.script(chi) or "").strip() == "2.5"
                           and page.script(red) == "true", 30)
        expect(shown, "kansu.html#chi=2.5&y=red&table=1 opens the lesson there")
        page.open("about:blank")  # a new address, not a jump within the page
        page.open(base + "#chi=99")
        wait_until(lambda: page.script("return " + PAINTED), 30)
        expect(wait_until(lambda: (page.script(chi) or "").strip() == "0.0", 10),
               "a malformed state opens the lesson as always")
    finally:
        page.close()
        server.shutdown()


def pupils_in_other_engines(site, expect):
    """Pupils' pages in WebKit (Safari's engine) and Firefox follow too."""
    engines = []
    if os.path.exists(WebKit.BROWSER) and shutil.which("WebKitWebDriver"):
        engines.append(WebKit)
    if shutil.which("firefox-esr") and os.path.isdir(
            os.path.join(os.path.dirname(Firefox.BRIDGE), "node_modules")):
        engines.append(Firefox)
    if not engines:
        print("WebKit and Firefox: not installed, left out")
        return
    with School(site) as school:
        port, state = school.port, school.folder.name
        shown_on = os.environ.get("DISPLAY")
        display = own_display()
        pages = []
        try:
            teacher = Teacher(port)
            teacher.send("chi=2&y=red&graph=1")
            for engine in engines:
                page = engine()
                pages.append(page)
                page.open(f"http://127.0.0.1:{port}/kansu.html?class={CODE}&name={engine.name}")
            for page in pages:
                expect(teacher.wait_report(lambda r, n=page.name: r.get("name") == n
                                           and r.get("state") == "chi=2&y=red&graph=1", 30),
                       f"a pupil's page in {page.name} joins and shows the teacher's lesson")
            teacher.send("chi=2.5&y=red&graph=1", "step")
            seen = set()
            teacher.wait_report(lambda r: r.get("state") == "chi=2.5&y=red&graph=1"
                                and seen.add(r.get("name")) is None and len(seen) == len(pages))
            expect(seen == {page.name for page in pages}, f"and follows the teacher's step ({seen})")
            teacher.client.loop_stop()
        finally:
            for page in pages:
                page.close()
            if display:
                display.terminate()
                display.wait()
            if shown_on is None:  # the display is gone: nothing may look for it
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = shown_on


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--kansu", help="the desktop program, to teach a page")
    arguments = parser.parse_args()
    site = arguments.site
    if not os.path.exists(os.path.join(site, "class", "class.js")):
        print("the site is not built (scripts/web)")
        return 77
    failures = []

    def expect(condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            failures.append(what)

    pupil_page_follows(site, expect)
    teach_in_page(site, expect)
    state_link_in_page(site, expect)
    pupils_in_other_engines(site, expect)
    if arguments.kansu:
        desktop_teacher_page_pupil(site, arguments.kansu, expect)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
