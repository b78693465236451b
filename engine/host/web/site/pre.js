// Runs inside the game's module before it starts: the page's URL options become the program's
// arguments, and the data folder is mounted on IndexedDB and read back before main() opens a store.
(function () {
  const DATA_DIR = '/quillfire';
  const params = new URLSearchParams(location.search);
  // URL option -> program option; a flag when the value is "1".
  const OPTIONS = {
    seed: '--seed', planet: '--planet', ship: '--ship', frames: '--frames', lang: '--lang',
    autopilot: '--autopilot', novideo: '--no-video', server: '--server', name: '--name', daily: '--daily',
    record: '--record',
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
  // The autopilot starts from a fresh folder of its own; a played game keeps its store.
  const played = !args.includes('--autopilot') && !watch;
  if (played) args.push('--data-dir', DATA_DIR);
  Module['arguments'] = args;

  const page = Module['page'] || {};
  const store = {
    failed: false,
    running: false,
    again: false,
    fail(error) {
      if (this.failed) return;
      this.failed = true;
      console.warn('[store] the browser refused to keep the game\'s data: ' + error);
      if (page.notice)
        page.notice('This browser does not keep your progress (private browsing or no space left): ' +
                    'it lasts only until the page closes.');
    },
    // Copies the data folder to IndexedDB after the current frame; requests made meanwhile are merged.
    requestSync() {
      if (this.failed || !played) return;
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
        }
      }), 0);
    },
  };
  Module['quillfireStore'] = store;

  // Debug hooks for tests driving the page. They call the game directly: ccall would wait for the
  // frame loop's suspension to end, which it never does.
  Module['quillfireDebug'] = {
    // A stored whole number of the settings store ("DataRunCount", say).
    settingInt(key) {
      const stack = stackSave();
      try {
        const length = lengthBytesUTF8(key) + 1;
        const text = stackAlloc(length);
        stringToUTF8(key, text, length);
        return Module['_quillfire_setting_int'](text);
      } finally {
        stackRestore(stack);
      }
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
      .catch((error) => { if (page.notice) page.notice('The run to watch could not be downloaded (' + error + ').'); })
      .then(() => removeRunDependency('quillfire-watch'));
  }, function () {
    if (!played) return;
    FS.mkdir(DATA_DIR);
    try {
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (error) {
      store.fail(error);
      return;
    }
    addRunDependency('quillfire-store');
    // The store works from memory when IndexedDB is refused; the notice says so.
    let settled = false;
    const done = (error) => {
      if (settled) return;
      settled = true;
      if (error) store.fail(error);
      removeRunDependency('quillfire-store');
    };
    try {
      FS.syncfs(true, done);
    } catch (error) {
      done(error);
    }
  });
})();
