// The web page in the system's headless chromium, against molvex-cli: typing into the
// fields and pressing Calculate must give the command line's report and messages.
// Needs MOLVEX_WEB (the folder of index.html) and MOLVEX_CLI.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import { launch, openPage } from "./browser.mjs";

const webDir = process.env.MOLVEX_WEB;
const cliPath = process.env.MOLVEX_CLI;

function cli(...args) {
  return spawnSync(cliPath, args, { encoding: "latin1" });
}

function cliReport(mode, fields = {}) {
  const run = cli("--mode", String(mode), ...Object.entries(fields).map(([k, v]) => `${k}=${v}`));
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.replace(/\n$/, "");
}

let browser;
let page;
let errors;

before(async () => {
  browser = await launch();
  ({ page, errors } = await openPage(browser.context, webDir));
});

after(async () => {
  assert.deepEqual(errors, [], "the page threw");
  await browser?.close();
});

// The display as a user copies it: the reports' blocks one below the other.
const display = () => page.locator("#display").innerText();
const status = () => page.locator("#status").textContent();

async function freshStart(mode) {
  await page.click("#freshen");
  await page.check(`#mode${mode}`);
}

async function type(fields) {
  for (const [code, text] of Object.entries(fields)) await page.fill(`#field-${code}`, text);
}

describe("reports", () => {
  test("the mode-1 default report on opening is molvex-cli's", async () => {
    await page.click("#calculate");
    assert.equal(await display(), cliReport(1));
    assert.equal(await status(), "");
  });

  // The defaults of every mode, then a report with typed fields: among them texts on a
  // unit's threshold (1 uM, 1 mM) and on a decimal tie of the report (IO 0.1075), which
  // the page must read at the desktop's precision to print as it does.
  const cases = [
    [1, { TC: "0.001", TM: "1", IO: "0.1075" }],
    [2, { FM: "0.5", MT: "p3.3" }],
    [2, { FM: "0.001" }],
    [3, { PC: "6.5", FM: "p3" }],
    [4, { FC: "0.002", TM: "3" }],
    [5, { CT: "0.2", PC: "7" }],
    [6, { TD: "0.1", PC: "6.2" }],
    [7, { FC: "p6", TT: "5", PH: "7.1" }],
  ];
  for (const [mode, fields] of cases) {
    test(`mode ${mode}: defaults, then ${Object.entries(fields).map((f) => f.join("=")).join(" ")}, as molvex-cli`, async () => {
      await freshStart(mode);
      await page.click("#calculate");
      assert.equal(await display(), cliReport(mode));
      await freshStart(mode);
      await type(fields);
      await page.keyboard.press("F9");
      assert.equal(await display(), cliReport(mode, fields));
    });
  }

  test("Enter in a field calculates", async () => {
    await freshStart(2);
    await page.fill("#field-FM", "0.25");
    await page.press("#field-FM", "Enter");
    assert.equal(await display(), cliReport(2, { FM: "0.25" }));
  });

  test("reports add up in the display and Freshen clears it", async () => {
    await freshStart(1);
    await page.click("#calculate");
    await page.click("#results");
    assert.equal(await display(), cliReport(1) + "\n" + cliReport(1));
    await page.click("#freshen");
    assert.equal(await display(), "");
    await page.click("#results");
    assert.equal(await status(), "There is no results.");
  });
});

describe("fields", () => {
  // molvex-cli names the inputs of a mode when it refuses another field.
  function cliInputs(mode) {
    const other = { 1: "FM", 7: "MT" }[mode] ?? "TT";
    const err = cli("--mode", String(mode), `${other}=1`).stderr;
    return err.match(/\(inputs: ([A-Z ]+)\)/)[1].split(" ").sort();
  }

  for (let mode = 1; mode <= 7; mode++) {
    test(`mode ${mode} opens exactly its inputs`, async () => {
      await freshStart(mode);
      const open = await page.$$eval(".fields input", (all) =>
        all.filter((i) => !i.disabled && !i.readOnly).map((i) => i.dataset.code).sort());
      assert.deepEqual(open, cliInputs(mode));
    });
  }

  test("typing a free Ca++ shows its pCa, as in the window", async () => {
    await freshStart(7);
    await page.fill("#field-FC", "0.001");
    assert.equal((await page.inputValue("#field-PC")).trim(), "6.000");
  });
});

