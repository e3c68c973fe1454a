// Firefox for the page's tests (browsers.py): puppeteer-core over WebDriver BiDi, which Firefox
// speaks itself. One call a line on standard input, {"op": ..., ...}; one answer a line on
// standard output, {"value": ...} or {"error": ...}. Needs NODE_PATH to hold puppeteer-core.
'use strict';

const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let page = null;
let cover = null; // the tab that hides the page's

const keyNames = {TAB: 'Tab', ENTER: 'Enter', DELETE: 'Delete', CONTROL: 'Control', SHIFT: 'Shift',
                  ARROW_DOWN: 'ArrowDown', SPACE: ' '};

async function pressKeys(keys) {
  for (const key of keys) {
    if (Array.isArray(key)) {
      const held = key.slice(0, -1).map((k) => keyNames[k]);
      for (const k of held)
        await page.keyboard.down(k);
      await pressKeys([key[key.length - 1]]);
      for (const k of held.reverse())
        await page.keyboard.up(k);
    } else if (key in keyNames) {
      await page.keyboard.press(keyNames[key]);
    } else {
      await page.keyboard.type(key);
    }
  }
}

const calls = {
  async launch({executable, profile, downloads, webgl, touch, dark, still}) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: executable,
      headless: true,
      userDataDir: profile,
      env: process.env,
      extraPrefsFirefox: {
        // Headless Firefox finds no GL driver it trusts without a GPU: Mesa's is taken anyway.
        'webgl.force-enabled': webgl,
        'webgl.disabled': !webgl,
        // A download is saved at once, into the case's own folder.
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        // A hidden page's timers run at full rate, so that what stops the steps there is the
        // program, not the browser's throttling.
        'dom.min_background_timeout_value': 4,
        'dom.timeout.enable_budget_timer_throttling': false,
        // Touch events, as on a touch screen; off, a desktop Firefox has none.
        'dom.w3c_touch_events.enabled': touch ? 1 : 0,
        // A finger's pointer, coarse and without hover (bits: 1 coarse, 2 fine, 4 hover), as
        // media queries tell it; and what the visitor's system asks of pages.
        'ui.primaryPointerCapabilities': touch ? 1 : 6,
        'ui.allPointerCapabilities': touch ? 1 : 6,
        'ui.systemUsesDarkTheme': dark ? 1 : 0,
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
        'ui.prefersReducedMotion': still ? 1 : 0,
      },
    });
    // The tab that Firefox opens with never has the focus here, and without it a page gets no
    // focus events and no full screen; a tab opened by the driver has it, as a visitor's has.
    const first = await browser.pages();
    page = await browser.newPage();
    for (const tab of first)
      await tab.close();
  },
  async close() {
    await browser.close();
  },
  async get({url}) {
    await page.goto(url);
  },
  // The history's own back, as the browser's button takes it. puppeteer's goBack waits for a
  // navigation that Firefox does not report when back leads to the same page without a
  // fragment, and times out; the cases wait for what back shows instead.
  async back() {
    await page.evaluate('history.back()');
  },
  async script({body}) {
    return page.evaluate(`(() => { ${body} })()`);
  },
  async pdf() {
    return Buffer.from(await page.pdf({format: 'A4', landscape: true})).toString('base64');
  },
  async frameScript({selector, body}) {
    const frame = await (await page.$(selector)).contentFrame();
    return frame.evaluate(`(() => { ${body} })()`);
  },
  async shot({x, y, width, height}) {
    // Attention: the clip is in the document's coordinates, a scrolled page's not the
    // viewport's, as the cases measure it.
    const [left, top] = await page.evaluate('[scrollX, scrollY]');
    return page.screenshot({clip: {x: x + left, y: y + top, width, height}, encoding: 'base64'});
  },
  async mouse({kind, button, x, y}) {
    await page.mouse.move(x, y);
    await (kind === 'down' ? page.mouse.down({button}) : page.mouse.up({button}));
  },
  async wheel({x, y, delta}) {
    await page.mouse.move(x, y);
    await page.mouse.wheel({deltaY: delta});
  },
  async touch({x, y, ms, wander}) {
    const finger = await page.touchscreen.touchStart(x, y);
    if (wander) {
      await new Promise((done) => setTimeout(done, 100));
      await finger.move(x + wander, y);
      ms -= 100;
    }
    await new Promise((done) => setTimeout(done, ms));
    await finger.end();
  },
  async keys({keys}) {
    await pressKeys(keys);
  },
  async pick({selector, path}) {
    const input = await page.$(selector);
    await input.uploadFile(path);
  },
  async hide() {
    cover = await browser.newPage();
  },
  async show() {
    await page.bringToFront();
    await cover.close();
    cover = null;
  },
  async screen({width, height, ratio, mobile, touch}) {
    await page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: mobile,
                            hasTouch: touch});
  },
};

// One call at a time, in order: each answer is the line after its call.
async function serve() {
  for await (const line of readline.createInterface({input: process.stdin})) {
    const {op, ...args} = JSON.parse(line);
    let answer;
    try {
      answer = {value: await calls[op](args)};
    } catch (error) {
      answer = {error: String(error && error.stack ? error.stack : error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
}

serve();
