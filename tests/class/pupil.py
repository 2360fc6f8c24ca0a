"""A pupil's device of its own: connects over the school's /mqtt as a pupil
of the class, with its last will, reports STATE, says "reported", then
reports each state read from standard input. The test kills it (kill -9)
to make it vanish as a tablet does.
Usage: pupil.py HOST PORT CODE CLIENT_ID STATE"""
import json
import sys
import threading
import paho.mqtt.client as mqtt

host, port, code, client_id, state = sys.argv[1], int(sys.argv[2]), *sys.argv[3:6]
topic = f"kansu/class/{code}/pupil/{client_id}"
client = mqtt.Client(client_id=client_id, protocol=mqtt.MQTTv5, transport="websockets")
client.ws_set_options(path="/mqtt")
client.username_pw_set(code)
client.will_set(topic, b'{"kansu":1,"gone":true}', qos=1)
connected = threading.Event()
client.on_connect = lambda c, userdata, flags, rc, properties=None: connected.set()
client.connect(host, port, keepalive=10)
client.loop_start()
connected.wait(10)


def report(text):
    payload = json.dumps({"kansu": 1, "name": "", "follow": True, "state": text})
    client.publish(topic, payload, qos=1).wait_for_publish(5)


report(state)
print("reported", flush=True)
for line in sys.stdin:
    report(line.strip())
    print("reported", flush=True)