describe("messages", () => {
  const rejections = [
    [2, { FM: "1,5" }, "FM", "free Mg++"],
    [1, { IO: "-1" }, "IO", "Ionic Str."],
    [3, { PC: "" }, "PC", "pCa"],
  ];
  for (const [mode, fields, code, name] of rejections) {
    test(`a rejected ${code} shows molvex-cli's message and changes nothing`, async () => {
      await freshStart(mode);
      await page.click("#calculate");
      const before = await display();
      await type(fields);
      await page.click("#calculate");
      const args = Object.entries(fields).map(([k, v]) => `${k}=${v}`);
      const err = cli("--mode", String(mode), ...args).stderr.replace(/^molvex-cli: |\n$/g, "");
      assert.equal(await status(), `Rejected ${name} (${code}): ${err}`);
      assert.equal(await display(), before);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.code), code);
    });
  }

  test("warnings show on the status line as molvex-cli gives them", async () => {
    await freshStart(1);
    await type({ PH: "13", IO: "3" });
    await page.click("#calculate");
    const run = cli("--mode", "1", "PH=13", "IO=3");
    const warnings = run.stderr.trimEnd().split("\n").map((l) => l.replace("molvex-cli: warning: ", ""));
    assert.equal(warnings.length, 4);
    assert.equal(await status(), warnings.map((w) => `Warning: ${w}.`).join("\n"));
    assert.equal(await display(), run.stdout.replace(/\n$/, ""));
  });

  // A fault of the solve, and an overflow that WebAssembly, without fault flags, sees only
  // in the constants it leaves.
  for (const [mode, fields] of [[2, { FM: "0" }], [1, { IO: "1e300" }]]) {
    test(`a fault (${Object.entries(fields)[0].join("=")}) is molvex-cli's and nothing is added`, async () => {
      await freshStart(mode);
      await type(fields);
      await page.click("#calculate");
      const args = Object.entries(fields).map(([k, v]) => `${k}=${v}`);
      const err = cli("--mode", String(mode), ...args).stderr
        .replace(/^molvex-cli: the calculation failed: |\n$/g, "");
      assert.equal(await status(), `The calculation was abandoned: ${err}. Nothing has changed.`);
      assert.equal(await display(), "");
    });
  }
});

describe("binding constants", () => {
  for (const [button, args] of [["#constants", ["IO=0.15"]], ["#reference", ["--reference", "IO=0.15"]]]) {
    test(`${button} shows molvex-cli --constants ${args.join(" ")}`, async () => {
      await freshStart(1);
      await page.fill("#field-IO", "0.15");
      await page.click(button);
      const headers = await page.$$eval("#constants-table thead th", (ths) => ths.map((t) => t.textContent));
      assert.deepEqual(headers, ["log10 K", "k = 1", "k = 2", "k = 3", "k = 4"]);
      const rows = await page.$$eval("#constants-table tbody tr", (trs) =>
        trs.map((tr) => [...tr.children].map((c) => c.textContent)));
      const [title, ...lines] = cli("--constants", ...args).stdout.trimEnd().split("\n");
      assert.equal(await page.locator("#constants-title").textContent(), title);
      assert.deepEqual(rows, lines.map((l) => [l.slice(0, 8).trim(), ...l.slice(8).trim().split(/ +/)]));
    });
  }

  test("a bad ionic strength is refused with the field's message", async () => {
    await freshStart(1);
    await page.fill("#field-IO", "x");
    await page.click("#constants");
    const err = cli("--constants", "IO=x").stderr.replace(/^molvex-cli: |\n$/g, "");
    assert.equal(await status(), `Rejected Ionic Str. (IO): ${err}`);
  });
});

