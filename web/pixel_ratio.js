// A window moved to a denser screen, or zoomed, changes its pixel ratio with no resize. No DOM.

// onChange() runs at each change of the pixel ratio: a media query on the ratio of the moment
// tells the change once, and is asked anew for the next one.
export function followPixelRatio(onChange, scope = globalThis) {
  const follow = () => {
    scope.matchMedia('(resolution: ' + scope.devicePixelRatio + 'dppx)')
        .addEventListener('change', () => {
          onChange();
          follow();
        }, {once: true});
  };
  follow();
}
