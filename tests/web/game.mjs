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

// Where the mechanic, the camera, the shelf, the job's marker and the drive
// car stand now (floor points [x, z]), as the player sees them on screen.
export const where = (page) =>
  page.evaluate(() => (window.Module?.calledRun ? JSON.parse(Module.UTF8ToString(Module._ww_where())) : {}));

const flat = ([x, z]) => ({ x, z });
const minus = (a, b) => ({ x: a.x - b.x, z: a.z - b.z });
const length = (v) => Math.hypot(v.x, v.z);

// Walks the mechanic by the on-screen joystick until `done(where)`: one
// finger holds the knob and drags it toward the next bend of the way round
// the car as seen from the camera, re-aiming every few frames (the camera
// follows, so a fixed direction drifts off).
export async function steerTo(page, what, done, timeoutMs = 90000) {
  const stick = await settled(page, '/Joystick');
  const p = centre(stick);
  const finger = await page.touchscreen.touchStart(p.x, p.y);
  try {
    return await until(page, what, async () => {
      const w = await where(page);
      if (await done(w)) return w;
      if (!w.mechanic || !w.cameraForward || !w.route?.length) return null;
      const at = flat(w.mechanic);
      // The first bend not already underfoot.
      const bend = w.route.map(flat).find((b, i) => i === w.route.length - 1 || length(minus(b, at)) > 0.4);
      const d = minus(bend, at);
      const f = flat(w.cameraForward);
      const fl = length(f), dl = length(d);
      if (fl < 1e-5 || dl < 1e-5) return null;
      // Up the screen is the camera's heading; right is its right.
      const ahead = (d.x * f.x + d.z * f.z) / (fl * dl);
      const side = (d.x * f.z - d.z * f.x) / (fl * dl);
      await finger.move(p.x + side * stick.w * 0.45, p.y - ahead * stick.h * 0.45);
      await sleep(60);
      return null;
    }, timeoutMs);
  } finally {
    await finger.end();
  }
}

// A finger on a control while `want` says so: taken off and put back as
// the driver needs it.
function fingerOn(page, control) {
  let finger = null;
  return {
    async set(want) {
      if (want && !finger) {
        const c = centre(control);
        finger = await page.touchscreen.touchStart(c.x, c.y);
      } else if (!want && finger) {
        await finger.end();
        finger = null;
      }
    },
  };
}

// Drives the test drive by the on-screen pedals and arrows until
// `done(where)`: keeps to the yard's road a few metres ahead of the car,
// then into the parking bay, at a moderate speed.
export async function driveTo(page, what, done, timeoutMs = 180000) {
  const button = async (name) => fingerOn(page, await settled(page, `DrivingControls/${name}`));
  const go = await button('AccelerateButton'), brake = await button('BrakeButton');
  const left = await button('LeftButton'), right = await button('RightButton');
  const cruise = 20;
  let progress = 0;
  try {
    return await until(page, what, async () => {
      const w = await where(page);
      if (done(w)) return w;
      if (!w.car) return null;
      const at = flat(w.car.at);
      const road = w.car.road.map(flat);
      for (let i = progress; i < Math.min(progress + 8, road.length); i++)
        if (length(minus(road[i], at)) < length(minus(road[progress], at))) progress = i;
      let target;
      if (progress + 3 < road.length) {
        target = road[progress + 3];
      } else {
        const yaw = (w.car.parkingYaw * Math.PI) / 180;
        const bay = flat(w.car.parking);
        target = { x: bay.x + Math.sin(yaw) * 2, z: bay.z + Math.cos(yaw) * 2 };
      }
      const f = flat(w.car.forward);
      const to = minus(target, at);
      const side = length(to) > 1e-4 ? (to.x * f.z - to.z * f.x) / (length(to) * Math.max(length(f), 1e-5)) : 0;
      await right.set(side > 0.05);
      await left.set(side < -0.05);
      await go.set(w.car.kmh < cruise);
      await brake.set(w.car.kmh > cruise + 8);
      await sleep(30);
      return null;
    }, timeoutMs);
  } finally {
    for (const f of [go, brake, left, right]) await f.set(false);
  }
}
