// Files the visitor brings: picked, or dropped anywhere on the page, the picture included.

import {sizeInWords, textOfFile, whyNotShown} from './files.js';

// picker: the file input; requests, textBox, runs, address, output: runs.js's, text_box.js's,
// run.js's, address.js's and output.js's. It gives dropped(transfer), for a drop on the picture,
// which the frame passes on, and dragging(on), which marks the page while a drag is over it.
export function fileInput({picker, requests, textBox, runs, address, output}) {
  function take(file, how) {
    const bytes = file.arrayBuffer().then((buffer) => new Uint8Array(buffer), (error) => error);
    requests.request({
      bytes: bytes.then((b) => (b instanceof Uint8Array ? b : null)),
      name: file.name,
      start: async (readBytes, isNewest) => {
        const read = await bytes;
        if (!(read instanceof Uint8Array)) {
          // A file that cannot be read is a planets.txt that cannot be opened: the program says
          // so.
          runs.start(null, file.name + ' (' + how + ')', null);
          output.show('Could not read ' + file.name + ': ' + read.message, 'page');
          return;
        }
        const described = file.name + ', ' + sizeInWords(read.length) + ' (' + how + ')';
        const why = whyNotShown(read);
        if (why !== null) {
          textBox.fill('', read, file.name + ' is ' + why + '. Type here to run a system of ' +
                       'your own.');
          runs.start(read, described + ', ' + why, null);
          address.share(null, isNewest);
          return;
        }
        // Its own line ends and byte order mark, which the box does not keep, are kept aside.
        textBox.fill(textOfFile(read), read);
        runs.start(read, described, textBox.value());
        address.share(textBox.value(), isNewest);
      },
    });
  }

  picker.addEventListener('change', () => {
    const file = picker.files[0];
    // Cleared, so that the same file picked again after it was edited is news.
    picker.value = '';
    if (file)
      take(file, 'picked');
  });

  const dragging = (on) => document.body.classList.toggle('dropping', on);
  function dropped(transfer) {
    dragging(false);
    if (transfer.files.length)
      take(transfer.files[0], 'dropped');
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dragging(true);
  });
  document.addEventListener('dragleave', () => dragging(false));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropped(event.dataTransfer);
  });

  return {dropped, dragging};
}
