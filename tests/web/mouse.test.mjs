// The mouse in the web reader, in headless Chromium with real pointer, wheel
// and touch events: the same meanings as in the terminal (the README's key
// table and its mouse paragraph), and the browser's own selection of text
// left alone. Where a test clicks is found from the text the page shows, the
// box of the very characters, not from the viewer's own geometry.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launch, openReader, press, typeText, rows, cells, buildDir } from "./reader_page.js";

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), "web-mouse-"));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

function lastLineShown(screenRows) {
  const match = screenRows.at(-1).match(/(\d+)/);
  assert.ok(match, `no line number on the status row: ${screenRows.at(-1)}`);
  return Number(match[1]);
}

// The middle of the first character of text on the row (1-based), in the
// page's pixels: the layout's own box of that character.
async function pointAt(page, row, text) {
  const point = await page.evaluate((row, text) => {
    const element = document.querySelectorAll("#screen .row")[row - 1];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const nodes = [];
    let all = "";
    for (let node = walker.nextNode(); node; node = walker.nextNode()) { nodes.push([node, all.length]); all += node.data; }
    const at = all.indexOf(text);
    if (at < 0) return null;
    const [node, start] = nodes.filter(([, start]) => start <= at).at(-1);
    const range = document.createRange();
    range.setStart(node, at - start);
    range.setEnd(node, at - start + 1);
    const box = range.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, row, text);
  assert.ok(point, `"${text}" is not on row ${row}: ${(await rows(page))[row - 1]}`);
  return point;
}

// Does something with the pointer and waits until the viewer has taken
// that many more events and waits for a key again (or has ended).
async function pointer(page, action, events = 1) {
  const before = await page.evaluate(() => Module.viewer.taken.length);
  await action();
  await page.waitForFunction((want) => Module.viewer.ended !== null || Module.viewer.takenBeforeWait >= want,
                             { timeout: 10000 }, before + events);
}

async function clickOn(page, row, text) {
  const { x, y } = await pointAt(page, row, text);
  await pointer(page, () => page.mouse.click(x, y));
}

async function tapOn(page, row, text) {
  const { x, y } = await pointAt(page, row, text);
  await pointer(page, () => page.touchscreen.tap(x, y));
}

// The menu's rows with the entries (the manual's menu, as the page opens).
const FIRST = "About this manual";
const OTHER = "Finding text";

async function barOn(page, row, text) {
  const cell = await cells(page);
  const at = (await rows(page))[row - 1].indexOf(text);
  return cell(at + 1, row)[1];
}

async function menuRow(page, text) {
  const row = (await rows(page)).findIndex((r) => r.includes(text)) + 1;
  assert.ok(row > 0, `no menu entry ${text}`);
  return row;
}

for (const [how, choose] of [["a click", clickOn], ["a tap", tapOn]]) {
  test(`${how} on a menu entry moves the bar there, a second one opens it as Enter does`, async () => {
    const { page, problems } = await openReader(browser, "manualview.html");
    const firstRow = await menuRow(page, FIRST);
    const otherRow = await menuRow(page, OTHER);
    const bar = await barOn(page, firstRow, FIRST);
    const plain = await barOn(page, otherRow, OTHER);
    assert.notEqual(bar, plain, "the bar has a colour of its own");
    await choose(page, otherRow, OTHER);
    assert.equal(await barOn(page, otherRow, OTHER), bar, "the bar on the entry chosen");
    assert.equal(await barOn(page, firstRow, FIRST), plain, "and off the first");
    assert.match((await rows(page)).join("\n"), /Select with arrow keys/, "still the menu");

    // What Enter opens from there, in a page of its own.
    const other = await openReader(browser, "manualview.html");
    await choose(other.page, otherRow, OTHER);
    await press(other.page, "Enter");
    const byEnter = await rows(other.page);
    await other.page.close();

    await choose(page, otherRow, OTHER);
    const opened = await rows(page);
    assert.deepEqual(opened, byEnter);
    assert.match(opened[0], /Finding text/, "the title row names the section");
    assert.match(opened.at(-1), /<Q>uit/, "the page's status row");
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("a double click on a menu entry opens it", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const { x, y } = await pointAt(page, await menuRow(page, OTHER), OTHER);
  await pointer(page, () => page.mouse.click(x, y, { count: 2 }), 2);
  assert.match((await rows(page))[0], /Finding text/);
  assert.deepEqual(problems, []);
  await page.close();
});

// The wheel over the page: the README's three lines per step, or the
// address's mouse_lines; towards the reader is down, one notch one step.
const wheelCases = [
  { query: "", lines: 3 },
  { query: "?mouse_lines=5", lines: 5 },
  { query: "?mouse_lines=1", lines: 1 },
];
for (const { query, lines } of wheelCases) {
  test(`the wheel moves the page ${lines} line${lines > 1 ? "s" : ""} a notch${query ? ` with ${query}` : ""}`, async () => {
    const { page, problems } = await openReader(browser, "manualview.html", query);
    await press(page, "c");
    const first = await rows(page);
    const top = lastLineShown(first);
    const { x, y } = await pointAt(page, 12, first[11].trim().slice(0, 3));
    await page.mouse.move(x, y);
    await pointer(page, () => page.mouse.wheel({ deltaY: 100 }));
    const down = await rows(page);
    assert.equal(lastLineShown(down), top + lines);
    assert.equal(down[1], first[1 + lines], "the text moved up by as many rows");
    await pointer(page, () => page.mouse.wheel({ deltaY: 300 }), 3);
    assert.equal(lastLineShown(await rows(page)), top + 4 * lines, "three notches at once, three steps");
    await pointer(page, () => page.mouse.wheel({ deltaY: -400 }), 4);
    assert.deepEqual(await rows(page), first, "back up to where it was");
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("the wheel moves the menu's bar as Down does", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const firstRow = await menuRow(page, FIRST);
  const bar = await barOn(page, firstRow, FIRST);
  const { x, y } = await pointAt(page, firstRow, FIRST);
  await page.mouse.move(x, y);
  await pointer(page, () => page.mouse.wheel({ deltaY: 100 }));
  const screen = await rows(page);
  await press(page, "ArrowUp");
  await press(page, "ArrowDown");
  assert.deepEqual(await rows(page), screen);
  const secondRow = firstRow + 1;
  assert.equal(await barOn(page, secondRow, "Starting the viewer"), bar, "the bar one entry down");
  assert.deepEqual(problems, []);
  await page.close();
});

for (const [how, choose] of [["a click", clickOn], ["a tap", tapOn]]) {
  test(`${how} on <Q>uit ends the viewer, on <M>enu opens the menu, on the text does nothing`, async () => {
    const { page, problems } = await openReader(browser, "manualview.html");
    const menu = await rows(page);
    await press(page, "c");
    const first = await rows(page);
    await choose(page, 8, first[7].trim().slice(0, 4));
    assert.deepEqual(await rows(page), first, "a click on the page's text does nothing");
    await choose(page, 1, "<M>enu");
    assert.deepEqual(await rows(page), menu);
    await press(page, "c");
    await choose(page, first.length, "<Q>uit");
    await page.waitForFunction(() => Module.viewer.ended !== null);
    assert.equal(await page.evaluate(() => Module.viewer.ended.code), 0);
    assert.match(await page.evaluate(() => document.body.innerText), /ended/);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("in the menu's quit box a click on N stays and a click on Y quits", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const menu = await rows(page);
  const question = async () => {
    await press(page, "Escape");
    const row = (await rows(page)).findIndex((r) => /Quit \? \(Y\/N\)/.test(r)) + 1;
    assert.ok(row > 0, "the quit box");
    return row;
  };
  await clickOn(page, await question(), "N)");
  assert.deepEqual(await rows(page), menu, "N: back to the menu");
  await clickOn(page, await question(), "Y/N");
  await page.waitForFunction(() => Module.viewer.ended !== null);
  assert.equal(await page.evaluate(() => Module.viewer.ended.code), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("in a window of 50 rows a click finds its cell: <I>nfo on the title row, <Q>uit on row 50", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  const waits = await page.evaluate(() => Module.viewer.waits);
  await page.setViewport({ width: 1280, height: 1800 });
  await page.waitForFunction((w) => Module.viewer.waits > w && document.querySelectorAll("#screen .row").length === 50,
                             {}, waits);
  const tall = await rows(page);
  await clickOn(page, 1, "<I>nfo");
  assert.match((await rows(page)).join("\n"), /For the readers of a document and for its authors/, "the info box");
  await press(page, "Space");
  assert.deepEqual(await rows(page), tall);
  const { x, y } = await pointAt(page, 40, tall[39].trim().slice(0, 3));
  await page.mouse.move(x, y);
  await pointer(page, () => page.mouse.wheel({ deltaY: 100 }));
  assert.equal(lastLineShown(await rows(page)), lastLineShown(tall) + 3);
  await clickOn(page, 50, "<Q>uit");
  await page.waitForFunction(() => Module.viewer.ended !== null);
  assert.equal(await page.evaluate(() => Module.viewer.ended.code), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a drag selects the screen's text for the browser and is no click; so is a click with Shift", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  const menu = await rows(page);
  const otherRow = await menuRow(page, OTHER);
  const plain = await barOn(page, otherRow, OTHER);
  const from = await pointAt(page, otherRow, OTHER);
  const to = await pointAt(page, otherRow, "text");
  const taken = await page.evaluate(() => Module.viewer.taken.length);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x + 5, to.y, { steps: 5 });
  await page.mouse.up();
  assert.match(await page.evaluate(() => String(getSelection())), /inding t/, "the text dragged over is selected");
  await page.keyboard.down("Shift");
  await page.mouse.click(from.x, from.y);
  await page.keyboard.up("Shift");
  // Pointer events are handled before puppeteer's calls return: a click
  // would be queued or taken by now.
  assert.deepEqual(await page.evaluate(() => [Module.viewer.taken.length, Module.viewer.keys.length]), [taken, 0],
                   "the viewer got nothing");
  assert.deepEqual(await rows(page), menu, "the bar stayed");
  // The same entry by a plain click: the bar goes there.
  await clickOn(page, otherRow, OTHER);
  assert.notEqual(await barOn(page, otherRow, OTHER), plain);
  assert.deepEqual(problems, []);
  await page.close();
});

test("Back to a page left by X comes back to the place the wheel and a click brought the reader to", async () => {
  const { page, problems } = await openReader(browser, "indexview.html");
  await press(page, "c");
  await press(page, "f");
  await typeText(page, "manual of the viewer");
  await press(page, "Enter");
  await press(page, "g");
  const found = await rows(page);
  const { x, y } = await pointAt(page, 12, "Press X");
  await page.mouse.move(x, y);
  await pointer(page, () => page.mouse.wheel({ deltaY: 200 }), 2);
  const place = await rows(page);
  await clickOn(page, 6, "Press X");  // on the text: nothing
  assert.deepEqual(await rows(page), place);
  assert.equal(lastLineShown(place), lastLineShown(found) + 6);
  assert.match(place[5], /Press X to read the manual of the viewer/, "six rows up");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("x")]);
  assert.match(page.url(), /manualview\.html$/);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  await Promise.all([page.waitForNavigation(), page.goBack()]);
  assert.match(page.url(), /indexview\.html$/);
  await page.waitForFunction((want) => Array.from(document.querySelectorAll("#screen .row"), (r) => r.innerText).at(-1) === want,
                             { timeout: 5000 }, place.at(-1));
  assert.deepEqual(await rows(page), place, "the page where the reader left it");
  assert.deepEqual(problems, []);
  await page.close();
});

// Two program lines on one page, neither a page beside this one: X lets the
// reader choose, and a program run shows "NAME not found.  Press any key.".
const tools = `# Tools

[X-P:ALPHA] The first tool

[X-P:BETA] The second tool
`;

for (const [how, choose] of [["a click", clickOn], ["a tap", tapOn]]) {
  test(`in the program list ${how} highlights a line and never runs it; a second one runs it`, async () => {
    const source = join(dir, "tools.md");
    writeFileSync(source, tools);
    execFileSync(join(buildDir, "docbuild/docbuild"), [source, "--html", join(dir, "tools.html")]);
    const page = await browser.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await page.goto(pathToFileURL(join(dir, "tools.html")).href);
    await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
    await press(page, "c");
    await press(page, "x");
    const list = await rows(page);
    const second = list.findIndex((r) => r.includes("The second tool")) + 1;
    assert.ok(second > 0, "the second program line on the screen");
    const first = list.findIndex((r) => r.includes("The first tool")) + 1;
    const cell = await cells(page);
    const highlight = cell(list[first - 1].indexOf("The first") + 1, first)[1];
    assert.notEqual(cell(list[second - 1].indexOf("The second") + 1, second)[1], highlight, "the first line highlighted");
    await choose(page, second, "The second tool");
    const chosen = await rows(page);
    assert.ok(!chosen.join("\n").includes("not found"), "one click runs nothing");
    const now = await cells(page);
    assert.equal(now(chosen[second - 1].indexOf("The second") + 1, second)[1], highlight, "the highlight on the line clicked");
    await choose(page, second, "The second tool");
    assert.equal((await rows(page))[9].trim(), "BETA not found.  Press any key.", "the program of the line clicked");
    assert.deepEqual(problems, []);
    await page.close();
  });
}
