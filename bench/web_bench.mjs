// The page's side of bench/compare_web.sh: manualview.html in headless
// Chromium from file://. The first screen: from the navigation's start to
// the first frame shown, the median of RUNS loads. A key to its frame: from
// the page's key event to the frame that follows, the medians of 100 PgDn
// and 100 Down after C (the same keys as web_key_times). Prints JSON.
//
//   node bench/web_bench.mjs BUILD_DIR [RUNS]
import { launch, pageUrl } from "../tests/web/browser.js";

const [buildDir, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument ?? 10);
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launch();
try {
  const firstScreens = [];
  let keyTimes = null;
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.goto(pageUrl(buildDir, "manualview.html"));
    await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
    firstScreens.push(await page.evaluate(() => Module.viewer.firstScreen));
    if (run === 0) {
      const pressAndWait = async (key) => {
        const before = await page.evaluate(() => Module.viewer.waits);
        await page.keyboard.press(key);
        await page.waitForFunction((b) => Module.viewer.waits > b, { polling: 1 }, before);
      };
      await pressAndWait("c");
      const start = await page.evaluate(() => Module.viewer.keyToFrame.length);
      for (let i = 0; i < 100; ++i) await pressAndWait("PageDown");
      await pressAndWait("Home");
      for (let i = 0; i < 100; ++i) await pressAndWait("ArrowDown");
      keyTimes = await page.evaluate((s) => Module.viewer.keyToFrame.slice(s), start);
    }
    await page.close();
  }
  console.log(JSON.stringify({
    firstScreenMs: median(firstScreens),
    pageDownMs: median(keyTimes.slice(0, 100)),
    downMs: median(keyTimes.slice(101, 201)),
  }));
} finally {
  await browser.close();
}
