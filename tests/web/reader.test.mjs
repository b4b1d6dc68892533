// The web reader in headless Chromium: manualview.html loaded from file://
// as a reader gets it, driven with real key events. What each test expects
// is what the README tells the reader of the terminal.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { join } from "node:path";
import { launch, openReader, press, typeText, rows, cells, buildDir } from "./reader_page.js";

// The title of the manual (its source's settings).
const TITLE = "Document Viewer Manual";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// The status row's line number: "the number of the last line shown".
function lastLineShown(screenRows) {
  const match = screenRows[screenRows.length - 1].match(/(\d+)/);
  assert.ok(match, `no line number on the status row: ${screenRows[screenRows.length - 1]}`);
  return Number(match[1]);
}

test("the page opens on the document's menu, with the focus, as text in the page", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const screen = await rows(page);
  assert.equal(screen.length, 25);
  for (const row of screen) assert.equal([...row].length, 80, "every row holds 80 cells");
  assert.match(screen.join("\n"), /THE DOCUMENT VIEWER/);
  assert.match(screen.join("\n"), /Finding text/, "the menu's entries");
  const body = await page.evaluate(() => document.body.innerText);
  assert.ok(body.includes(screen[5].trimEnd()), "the page's text holds the rows as shown");
  assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
  assert.equal(await page.title(), TITLE, "the document's title is the page's");
  assert.deepEqual(problems, []);
  await page.close();
});

test("manualview.html is one file under 500 KB", () => {
  const bytes = statSync(join(buildDir, "manualview.html")).size;
  assert.ok(bytes < 500 * 1024, `${bytes} bytes`);
});

test("paging: C shows the first page, PgDn keeps one line of the old page, PgUp goes back", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  const first = await rows(page);
  const top = lastLineShown(first);
  await press(page, "PageDown");
  const second = await rows(page);
  assert.equal(second[1], first[first.length - 2], "the last text row of the old page is the first of the new");
  assert.equal(lastLineShown(second), top + 22, "a page of 22 new lines");
  await press(page, "ArrowDown");
  assert.equal(lastLineShown(await rows(page)), top + 23);
  await press(page, "PageUp");
  await press(page, "ArrowUp");
  assert.deepEqual(await rows(page), first);
  await press(page, "End");
  assert.match((await rows(page)).at(-1), /100%/, "the end of the document");
  assert.deepEqual(problems, []);
  await page.close();
});

test("find: the line found stands on row 12 with the text highlighted; R finds the next", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  await press(page, "f");
  await typeText(page, "bookmark");
  const cursor = await page.evaluate(() => {
    const cell = document.querySelector("#screen .c");
    if (!cell) return null;
    const rowsShown = Array.from(document.querySelectorAll("#screen .row"));
    const row = rowsShown.indexOf(cell.parentElement);
    const before = Array.from(cell.parentElement.childNodes).slice(0, Array.from(cell.parentElement.childNodes).indexOf(cell));
    return { row: row + 1, column: before.reduce((n, span) => n + [...span.textContent].length, 0) + 1 };
  });
  const prompt = (await rows(page))[24];
  assert.ok(cursor, "the line editor's cursor shows");
  assert.equal(cursor.row, 25);
  assert.equal(cursor.column, prompt.indexOf("bookmark") + "bookmark".length + 1, "just after the text typed");
  await press(page, "Enter");
  await press(page, "g");
  const screen = await rows(page);
  const at = screen[11].toLowerCase().indexOf("bookmark");
  assert.ok(at >= 0, `row 12: ${screen[11]}`);
  const cell = await cells(page);
  const found = cell(at + 1, 12)[1];
  const beside = cell(at === 0 ? 10 : at, 12)[1];
  assert.notEqual(found, beside, "the text found has a colour of its own");
  for (let i = 0; i < "bookmark".length; ++i) assert.equal(cell(at + 1 + i, 12)[1], found);
  const line = lastLineShown(screen);
  await press(page, "r");
  const again = await rows(page);
  assert.ok(again[11].toLowerCase().includes("bookmark"));
  assert.ok(lastLineShown(again) > line, "further on in the document");
  assert.deepEqual(problems, []);
  await page.close();
});

