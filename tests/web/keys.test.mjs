// The README's keys as a browser sends them, modifiers and all: each group
// of keys the table gives for one action moves the page alike.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, openReader, press } from "./reader_page.js";

// [key, modifiers] groups that the README's key table gives one meaning.
const groups = [
  { action: "one line down", keys: [["ArrowDown"], [" "], ["F9", "Alt"]] },
  { action: "one line up", keys: [["ArrowUp"], ["F1", "Alt"]] },
  { action: "one page down", keys: [["PageDown"], ["F10", "Alt"]] },
  { action: "one page up", keys: [["PageUp"], ["F2", "Alt"]] },
  { action: "the top", keys: [["Home"], ["PageUp", "Control"], ["F10", "Control"]] },
  { action: "the end", keys: [["End"], ["PageDown", "Control"], ["F3", "Shift"]] },
  { action: "one column sideways", keys: [["ArrowRight"], ["F6", "Alt"]] },
  { action: "8 columns right", keys: [["Tab"], ["ArrowRight", "Control"], ["F1", "Shift"]] },
  { action: "8 columns left", keys: [["Tab", "Shift"], ["ArrowLeft", "Control"], ["Delete"]] },
  { action: "the help", keys: [["h"], ["F1"]] },
  { action: "the menu", keys: [["m"], ["F10"], ["F7", "Control"]] },
];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test("every key of an action in the README's table does the same in the page", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  // A place in the middle of the document, a few columns in, so that every move shows.
  const start = [["PageDown"], ["PageDown"], ["PageDown"], ["Tab"], ["Tab"]];
  const startPlace = async () => {
    await press(page, "Home");
    // Back to the left edge: no move goes left of it.
    for (let i = 0; i < 6; ++i) await press(page, "Tab", ["Shift"]);
    for (const [key, ...modifiers] of start) await press(page, key, modifiers);
  };
  for (const group of groups) {
    const screens = [];
    for (const [key, ...modifiers] of group.keys) {
      await startPlace();
      await press(page, "ArrowDown");
      const before = await press(page, "ArrowUp");
      screens.push(await press(page, key, modifiers));
      assert.notEqual(screens.at(-1), before, `${group.action}: ${[...modifiers, key].join("+")} changes the screen`);
      if (group.action === "the help" || group.action === "the menu") await press(page, "c");
      if (group.action === "the help") await press(page, " ");
    }
    for (let i = 1; i < screens.length; ++i) {
      assert.equal(screens[i], screens[0], `${group.action}: ${group.keys[i].slice(1).concat(group.keys[i][0]).join("+")}`);
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("Ctrl-S goes back to the bookmark S set; Ctrl-L finds again as R does", async () => {
  const { page, problems } = await openReader(browser, "manualview.html");
  await press(page, "c");
  await press(page, "PageDown");
  const marked = await press(page, "s");
  await press(page, "End");
  assert.equal(await press(page, "s", ["Control"]), marked);
  await press(page, "Home");
  await press(page, "f");
  for (const c of "menu") await press(page, c);
  await press(page, "Enter");
  await press(page, "g");
  const again = await press(page, "r");
  await press(page, "Home");
  await press(page, "f");
  await press(page, "Enter");  // the text offered again
  await press(page, "g");
  assert.equal(await press(page, "l", ["Control"]), again);
  assert.deepEqual(problems, []);
  await page.close();
});
