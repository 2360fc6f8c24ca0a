"""The class's fan-out on the school's server as scripts/classroom runs it
(Mosquitto behind nginx, over WebSockets): a teacher publishing ten lesson
messages a second to 35 and to 1,000 followers, each a real MQTT 5 client
with a pupil's credentials; then the broker killed (kill -9) and started
again, and the time until every follower has the teacher's next message.
Prints p50/p99 of the delay, the messages lost and the broker's CPU.
Usage: class_fanout.py [--followers 35,1000] [--seconds 10]"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

import paho.mqtt.client as mqtt

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from class_test import CODE, School  # noqa: E402

TOPIC = f"kansu/class/{CODE}/lesson/tanaka"


def start_followers(url, count, processes):
    """The pupils' pages: Node processes of the page's own MQTT library."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "class_followers.mjs")
    share = [count // processes + (1 if i < count % processes else 0) for i in range(processes)]
    workers = [subprocess.Popen(["node", script, url, CODE, str(n), str(sum(share[:i]))],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
               for i, n in enumerate(share)]
    for worker in workers:
        if worker.stdout.readline().strip() != "ready":
            raise RuntimeError("the followers did not subscribe")
    return workers


def stop_followers(workers):
    received = []
    for worker in workers:
        worker.stdin.close()
        received += [(who, seq, at / 1000) for who, seq, at in json.loads(worker.stdout.readline())]
        worker.wait(30)
    return received


class Teacher:
    def __init__(self, port):
        self.sent = {}
        self.sequence = 0
        self.client = mqtt.Client(client_id="teacherbench", protocol=mqtt.MQTTv5,
                                  transport="websockets")
        self.client.ws_set_options(path="/mqtt/teacher")
        self.client.username_pw_set("tanaka", "secret")
        self.client.reconnect_delay_set(1, 2)
        self.connected = threading.Event()
        self.client.on_connect = lambda c, u, f, rc, p=None: self.connected.set()
        self.client.on_disconnect = lambda c, u, rc, p=None: self.connected.clear()
        self.client.connect("127.0.0.1", port)
        self.client.loop_start()
        self.connected.wait(10)

    def step(self, chi_halves):
        self.sequence += 1
        payload = json.dumps({"kansu": 1, "session": "benchsession1", "seq": self.sequence,
                              "act": "step", "state": f"chi={chi_halves // 2}{'.5' if chi_halves % 2 else ''}",
                              "mode": "follow", "running": False, "speed": "20", "open": True})
        self.sent[self.sequence] = time.time()
        self.client.publish(TOPIC, payload, qos=1, retain=True)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def percentile(values, share):
    values = sorted(values)
    return values[min(len(values) - 1, int(share * len(values)))] if values else float("nan")


def run(count, seconds, rate=10, direct=False):
    with tempfile.TemporaryDirectory() as site, School(site) as school:
        port = school.port
        broker = school.broker
        broker_pid = school.broker_pid()
        url = (f"ws://127.0.0.1:{broker + 1}/mqtt" if direct
               else f"ws://127.0.0.1:{port}/mqtt")
        workers = start_followers(url, count, 1 if count < 200 else 2)
        teacher = Teacher(port)
        cpu_before = cpu_seconds(broker_pid)
        for i in range(seconds * rate):
            teacher.step(i % 21)
            time.sleep(1 / rate)
        time.sleep(2)
        cpu = (cpu_seconds(broker_pid) - cpu_before) / (seconds + 2)
        last = teacher.sequence
        # The broker killed and started again; the teacher's next message.
        school.restart_broker()
        restarted = time.time()
        teacher.connected.wait(15)
        teacher.step(0)
        time.sleep(8)
        received = stop_followers(workers)
        teacher.client.loop_stop()
    delays = [(at - teacher.sent[seq]) * 1000 for _, seq, at in received if seq <= last]
    got = {(who, seq) for who, seq, _ in received if seq <= last}
    lost = count * last - len(got)
    back = {}
    for who, seq, at in received:
        if seq == last + 1:
            back[who] = at
    recovery = max(back.values()) - restarted if len(back) == count else float("inf")
    print(f"class_fanout followers={count}: messages {len(got)}/{count * last}, lost {lost}, "
          f"p50 {percentile(delays, 0.5):.1f} ms, p99 {percentile(delays, 0.99):.1f} ms; "
          f"after kill -9 and restart all had the next message in {recovery:.2f} s "
          f"({len(back)}/{count}); broker CPU {100 * cpu:.0f} % of a core")
    return lost, percentile(delays, 0.99), recovery


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--followers", default="35,1000")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--direct", action="store_true",
                        help="followers on the broker's own port, not through nginx")
    args = parser.parse_args()
    for count in (int(n) for n in args.followers.split(",")):
        run(count, args.seconds, direct=args.direct)


if __name__ == "__main__":
    sys.exit(main())