test("menu, quit box, help and info open and close as in the terminal", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const menu = await rows(page);
  await press(page, "c");
  await press(page, "m");
  assert.deepEqual(await rows(page), menu, "M brings the menu back");
  await press(page, "Escape");
  assert.match((await rows(page)).join("\n"), /Quit \? \(Y\/N\)/);
  await press(page, "n");
  assert.deepEqual(await rows(page), menu, "N goes back to the menu");
  await press(page, "c");
  const pageRows = await rows(page);
  await press(page, "h");
  const help = (await rows(page)).join("\n");
  assert.match(help, /one line up or down \(Space: down as well\)/, "the start of HELP.DOC");
  await press(page, "Space");
  assert.deepEqual(await rows(page), pageRows);
  await press(page, "i");
  const info = (await rows(page)).join("\n");
  assert.match(info, /For the readers of a document and for its authors/, "the document's information lines");
  await press(page, "Space");
  assert.deepEqual(await rows(page), pageRows);
  const coloured = await cells(page);
  await press(page, "c", ["Alt"]);
  const recoloured = await cells(page);
  assert.notDeepEqual([recoloured(1, 1)[1], recoloured(1, 12)[1]], [coloured(1, 1)[1], coloured(1, 12)[1]],
                      "Alt-C: the next colour scheme");
  assert.deepEqual(await rows(page), pageRows, "Alt-C changes the colours, not the text");
  assert.deepEqual(problems, []);
  await page.close();
});

test("Q ends the viewer with an ended screen and no errors, and the reader can start again", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  await press(page, "q");
  await page.waitForFunction(() => Module.viewer.ended !== null);
  assert.deepEqual(await page.evaluate(() => Module.viewer.ended.code), 0);
  assert.match(await page.evaluate(() => document.body.innerText), /ended/);
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  assert.match((await rows(page)).join("\n"), /Finding text/, "the menu again");
  assert.deepEqual(problems, []);
  await page.close();
});

test("settings from the address: a colour scheme and the monochrome adapter", async () => {
  const plain = await openReader(browser, "manualview.html");
  await press(plain.page, "c");
  const plainCells = await cells(plain.page);
  const scheme = await openReader(browser, "manualview.html", "?colour=12");
  await press(scheme.page, "c");
  const schemeCells = await cells(scheme.page);
  assert.deepEqual(await rows(scheme.page), await rows(plain.page), "the same text");
  assert.notEqual(schemeCells(1, 12)[1] * 256 + schemeCells(1, 1)[1], plainCells(1, 12)[1] * 256 + plainCells(1, 1)[1]);
  const mono = await openReader(browser, "manualview.html", "?adapter=mda");
  assert.ok(await mono.page.evaluate(() => document.querySelector("#screen .m") !== null), "monochrome looks");
  const wrong = await openReader(browser, "manualview.html", "?adapter=hercules");
  assert.match(await wrong.page.evaluate(() => document.body.innerText), /is not an adapter/);
  for (const r of [plain, scheme, mono]) {
    assert.deepEqual(r.problems, []);
    await r.page.close();
  }
  await wrong.page.close();
});

test("a tall window shows 50 rows, and the page stays where it was when the window changes size", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  await press(page, "PageDown");
  const before = await rows(page);
  const waits = await page.evaluate(() => Module.viewer.waits);
  await page.setViewport({ width: 1280, height: 1800 });
  await page.waitForFunction((w) => Module.viewer.waits > w && document.querySelectorAll("#screen .row").length === 50,
                             {}, waits);
  const tall = await rows(page);
  assert.equal(tall.length, 50);
  assert.equal(tall[1], before[1], "the same first line");
  assert.match(tall[49], /L:\s+\d+/, "the status row at the bottom");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the generic web viewer without a document says how to make a page", async () => {
  const { page, problems } = await openReader(browser, "docview.html");
  assert.match(await page.evaluate(() => document.body.innerText), /docbuild SOURCE\.txt --html PAGE\.html/);
  assert.deepEqual(problems, []);
  await page.close();
});

test("Y at the menu's quit box ends the viewer as Q does", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "Escape");
  assert.match((await rows(page)).join("\n"), /Quit \? \(Y\/N\)/);
  await press(page, "y");
  await page.waitForFunction(() => Module.viewer.ended !== null);
  assert.equal(await page.evaluate(() => Module.viewer.ended.code), 0);
  assert.match(await page.evaluate(() => document.body.innerText), /The viewer has ended\./);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("screen")).display), "none");
  assert.deepEqual(problems, []);
  await page.close();
});
