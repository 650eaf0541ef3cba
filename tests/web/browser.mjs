// Starts the system's chromium for the page tests, the benchmark and the screenshot:
// found on PATH (or CHROMIUM), never a browser that a package downloads.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("no chromium on PATH (scripts/bootstrap installs Debian's)");
}

export async function launch() {
  const userDataDir = mkdtempSync(join(tmpdir(), "molvex-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(),
    headless: true,
    // The sandbox stays on except as root, where chromium will not start with it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    viewport: { width: 1000, height: 900 },
  });
  const close = async () => {
    await context.close();
    rmSync(userDataDir, { recursive: true, force: true });
  };
  return { context, close };
}

// The page from its files alone, as a user opens it offline.
export async function openPage(context, webDir) {
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on("pageerror", (e) => errors.push(e));
  await page.goto("file://" + join(webDir, "index.html"));
  await page.waitForSelector("body[data-ready=true]");
  return { page, errors };
}
