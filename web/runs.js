// The one place that decides which system runs. Every source of a system (the sample, the text
// box, a link, Back and Forward, a pick, a drop) asks here, and the newest request wins: it ends
// the typing pause, and withdraws a question still up about an older one. No DOM.

import {pictureCost} from './files.js';

// question.ask(name, cost) puts up the question whether to run a system whose pictures are slow,
// and resolves true for "run it"; question.withdraw() takes it down unanswered.
export function runRequests({question, typingPauseMs, timers = globalThis}) {
  let newest = 0; // the number of the newest request
  let typingTimer = 0;
  let asking = false;

  // request.bytes: the system's planets.txt, or a promise of it; null for none. request.name
  // names it in the question. Once it is sure to run, request.start(bytes, isNewest) starts it;
  // isNewest() tells afterwards whether a newer request has come since. request.kept(), when
  // given, hears that the visitor kept the system that runs rather than this one.
  async function request(what) {
    const mine = ++newest;
    const isNewest = () => mine === newest;
    timers.clearTimeout(typingTimer);
    if (asking) {
      asking = false;
      question.withdraw();
    }
    const bytes = await what.bytes;
    if (!isNewest())
      return false;
    const cost = bytes ? pictureCost(bytes) : null;
    if (cost && cost.slow) {
      asking = true;
      const yes = await question.ask(what.name, cost);
      if (!isNewest())
        return false;
      asking = false;
      if (!yes) {
        what.kept?.();
        return false;
      }
    }
    what.start(bytes, isNewest);
    return true;
  }

  // A key in the text box: makeRequest() makes the request once the typing has paused.
  function typed(makeRequest) {
    timers.clearTimeout(typingTimer);
    typingTimer = timers.setTimeout(() => request(makeRequest()), typingPauseMs);
  }

  return {request, typed};
}
