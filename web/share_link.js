// Copy link: the address of the system shown, which holds its text, put on the clipboard in one
// press; where the browser shares and a finger is the pointer (phones), the system's share sheet
// in its place.

export function shareLink({button, note}) {
  const sheet = typeof navigator.share === 'function' && matchMedia('(pointer: coarse)').matches;
  if (sheet)
    button.textContent = 'Share link';

  const say = (words) => (note.textContent = words);

  button.addEventListener('click', async () => {
    const url = location.href;
    if (sheet) {
      try {
        await navigator.share({title: document.title, url});
        return;
      } catch (error) {
        if (error.name === 'AbortError') // the visitor closed the sheet
          return;
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      say('The link is copied: paste it where you share it.');
    } catch {
      say('This browser did not let the page copy the link: copy it from the address bar.');
    }
  });

  // The word on the last press goes once the system changes: it spoke of the old link.
  return {changed: () => say('')};
}
