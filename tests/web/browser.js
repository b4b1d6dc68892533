// Starting headless Chromium for the web reader's tests and scripts: Debian's
// chromium found on PATH or named by VIEWER_CHROMIUM, a profile of its own
// each time, no network of its own, the sandbox off only for root.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export function findChromium() {
  if (process.env.VIEWER_CHROMIUM) return process.env.VIEWER_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* not this one */ }
  }
  throw new Error("no chromium on PATH (install it with .ci/install-deps, or name it in VIEWER_CHROMIUM)");
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "viewer-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                           ignoreDefaultArgs: true, defaultViewport: { width: 1280, height: 800 } });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// The file:// address of a page in the build tree.
export function pageUrl(buildDir, name, query = "") {
  const path = resolve(buildDir, name);
  if (!existsSync(path)) throw new Error(`${path} is missing: build the tree first`);
  return pathToFileURL(path).href + query;
}