describe("other components, the activity term and the computed ionic strength", () => {
  // The page's controls as molvex-cli's options name them in its messages.
  const pageWords = [["--add-free", "added free metal"], ["--add", "added component"],
    ["--ionic-strength", "Ionic strength"], ["--titrant", "Titrant"], ["--buffer", "Buffer"],
    ["--counter-ions", "Counter-ions"]];
  const inPageWords = (message) => pageWords.reduce((m, [o, w]) => m.replaceAll(o, w), message);

  async function choose({ add = [], addFree = [], activity, solver, computed, titrant, buffer,
                          counterIons }) {
    for (const [given, list] of [["total", add], ["free", addFree]]) {
      for (const [name, text] of list) {
        await page.selectOption("#component-name", name);
        await page.selectOption("#component-given", given);
        await page.fill("#component-text", text);
        await page.click("#component-add");
      }
    }
    if (activity) await page.selectOption("#activity", activity);
    if (solver) await page.selectOption("#solver", solver);
    if (computed) {
      await page.check("#computed-io");
      if (titrant) await page.selectOption("#titrant", titrant);
      if (buffer) await page.fill("#buffer", buffer);
      if (counterIons) await page.fill("#counter-ions", counterIons);
    }
  }

  // The choices stay through a Freshen, as the series' controls do: each test leaves none.
  afterEach(async () => {
    while (await page.locator("#components-table button").count())
      await page.locator("#components-table button").first().click();
    await page.selectOption("#activity", "piecewise");
    await page.selectOption("#solver", "bracketing");
    await page.check("#computed-io"); // its controls take text only while it is checked
    await page.fill("#buffer", "");
    await page.fill("#counter-ions", "");
    await page.selectOption("#titrant", "KOH");
    await page.uncheck("#computed-io");
  });

  const cliText = (mode, fields, args) => {
    const run = cli("--mode", String(mode), ...args,
                    ...Object.entries(fields).map(([k, v]) => `${k}=${v}`));
    assert.equal(run.status, 0, run.stderr);
    return run;
  };

  const cases = [
    ["an added ligand", 1, { TC: "0.5" }, { add: [["NTA", "2"]] }, ["--add", "NTA=2"]],
    ["an added metal at a free concentration", 3, { PC: "7" }, { addFree: [["Sr", "p4"]] },
     ["--add-free", "Sr=p4"]],
    ["a metal and a ligand at totals", 1, {}, { add: [["Sr", "0.1"], ["Citrate", "1"]] },
     ["--add", "Sr=0.1", "--add", "Citrate=1"]],
    ["an indicator and potassium", 1, { TM: "5", TC: "0.5", EG: "5", TT: "4" },
     { add: [["Fura-2", "0.1"], ["K", "140"]] }, ["--add", "Fura-2=0.1", "--add", "K=140"]],
    ["the general solver alone", 2, {}, { solver: "newton" }, ["--solver", "newton"]],
    ["Davies' term", 1, { IO: "0.25" }, { activity: "davies" }, ["--activity", "davies"]],
    ["Davies' term with an added ligand", 1, {}, { activity: "davies", add: [["NTA", "1"]] },
     ["--activity", "davies", "--add", "NTA=1"]],
    ["the computed ionic strength", 1, { TC: "0.5" }, { computed: true },
     ["--ionic-strength", "computed"]],
    ["the computed ionic strength with NaOH, HEPES, counter-ions and Davies' term", 3,
     { PC: "6.5" },
     { computed: true, titrant: "NaOH", buffer: "HEPES=20", counterIons: "K=4,Cl=150",
       activity: "davies" },
     ["--ionic-strength", "computed", "--titrant", "NaOH", "--buffer", "HEPES=20",
      "--counter-ions", "K=4,Cl=150", "--activity", "davies"]],
  ];
  for (const [name, mode, fields, chosen, args] of cases) {
    test(`${name}: molvex-cli ${args.join(" ")}'s report and blocks`, async () => {
      await freshStart(mode);
      await type(fields);
      await choose(chosen);
      await page.click("#calculate");
      const run = cliText(mode, fields, args);
      assert.equal(await display(), run.stdout.replace(/\n$/, ""));
      const warnings = run.stderr.trimEnd().split("\n").filter((l) => l)
        .map((l) => `Warning: ${l.replace("molvex-cli: warning: ", "")}.`);
      assert.equal(await status(), warnings.join("\n"));
      // The field keeps the ionic strength typed; the next Calculate gives the same report.
      assert.equal((await page.inputValue("#field-IO")).trim(), fields.IO ?? "0.200");
      await page.click("#calculate");
      await page.click("#results");
      const one = run.stdout.replace(/\n$/, "");
      assert.equal(await display(), [one, one, one].join("\n"));
    });
  }

  test("Davies' term, then the specified one again: molvex-cli's two reports", async () => {
    await freshStart(1);
    await choose({ activity: "davies" });
    await page.click("#calculate");
    await page.selectOption("#activity", "piecewise");
    await page.click("#calculate");
    const davies = cliText(1, {}, ["--activity", "davies"]).stdout;
    assert.equal(await display(), davies + cliReport(1));
  });

  const refusals = [
    ["potassium both added and a counter-ion of another amount",
     { computed: true, add: [["K", "100"]], counterIons: "K=50" },
     ["--ionic-strength", "computed", "--add", "K=100", "--counter-ions", "K=50"]],
    ["an amount that is no concentration", { add: [["NTA", "1,5"]] }, ["--add", "NTA=1,5"]],
    ["a buffer without its amount", { computed: true, buffer: "HEPES" },
     ["--ionic-strength", "computed", "--buffer", "HEPES"]],
    ["a counter-ion the count does not know", { computed: true, counterIons: "K=1,Li=2" },
     ["--ionic-strength", "computed", "--counter-ions", "K=1,Li=2"]],
  ];
  for (const [name, chosen, args] of refusals) {
    test(`${name} is refused in molvex-cli's words and changes nothing`, async () => {
      await freshStart(1);
      await page.click("#calculate");
      const before = await display();
      await choose(chosen);
      await page.click("#calculate");
      const run = cli(...args);
      assert.equal(run.status, 2);
      assert.equal(await status(), `Rejected: ${inPageWords(run.stderr.replace(/^molvex-cli: |\n$/g, ""))}`);
      assert.equal(await display(), before);
    });
  }

  test("the catalog is molvex-cli --list-components', a free amount for metals only", async () => {
    const names = await page.$$eval("#component-name option", (all) => all.map((o) => o.value));
    const listed = cli("--list-components").stdout.split("\n").filter((l) => l && !l.startsWith(" "));
    assert.deepEqual(names, listed.map((l) => l.split(" ")[0]));
    assert.ok(names.includes("NTA") && names.includes("Sr"));
    for (const [name, metal] of [["NTA", false], ["Sr", true]]) {
      await page.selectOption("#component-name", name);
      assert.equal(await page.locator('#component-given option[value="free"]').isDisabled(), !metal);
      const source = listed.indexOf(listed.find((l) => l.startsWith(`${name} `)));
      assert.ok(source >= 0);
      assert.match(await page.locator("#component-source").textContent(), /\.json\)$/);
    }
  });

  // Texts and statuses as molvex-cli's; numbers to 13 significant digits (the page's long
  // double is not the desktop's).
  function assertSameCsv(got, want) {
    const rows = (t) => t.trimEnd().split("\n").map((l) => l.split(","));
    const [g, w] = [rows(got), rows(want)];
    assert.deepEqual(g[0], w[0]);
    assert.equal(g.length, w.length);
    for (let i = 1; i < w.length; i++) {
      assert.deepEqual(g[i].slice(0, 3), w[i].slice(0, 3), `row ${i}`);
      for (let j = 3; j < w[i].length; j++) {
        const [a, b] = [Number(g[i][j]), Number(w[i][j])];
        assert.ok(Math.abs(a - b) <= 1e-13 * Math.abs(b), `row ${i} ${w[0][j]}: ${a} vs ${b}`);
      }
    }
  }

  async function seriesCsv(code, range) {
    await page.selectOption("#series-field", code);
    await page.fill("#series-range", range);
    await page.click("#series-run");
    await page.waitForSelector("#series-csv:not([hidden])");
    return page.evaluate(async () =>
      (await fetch(document.getElementById("series-csv").href)).text());
  }

  for (const [code, range] of [["PC", "8:6:1"], ["ADD:NTA", "0:4:2"], ["ADD:Sr", "p5,p4"]]) {
    test(`a series of ${code} with added components is molvex-cli --vary's`, async () => {
      await freshStart(3);
      await choose({ add: [["NTA", "1"]], addFree: [["Sr", "0.1"]] });
      const csv = await seriesCsv(code, range);
      const run = cli("--mode", "3", "--add", "NTA=1", "--add-free", "Sr=0.1", "--vary",
                      `${code}=${range}`);
      assert.equal(run.status, 0, run.stderr);
      assert.match(run.stdout.split("\n")[0], /,NTA_total_M,NTA_free_M,Sr_total_M,Sr_free_M$/);
      assertSameCsv(csv, run.stdout);
    });
  }

  test("a series takes no computed ionic strength", async () => {
    await freshStart(3);
    await choose({ computed: true });
    await page.selectOption("#series-field", "PC");
    await page.fill("#series-range", "9:5:1");
    await page.click("#series-run");
    assert.equal(await page.locator("#series-status").textContent(),
      "the computed ionic strength works on one calculation: a series does not take it yet");
    assert.equal(await page.locator("#series-table tr").count(), 0);
  });

  test("a series takes Davies' term, as molvex-cli --vary --activity davies", async () => {
    await freshStart(3);
    await choose({ activity: "davies" });
    await page.selectOption("#series-field", "PC");
    await page.fill("#series-range", "9:5:1");
    await page.click("#series-run");
    await page.waitForSelector("#series-csv:not([hidden])");
    const csv = await page.evaluate(async () =>
      (await fetch(document.getElementById("series-csv").href)).text());
    const run = cli("--mode", "3", "--activity", "davies", "--vary", "PC=9:5:1");
    assert.equal(run.status, 0, run.stderr);
    const plain = cli("--mode", "3", "--vary", "PC=9:5:1").stdout;
    const rows = (t) => t.trimEnd().split("\n").map((l) => l.split(",").slice(0, 3).join(","));
    assert.deepEqual(rows(csv), rows(run.stdout));
    // The totals differ from the specified term's in their leading digits.
    const total = (t) => t.trimEnd().split("\n").slice(1).map((l) => Number(l.split(",")[3]));
    total(csv).forEach((v, i) => assert.ok(Math.abs(v / total(run.stdout)[i] - 1) < 1e-12));
    assert.notDeepEqual(total(csv), total(plain));
  });
});

