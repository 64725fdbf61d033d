// Frame time of a level in headless Chromium (WebGL 2 on SwiftShader, the
// CPU), at 1280x720: the bot plays it straight from the garage and the game
// logs frame-time medians every 300 frames.
//   node bench/web-frames.mjs [LEVEL] [BUILD]      (default 15, build-web)
// Prints each "Frame stats" line of the gameplay scene, then the median of
// their medians.
import { startBrowser, openPage, waitForLine } from '../tests/web/browser.mjs';
import path from 'node:path';

const [level = '15', build = 'build-web'] = process.argv.slice(2);
const session = await startBrowser({ buildDir: path.resolve(build) });
try {
  const page = await openPage(session, `?autoplay=${level}&direct=1&frame-stats=1&seed=1`);
  await waitForLine(page, /Run ended with exit code/, 600000);
  const stats = page.lines.filter((l) => /Frame stats .* in GamePlay/.test(l));
  for (const l of stats) console.log(l);
  const pick = (re) => stats.map((l) => Number(re.exec(l)[1])).sort((a, b) => a - b);
  const mid = (v) => v[Math.floor(v.length / 2)];
  if (stats.length === 0) throw new Error('no gameplay frame stats:\n' + page.lines.slice(-20).join('\n'));
  console.log(`level ${level}: median interval ${mid(pick(/interval ([\d.]+)/))} ms, ` +
              `median work ${mid(pick(/work ([\d.]+)/))} ms over ${stats.length} windows of 300 frames`);
} finally {
  await session.close();
}
