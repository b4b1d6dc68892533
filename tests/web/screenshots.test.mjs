// Screenshots of the menu and of a page against a reference drawn from the
// screen's cells: every blank cell shows its background colour and nothing
// else, every full block its foreground, every other glyph its foreground
// on its background; colours from the CGA/VGA palette. The screenshots are
// left in the build tree (web-menu.png, web-page.png) for a reader to look at.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, openReader, press, buildDir } from "./reader_page.js";

// The 16 colours of the text modes, by CGA number.
const palette = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
                 "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"]
  .map((hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)));

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The screenshot's pixels of each cell, read back in the page.
async function cellPixels(page, png) {
  return page.evaluate(async (dataUrl) => {
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const rowsShown = document.querySelectorAll("#screen .row");
    const first = rowsShown[0].getBoundingClientRect();
    const width = first.width / 80;
    const cells = [];
    for (const row of rowsShown) {
      const box = row.getBoundingClientRect();
      const line = [];
      for (let column = 0; column < 80; ++column) {
        // The inside of the cell, a pixel in from its edges.
        const x = Math.ceil(box.left + column * width) + 1;
        const y = Math.ceil(box.top) + 1;
        const w = Math.max(1, Math.floor(width) - 2);
        const h = Math.max(1, Math.floor(box.height) - 2);
        line.push(Array.from(context.getImageData(x, y, w, h).data));
      }
      cells.push(line);
    }
    return cells;
  }, "data:image/png;base64," + png);
}

const near = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) <= 12;

async function compareWithCells(page, file) {
  const png = await page.screenshot({ encoding: "base64" });
  writeFileSync(join(buildDir, file), Buffer.from(png, "base64"));
  const pixels = await cellPixels(page, png);
  const screen = await page.evaluate(() => Array.from(Module.viewer.lastCells));
  const blink = false;  // the viewer runs with bright backgrounds
  let checked = 0;
  for (let row = 0; row < pixels.length; ++row) {
    for (let column = 0; column < 80; ++column) {
      const character = screen[(row * 80 + column) * 2];
      const attr = screen[(row * 80 + column) * 2 + 1];
      const fg = palette[attr & 15];
      const bg = palette[blink ? (attr >> 4) & 7 : attr >> 4];
      const data = pixels[row][column];
      const colours = [];
      for (let i = 0; i < data.length; i += 4) colours.push([data[i], data[i + 1], data[i + 2]]);
      const where = `row ${row + 1}, column ${column + 1} (character ${character.toString(16)}, attribute ${attr.toString(16)})`;
      if (character === 0x20 || character === 0 || fg.join() === bg.join()) {
        assert.ok(colours.every((c) => near(c, bg)), `${where}: only its background`);
      } else if (character === 0xdb) {
        assert.ok(colours.every((c) => near(c, fg)), `${where}: a full block of its foreground`);
      } else {
        assert.ok(colours.some((c) => near(c, fg)), `${where}: its glyph in its foreground`);
        assert.ok(colours.every((c) => c.every((v, i) => v >= Math.min(fg[i], bg[i]) - 12 && v <= Math.max(fg[i], bg[i]) + 12)),
                  `${where}: nothing but its two colours and their blends`);
      }
      ++checked;
    }
  }
  return checked;
}

test("the menu and a page look as their cells say", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await page.evaluate(() => document.fonts.ready);
  assert.ok(await page.evaluate(() => document.fonts.check('16px "CP437 Screen"')), "the page's own font");
  assert.equal(await compareWithCells(page, "web-menu.png"), 25 * 80);
  await press(page, "c");
  await press(page, "PageDown");
  assert.equal(await compareWithCells(page, "web-page.png"), 25 * 80);
  assert.deepEqual(problems, []);
  await page.close();
});