test("the page names the version molvex-cli prints", async () => {
  const version = execFileSync(cliPath, ["--version"], { encoding: "utf8" }).trim();
  assert.equal("molvex-cli " + (await page.locator("#version").textContent()), version);
});

describe("series", () => {
  // CSV cells: quoted cells may hold commas and doubled quotes.
  function parseCsv(text) {
    return text.trimEnd().split("\n").map((line) => {
      const cells = [];
      for (const m of line.matchAll(/("(?:[^"]|"")*"|[^,]*)(,|$)/g)) {
        if (m.index === line.length && m[0] === "") break;
        cells.push(m[1].startsWith('"') ? m[1].slice(1, -1).replace(/""/g, '"') : m[1]);
        if (m[2] === "") break;
      }
      return cells;
    });
  }

  // Texts, statuses and messages as molvex-cli's; numbers to 13 significant digits, for the
  // WebAssembly build's long double is not the desktop program's.
  function assertSameTable(pageCsv, cliCsv) {
    const [got, want] = [parseCsv(pageCsv), parseCsv(cliCsv)];
    assert.equal(got.length, want.length);
    assert.deepEqual(got[0], want[0]);
    for (let i = 1; i < want.length; i++) {
      assert.deepEqual(got[i].slice(0, 3), want[i].slice(0, 3), `row ${i}`);
      for (let j = 3; j < want[i].length; j++) {
        if (want[i][j] === "") {
          assert.equal(got[i][j], "", `row ${i} column ${want[0][j]}`);
          continue;
        }
        const [a, b] = [Number(got[i][j]), Number(want[i][j])];
        assert.ok(Math.abs(a - b) <= 1e-13 * Math.abs(b), `row ${i} ${want[0][j]}: ${a} vs ${b}`);
      }
    }
  }

  // Runs a series and waits until the worker has finished it (or the page refused it):
  // the CSV of the download link, or null.
  async function runSeries(mode, fields, code, range) {
    await freshStart(mode);
    await type(fields);
    await page.selectOption("#series-field", code);
    await page.fill("#series-range", range);
    await page.click("#series-run");
    await page.waitForFunction(() => document.getElementById("series-running").hidden);
    return page.evaluate(async () => {
      const link = document.getElementById("series-csv");
      return link.hidden ? null : (await fetch(link.href)).text();
    });
  }

  const seriesShown = () => page.evaluate(() => ({
    rows: document.querySelectorAll("#series-table tr").length,
    circles: document.querySelectorAll("#series-plot circle").length,
    link: !document.getElementById("series-csv").hidden,
  }));
  const nothingShown = { rows: 0, circles: 0, link: false };

  const cases = [
    [3, { MT: "5", EG: "10" }, "PC", "9:4.5:0.5"],
    [7, { TT: "5" }, "FC", "p9:p5:0.5"],
    [2, {}, "FM", "0.5,x,0"],
  ];
  for (const [mode, fields, code, range] of cases) {
    test(`mode ${mode}: ${code}=${range} as molvex-cli --vary`, async () => {
      const csv = await runSeries(mode, fields, code, range);
      const args = Object.entries(fields).map(([k, v]) => `${k}=${v}`);
      const run = cli("--mode", String(mode), ...args, "--vary", `${code}=${range}`);
      assert.equal(run.status, 0, run.stderr);
      assertSameTable(csv, run.stdout);
      const rows = parseCsv(run.stdout).length - 1;
      assert.equal(await page.locator("#series-table tr").count(), rows + 1);
      const ok = parseCsv(run.stdout).slice(1).filter((r) => r[1] === "ok").length;
      const plotted = await page.locator("#series-plot circle").count();
      assert.equal(plotted, ok);
    });
  }

  test("the table and the axes name their units; the point PC=7 shows 7", async () => {
    await runSeries(3, { MT: "5", EG: "10" }, "PC", "9:4.5:0.5");
    const headers = await page.$$eval("#series-table thead th", (ths) => ths.map((t) => t.textContent));
    assert.deepEqual(headers, ["PC", "status", "TotalMg (M)", "TotalCa (M)", "TotalATP (M)",
      "TotalADP (M)", "FreeCa (M)", "pCa", "pMg", "MgATP (M)", "CaATP (M)"]);
    const row7 = await page.$$eval("#series-table tbody tr", (trs) =>
      [...trs.find((tr) => tr.firstChild.textContent === "7").children].map((td) => td.textContent));
    assert.equal(row7[headers.indexOf("pCa")], "7");
    await page.selectOption("#series-column", "TotalCa");
    const axes = await page.$$eval("#series-plot text", (ts) => ts.map((t) => t.textContent));
    assert.ok(axes.includes("pCa (PC)"), axes.join(" | "));
    assert.ok(axes.includes("TotalCa, M"), axes.join(" | "));
    await runSeries(7, {}, "FC", "0.001,0.01");
    const x = await page.$$eval("#series-plot text", (ts) => ts.map((t) => t.textContent));
    assert.ok(x.some((t) => /\(FC\), mM$/.test(t)), x.join(" | "));
  });

  // Each of these follows a finished series and must leave no table, plot or download.
  const clearing = [
    ["a range that cannot be read shows molvex-cli's message", async () => {
      await page.fill("#series-range", "a:b");
      await page.click("#series-run");
      const err = cli("--mode", "3", "--vary", "PC=a:b").stderr.replace(/^molvex-cli: --vary |\n$/g, "");
      assert.equal(await page.locator("#series-status").textContent(), err);
    }],
    ["a range beyond the page's bound is refused before it runs", async () => {
      await page.fill("#series-range", "9:4:0.0001");
      await page.click("#series-run");
      assert.equal(await page.locator("#series-status").textContent(),
        'the range "9:4:0.0001" gives 50001 points; the page runs at most 5000 (molvex-cli --vary runs more)');
      assert.equal(await page.locator("#series-running").isHidden(), true);
    }],
    ["a mode change", async () => {
      await page.check("#mode2");
    }],
  ];
  for (const [name, act] of clearing) {
    test(`${name}: the old table, plot and CSV are gone`, async () => {
      await runSeries(3, {}, "PC", "9:5:1");
      assert.deepEqual(await seriesShown(), { rows: 6, circles: 5, link: true });
      await act();
      assert.deepEqual(await seriesShown(), nothingShown);
    });
  }

  test("a long series shows its progress, leaves the page responsive and cancels", async () => {
    // 5,000 points at as many pH values, each converting the constants: seconds of work.
    await freshStart(3);
    await page.selectOption("#series-field", "PH");
    await page.fill("#series-range", "6:8.4995:0.0005");
    const started = Date.now();
    await page.click("#series-run");
    await page.waitForFunction(() => document.getElementById("series-progress").value >= 100);
    const first = Date.now() - started;
    // While the worker computes, the page answers at once: a Calculate gives its report and
    // Cancel stops the series, both in the same task, long before the last point.
    const [max, value] = await page.evaluate(() => {
      const progress = document.getElementById("series-progress");
      document.getElementById("calculate").click();
      const seen = [progress.max, progress.value];
      document.getElementById("series-cancel").click();
      return seen;
    });
    assert.equal(await display(), cliReport(3));
    assert.equal(max, 5000);
    assert.ok(value < 5000, `the series ran to its end (first 100 points in ${first} ms)`);
    assert.equal(await page.locator("#series-status").textContent(),
      `Cancelled after ${value} of 5000 points.`);
    assert.deepEqual(await seriesShown(), nothingShown);
    assert.equal(await page.locator("#series-run").isEnabled(), true);
    // Nothing of the cancelled series comes in later, and the next one runs whole.
    const csv = await runSeries(3, {}, "PC", "9:5:1");
    assert.equal(parseCsv(csv).length, 6);
    assert.deepEqual(await seriesShown(), { rows: 6, circles: 5, link: true });
  });

  test("only the mode's inputs can be varied", async () => {
    await freshStart(7);
    const options = await page.$$eval("#series-field option", (all) => all.map((o) => o.value).sort());
    const open = await page.$$eval(".fields input", (all) =>
      all.filter((i) => !i.disabled && !i.readOnly).map((i) => i.dataset.code).sort());
    assert.deepEqual(options, open);
  });
});

