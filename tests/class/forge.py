"""A pupil who forges: connects over the school's /mqtt as a pupil of the
class (the code as user name) and publishes a lesson at chi = 9 to the
teacher's lesson topic and to another pupil's report, at QoS 1, retained.
The broker's rules must keep both from anyone: the test looks at what
arrives.
Usage: forge.py HOST PORT CODE LESSON_TOPIC OTHER_PUPIL_TOPIC"""
import sys
import threading
import paho.mqtt.client as mqtt

host, port, code, lesson, other = sys.argv[1], int(sys.argv[2]), *sys.argv[3:6]
client = mqtt.Client(client_id="forger0123456789", protocol=mqtt.MQTTv5, transport="websockets")
client.ws_set_options(path="/mqtt")
client.username_pw_set(code)


connected = threading.Event()
client.on_connect = lambda c, userdata, flags, rc, properties=None: connected.set()
client.connect(host, port)
client.loop_start()
connected.wait(10)
forged = b'{"kansu":1,"session":"forgedforged","seq":999999,"act":"sync","state":"chi=9",' \
         b'"mode":"follow","running":false,"speed":"20","open":true}'
for topic in (lesson, other):
    info = client.publish(topic, forged, qos=1, retain=True)
    info.wait_for_publish(5)
    print(topic, "published" if info.is_published() else "not acknowledged", flush=True)
client.loop_stop()
