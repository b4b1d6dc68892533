// One web reader page in the browser for a test: opened from the build
// tree over file://, its console watched, keys pressed as real key events,
// and the screen read back as the reader sees it (the rows' text) and as
// the PC holds it (every cell's character and attribute).
import { launch, pageUrl } from "./browser.js";

export const buildDir = process.env.VIEWER_BUILD_DIR ?? new URL("../../build", import.meta.url).pathname;

export async function openReader(browser, name, query = "") {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error" || m.type() === "warn") problems.push(`console ${m.type()}: ${m.text()}`); });
  await page.goto(pageUrl(buildDir, name, query));
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0 || window.Module?.viewer?.ended, { timeout: 20000 });
  return { page, problems };
}

// Presses a key (puppeteer's key names; modifiers held around it) and waits
// until the viewer waits for the next key; the screen then, as hex cells.
export async function press(page, key, modifiers = []) {
  const before = await page.evaluate(() => Module.viewer.waits);
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of modifiers.slice().reverse()) await page.keyboard.up(m);
  return page.evaluate((before) => {
    const hex = (cells) => Array.from(cells, (b) => b.toString(16).padStart(2, "0")).join("");
    const v = Module.viewer;
    if (v.waits > before || v.ended) return v.ended ? null : hex(v.waitingCells);
    return new Promise((resolve) => v.onWait((cells) => resolve(hex(cells))));
  }, before);
}

export async function typeText(page, text) {
  for (const c of text) await press(page, c);
}

// The rows as the page shows them (its text, in Unicode).
export async function rows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll("#screen .row"), (r) => r.innerText));
}

// The screen the page shows now, as [character, attribute] per cell by row (1-based).
export async function cells(page) {
  const flat = await page.evaluate(() => Array.from(Module.viewer.lastCells));
  return (column, row) => {
    const at = ((row - 1) * 80 + (column - 1)) * 2;
    return [flat[at], flat[at + 1]];
  };
}

export { launch };
