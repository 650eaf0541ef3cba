// The page: draws the session of the engine (molvex.js) and passes every edit and click
// on to it, as the main window of the desktop program does.
"use strict";

// A series runs in a worker, at most this many points at a time (molvex-cli --vary runs
// up to 100,000): the table of every point stays quick to draw.
const SERIES_BOUND = 5000;
// Points per message of the worker: its progress shows at least this often.
const SERIES_CHUNK = 50;

// The worker's code: the engine (createMolvex, defined before it in the same script) and
// a session of its own, in which the page's fields are typed again. Built from text into a
// Blob, for a page opened from its files (file://) may start no worker from a file.
function seriesWorkerMain() {
  const ready = createMolvex();
  self.onmessage = async (event) => {
    const { mode, texts, choices, code, range, chunk } = event.data;
    const molvex = await ready;
    const session = new molvex.Session();
    session.selectMode(mode);
    for (const [c, t] of texts) session.setField(c, t);
    session.setChoices(choices);
    const plan = session.planSeries(code, range);
    if (plan.error) {
      postMessage({ type: "error", error: plan.error });
    } else {
      for (let from = 0; from < plan.count; from += chunk) {
        const part = session.seriesPoints(from, Math.min(from + chunk, plan.count));
        postMessage({ type: "points", points: part.points, csv: part.csv });
      }
      postMessage({ type: "done" });
    }
    session.delete();
  };
}

