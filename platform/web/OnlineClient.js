// The page's client for the games service, driven by platform/web/OnlineService.cpp: fetch for the
// network, the browser's own store for the player's secret (localStorage) and for finished runs not
// yet sent (IndexedDB), and one tab at a time sending them (Web Locks, where the browser has them).
// Answers wait in a queue the game takes from once per frame. The secret is never logged.
(function () {
  const SECRET_KEY = 'quillfire-online-secret';
  const FIRST_RETRY_MS = 2000;
  const LONGEST_RETRY_MS = 60000;
  const REQUEST_MS = 20000;

  const client = {
    base: '',
    names: [],
    wanted: '',
    name: '',
    secret: '',
    registered: false,
    answers: [],
    memoryOutbox: [], // runs kept here when IndexedDB is refused (private browsing)
    waiting: 0,
    sending: false,
    again: false,
    retryMs: FIRST_RETRY_MS,
    timer: null,
    idle: [],
  };

  function hex(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i++) text += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    return text;
  }

  function loadSecret() {
    let secret = null;
    try {
      secret = localStorage.getItem(SECRET_KEY);
    } catch (error) {
      secret = null;
    }
    if (secret && /^[0-9a-f]{64}$/.test(secret)) return secret;
    const bytes = new Uint8Array(32);
    crypto.getRandomValues(bytes);
    secret = hex(bytes);
    try {
      localStorage.setItem(SECRET_KEY, secret);
    } catch (error) {
      console.warn('[online] this browser does not keep the player\'s key; a new player each visit');
    }
    return secret;
  }

  function request(method, path, body, type, auth) {
    const headers = {};
    if (type) headers['Content-Type'] = type;
    if (auth) headers['Authorization'] = 'Bearer ' + client.secret;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), REQUEST_MS);
    return fetch(client.base + path, { method: method, headers: headers, body: body, signal: abort.signal,
                                       redirect: 'error', cache: 'no-store' })
      .then((response) => response.arrayBuffer().then((data) => ({ status: response.status,
                                                                   body: new Uint8Array(data) })))
      .catch(() => ({ status: 0, body: new Uint8Array(0) }))
      .then((answer) => {
        clearTimeout(timer);
        return answer;
      });
  }

  function text(bytes) {
    return new TextDecoder().decode(bytes);
  }

  function field(bytes, key) {
    try {
      const value = JSON.parse(text(bytes))[key];
      return value === undefined ? '' : value;
    } catch (error) {
      return '';
    }
  }

  async function register() {
    if (client.registered) return true;
    if (!client.secret) client.secret = loadSecret();
    const tries = (client.wanted ? [client.wanted] : []).concat(client.names);
    for (let i = 0; i < tries.length; i++) {
      const answer = await request('POST', '/api/players', JSON.stringify({ secret: client.secret, name: tries[i] }),
                                   'application/json', false);
      if (answer.status === 200 || answer.status === 201) {
        client.name = field(answer.body, 'name');
        client.registered = true;
        if (client.wanted && client.name !== client.wanted) {
          const renamed = await request('PUT', '/api/players/me/name', JSON.stringify({ name: client.wanted }),
                                        'application/json', true);
          if (renamed.status === 200) client.name = client.wanted;
        }
        console.info('[online] playing as ' + client.name);
        return true;
      }
      if (answer.status !== 400 && answer.status !== 409) return false;
    }
    return false;
  }

  // The outbox: IndexedDB's "outbox" store, keyed by the replay's hash.
  function openStore() {
    return new Promise((resolve) => {
      let opening;
      try {
        opening = indexedDB.open('quillfire-online', 1);
      } catch (error) {
        resolve(null);
        return;
      }
      opening.onupgradeneeded = () => opening.result.createObjectStore('outbox');
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => resolve(null);
    });
  }

  function inStore(mode, work) {
    return openStore().then((db) => {
      if (!db) return null;
      return new Promise((resolve) => {
        const done = db.transaction('outbox', mode);
        const result = work(done.objectStore('outbox'));
        done.oncomplete = () => resolve(result.result === undefined ? true : result.result);
        done.onerror = () => resolve(null);
        done.onabort = () => resolve(null);
      });
    });
  }

  async function keep(key, bytes) {
    const kept = await inStore('readwrite', (store) => store.put({ bytes: bytes, at: Date.now() }, key));
    if (kept === null) client.memoryOutbox.push({ key: key, bytes: bytes });
  }

  async function pending() {
    const all = await inStore('readonly', (store) => store.getAll());
    const keys = await inStore('readonly', (store) => store.getAllKeys());
    const runs = [];
    if (all && keys) for (let i = 0; i < all.length; i++) runs.push({ key: keys[i], bytes: all[i].bytes, at: all[i].at });
    runs.sort((a, b) => a.at - b.at);
    return client.memoryOutbox.concat(runs);
  }

  async function drop(key) {
    client.memoryOutbox = client.memoryOutbox.filter((run) => run.key !== key);
    await inStore('readwrite', (store) => store.delete(key));
  }

  // Sends every run waiting; true when none is left that the service could not take now.
  async function sendAll() {
    if (!(await register())) return false;
    const runs = await pending();
    for (let i = 0; i < runs.length; i++) {
      const answer = await request('POST', '/api/runs', runs[i].bytes, 'application/octet-stream', true);
      if (answer.status === 401) client.registered = false;
      const final = answer.status === 202 || answer.status === 409 || answer.status === 400 || answer.status === 413;
      if (!final) {
        console.warn('[online] a run waits to be sent (' + (answer.status || 'offline') + ')');
        return false;
      }
      if (answer.status === 400 || answer.status === 413)
        console.warn('[online] run refused: ' + field(answer.body, 'error'));
      if (answer.status === 202) console.info('[online] run ' + field(answer.body, 'id') + ' sent; the service verifies it');
      await drop(runs[i].key);
      tell(runs[i].key, answer);
    }
    return true;
  }

  const listeners = {}; // replay hash -> request ids to answer
  function tell(key, answer) {
    const ids = listeners[key] || [];
    delete listeners[key];
    for (let i = 0; i < ids.length; i++) client.answers.push({ id: ids[i], status: answer.status, body: answer.body });
  }

  function flush() {
    if (client.sending) {
      client.again = true;
      return;
    }
    client.sending = true;
    clearTimeout(client.timer);
    const run = () => sendAll();
    const locked = navigator.locks ? navigator.locks.request('quillfire-online-outbox', run) : run();
    locked.then(async (done) => {
      client.waiting = (await pending()).length;
      client.sending = false;
      if (client.again) {
        client.again = false;
        flush();
        return;
      }
      if (done) {
        client.retryMs = FIRST_RETRY_MS;
      } else {
        client.timer = setTimeout(flush, client.retryMs);
        client.retryMs = Math.min(LONGEST_RETRY_MS, client.retryMs * 2);
      }
      const idle = client.idle;
      client.idle = [];
      for (let i = 0; i < idle.length; i++) idle[i]();
    });
  }

  async function hashOf(bytes) {
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return hex(new Uint8Array(digest)).slice(0, 16);
  }

  Module['quillfireOnline'] = {
    start(base, wanted, names) {
      client.base = base.replace(/\/+$/, '');
      client.wanted = wanted;
      client.names = names;
      flush(); // runs earlier visits left
    },
    submit(id, bytes) {
      client.waiting++;
      hashOf(bytes).then((key) => {
        (listeners[key] = listeners[key] || []).push(id);
        return keep(key, bytes);
      }).then(flush);
    },
    call(id, method, path, body, type) {
      register().then(() => request(method, path, body, type, true)).then((answer) => {
        if (method === 'PUT' && answer.status === 200) client.name = field(answer.body, 'name');
        client.answers.push({ id: id, status: answer.status, body: answer.body });
      });
    },
    take() {
      return client.answers.shift() || null;
    },
    name() {
      return client.name;
    },
    waiting() {
      return client.waiting;
    },
    // Resolves once the runs handed over were tried (sent or kept), or after `ms`.
    settle(ms) {
      return new Promise((resolve) => {
        const timer = setTimeout(resolve, ms);
        const done = () => {
          clearTimeout(timer);
          resolve();
        };
        if (!client.sending && client.waiting === 0) done();
        else client.idle.push(done);
      });
    },
  };
})();