// The reports of a fixed seeded set of inputs, 200 per mode over the wide ranges of the
// property tests, in the page's engine as the browser runs it, against the native build's.
test("a seeded set of reports is the desktop program's, digit for digit", async () => {
  const inputs = execFileSync(process.env.MOLVEX_IDENTITY_INPUTS, ["200", "20261222"],
    { encoding: "latin1", maxBuffer: 1 << 28 });
  const file = join(mkdtempSync(join(tmpdir(), "molvex-identity-")), "inputs");
  writeFileSync(file, inputs);
  const native = execFileSync(process.env.MOLVEX_IDENTITY_REPORTS, [file],
    { encoding: "latin1", maxBuffer: 1 << 28 }).trimEnd().split("\n");
  const lines = inputs.trimEnd().split("\n");
  const web = await page.evaluate(async (lines) => {
    const molvex = await createMolvex();
    return lines.map((line) => {
      const [mode, ...items] = line.split("\t");
      const s = new molvex.Session();
      s.selectMode(Number(mode));
      for (const item of items) {
        const eq = item.indexOf("=");
        s.setField(item.slice(0, eq), item.slice(eq + 1));
      }
      const r = s.calculate();
      s.delete();
      const text = r.status === "completed" ? r.report.map((l) => l + "|").join("")
        : `${r.status === "rejected" ? "rejected" : "fault"}: ${r.message}`;
      return `${mode} ${text}`;
    });
  }, lines);
  assert.equal(web.length, 1400);
  const differ = web.map((w, i) => [w, native[i], lines[i]]).filter(([w, n]) => w !== n);
  assert.deepEqual(differ.slice(0, 3), [], `${differ.length} of 1400 differ`);
});

