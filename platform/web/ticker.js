// The platform's message timer as the page gives it: a periodic tick on a
// fixed grid from the moment it was switched on, never faster than 10 ms.
// Ticks that the browser held back (a hidden tab is throttled to one
// wake-up a second or less) are delivered, in order, as soon as the page
// runs again, so a game left running goes on as under a minimised window.

export const NoTimerMessage = 'Nicht genügend Timer verfügbar';

// The smallest interval the platform's timer gives.
export const ShortestInterval = 10;

// How many timers the system still has; a test can make it run out.
export const system = { timersLeft: Infinity };

// While a tick that the browser held back is delivered, the counter reads
// the moment it was due, so the ticks replay as they would have come.
let replayAt = null;

// While an input that came before the page was live is handled, the
// counter reads the moment it was given (see atMoment).
let inputAt = null;

// The present as the handlers see it.
function present() {
  return replayAt ?? inputAt ?? performance.now();
}

// The tickers switched on.
const running = new Set();

// An input event is handled after every tick that fell due before the event
// itself happened, so each tick moves with what was in force at its moment.
// A pointer movement carries the movements the browser merged into it; the
// first of them counts.
function eventTime(event) {
  if (inputAt !== null)
    return inputAt;
  const merged = event.getCoalescedEvents?.();
  return merged?.length ? merged[0].timeStamp : event.timeStamp;
}

// The moment of one input event (or of one movement merged into another).
export function momentOf(event) {
  return inputAt ?? event.timeStamp;
}

// Runs handle() as at TIME, an input's own moment before now: the ticks due
// by then come first, and the counter and every ticker switched on read
// that moment.
export function atMoment(time, handle) {
  const outer = inputAt;
  inputAt = Math.min(time, performance.now());
  try {
    return handle();
  } finally {
    inputAt = outer;
  }
}

export function catchUp(time) {
  for (const ticker of running)
    ticker.deliver(Math.min(time, performance.now()));
}

for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel',
  'mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'keydown', 'keyup'])
  addEventListener(type, (event) => catchUp(eventTime(event)), { capture: true });

// Chromium holds back timers for up to 100 ms after a finger touches down
// (it waits to see whether the touch becomes a scroll), so while a finger
// is down the ticks also come with every frame.
let touching = 0;
function frameTicks() {
  if (touching === 0)
    return;
  catchUp(performance.now());
  requestAnimationFrame(frameTicks);
}
addEventListener('pointerdown', (event) => {
  if (event.pointerType === 'touch' && touching++ === 0)
    requestAnimationFrame(frameTicks);
}, { capture: true });
for (const type of ['pointerup', 'pointercancel'])
  addEventListener(type, (event) => {
    if (event.pointerType === 'touch' && touching > 0)
      --touching;
  }, { capture: true });

export class Ticker {
  constructor(interval, onTick) {
    this.interval = Math.max(ShortestInterval, interval);
    this.onTick = onTick;
    this.enabled = false;
    this.timer = null;
    this.period = 0;
    this.onVisible = () => {
      if (document.visibilityState === 'visible')
        this.deliver();
    };
  }

  // Switching on starts a fresh grid: the first tick comes one interval
  // later. Switching to the state it has changes nothing. Answers the
  // platform's message when no timer is left; the ticker then stays off,
  // so a later switch-on tries again.
  setEnabled(on) {
    if (on === this.enabled)
      return '';
    if (on) {
      if (system.timersLeft <= 0)
        return NoTimerMessage;
      --system.timersLeft;
      this.enabled = true;
      ++this.period;
      this.origin = present();
      this.count = 0;
      running.add(this);
      document.addEventListener('visibilitychange', this.onVisible);
      this.schedule();
    } else {
      this.enabled = false;
      running.delete(this);
      ++system.timersLeft;
      clearTimeout(this.timer);
      this.timer = null;
      document.removeEventListener('visibilitychange', this.onVisible);
    }
    return '';
  }

  dueAt(n) {
    return this.origin + n * this.interval;
  }

  schedule() {
    clearTimeout(this.timer);
    const wait = Math.max(0, Math.ceil(this.dueAt(this.count + 1) - performance.now()));
    this.timer = setTimeout(() => {
      this.timer = null;
      this.deliver();
    }, wait);
  }

  // Every tick whose moment has come by UNTIL, one after another; a tick
  // that switches the ticker off (or on again, with a new grid) ends the
  // run. Only the last tick of a run that reaches the present reads the
  // present on the counter.
  deliver(until) {
    const period = this.period;
    const outer = replayAt;
    try {
      for (let now = until ?? performance.now();
        this.enabled && this.period === period && this.dueAt(this.count + 1) <= now;
        now = until ?? performance.now()) {
        ++this.count;
        replayAt = until !== undefined || this.dueAt(this.count + 1) <= now ? this.dueAt(this.count) : outer;
        try {
          this.onTick();
        } finally {
          replayAt = outer;
        }
      }
    } finally {
      if (this.enabled && this.period === period)
        this.schedule();
    }
  }
}

// The system's millisecond counter: 32 bits, wrapping, never running back.
export function tickCount() {
  return Math.floor(performance.timeOrigin + present()) >>> 0;
}
