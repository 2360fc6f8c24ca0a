// Pupils' pages for the class's fan-out benchmark: `count` clients of the
// page's own MQTT library (npm's mqtt, from web/class) in one Node process,
// each subscribed to the class's lesson over the school's /mqtt. Prints
// "ready" once all are subscribed, and on standard input's end one JSON
// line of [pupil, sequence, milliseconds since the epoch] for every message.
// Usage: node class_followers.mjs URL CODE COUNT FIRST
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'web', 'class', 'package.json'));
const mqtt = require('mqtt');

const [url, code, count, first] = process.argv.slice(2);
const received = [];
let subscribed = 0;
const clients = [];
for (let i = 0; i < Number(count); ++i) {
  const who = Number(first) + i;
  const client = mqtt.connect(url, {
    protocolVersion: 5, clientId: `pupil${String(who).padStart(5, '0')}bench`, username: code,
    clean: true, keepalive: 60, reconnectPeriod: 1000, resubscribe: true,
  });
  client.once('connect', () => client.subscribe(`kansu/class/${code}/lesson/+`, { qos: 1 }, () => {
    if (++subscribed === Number(count)) console.log('ready');
  }));
  client.on('message', (topic, payload) => {
    received.push([who, JSON.parse(payload.toString()).seq, Date.now()]);
  });
  clients.push(client);
}
process.stdin.resume();
process.stdin.on('end', () => {
  for (const client of clients) client.end(true);
  // A pipe is written asynchronously: leave once the line is out.
  process.stdout.write(JSON.stringify(received) + '\n', () => process.exit(0));
});