createMolvex().then((molvex) => {
  const session = new molvex.Session();
  const $ = (id) => document.getElementById(id);
  const inputs = new Map();

  $("version").textContent = molvex.version();

  const captions = molvex.modeCaptions();
  captions.forEach((caption, i) => {
    const label = document.createElement("label");
    const radio = document.createElement("input");
    radio.type = "radio";
    radio.name = "mode";
    radio.value = String(i + 1);
    radio.id = `mode${i + 1}`;
    radio.addEventListener("change", () => {
      session.selectMode(i + 1);
      clearSeries();
      const warning = session.carriedPCaWarning();
      $("status").textContent = warning ? `Warning: ${warning}.` : "";
      syncFields();
      applyFocus();
    });
    label.append(radio, " " + caption);
    $("modes").append(label);
  });

  // The "Edit values" grid: three columns of label, edit and unit, in the window's rows.
  const fields = session.fields();
  const cells = [];
  for (const f of fields) cells[f.row * 3 + f.column] = f;
  for (let i = 0; i < 18; i++) {
    const f = cells[i];
    if (!f) {
      // A gap of the window's grid; a phone's single column leaves it out.
      for (let k = 0; k < 3; k++) {
        const gap = document.createElement("span");
        gap.className = "gap";
        $("fields").append(gap);
      }
      continue;
    }
    const label = document.createElement("label");
    label.textContent = f.name;
    label.htmlFor = `field-${f.code}`;
    const input = document.createElement("input");
    input.id = `field-${f.code}`;
    input.dataset.code = f.code;
    input.spellcheck = false;
    input.autocomplete = "off";
    input.addEventListener("input", () => {
      session.setField(f.code, input.value);
      syncFields();
    });
    // Enter calculates, as F9 does: a phone has no F9.
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        calculate();
      }
    });
    const unit = document.createElement("span");
    unit.textContent = f.unit;
    inputs.set(f.code, input);
    $("fields").append(label, input, unit);
  }

  function syncFields() {
    for (const f of session.fields()) {
      const input = inputs.get(f.code);
      if (input.value !== f.text) input.value = f.text;
      input.disabled = !f.enabled;
      input.readOnly = f.readOnly;
      input.classList.toggle("face", f.buttonFace);
    }
    $(`mode${session.mode()}`).checked = true;
    syncSeriesFields();
  }

  function applyFocus() {
    const code = session.focus();
    if (code) inputs.get(code).focus();
  }

  // The display grows by a block of its own for each report: the browser lays out only the
  // new block, never the reports already shown, so that a Calculate costs the same after a
  // thousand of them.
  function appendDisplay(lines) {
    const display = $("display");
    const block = document.createElement("div");
    block.textContent = lines.join("\n");
    display.append(block);
    display.scrollTop = display.scrollHeight;
  }

  function showDisplay() {
    const lines = session.display();
    $("display").replaceChildren();
    if (lines.length) appendDisplay(lines);
  }

  // "Other components" and "Ionic strength and activity": what the page chooses beyond the
  // fields, handed to the session before each Calculate and series in the texts of
  // molvex-cli's options.
  const catalog = session.catalog();
  const added = []; // {name, given: "total" | "free", text}, in the order added
  if (catalog.error) {
    $("component-source").textContent = catalog.error;
  } else {
    for (const c of catalog) {
      const kind = c.indicator ? `${c.kind}, indicator` : c.kind;
      $("component-name").append(new Option(`${c.name} (${kind})`, c.name));
    }
  }
  const chosenComponent = () => (catalog.error ? undefined :
    catalog.find((c) => c.name === $("component-name").value));
  function syncComponentControls() {
    const c = chosenComponent();
    const free = $("component-given").querySelector('option[value="free"]');
    free.disabled = !c || c.kind !== "metal";
    if (free.disabled) $("component-given").value = "total";
    if (!catalog.error) $("component-source").textContent = c ? `${c.source} (${c.file})` : "";
  }
  function drawAdded() {
    syncSeriesFields();
    const body = $("components-table").tBodies[0];
    body.replaceChildren();
    added.forEach((a, i) => {
      const tr = body.insertRow();
      // A p text is its own unit; any other is in mM, as the fields read it.
      const amount = /^\s*p/i.test(a.text) ? a.text : `${a.text} mM`;
      for (const text of [a.name, a.given, amount]) tr.insertCell().textContent = text;
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.setAttribute("aria-label", `Remove ${a.name}`);
      remove.addEventListener("click", () => {
        added.splice(i, 1);
        drawAdded();
      });
      tr.insertCell().append(remove);
    });
  }
  function addComponent() {
    const c = chosenComponent();
    if (!c) return;
    const entry = { name: c.name, given: $("component-given").value, text: $("component-text").value };
    const before = added.findIndex((a) => a.name === c.name);
    if (before >= 0) added[before] = entry;
    else added.push(entry);
    drawAdded();
  }
  function syncIonicControls() {
    const on = $("computed-io").checked;
    for (const id of ["titrant", "buffer", "counter-ions"]) $(id).disabled = !on;
    $("ionic-box").querySelector(".ionic-controls").classList.toggle("off", !on);
  }
  function choices() {
    const computed = $("computed-io").checked;
    const of = (given) => added.filter((a) => a.given === given).map((a) => [a.name, a.text]);
    return {
      add: of("total"),
      addFree: of("free"),
      solver: $("solver").value,
      activity: $("activity").value,
      ionicStrength: computed ? "computed" : "typed",
      titrant: computed ? $("titrant").value : "",
      buffer: computed ? $("buffer").value.trim() : "",
      counterIons: computed ? $("counter-ions").value.trim() : "",
    };
  }
  $("component-name").addEventListener("change", syncComponentControls);
  $("component-add").addEventListener("click", addComponent);
  $("component-text").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      addComponent();
    }
  });
  $("computed-io").addEventListener("change", syncIonicControls);
  syncComponentControls();
  syncIonicControls();

  function calculate() {
    session.setChoices(choices());
    const outcome = session.calculate();
    const status = $("status");
    if (outcome.status === "completed") {
      status.textContent = outcome.warnings.map((w) => `Warning: ${w}.`).join("\n");
      appendDisplay(outcome.report);
    } else if (outcome.status === "rejected" && !outcome.field) {
      status.textContent = `Rejected: ${outcome.message}`;
    } else if (outcome.status === "rejected") {
      status.textContent = `Rejected ${outcome.name} (${outcome.field}): ${outcome.message}`;
    } else {
      status.textContent =
        `The calculation was abandoned: ${outcome.message}. Nothing has changed.`;
    }
    syncFields();
    applyFocus();
  }

  function showConstants(reference) {
    const view = session.constants(reference);
    if (view.message) {
      $("status").textContent = `Rejected Ionic Str. (IO): ${view.message}`;
      applyFocus();
      return;
    }
    $("status").textContent = "";
    $("constants-title").textContent = view.title;
    const table = $("constants-table");
    table.replaceChildren();
    // The headers of the desktop's window: the log10 K of each step k.
    const head = table.createTHead().insertRow();
    for (const name of ["log10 K", "k = 1", "k = 2", "k = 3", "k = 4"]) {
      const th = document.createElement("th");
      th.textContent = name;
      th.scope = "col";
      head.append(th);
    }
    const body = table.createTBody();
    for (const row of view.rows) {
      const tr = document.createElement("tr");
      const th = document.createElement("th");
      th.textContent = row.caption;
      tr.append(th);
      for (const text of row.texts) {
        const td = document.createElement("td");
        td.textContent = text.trim();
        tr.append(td);
      }
      body.append(tr);
    }
    $("constants-section").hidden = false;
  }

  // The series: the inputs of the mode to vary, a plot of one column, the CSV.
  let lastSeries = null;
  let pickedField = null; // the field the user chose to vary, while it stays an input
  function syncSeriesFields() {
    const select = $("series-field");
    select.replaceChildren();
    for (const f of session.fields()) {
      if (!f.enabled || f.readOnly) continue;
      select.append(new Option(`${f.name} (${f.code})`, f.code));
    }
    // The added components, whose amounts a series varies too (ADD:NAME).
    for (const a of added) select.append(new Option(`${a.name} ${a.given}`, `ADD:${a.name}`));
    const codes = [...select.options].map((o) => o.value);
    const preferred = [pickedField, "PC", "FC", "FM", "TC", "TM"].find((c) => codes.includes(c));
    select.value = preferred ?? codes[0];
  }
  $("series-field").addEventListener("change", () => {
    pickedField = $("series-field").value;
  });

  let worker = null;
  function stopWorker() {
    worker?.terminate();
    worker = null;
    $("series-running").hidden = true;
    $("series-run").disabled = false;
  }

  // A new series, a range that cannot be read, a mode changed: the old table, plot and
  // CSV go, so that nothing shown belongs to other inputs.
  function clearSeries() {
    stopWorker();
    lastSeries = null;
    $("series-status").textContent = "";
    $("series-table").replaceChildren();
    const link = $("series-csv");
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute("href");
    link.hidden = true;
    drawPlot();
  }

  const withUnit = (name, unit) => (unit ? `${name} (${unit})` : name);
  const axisName = (name, unit) => (unit ? `${name}, ${unit}` : name);
  // Six significant digits, without the binary tail of a decimal (7, not 6.999999999999999).
  const cellText = (v) => (v === null ? "" : Number(v.toPrecision(6)).toString());

  function runSeries() {
    clearSeries();
    const status = $("series-status");
    const code = $("series-field").value;
    const range = $("series-range").value;
    const picked = choices();
    session.setChoices(picked);
    const plan = session.planSeries(code, range);
    if (plan.error) {
      status.textContent = plan.error;
      return;
    }
    if (plan.count > SERIES_BOUND) {
      status.textContent = `the range "${range}" gives ${plan.count} points; the page runs at ` +
        `most ${SERIES_BOUND} (molvex-cli --vary runs more)`;
      return;
    }
    // The field's unit as its label shows it, "(mM)", bare.
    const series = { ...plan, unit: plan.unit.replace(/^\((.*)\)$/, "$1"), points: [] };
    lastSeries = series;
    const column = $("series-column");
    const chosen = column.value;
    column.replaceChildren(...plan.columns.map((c) => new Option(c, c)));
    if (plan.columns.includes(chosen)) column.value = chosen;

    const table = $("series-table");
    const head = table.createTHead().insertRow();
    const names = [withUnit(plan.field, series.unit), "status",
                   ...plan.columns.map((c, i) => withUnit(c, plan.units[i]))];
    for (const name of names) {
      const th = document.createElement("th");
      th.textContent = name;
      head.append(th);
    }
    const body = table.createTBody();

    const progress = $("series-progress");
    progress.max = plan.count;
    progress.value = 0;
    $("series-running").hidden = false;
    $("series-run").disabled = true;

    const fields = session.fields();
    const texts = session.inputCodes().split(" ").filter((c) => c)
      .map((c) => [c, fields.find((f) => f.code === c).text]);
    const source = `var _scriptDir; var createMolvex = (${createMolvex});\n(${seriesWorkerMain})();`;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => {
      const message = event.data;
      if (lastSeries !== series) return;
      if (message.type === "error") {
        stopWorker();
        status.textContent = message.error;
      } else if (message.type === "points") {
        const rows = document.createDocumentFragment();
        for (const p of message.points) {
          const tr = document.createElement("tr");
          const cells = [p.text, p.status === "ok" ? "ok" : `${p.status}: ${p.message}`,
                         ...p.values.map(cellText)];
          for (const c of cells) {
            const td = document.createElement("td");
            td.textContent = c;
            tr.append(td);
          }
          rows.append(tr);
        }
        body.append(rows);
        series.points.push(...message.points);
        series.csv += message.csv;
        progress.value = series.points.length;
        status.textContent = `${series.points.length} of ${plan.count} points`;
      } else if (message.type === "done") {
        stopWorker();
        const failed = series.points.filter((p) => p.status !== "ok").length;
        status.textContent = failed ? `${failed} of ${series.points.length} points did not complete` : "";
        const link = $("series-csv");
        link.href = URL.createObjectURL(new Blob([series.csv], { type: "text/csv" }));
        link.hidden = false;
        drawPlot();
      }
    };
    worker.onerror = (event) => {
      stopWorker();
      status.textContent = `the series stopped: ${event.message}`;
    };
    worker.postMessage({ mode: session.mode(), texts, choices: picked, code, range,
                         chunk: SERIES_CHUNK });
  }

  function cancelSeries() {
    const done = lastSeries?.points.length ?? 0;
    const count = lastSeries?.count ?? 0;
    clearSeries();
    $("series-status").textContent = `Cancelled after ${done} of ${count} points.`;
  }

  function drawPlot() {
    const svg = $("series-plot");
    svg.replaceChildren();
    const ns = "http://www.w3.org/2000/svg";
    const make = (tag, attrs, text) => {
      const e = document.createElementNS(ns, tag);
      for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
      if (text !== undefined) e.textContent = text;
      svg.append(e);
      return e;
    };
    // Drawn in the plot's own pixels, so that its text stays at its size on a phone.
    const width = Math.max(280, Math.round(svg.getBoundingClientRect().width || 640));
    const height = Math.round(Math.min(280, Math.max(220, width * 0.55)));
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    if (!lastSeries || lastSeries.points.length === 0) return;
    const index = lastSeries.columns.indexOf($("series-column").value);
    const log = $("series-log").checked;
    const points = lastSeries.points
      .filter((p) => p.x !== null && p.values[index] !== null && (!log || p.values[index] > 0))
      .map((p) => [p.x, log ? Math.log10(p.values[index]) : p.values[index]]);
    const [left, right, top, bottom] = [64, width - 16, 24, height - 40];
    make("rect", { class: "axis", x: left, y: top, width: right - left, height: bottom - top });
    make("text", { x: (left + right) / 2, y: height - 8, "text-anchor": "middle" },
         axisName(`${lastSeries.name} (${lastSeries.field})`, lastSeries.unit));
    const yName = axisName(lastSeries.columns[index], lastSeries.units[index]);
    make("text", { x: 4, y: 16 }, log ? `log10 ${yName}` : yName);
    if (points.length === 0) return;
    const xs = points.map((p) => p[0]);
    const ys = points.map((p) => p[1]);
    const span = (v) => {
      let [lo, hi] = [Math.min(...v), Math.max(...v)];
      if (lo === hi) [lo, hi] = [lo - 1, hi + 1];
      return [lo, hi];
    };
    const [x0, x1] = span(xs);
    const [y0, y1] = span(ys);
    const px = (x) => left + ((x - x0) / (x1 - x0)) * (right - left);
    const py = (y) => bottom - ((y - y0) / (y1 - y0)) * (bottom - top);
    const label = (v) => Number(v.toPrecision(3)).toString();
    make("text", { x: left, y: bottom + 16, "text-anchor": "start" }, label(x0));
    make("text", { x: right, y: bottom + 16, "text-anchor": "end" }, label(x1));
    make("text", { x: left - 4, y: bottom, "text-anchor": "end" }, label(y0));
    make("text", { x: left - 4, y: top + 12, "text-anchor": "end" }, label(y1));
    make("polyline", { class: "curve", points: points.map((p) => `${px(p[0])},${py(p[1])}`).join(" ") });
    for (const p of points) make("circle", { cx: px(p[0]), cy: py(p[1]), r: 3 });
  }

  $("series-run").addEventListener("click", runSeries);
  $("series-cancel").addEventListener("click", cancelSeries);
  $("series-range").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      runSeries();
    }
  });
  window.addEventListener("resize", drawPlot);
  $("series-column").addEventListener("change", drawPlot);
  $("series-log").addEventListener("change", drawPlot);
  $("calculate").addEventListener("click", calculate);
  $("results").addEventListener("click", () => {
    const lines = session.results();
    if (lines === null) {
      $("status").textContent = "There is no results.";
      return;
    }
    $("status").textContent = "";
    appendDisplay(lines);
  });
  $("freshen").addEventListener("click", () => {
    session.freshen();
    clearSeries(); // back to mode 1
    $("status").textContent = "";
    showDisplay();
    syncFields();
    applyFocus();
  });
  $("constants").addEventListener("click", () => showConstants(false));
  $("reference").addEventListener("click", () => showConstants(true));
  document.addEventListener("keydown", (event) => {
    if (event.key === "F9") {
      event.preventDefault();
      calculate();
    }
  });

  syncFields();
  applyFocus();
  document.body.dataset.ready = "true";
});
