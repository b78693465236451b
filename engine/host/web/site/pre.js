// Runs inside the game's module before it starts: the page's URL options become the program's
// arguments, and the data folder is mounted on IndexedDB and read back before main() opens a store.
(function () {
  const DATA_DIR = '/quillfire';
  const params = new URLSearchParams(location.search);
  // URL option -> program option; a flag when the value is "1".
  const OPTIONS = {
    seed: '--seed', planet: '--planet', ship: '--ship', frames: '--frames', lang: '--lang',
    autopilot: '--autopilot', novideo: '--no-video', server: '--server', name: '--name', daily: '--daily',
    record: '--record', trace: '--trace-hashes',
  };
  const FLAGS = new Set(['autopilot', 'novideo', 'daily']);
  const args = [];
  // (No destructuring here: the compiler's JavaScript minifier predates it.)
  for (const name of Object.keys(OPTIONS)) {
    const option = OPTIONS[name];
    if (!params.has(name)) continue;
    const value = params.get(name);
    if (FLAGS.has(name)) {
      if (value === '1' || value === 'true' || value === '') args.push(option);
    } else if (name === 'server' && value === '') {
      args.push(option, location.origin); // "?server" alone: the service that served the page
    } else {
      args.push(option, value);
    }
  }
  // ?watch=RUN&server=URL plays a top run of the online boards: its replay is fetched first.
  const watch = /^[0-9]+$/.test(params.get('watch') || '') ? params.get('watch') : '';
  if (watch) {
    const at = args.indexOf('--server');
    if (at >= 0) args.splice(at, 2);
    args.push('--replay', '/watch.qfr');
  }
  const page = Module['page'] || {};
  // One of the page's own texts as a notice (texts.js holds them).
  const say = (key, values) => {
    if (page.say) page.say(key, values);
  };
  // A driven run's steps per animation frame; anything else is said to be ignored.
  if (params.has('speed') && !/^([1-9]|1[0-6])$/.test(params.get('speed'))) say('speedIgnored', { value: params.get('speed') });
  // The autopilot starts from a fresh folder of its own; a played game keeps its store.
  const played = !args.includes('--autopilot') && !watch;
  if (played) args.push('--data-dir', DATA_DIR);
  Module['arguments'] = args;

  // The store is one tab's at a time: the Web Lock named here is held for as long as this tab
  // keeps the store. A second tab waits, says the game is open elsewhere and offers to play there;
  // taking over asks the holder (on the channel of the same name) to flush, copy the store to
  // IndexedDB one last time and let the lock go, and the game in that tab stops.
  const LOCK = 'quillfire-store';
  const store = {
    failed: false,
    running: false,
    again: false,
    // True once the store is handed to another tab: nothing is copied any more.
    released: false,
    // True while this tab holds the store; the holder's callback that lets the lock go.
    owned: false,
    releaseLock: null,
    fail(error) {
      if (this.failed) return;
      this.failed = true;
      console.warn('[store] the browser refused to keep the game\'s data: ' + error);
      say('storeRefused');
    },
    // Copies the data folder to IndexedDB after the current frame; requests made meanwhile are merged.
    requestSync() {
      if (this.failed || this.released || !played) return;
      if (this.running) {
        this.again = true;
        return;
      }
      this.running = true;
      setTimeout(() => FS.syncfs(false, (error) => {
        this.running = false;
        if (error) {
          this.fail(error);
        } else if (this.again) {
          this.again = false;
          this.requestSync();
        } else if (this.idle) {
          const idle = this.idle;
          this.idle = null;
          idle();
        }
      }), 0);
    },
    // Calls `done` once no copy is running or asked for.
    whenIdle(done) {
      if (!this.running && !this.again) done();
      else this.idle = done;
    },
    // Another tab takes the store: what the game holds is committed, copied, and the lock let go.
    handOver() {
      if (this.released || !this.releaseLock) return;
      // (A tab still loading has nothing of its own to commit.)
      if (runtimeInitialized) Module['_quillfire_store_flush']();
      this.whenIdle(() => {
        const finish = () => {
          this.released = true;
          this.releaseLock();
          if (page.takenOver) page.takenOver();
        };
        if (this.failed) finish();
        else FS.syncfs(false, finish);
      });
    },
  };
  Module['quillfireStore'] = store;

  // A hidden page may be closed without a word and gets no frames meanwhile: what the game holds is
  // committed (and copied) as it hides, not at its next frame.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && store.owned && !store.released && runtimeInitialized) Module['_quillfire_store_flush']();
  });

  // Runs `start` once this tab holds the store's lock (at once when Web Locks are missing, as in
  // an old browser: one tab is assumed). A second tab asks the page whether to play here.
  const claimStore = (startHere) => {
    const start = () => {
      store.owned = true;
      startHere();
    };
    if (!navigator.locks || typeof BroadcastChannel === 'undefined') {
      start();
      return;
    }
    const channel = new BroadcastChannel(LOCK);
    const hold = () => new Promise((resolve) => {
      store.releaseLock = resolve;
      channel.onmessage = (event) => {
        if (event.data === 'take-over') store.handOver();
      };
      start();
    });
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      const playHere = () => {
        channel.postMessage('take-over');
        navigator.locks.request(LOCK, hold);
      };
      if (page.openElsewhere) page.openElsewhere(playHere);
      else playHere();
      return null;
    });
  };

  // Runs `call` with `text` as a C string (on the stack for the call).
  const withCString = (text, call) => {
    const stack = stackSave();
    try {
      const length = lengthBytesUTF8(text) + 1;
      const pointer = stackAlloc(length);
      stringToUTF8(text, pointer, length);
      return call(pointer);
    } finally {
      stackRestore(stack);
    }
  };

  // The sound effects and the music tracks are not in the preloaded pack (the first frame needs
  // neither): once the game draws, the effects the game asked for are fetched, all at once, then the
  // tracks one after the other, the menu's first. Each is written into the pack's folder and the game
  // told; a sound the game asked for meanwhile plays from then on. The service worker keeps them too.
  const ASSET_DIR = '/assets';
  const MUSIC = ['bgm_menu.mp3', 'bgm_game.mp3', 'bgm_game2.mp3', 'bgm_boss.mp3'];
  const lateEffects = [];
  let drawn = false;
  const fetchSound = async (folder, name) => {
    try {
      const response = await fetch(folder + '/' + name);
      if (!response.ok) throw new Error('HTTP ' + response.status);
      FS.writeFile(ASSET_DIR + '/' + name, new Uint8Array(await response.arrayBuffer()));
      withCString(name, (file) => Module['_quillfire_sound_arrived'](file));
    } catch (error) {
      console.warn('[sound] ' + name + ' did not arrive: ' + error);
    }
  };
  Module['quillfireLateEffect'] = (name) => {
    if (drawn) fetchSound('sounds', name);
    else lateEffects.push(name);
  };
  Module['quillfireFetchSounds'] = async () => {
    drawn = true;
    await Promise.all(lateEffects.splice(0).map((name) => fetchSound('sounds', name)));
    for (const name of MUSIC) await fetchSound('music', name);
  };

  // The player quit (the pause screen's Quit, then Yes). A page cannot close itself: it starts the
  // game again at its front page, once what the game held is committed and copied to IndexedDB.
  Module['quillfireGameEnded'] = () => {
    if (played && store.owned && !store.released) Module['_quillfire_store_flush']();
    store.whenIdle(() => location.reload());
  };

  // The player's language as the game stores it ("DataLanguage"), for the page's own words. Only the
  // player's own store says it: the autopilot and replays play from a fresh folder of their own.
  Module['quillfireReadLanguage'] = () => {
    if (!played || !store.owned || store.released || !runtimeInitialized || !page.storedLanguage) return;
    page.storedLanguage(withCString('DataLanguage', (key) => Module['_quillfire_setting_int'](key)));
  };

  // Debug hooks for tests driving the page. They call the game directly: ccall would wait for the
  // frame loop's suspension to end, which it never does.
  Module['quillfireDebug'] = {
    // A stored whole number of the settings store ("DataRunCount", say).
    settingInt(key) {
      return withCString(key, (text) => Module['_quillfire_setting_int'](text));
    },
    // The centre of the running scene's node with this tag as fractions of the canvas, or null.
    nodeOnCanvas(tag) {
      const x = Module['_quillfire_node_x'](tag);
      const y = Module['_quillfire_node_y'](tag);
      return x < 0 || y < 0 ? null : { x: x, y: y };
    },
  };

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    if (!watch) return;
    const server = (params.get('server') || location.origin).replace(/\/+$/, '');
    addRunDependency('quillfire-watch');
    fetch(server + '/api/runs/' + watch + '/replay', { cache: 'no-store' })
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then((bytes) => FS.writeFile('/watch.qfr', new Uint8Array(bytes)))
      .catch((error) => say('watchFailed', { error: String(error) }))
      .then(() => removeRunDependency('quillfire-watch'));
  }, function () {
    if (!played) return;
    FS.mkdir(DATA_DIR);
    addRunDependency('quillfire-store');
    // The store works from memory when IndexedDB is missing or refused; the notice says so.
    let settled = false;
    const done = (error) => {
      if (settled) return;
      settled = true;
      if (error) store.fail(error);
      removeRunDependency('quillfire-store');
    };
    claimStore(() => {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        done('this browser has no IndexedDB');
        return;
      }
      try {
        FS.mount(IDBFS, {}, DATA_DIR);
        FS.syncfs(true, done);
      } catch (error) {
        done(error);
      }
    });
  });
})();
