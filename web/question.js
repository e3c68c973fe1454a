// The question before a system whose pictures would be slow: one at a time, withdrawn by any
// newer system (runs.js decides when).

export function slowQuestion({dialog, text, runButton, keepButton}) {
  let settle = null;
  runButton.addEventListener('click', () => settle?.(true));
  keepButton.addEventListener('click', () => settle?.(false));
  return {
    // Resolves true for "run it".
    ask(name, cost) {
      text.textContent =
          name + ' holds up to ' + cost.bodies.toLocaleString('en') + ' bodies. Each picture of ' +
          'them would take about ' + (cost.ms / 1000).toFixed(1) + ' s on a computer without a ' +
          'graphics card, and a press would take effect only once the picture under way is ' +
          'drawn.';
      dialog.hidden = false;
      keepButton.focus();
      return new Promise((resolve) => {
        settle = (yes) => {
          settle = null;
          dialog.hidden = true;
          resolve(yes);
        };
      });
    },
    withdraw() {
      settle?.(false);
    },
  };
}
