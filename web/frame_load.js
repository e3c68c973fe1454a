// Loading the program into the frame, and saying in the page's words when it cannot be: its
// files did not come, were not the program, the browser gives no WebGL, or it stopped as it
// started.

// note: the words over the picture until the program draws it; host: the page's (contract.js);
// faulted(what): the program stopped on a fault as it started, in words of the fault's own.
export function frameLoad({note, host, faulted}) {
  // The program's files fail to load at times (no network, a host that lost them, a page where
  // the file should be). emscripten's loader would leave that to the console and the note
  // saying "Loading" for ever: the frame says so, with a way to try again.
  function retryButton() {
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'retry';
    retry.textContent = 'Try again';
    retry.addEventListener('click', () => host.retry());
    return retry;
  }
  function cannotLoad(file, why) {
    note.replaceChildren('The program could not be loaded: ' + file + ' ' + why + '. ',
                         retryButton());
    host.cannotLoad();
  }

  const notTheProgram = (error) => 'is not the program (' + error.message + ')';

  const loadingWords = 'Loading the program…';
  function loading(bytes) {
    if (note.textContent.startsWith(loadingWords))
      note.textContent = loadingWords + ' ' + Math.round(bytes / 1024) + ' KB so far';
  }

  // planets.wasm, as the page has it, counted as it comes; compiled off the page's thread.
  async function compileProgram() {
    const bytes = await host.program(loading);
    try {
      return await WebAssembly.compile(bytes);
    } catch (error) {
      throw notTheProgram(error);
    }
  }
  const compiled = compileProgram();
  compiled.catch(() => {}); // told when the program asks for it, if it ever runs

  // emscripten runs the program's main in receive. A fault there (a trap, or a browser call
  // that throws) comes out of it and would be lost in this promise, with the note saying
  // "Loading" for ever: the program stopped, the frame offers to try again, and the page is
  // told (run.js).
  function started(receive, instance, module) {
    try {
      receive(instance, module);
    } catch (error) {
      faulted(String(error));
      note.replaceChildren('The program stopped as it started. ', retryButton());
    }
  }

  // emscripten's instantiateWasm: the exports come later, through receive.
  function instantiate(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then(
                      (instance) => started(receive, instance, module),
                      (error) => cannotLoad('planets.wasm', notTheProgram(error))),
                  (why) => cannotLoad('planets.wasm', why));
    return {};
  }

  // The program draws with WebGL, which a browser may not give (switched off, or no driver for
  // the graphics card): then the frame says so where the picture would be.
  function start() {
    readyGraphics().then(() => {
      if (document.createElement('canvas').getContext('webgl')) {
        const program = document.createElement('script');
        program.src = 'planets.js';
        program.addEventListener('error', () => cannotLoad('planets.js', 'did not come'));
        document.body.append(program);
      } else {
        note.textContent = 'This browser gives the page no WebGL, which the program draws with, ' +
                           'so the picture cannot be shown. WebGL may be switched off in its ' +
                           'settings.';
        host.noWebGL();
      }
    });
  }

  return {instantiate, start};
}

// The first WebGL context of a page's process waits for the GPU process to take it on, which on
// a busy machine without a graphics card takes hundreds of milliseconds, and the page could not
// answer meanwhile. A worker makes one first, so that the wait falls on its thread: the page's
// own contexts then come at once. Where a worker cannot, the page waits as before.
function readyGraphics() {
  return new Promise((resolve) => {
    if (typeof OffscreenCanvas === 'undefined')
      return resolve();
    const source = 'try { new OffscreenCanvas(1, 1).getContext("webgl"); } catch (e) {}' +
                   'postMessage(0);';
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    let worker;
    try {
      worker = new Worker(url); // a host's content policy may forbid it
    } catch {
      URL.revokeObjectURL(url);
      return resolve();
    }
    const done = () => {
      worker.terminate();
      URL.revokeObjectURL(url);
      resolve();
    };
    worker.addEventListener('message', done);
    worker.addEventListener('error', done);
    setTimeout(done, 2000);
  });
}
