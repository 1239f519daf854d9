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
      this.origin = performance.now();
      this.count = 0;
      document.addEventListener('visibilitychange', this.onVisible);
      this.schedule();
    } else {
      this.enabled = false;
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

  // Every tick whose moment has come, one after another; a tick that
  // switches the ticker off (or on again, with a new grid) ends the run.
  deliver() {
    const period = this.period;
    try {
      for (let now = performance.now();
        this.enabled && this.period === period && this.dueAt(this.count + 1) <= now;
        now = performance.now()) {
        ++this.count;
        replayAt = this.dueAt(this.count + 1) <= now ? this.dueAt(this.count) : null;
        try {
          this.onTick();
        } finally {
          replayAt = null;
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
  return Math.floor(performance.timeOrigin + (replayAt ?? performance.now())) >>> 0;
}
