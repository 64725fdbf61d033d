// The browser build played in Debian's headless Chromium, by touch, as a
// phone's player plays it (make test-web).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, openPage, waitForLine, viewport } from './browser.mjs';
import * as g from './game.mjs';

// No advert interrupts the path through the menus; served beside the page,
// as a player's own settings.toml would be.
const settings = '[ads]\nfill = "never"\n';
let session;
const timer = { x: 480, y: 24, w: 320, h: 20, rgb: [240, 150, 30] };  // the level's timer bar, orange

before(async () => { session = await startBrowser({ files: { '/settings.toml': settings } }); });
after(async () => { await session?.close(); });

const intoLevelOne = async (page) => {
  await g.tap(page, 'Card/AcceptButton');
  await g.tap(page, 'MainMenu/PlayButton');
  await g.tapThrough(page, ['Levels/Level0', 'MaleOutfits/SelectButton', 'SkipButton'], 'level 1 to load',
                     async () => (await g.scene(page)) === 'GamePlay');
  // Now and then the first tap on OK, just after the dialog shows, is not
  // taken (once in three runs here): tapped again, as a player would, until
  // the controls are back.
  await g.tapThrough(page, ['ObjectiveDialogue/Panel/OkButton'], 'the objective closed and the controls back',
                     async () => !!(await g.findControl(page, 'WalkingControls/Joystick')), 30000);
};

test('touch through consent and the menus into level 1: HUD and touch controls on screen, two fingers at once', async () => {
  const page = await openPage(session);
  await waitForLine(page, /First frame drawn \d+ ms after start/);
  await intoLevelOne(page);

  // The objective read, the controls are the player's: the joystick, the
  // HUD's buttons, and a picture that is a garage, not a cleared canvas.
  const shown = (await g.controls(page)).map((c) => c.path);
  for (const part of ['WalkingControls/Joystick', 'MenuButtons/PauseButton'])
    assert.ok(shown.some((p) => p.endsWith(part)), `${part} missing from ${shown.join(', ')}`);
  // The objective dialog fades out over the HUD: look until it has gone.
  let m;
  await g.until(page, 'the HUD in the picture', async () => {
    m = await g.measure(page, await page.screenshot(), { timer });
    return m.shares.timer > 0.3;
  }, 30000).catch(() => {});
  assert.equal(m.width, viewport.width);
  assert.ok(m.colours > 200, `only ${m.colours} colours: the canvas looks blank`);
  assert.ok(m.shares.timer > 0.3, `the timer bar covers ${m.shares.timer} of its place (mean ${m.shares.timerMean})`);
  assert.ok(!page.lines.some((l) => /GL error|does not compile|does not link|pageerror/.test(l)),
            page.lines.filter((l) => /GL error|compile|link|pageerror/.test(l)).join('\n'));
  // Two fingers at once: one holds the joystick over, the other taps pause.
  const stick = await g.findControl(page, 'WalkingControls/Joystick');
  const pause = await g.findControl(page, 'MenuButtons/PauseButton');
  const walking = await page.touchscreen.touchStart(stick.x + stick.w / 2, stick.y + stick.h / 2);
  await walking.move(stick.x + stick.w / 2, stick.y + 4);
  await (await page.touchscreen.touchStart(pause.x + pause.w / 2, pause.y + pause.h / 2)).end();
  await g.until(page, 'the pause dialog under the second finger',
                () => g.findControl(page, 'PauseDialogue/Panel/ResumeButton'), 30000);
  await walking.end();

  // Every commit is copied to IndexedDB in the background; the next test
  // reloads the page once the copy is done, as a player closing the tab
  // after the game said "saved".
  await g.until(page, 'the saved game in IndexedDB', () => page.evaluate(() => Module.wwStorageSynced()));
  await page.close();
});

test('the consent given by touch is read back from IndexedDB after a reload', async () => {
  const page = await openPage(session);
  await waitForLine(page, /First frame drawn/);
  // The previous test accepted the consent form in this browser profile: a
  // reloaded page starts past it, with the choice and the coins as saved.
  await g.until(page, 'the main menu', async () => (await g.scene(page)) === 'MainMenu');
  assert.equal(await g.preferenceInt(page, 'ConsentDialouge', 0), 1);
  assert.ok(!page.lines.some((l) => /Scene 'ConsentScene' loaded/.test(l)), 'the consent form came back');
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      all.onsuccess = () => resolve(all.result);
      all.onerror = () => reject(all.error);
    };
  }));
  assert.ok(files.includes('/data/preferences.sqlite3'), `IndexedDB holds ${files.join(', ')}`);
  await page.close();
});