// A phone's screen: one column, every field inside it, the report scrolled in its box.
test("on a 390 x 844 phone no field is off screen", async () => {
  const phone = await browser.context.newPage();
  await phone.setViewportSize({ width: 390, height: 844 });
  await phone.goto(page.url());
  await phone.waitForSelector("body[data-ready=true]");
  await phone.check("#mode3");
  await phone.click("#calculate");
  await phone.fill("#series-range", "9:5:0.5");
  await phone.click("#series-run");
  await phone.waitForSelector("#series-csv:not([hidden])");
  if (process.env.MOLVEX_WEB_SCREENSHOT)
    await phone.screenshot({ path: process.env.MOLVEX_WEB_SCREENSHOT, fullPage: true });
  const layout = await phone.evaluate(() => {
    const boxes = [...document.querySelectorAll("input, button, select")]
      .filter((e) => e.offsetParent !== null)
      .map((e) => [e.id || e.value, e.getBoundingClientRect()]);
    const display = document.getElementById("display");
    const plotText = document.querySelector("#series-plot text");
    return {
      pageWidth: document.documentElement.scrollWidth,
      outside: boxes.filter(([, r]) => r.left < 0 || r.right > 390).map(([id]) => id),
      columns: new Set(boxes.filter(([id]) => id.startsWith("field-")).map(([, r]) => Math.round(r.left))).size,
      displayScrolls: display.scrollWidth > display.clientWidth,
      plotTextHeight: plotText.getBoundingClientRect().height,
    };
  });
  await phone.close();
  assert.deepEqual(layout.outside, []);
  assert.equal(layout.pageWidth, 390);
  assert.equal(layout.columns, 1);
  assert.equal(layout.displayScrolls, true);
  assert.ok(layout.plotTextHeight >= 11, `plot text ${layout.plotTextHeight} px high`);
});
