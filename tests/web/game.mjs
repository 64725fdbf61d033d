// Plays the page as a player does: looks at what the game shows (which
// buttons take a press, where they are) and touches the screen with the
// browser's own touch events.
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export const controls = (page) =>
  page.evaluate(() => (window.Module?.calledRun ? JSON.parse(Module.UTF8ToString(Module._ww_controls())) : []));
export const scene = (page) =>
  page.evaluate(() => (window.Module?.calledRun ? Module.UTF8ToString(Module._ww_scene()) : ''));
export const preferenceInt = (page, key, fallback) =>
  page.evaluate((k, f) => Module.ccall('ww_preference_int', 'number', ['string', 'number'], [k, f]), key, fallback);

const centre = (c) => ({ x: c.x + c.w / 2, y: c.y + c.h / 2 });

// Polls `probe` until it gives something; fails with `what` and the page's
// last console lines. Waits are bounded, never timed assertions.
export async function until(page, what, probe, timeoutMs = 90000) {
  const started = Date.now();
  for (;;) {
    const got = await probe();
    if (got) return got;
    if (Date.now() - started > timeoutMs)
      throw new Error(`gave up waiting for ${what}; last console lines:\n${page.lines.slice(-30).join('\n')}`);
    await sleep(200);
  }
}

export const findControl = async (page, suffix) => (await controls(page)).find((c) => c.path.endsWith(suffix));

// A control that takes a press and has stopped moving (menus slide in).
async function settled(page, suffix, timeoutMs) {
  let last = null;
  return until(page, `a pressable ${suffix}`, async () => {
    const c = await findControl(page, suffix);
    const same = c && last && ['x', 'y', 'w', 'h'].every((k) => Math.abs(c[k] - last[k]) < 0.5);
    last = c;
    if (!same) await sleep(300);
    return same ? c : null;
  }, timeoutMs);
}

// Taps the control whose path ends with `suffix` once it takes a press.
export async function tap(page, suffix, timeoutMs) {
  const c = await settled(page, suffix, timeoutMs);
  const p = centre(c);
  await page.touchscreen.tap(p.x, p.y);
  return c;
}

// Holds a finger on a control while `done` is false.
export async function hold(page, suffix, what, done, timeoutMs = 120000) {
  const c = await settled(page, suffix);
  const p = centre(c);
  await page.touchscreen.touchStart(p.x, p.y);
  try {
    return await until(page, what, done, timeoutMs);
  } finally {
    await page.touchscreen.touchEnd();
  }
}

// Deflects the on-screen joystick toward (dx, dy) (screen directions, -1..1)
// with one finger until `done`.
export async function walk(page, dx, dy, what, done, timeoutMs = 60000) {
  const stick = await settled(page, '/Joystick');
  const p = centre(stick);
  await page.touchscreen.touchStart(p.x, p.y);
  try {
    await page.touchscreen.touchMove(p.x + dx * stick.w * 0.45, p.y + dy * stick.h * 0.45);
    return await until(page, what, done, timeoutMs);
  } finally {
    await page.touchscreen.touchEnd();
  }
}

// Decodes a PNG screenshot in the page and measures it: how many distinct
// colours, and the share of pixels of a colour in a region.
export async function measure(page, png, regions) {
  return page.evaluate(async (b64, regions) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const all = g.getImageData(0, 0, img.width, img.height).data;
    const colours = new Set();
    for (let i = 0; i < all.length; i += 4 * 97) colours.add((all[i] << 16) | (all[i + 1] << 8) | all[i + 2]);
    const shares = {};
    for (const [name, r] of Object.entries(regions)) {
      const d = g.getImageData(r.x, r.y, r.w, r.h).data;
      let hits = 0;
      const sum = [0, 0, 0];
      for (let i = 0; i < d.length; i += 4) {
        for (let k = 0; k < 3; k++) sum[k] += d[i + k];
        if (Math.abs(d[i] - r.rgb[0]) < 40 && Math.abs(d[i + 1] - r.rgb[1]) < 40 && Math.abs(d[i + 2] - r.rgb[2]) < 40) hits++;
      }
      shares[name] = hits / (d.length / 4);
      shares[name + 'Mean'] = sum.map((v) => Math.round(v / (d.length / 4)));
    }
    return { width: img.width, height: img.height, colours: colours.size, shares };
  }, png.toString('base64'), regions);
}

// Taps through whichever of `steps` the game shows next, in any order,
// until `done`. Menus differ by what the saved game holds (a first run
// meets the outfit before the levels).
export async function tapThrough(page, steps, what, done, timeoutMs = 120000) {
  return until(page, what, async () => {
    if (await done()) return true;
    const shown = await controls(page);
    const next = steps.find((s) => shown.some((c) => c.path.endsWith(s)));
    if (next) await tap(page, next, 10000).catch(() => {});
    return false;
  }, timeoutMs);
}
