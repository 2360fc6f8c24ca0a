// The page's class, fetched only when a class is started or joined: npm's
// mqtt (pinned in package.json, MQTT 5 over WebSockets) for the broker,
// libqrencode built for the page for the join link's QR code, and the
// teacher's form. The lesson calls in through window.kansuClass and hears
// back through the functions its program exports.
(function () {
  'use strict';
  const lesson = () => window.kansuLoader.module();
  const links = new Map();
  // MQTT 5's reason codes for a client the broker will not have.
  const refusedForGood = new Set([133, 134, 135]);

  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' could not be loaded'));
      document.head.appendChild(script);
    });
  }

  let qrModule = null;
  function qrEncoder() {
    qrModule = qrModule || load('class/qrencode.js').then(() => window.KansuQr());
    return qrModule;
  }

  function open(id, settings) {
    const options = {
      protocolVersion: 5,
      clientId: settings.clientId,
      clean: true,
      keepalive: settings.keepAlive,
      reconnectPeriod: 1000,
      connectTimeout: 5000,
      resubscribe: false, // the lesson subscribes again on every connection
    };
    if (settings.user) options.username = settings.user;
    if (settings.password) options.password = settings.password;
    if (settings.willTopic)
      options.will = { topic: settings.willTopic, payload: settings.willPayload, qos: 1, retain: false };
    const client = window.mqtt.connect(settings.url, options);
    const decoder = new TextDecoder();
    client.on('connect', () => lesson().kansuClassConnected(id, true));
    client.on('close', () => lesson().kansuClassConnected(id, false));
    client.on('offline', () => lesson().kansuClassConnected(id, false));
    client.on('error', (error) => {
      if (refusedForGood.has(error.code)) {
        client.end(true);
        lesson().kansuClassRefused(id, String(error.message));
      }
    });
    client.on('message', (topic, payload) =>
      lesson().kansuClassReceived(id, topic, decoder.decode(payload)));
    links.set(id, client);
  }

  // A tab sent to the background, or a tablet that slept, comes back to a
  // connection the browser may have dropped quietly: connect again at once.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) return;
    for (const client of links.values())
      if (!client.connected && !client.disconnecting) client.reconnect();
  });

  function ask(what, id) {
    const dialog = document.createElement('dialog');
    dialog.className = 'kansu-class-form';
    const teach = what === 'teach';
    dialog.innerHTML = teach
      ? '<form method="dialog"><h2>授業を始める</h2>' +
        '<label>先生の名前 <input name="teacher" autocomplete="username" required></label>' +
        '<label>パスワード <input name="password" type="password" autocomplete="current-password" required></label>' +
        '<button value="ok">始める</button> <button value="cancel" formnovalidate>やめる</button></form>'
      : '<form method="dialog"><h2>授業に参加</h2>' +
        '<label>参加のリンク <input name="link" required></label>' +
        '<label>名前（なくてもよい） <input name="name" maxlength="20"></label>' +
        '<button value="ok">参加する</button> <button value="cancel" formnovalidate>やめる</button></form>';
    document.body.appendChild(dialog);
    dialog.addEventListener('close', () => {
      const form = new FormData(dialog.querySelector('form'));
      if (dialog.returnValue === 'ok')
        lesson().kansuClassAnswered(id, form.get('teacher') || '', form.get('password') || '',
                                    form.get('link') || '', form.get('name') || '');
      dialog.remove();
    });
    dialog.showModal();
  }

  async function qr(id, text) {
    let side = 0;
    let modules = '';
    try {
      const encoder = await qrEncoder();
      const room = 177 * 177;
      const out = encoder._malloc(room);
      const bytes = encoder.lengthBytesUTF8(text) + 1;
      const input = encoder._malloc(bytes);
      encoder.stringToUTF8(text, input, bytes);
      side = encoder._kansu_qr_encode(input, out, room);
      for (let i = 0; i < side * side; ++i) modules += encoder.HEAPU8[out + i] ? '1' : '0';
      encoder._free(input);
      encoder._free(out);
    } catch (error) {
      console.error('kansu: no QR code:', error.message);
    }
    lesson().kansuClassQrMade(id, side, modules);
  }

  window.kansuClass = {
    open,
    publish(id, topic, payload, retained) {
      const client = links.get(id);
      if (client) client.publish(topic, payload, { qos: 1, retain: retained });
    },
    subscribe(id, filter) {
      const client = links.get(id);
      if (client) client.subscribe(filter, { qos: 1 });
    },
    close(id) {
      const client = links.get(id);
      links.delete(id);
      if (client) client.end(false);
    },
    ask,
    qr,
  };
  load('class/mqtt.min.js').then(() => lesson().kansuClassScriptsLoaded(),
                                 (error) => console.error('kansu:', error.message));
})();
