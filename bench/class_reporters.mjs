// Pupils for the teacher's view: `count` clients of the page's own MQTT
// library (npm's mqtt, from web/class) in one Node process, each signed in
// to the class over the school's /mqtt with a last will, as a pupil's page
// is, and reporting its lesson `rate` times a second: chi one step on, now
// and then a quantity, a few pupils free. Prints "ready" once all are
// connected, and on standard input's end one JSON line of [pupil, chi in
// board pixels, milliseconds since the epoch] for every report sent.
// Usage: node class_reporters.mjs URL CODE COUNT FIRST RATE
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'web', 'class', 'package.json'));
const mqtt = require('mqtt');

const [url, code, count, first, rate] = process.argv.slice(2);
const quantities = ['none', 'red', 'blue', 'yellow'];
const sent = [];
const clients = [];
let connected = 0;
for (let i = 0; i < Number(count); ++i) {
  const who = Number(first) + i;
  const clientId = `pupil${String(who).padStart(5, '0')}view`;
  const topic = `kansu/class/${code}/pupil/${clientId}`;
  const client = mqtt.connect(url, {
    protocolVersion: 5, clientId, username: code, clean: true, keepalive: 10,
    reconnectPeriod: 1000, will: { topic, payload: '{"kansu":1,"gone":true}', qos: 1 },
  });
  let step = who % 21;
  const report = () => {
    step = (step + 1) % 21;
    const state = `chi=${step / 2}&y=${quantities[(who >> 2) % 4]}${who % 3 ? '' : '&grid=1'}`;
    const name = who % 5 ? '' : `生徒${who}`;
    client.publish(topic, JSON.stringify({ kansu: 1, name, follow: who % 7 !== 0, state }),
                   { qos: 1 });
    sent.push([who, step * 15, Date.now()]);
  };
  client.once('connect', () => {
    if (++connected === Number(count)) console.log('ready');
    // Spread over the period, as a class's clicks are.
    setTimeout(() => setInterval(report, 1000 / Number(rate)), Math.random() * 1000 / Number(rate));
  });
  clients.push(client);
}
process.stdin.resume();
process.stdin.on('end', () => {
  for (const client of clients) client.end(true);
  process.stdout.write(JSON.stringify(sent) + '\n', () => process.exit(0));
});
