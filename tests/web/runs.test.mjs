// The one place that decides what runs: the newest request wins, whatever its source.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {runRequests} from '../../web/runs.js';

const small = new TextEncoder().encode('3 0.8 0.3 1 0 0\n');
const big = new TextEncoder().encode('3 0.8 0.3 1 0 0\n'.repeat(300000));
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

// Timers that move only when told, a question that records what it is asked, and a log of the
// systems started.
function world() {
  const timers = {
    now: 0,
    pending: new Map(),
    next: 1,
    setTimeout(f, ms) {
      this.pending.set(this.next, {at: this.now + ms, f});
      return this.next++;
    },
    clearTimeout(id) {
      this.pending.delete(id);
    },
    advance(ms) {
      this.now += ms;
      for (const [id, t] of [...this.pending])
        if (t.at <= this.now) {
          this.pending.delete(id);
          t.f();
        }
    },
  };
  const question = {
    asked: [],
    withdrawn: 0,
    answer: null,
    ask(name) {
      this.asked.push(name);
      return new Promise((resolve) => (this.answer = resolve));
    },
    withdraw() {
      ++this.withdrawn;
      this.answer(false);
    },
  };
  const started = [];
  const kept = [];
  const requests = runRequests({question, typingPauseMs: 600, timers});
  const system = (name, bytes) =>
    ({bytes, name, start: () => started.push(name), kept: () => kept.push(name)});
  return {timers, question, started, kept, requests, system};
}

test('typing runs once, after the pause from the last key', async () => {
  const {timers, started, requests, system} = world();
  for (let key = 0; key < 5; ++key) {
    requests.typed(() => system('text ' + key, small));
    timers.advance(500);
  }
  await settled();
  assert.deepEqual(started, []);
  timers.advance(100);
  await settled();
  assert.deepEqual(started, ['text 4']);
  timers.advance(5000);
  await settled();
  assert.deepEqual(started, ['text 4']);
});

test('the newest request wins', async (t) => {
  const cases = {
    'a pick within the typing pause: the text never runs': async (w) => {
      w.requests.typed(() => w.system('text', small));
      w.timers.advance(300);
      await w.requests.request(w.system('pick', small));
      w.timers.advance(1000);
      await settled();
      return [['pick'], [], 0, []];
    },
    'Ctrl+Enter within the pause: at once, and only once': async (w) => {
      w.requests.typed(() => w.system('text', small));
      await w.requests.request(w.system('text now', small));
      w.timers.advance(1000);
      await settled();
      return [['text now'], [], 0, []];
    },
    'a newer system withdraws the question': async (w) => {
      const asking = w.requests.request(w.system('big.txt', big));
      await settled();
      w.requests.typed(() => w.system('text', small));
      w.timers.advance(600);
      await settled();
      assert.equal(await asking, false);
      return [['text'], ['big.txt'], 1, []];
    },
    'a second big pick replaces the first question': async (w) => {
      w.requests.request(w.system('first.txt', big));
      await settled();
      const second = w.requests.request(w.system('second.txt', big));
      await settled();
      w.question.answer(true);
      assert.equal(await second, true);
      return [['second.txt'], ['first.txt', 'second.txt'], 1, []];
    },
    'kept: nothing new runs, and the request hears that it was kept out': async (w) => {
      const asking = w.requests.request(w.system('big.txt', big));
      await settled();
      w.question.answer(false);
      await asking;
      return [[], ['big.txt'], 0, ['big.txt']];
    },
    'a file still being read when a newer system comes is not run': async (w) => {
      let read;
      const reading = w.requests.request(w.system('slow.txt', new Promise((r) => (read = r))));
      await w.requests.request(w.system('sample', null));
      read(small);
      assert.equal(await reading, false);
      return [['sample'], [], 0, []];
    },
  };
  for (const [name, play] of Object.entries(cases)) {
    await t.test(name, async () => {
      const w = world();
      const [started, asked, withdrawn, kept] = await play(w);
      assert.deepEqual(w.started, started);
      assert.deepEqual(w.question.asked, asked);
      assert.equal(w.question.withdrawn, withdrawn);
      assert.deepEqual(w.kept, kept);
    });
  }
});
