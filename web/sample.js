// The sample planets.txt, which the page opens on when its address holds no system.

import {takeEarlySample} from './contract.js';

// requests, textBox, runs, output: runs.js's, text_box.js's, run.js's and output.js's.
export function sampleSource({requests, textBox, runs, output}) {
  // The sample as a request of its own, or, inside the start of another request whose
  // isNewest is insideOf, at once.
  function open(insideOf) {
    // The first fetch was begun by index.html with the page.
    const asked = takeEarlySample() || fetch('planets.txt');
    const fetched = asked
        .then((response) =>
              (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
        .then((buffer) => new Uint8Array(buffer), (why) => ({why}));
    const start = async () => {
      const bytes = await fetched;
      if (insideOf && !insideOf())
        return;
      if (bytes instanceof Uint8Array) {
        textBox.fill(new TextDecoder().decode(bytes), bytes);
        runs.start(bytes, 'the sample planets.txt', textBox.value());
      } else {
        textBox.fill('', null);
        runs.start(null, 'without a planets.txt', null);
        output.show('Could not fetch the sample planets.txt (' + bytes.why + ').', 'page');
      }
    };
    if (insideOf)
      return start();
    return requests.request({bytes: null, name: 'The sample', start});
  }

  return {open};
}
