// On paper: the picture as it stands, read back from the run's frame, whose own canvas prints
// blank (WebGL keeps no picture once shown); and, in place of the text box, which prints only
// the lines in its view, the system's whole text and the link that opens it again. Written in
// as the browser prints.

import {pictureIn} from './contract.js';
import {linkKey} from './link.js';

// picture: the page's canvas that paper shows; box: the picture's box, which holds the run's
// frame; text, link: where paper shows those; textBox: text_box.js's box.
export function printedSystem({picture, box, text, link, textBox}) {
  addEventListener('beforeprint', () => {
    const shown = pictureIn(box.querySelector('iframe')?.contentWindow);
    picture.hidden = !shown;
    if (shown) {
      picture.width = shown.width;
      picture.height = shown.height;
      picture.getContext('2d').drawImage(shown, 0, 0);
    }
    text.textContent = textBox.value();
    link.textContent = location.hash.startsWith(linkKey) ? 'Its link: ' + location.href : '';
  });
}