test('a fresh player repairs the wheel and drives the test drive by touch; the coins earned are there after a reload', async () => {
  // A profile of its own: the run starts at the consent form, with nothing earned.
  const own = await startBrowser({ files: { '/settings.toml': settings } });
  try {
    let page = await openPage(own);
    await waitForLine(page, /First frame drawn/);
    await intoLevelOne(page);
    // Nothing earned yet, so nothing stored: the purse is the opening 500.
    assert.equal(await g.preferenceInt(page, 'TotalCoins', -1), -1);
    const coins = 500;
    const bill = await g.preferenceInt(page, 'Customerbill', -1);
    assert.ok(bill > 0, `a bill of ${bill} for level 1`);

    // To the shelf, where its tools are offered; the wheel, the job's tool.
    await g.steerTo(page, 'the shelf offering its tools', async () => !!(await g.findControl(page, '/WheelTool')));
    await g.tap(page, '/WheelTool');
    await g.until(page, 'the wheel in hand', async () => (await g.where(page)).toolInHand === 1, 10000);

    // To the car's wheel, then a finger on the tool's button until the job is done.
    await g.steerTo(page, 'the mechanic at the wheel', (w) => w.repairing);
    const repaired = await g.hold(page, '/WheelRepairButton', 'the wheel repaired', async () => {
      const w = await g.where(page);
      return w.tasksDone >= 1 && w;
    });
    assert.equal(repaired.tasksDone, 1);
    assert.ok(!repaired.complete, 'the level ended before its test drive');
    // Still the garage with its HUD, the clock running for the drive.
    const m = await g.measure(page, await page.screenshot(), { timer });
    assert.ok(m.colours > 200, `only ${m.colours} colours after the repair: the canvas looks blank`);
    assert.ok(m.shares.timer > 0.3, `the timer bar covers ${m.shares.timer} of its place (mean ${m.shares.timerMean})`);

    // The test drive: the mechanic walks to the car's marker and gives way
    // to the car; the pedals and arrows drive it round the yard and park it.
    await g.steerTo(page, 'the test drive to begin', (w) => !!w.car && !w.mechanic);
    const done = await g.driveTo(page, 'the car parked and the level complete', (w) => w.complete || w.failed);
    assert.ok(done.complete, `the level failed on the drive at task ${done.tasksDone + 1} of ${done.tasks}`);
    await g.until(page, 'the level-complete dialog', () => g.findControl(page, '/NextButton'), 30000);
    const earned = await g.preferenceInt(page, 'TotalCoins', -1);
    assert.equal(earned, coins + bill, `${coins} coins and a bill of ${bill}`);
    await g.until(page, 'the saved game in IndexedDB', () => page.evaluate(() => Module.wwStorageSynced()));
    await page.close();

    // A reload reads the coins back from IndexedDB.
    page = await openPage(own);
    await waitForLine(page, /First frame drawn/);
    await g.until(page, 'the main menu', async () => (await g.scene(page)) === 'MainMenu');
    assert.equal(await g.preferenceInt(page, 'TotalCoins', -1), coins + bill);
    await page.close();
  } finally {
    await own.close();
  }
});

test('a broken settings.toml beside the page: the game starts on its built-in settings and says so on screen', async () => {
  const own = await startBrowser({ files: { '/settings.toml': '[window]\nwidth = "wide"\n' } });
  try {
    const page = await openPage(own);
    await waitForLine(page, /First frame drawn/);
    await waitForLine(page, /Notice shown: Settings file not used, the built-in settings are: \/settings\.toml:2/);
    // The notice's Dismiss takes a tap, as the consent form under it does.
    await g.tap(page, 'SavedGameNotice/DismissButton');
    await g.until(page, 'the notice gone', async () => !(await g.findControl(page, 'SavedGameNotice/DismissButton')), 30000);
    await g.tap(page, 'Card/AcceptButton');
    await g.until(page, 'the main menu', async () => (await g.scene(page)) === 'MainMenu', 30000);
    await page.close();
  } finally {
    await own.close();
  }
});

test('?autoplay=1 plays level 1 in the browser and reports on the console', async () => {
  const page = await openPage(session, '?autoplay=1&quality=low');
  const end = await waitForLine(page, /Run ended with exit code \d+/, 300000);
  const report = page.lines.filter((l) => /^(level \d+|summary):/.test(l));
  assert.match(end, /exit code 0/, report.join('\n'));
  assert.ok(report.some((l) => /^level 1: completed/.test(l)), report.join('\n'));
  assert.ok(report.some((l) => /^summary: 1 completed, 0 failed/.test(l)), report.join('\n'));
  // The address's quality wins over the automatic choice.
  assert.ok(page.lines.some((l) => /Graphics quality: low \(from the settings file\)/.test(l)));
  await page.close();
});
