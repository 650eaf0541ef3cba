// The page: draws the session of the engine (molvex.js) and passes every edit and click
// on to it, as the main window of the desktop program does.
"use strict";

// Of 1,000 random valid inputs per mode, how many reports are the desktop program's digit
// for digit (scripts/web-identity measures it).
const IDENTICAL_REPORTS = [957, 961, 951, 962, 951, 967, 958];

createMolvex().then((molvex) => {
  const session = new molvex.Session();
  const $ = (id) => document.getElementById(id);
  const inputs = new Map();

  $("version").textContent = molvex.version();
  $("identity-figures").textContent = IDENTICAL_REPORTS.length
    ? IDENTICAL_REPORTS.map((n, i) => `mode ${i + 1}: ${n}`).join(", ") + "."
    : "not measured.";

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
      $("fields").append(document.createElement("span"), document.createElement("span"),
                         document.createElement("span"));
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
  }

  function applyFocus() {
    const code = session.focus();
    if (code) inputs.get(code).focus();
  }

  function showDisplay() {
    const display = $("display");
    display.textContent = session.display().join("\n");
    display.scrollTop = display.scrollHeight;
  }

  function calculate() {
    const outcome = session.calculate();
    const status = $("status");
    if (outcome.status === "completed") {
      status.textContent = "";
      showDisplay();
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
      table.append(tr);
    }
    $("constants-section").hidden = false;
  }

  $("calculate").addEventListener("click", calculate);
  $("results").addEventListener("click", () => {
    if (!session.results()) {
      $("status").textContent = "There is no results.";
      return;
    }
    $("status").textContent = "";
    showDisplay();
  });
  $("freshen").addEventListener("click", () => {
    session.freshen();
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
