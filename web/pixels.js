// Where the picture's box goes so that its canvas lies on whole device pixels. No DOM.

// The first place from v (CSS pixels) on a whole device pixel that layout holds exactly. Engines
// keep positions in fixed fractions of a CSS pixel (WebKit and Blink 1/64, Gecko 1/60), which a
// device pixel at ratio 3, a third, is not: WebKit then puts the canvas a little off its pixels
// and resamples it. A whole CSS pixel is held exactly everywhere, so the first one that is also
// a whole device pixel is taken (at ratio 1.25, every fourth); failing that, a device pixel.
export function onWholePixels(v, ratio) {
  const whole = (x) => Math.abs(x - Math.round(x)) < 0.001;
  for (let css = Math.ceil(v - 0.001); css < v + 64; ++css)
    if (whole(css * ratio))
      return css;
  return Math.ceil(v * ratio - 0.001) / ratio;
}
