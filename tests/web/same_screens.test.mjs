// The same keys give the same screens in the browser as in the native
// build: a few hundred keys replayed through manualview.html in Chromium and
// through the viewer on the native modelled PC (replay_screens), every cell's
// character and attribute compared at every wait for a key.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launch, openReader, press, buildDir } from "./reader_page.js";

const sourceDir = resolve(new URL("../..", import.meta.url).pathname);

// Keys of every kind the viewer reads on a page, in the menu and in its
// boxes, without the ones that end it (Q, Y in the quit box).
const moves = ["ArrowDown", "ArrowUp", "PageDown", "PageUp", "Home", "End", "ArrowRight", "ArrowLeft", "Tab",
               "+", "-", "Space", "s", "b", "r", "Enter", "m", "c"];
const boxes = [["h", "Space"], ["i", "x"], ["Escape", "n"], ["c", "Alt"]];
const words = ["menu", "block", "the", "zebra"];

// A fixed script from a seed, so that a failure names the same key each run.
function keyScript(count, seed) {
  let state = seed;
  const next = (n) => { state = (state * 1103515245 + 12345) % 2147483648; return state % n; };
  const keys = [{ key: "c", modifiers: [] }];
  while (keys.length < count) {
    const kind = next(10);
    if (kind < 7) {
      keys.push({ key: moves[next(moves.length)], modifiers: [] });
    } else if (kind < 9) {
      const [first, second] = boxes[next(boxes.length)];
      if (second === "Alt") keys.push({ key: first, modifiers: ["Alt"] });
      else keys.push({ key: first, modifiers: [] }, { key: second, modifiers: [] });
    } else {
      keys.push({ key: "f", modifiers: [] });
      for (const c of words[next(words.length)]) keys.push({ key: c, modifiers: [] });
      keys.push({ key: "Enter", modifiers: [] }, { key: next(2) ? "g" : "l", modifiers: [] });
    }
  }
  return keys;
}

// Modifier bits as the page passes them to the key table.
const bits = { Shift: 1, Alt: 2, Control: 4 };

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test("300 keys give the same screens in Chromium and in the native build", async () => {
  const keys = keyScript(300, 20270102);
  const dir = mkdtempSync(join(tmpdir(), "same-screens-"));
  try {
    const script = keys.map((k) => `${k.key === " " ? "Space" : k.key} ${k.modifiers.reduce((m, n) => m | bits[n], 0)}`);
    writeFileSync(join(dir, "keys.txt"), script.join("\n") + "\n");
    const native = execFileSync(join(buildDir, "replay_screens"),
                                [join(buildDir, "manualview.img"), join(sourceDir, "app/program/HELP.DOC"),
                                 join(dir, "keys.txt")], { encoding: "utf8", maxBuffer: 64 << 20 })
                     .trim().split("\n");
    assert.equal(native.length, keys.length + 1, "a screen before every key and after the last");

    const { page, problems } = await openReader(browser, "manualview.html");
    const screens = [await page.evaluate(() => Array.from(Module.viewer.waitingCells, (b) => b.toString(16).padStart(2, "0")).join(""))];
    for (const k of keys) screens.push(await press(page, k.key === "Space" ? " " : k.key, k.modifiers));
    for (let i = 0; i < native.length; ++i) {
      if (screens[i] === native[i]) continue;
      let cell = 0;
      while (cell * 4 < native[i].length && screens[i].slice(cell * 4, cell * 4 + 4) === native[i].slice(cell * 4, cell * 4 + 4)) ++cell;
      assert.fail(`screen ${i} (after ${i === 0 ? "no key" : script[i - 1]}) differs first at row ${Math.floor(cell / 80) + 1}, ` +
                  `column ${(cell % 80) + 1}: browser ${screens[i].slice(cell * 4, cell * 4 + 4)}, native ${native[i].slice(cell * 4, cell * 4 + 4)}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
