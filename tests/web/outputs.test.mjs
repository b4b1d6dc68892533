// What leaves the page: send to file (T) as a download, print (P) as pages
// laid out for paper plus the raw stream, and a program line (X) as the
// other document's page. Each compared with what the native build writes
// for the same keys (replay_screens), and with what the README promises.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launch, openReader, press, typeText, rows, buildDir } from "./reader_page.js";

const sourceDir = resolve(new URL("../..", import.meta.url).pathname);
const help = join(sourceDir, "app/program/HELP.DOC");

// The README's Markdown example: a document that may be printed and sent to a file.
const notes = `---
output-level: 2
info: Garden notes, kept in Markdown
---
# Garden notes

What grows where, and **when** to sow it.

## Spring

1. Sow *broad beans* in March.

## Tools

> Clean them before winter.

[X-P:NOTEPAD notes.txt] Open the notes
`;

let browser;
let dir;
before(async () => {
  browser = await launch();
  dir = mkdtempSync(join(tmpdir(), "web-outputs-"));
});
after(async () => {
  await browser?.close();
  rmSync(dir, { recursive: true, force: true });
});

// Keys as [key, modifiers...]; the native run writes its files into out.
function nativeRun(image, keys, out) {
  const script = join(out, "keys.txt");
  writeFileSync(script, keys.map((k) => `${k === " " ? "Space" : k} 0`).join("\n") + "\n");
  execFileSync(join(buildDir, "replay_screens"), [image, help, script, out], { maxBuffer: 64 << 20 });
}

async function pressAll(page, keys) {
  for (const k of keys) await press(page, k);
}

function downloads(page) {
  return page.evaluate(() => Module.viewer.downloads.map((d) => ({ name: d.name, bytes: Array.from(d.bytes) })));
}

test("T: docbuild --html of a Markdown source; the file sent is a download with the terminal's bytes", async () => {
  const source = join(dir, "notes.md");
  writeFileSync(source, notes);
  execFileSync(join(buildDir, "docbuild/docbuild"),
               [source, "--html", join(dir, "notes.html"), "--image", join(dir, "notes.img")]);
  const first = ["c", "t", "w", ..."garden.txt", "Enter"];
  const again = ["t", "w", "Enter"];
  const nativeFirst = mkdtempSync(join(dir, "first-"));
  nativeRun(join(dir, "notes.img"), first, nativeFirst);
  const nativeBoth = mkdtempSync(join(dir, "both-"));
  nativeRun(join(dir, "notes.img"), [...first, ...again, "a"], nativeBoth);

  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(pathToFileURL(join(dir, "notes.html")).href);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  assert.equal(await page.title(), "Garden notes");
  await pressAll(page, first);
  const [sent] = await downloads(page);
  assert.equal(sent.name, "garden.txt", "the name typed");
  const bytes = Buffer.from(sent.bytes);
  assert.deepEqual(bytes, readFileSync(join(nativeFirst, "garden.txt")), "the terminal's bytes");
  const text = bytes.toString("latin1");
  assert.ok(text.startsWith("\r\n\r\n"), "two empty lines first");
  assert.match(text, /<when>/, "bold between < and >");
  assert.ok(!/[^\r]\n/.test(text), "CR LF line ends");

  await pressAll(page, again);
  assert.match((await rows(page)).at(-1), /File already exists, <A>ppend or <O>verwrite/,
               "the file written earlier in the page exists");
  await press(page, "a");
  const both = await downloads(page);
  assert.equal(both.length, 2);
  assert.deepEqual(Buffer.from(both[1].bytes), readFileSync(join(nativeBoth, "garden.txt")));
  assert.deepEqual(Buffer.from(both[1].bytes), Buffer.concat([bytes, bytes]), "appended");
  assert.deepEqual(problems, []);
  await page.close();
});

test("P: the stream is the native one byte for byte, and the pages laid out hold the range's text", async () => {
  // Epson (Enter), the range of the screen (C), 66 lines, no pause, no plain line characters.
  const keys = ["c", "p", "Enter", "c", "Enter", "Enter", "Enter"];
  const out = mkdtempSync(join(dir, "print-"));
  nativeRun(join(buildDir, "manualview.img"), keys, out);

  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  const screen = await rows(page);
  await pressAll(page, keys.slice(1));
  const printed = await page.evaluate(() => Module.viewer.printed.map((p) => Array.from(p.raw)));
  assert.equal(printed.length, 1, "one print run");
  assert.deepEqual(Buffer.from(printed[0]), readFileSync(join(out, "LPT1.prn")), "the raw stream");
  const raw = await downloads(page);
  assert.deepEqual(raw.map((d) => d.name), ["LPT1.prn"], "offered for a printer on a raw port");
  assert.deepEqual(Buffer.from(raw[0].bytes), Buffer.from(printed[0]));

  const paper = await page.evaluate(() => Array.from(document.querySelectorAll("#printout .sheet"),
                                                     (s) => Array.from(s.children, (line) => line.textContent)));
  assert.equal(paper.length, 1, "a screen's lines fit on one page of 66");
  assert.equal(paper[0].length, 66, "the last page is filled to the page length");
  assert.equal(paper[0][0].trimStart(), "1.", "the page number ends in column 73, the dot in 74");
  assert.equal(paper[0][0].length, 74);
  const printedText = paper[0].join("\n");
  for (const row of screen.slice(1, -1)) {
    const text = row.trim();
    if (text) assert.ok(printedText.includes(text), `the printout holds "${text}"`);
  }
  assert.ok(await page.evaluate(() => document.querySelector("#printout u") !== null),
            "the underlined headings are underlined on paper");
  assert.deepEqual(problems, []);
  await page.close();
});

test("X: the index's program line opens manualview.html, and Back returns to the reader's place", async () => {
  const { page, problems } = await openReader(browser, "indexview.html");
  await press(page, "c");
  await press(page, "f");
  await typeText(page, "manual of the viewer");
  await press(page, "Enter");
  await press(page, "g");
  const place = await rows(page);
  assert.match(place[11], /Press X to read the manual of the viewer/);
  await Promise.all([page.waitForNavigation(), page.keyboard.press("x")]);
  assert.match(page.url(), /manualview\.html$/);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  assert.equal(await page.title(), "Document Viewer Manual");
  await Promise.all([page.waitForNavigation(), page.goBack()]);
  assert.match(page.url(), /indexview\.html$/);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  await page.waitForFunction((want) => Array.from(document.querySelectorAll("#screen .row"), (r) => r.innerText)[11] === want,
                             { timeout: 5000 }, place[11]);
  assert.deepEqual(await rows(page), place, "the page where the reader left it");
  assert.deepEqual(problems, []);
  await page.close();
});

test("X: a program that is no page beside this one is not found", async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  await page.goto(pathToFileURL(join(dir, "notes.html")).href);
  await page.waitForFunction(() => window.Module?.viewer?.waits > 0);
  await press(page, "c");
  await press(page, "End");
  const before = await rows(page);
  assert.ok(before.some((row) => row.includes("Open the notes")));
  await press(page, "x");
  const screen = await rows(page);
  assert.equal(screen[9].trim(), "NOTEPAD not found.  Press any key.", "on row 10");
  await press(page, " ");
  assert.deepEqual(await rows(page), before);
  assert.deepEqual(problems, []);
  await page.close();
});
