#!/usr/bin/env python3
"""The bundled catalog files (model/constants/components): each is a molvex-constants version 2
document whose components and entries the model can hold, and every value in it names its
source. A table of broken documents shows that each rule catches the fault it is there for."""

import copy
import json
import math
import pathlib
import re
import unittest

CATALOG = pathlib.Path(__file__).resolve().parents[2] / "model" / "constants" / "components"

BUILT_IN_LIGANDS = {"ATP": -4, "EGTA": -4, "EDTA": -4, "ADP": -3, "PO4": -3}
BUILT_IN_METALS = {"Mg": 2, "Ca": 2}
TOP_FIELDS = {"format", "version", "name", "source", "reference_ionic_strength_m",
              "reference_temperature_c", "constants", "components", "entries"}
COMPONENT_FIELDS = {"name", "kind", "charge", "molar_mass_g_per_mol", "molar_mass_source", "source",
                    "indicator"}
ENTRY_FIELDS = {"metal", "ligand", "protons", "log_k", "ionic_strength_m", "temperature_c", "sd",
                "delta_h_kj_per_mol", "source", "conversion", "ph"}
# "log_k 14.7946 - 10.948": a stepwise constant worked out from two cumulative ones.
DIFFERENCE = re.compile(r"log_k (-?[0-9.]+) - (-?[0-9.]+)")


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value)


def has_text(value):
    return isinstance(value, str) and value.strip() != ""


def problems(doc):
    """Every rule a catalog document breaks, one line each (an empty list for a good one)."""
    found = []
    if doc.get("format") != "molvex-constants" or doc.get("version") != 2:
        found.append("not a molvex-constants version 2 document")
    for field in sorted(set(doc) - TOP_FIELDS):
        found.append(f"unknown field {field}")
    for field in ("name", "source"):
        if not has_text(doc.get(field)):
            found.append(f"no {field}")
    if doc.get("constants") != []:
        found.append("a catalog carries no version 1 constants")

    ligands, metals = dict(BUILT_IN_LIGANDS), dict(BUILT_IN_METALS)
    for i, c in enumerate(doc.get("components", [])):
        where = f"components[{i}] {c.get('name')}"
        for field in sorted(set(c) - COMPONENT_FIELDS):
            found.append(f"{where}: unknown field {field}")
        name, kind, charge = c.get("name"), c.get("kind"), c.get("charge")
        if not has_text(name):
            found.append(f"{where}: no name")
        if name in ligands or name in metals or name == "H":
            found.append(f"{where}: a second component of that name")
        if not has_text(c.get("source")):
            found.append(f"{where}: no source")
        if not isinstance(charge, int) or isinstance(charge, bool):
            found.append(f"{where}: charge is not a whole number")
        elif kind == "ligand" and -6 <= charge <= 0:
            ligands[name] = charge
        elif kind == "metal" and 1 <= charge <= 3:
            metals[name] = charge
        else:
            found.append(f"{where}: kind {kind!r} with charge {charge}")
        if "indicator" in c and not isinstance(c["indicator"], bool):
            found.append(f"{where}: indicator is neither true nor false")
        elif c.get("indicator") and kind != "ligand":
            found.append(f"{where}: an indicator that is not a ligand")
        if "molar_mass_g_per_mol" in c:
            if not (is_number(c["molar_mass_g_per_mol"]) and c["molar_mass_g_per_mol"] > 0):
                found.append(f"{where}: molar mass is not a positive number")
            if not has_text(c.get("molar_mass_source")):
                found.append(f"{where}: molar mass without its source")

    seen = set()
    proton_steps = {}
    for i, e in enumerate(doc.get("entries", [])):
        where = f"entries[{i}] {e.get('metal')}-{e.get('ligand')} protons {e.get('protons')}"
        for field in sorted(set(e) - ENTRY_FIELDS):
            found.append(f"{where}: unknown field {field}")
        metal, ligand, protons = e.get("metal"), e.get("ligand"), e.get("protons")
        if ligand not in ligands:
            found.append(f"{where}: unknown ligand")
        if metal != "H" and metal not in metals:
            found.append(f"{where}: unknown metal")
        if metal in BUILT_IN_METALS | {"H": 1} and ligand in BUILT_IN_LIGANDS:
            found.append(f"{where}: a built-in pair (it belongs in a constant set)")
        top = 3 if metal == "H" else 2
        if not isinstance(protons, int) or isinstance(protons, bool) or not 0 <= protons <= top:
            found.append(f"{where}: protons outside 0..{top}")
        if (metal, ligand, protons) in seen:
            found.append(f"{where}: given twice")
        seen.add((metal, ligand, protons))
        if metal == "H" and isinstance(protons, int):
            proton_steps.setdefault(ligand, set()).add(protons)
        if not is_number(e.get("log_k")):
            found.append(f"{where}: log_k is not a number")
        if not (is_number(e.get("ionic_strength_m")) and e["ionic_strength_m"] >= 0):
            found.append(f"{where}: no ionic strength of 0 or more")
        if not is_number(e.get("temperature_c")):
            found.append(f"{where}: no temperature")
        if e.get("sd") is not None and not (is_number(e["sd"]) and e["sd"] >= 0):
            found.append(f"{where}: sd is neither null nor a number of 0 or more")
        if e.get("delta_h_kj_per_mol") is not None and not is_number(e["delta_h_kj_per_mol"]):
            found.append(f"{where}: delta_h is neither null nor a number")
        if not has_text(e.get("source")):
            found.append(f"{where}: no source")
        if "ph" in e:
            if not (is_number(e["ph"]) and 0 <= e["ph"] <= 14):
                found.append(f"{where}: ph is not a pH from 0 to 14")
            if metal == "H" or protons != 0:
                found.append(f"{where}: a ph on an entry other than a metal's ML constant")
        difference = DIFFERENCE.search(e.get("conversion") or "")
        if difference and is_number(e.get("log_k")):
            worked = float(difference.group(1)) - float(difference.group(2))
            if abs(worked - e["log_k"]) > 1e-9:
                found.append(f"{where}: log_k {e['log_k']} is not the {worked:.6g} its conversion works out")

    # A complex of a ligand with p protons needs the ligand's first p proton steps.
    for i, e in enumerate(doc.get("entries", [])):
        ligand, protons = e.get("ligand"), e.get("protons")
        if ligand in BUILT_IN_LIGANDS or not isinstance(protons, int):
            continue
        needed = set(range(protons + 1 if e.get("metal") == "H" else protons))
        if not needed <= proton_steps.get(ligand, set()):
            found.append(f"entries[{i}] {e.get('metal')}-{ligand} protons {protons}: "
                         "the ligand lacks a proton step below it")
    return found


GOOD = {
    "format": "molvex-constants", "version": 2, "name": "small", "source": "a test",
    "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25, "constants": [],
    "components": [
        {"name": "L", "kind": "ligand", "charge": -3, "molar_mass_g_per_mol": 189.1,
         "molar_mass_source": "a table", "source": "a ligand"},
        {"name": "Sr", "kind": "metal", "charge": 2, "source": "a metal"},
    ],
    "entries": [
        {"metal": "H", "ligand": "L", "protons": 0, "log_k": 6.4, "ionic_strength_m": 0,
         "temperature_c": 25, "sd": None, "delta_h_kj_per_mol": None, "source": "a table",
         "conversion": None},
        {"metal": "Sr", "ligand": "L", "protons": 1, "log_k": 2.5, "ionic_strength_m": 0,
         "temperature_c": 25, "sd": 0.02, "delta_h_kj_per_mol": -3.0, "source": "a table",
         "conversion": "M + HL from M + L + H: log_k 8.9 - 6.4"},
        {"metal": "Sr", "ligand": "EDTA", "protons": 0, "log_k": 8.7, "ionic_strength_m": 0.1,
         "temperature_c": 20, "sd": None, "delta_h_kj_per_mol": None, "source": "a table",
         "conversion": None},
    ],
}


def broken(change):
    doc = copy.deepcopy(GOOD)
    change(doc)
    return doc


# Each broken document and the problem it must be reported for.
CASES = [
    ("EmptySource", lambda d: d["entries"][1].update(source=" "), "entries[1] Sr-L protons 1: no source"),
    ("MissingSource", lambda d: d["entries"][0].pop("source"), "entries[0] H-L protons 0: no source"),
    ("ComponentWithoutSource", lambda d: d["components"][1].pop("source"), "components[1] Sr: no source"),
    ("MassWithoutSource", lambda d: d["components"][0].pop("molar_mass_source"),
     "components[0] L: molar mass without its source"),
    ("NoCharge", lambda d: d["components"][1].pop("charge"), "components[1] Sr: charge is not a whole number"),
    ("MetalWithLigandCharge", lambda d: d["components"][1].update(charge=-2),
     "components[1] Sr: kind 'metal' with charge -2"),
    ("SameNameTwice", lambda d: d["components"].append(dict(d["components"][1])),
     "components[2] Sr: a second component of that name"),
    ("ShadowsBuiltIn", lambda d: d["components"][1].update(name="Ca"),
     "components[1] Ca: a second component of that name"),
    ("UnknownLigand", lambda d: d["entries"][1].update(ligand="HEDTA"), "entries[1] Sr-HEDTA protons 1: unknown ligand"),
    ("UnknownMetal", lambda d: d["entries"][2].update(metal="Ba"), "entries[2] Ba-EDTA protons 0: unknown metal"),
    ("BuiltInPair", lambda d: d["entries"][2].update(metal="Mg"),
     "entries[2] Mg-EDTA protons 0: a built-in pair (it belongs in a constant set)"),
    ("ThreeProtonsOnAMetal", lambda d: d["entries"][1].update(protons=3), "entries[1] Sr-L protons 3: protons outside 0..2"),
    ("ProtonStepMissing", lambda d: d["entries"].pop(0),
     "entries[0] Sr-L protons 1: the ligand lacks a proton step below it"),
    ("GivenTwice", lambda d: d["entries"].append(dict(d["entries"][2])), "entries[3] Sr-EDTA protons 0: given twice"),
    ("LogKText", lambda d: d["entries"][0].update(log_k="6.4"), "entries[0] H-L protons 0: log_k is not a number"),
    ("LogKNotFinite", lambda d: d["entries"][0].update(log_k=float("nan")), "entries[0] H-L protons 0: log_k is not a number"),
    ("NegativeSd", lambda d: d["entries"][1].update(sd=-0.1),
     "entries[1] Sr-L protons 1: sd is neither null nor a number of 0 or more"),
    ("NoIonicStrength", lambda d: d["entries"][2].pop("ionic_strength_m"),
     "entries[2] Sr-EDTA protons 0: no ionic strength of 0 or more"),
    ("ArithmeticSlip", lambda d: d["entries"][1].update(log_k=2.6),
     "entries[1] Sr-L protons 1: log_k 2.6 is not the 2.5 its conversion works out"),
    ("MisspelledField", lambda d: d["entries"][0].update(delta_h=1.0), "entries[0] H-L protons 0: unknown field delta_h"),
    ("VersionOne", lambda d: d.update(version=1), "not a molvex-constants version 2 document"),
    ("IndicatorText", lambda d: d["components"][0].update(indicator="yes"),
     "components[0] L: indicator is neither true nor false"),
    ("IndicatorMetal", lambda d: d["components"][1].update(indicator=True),
     "components[1] Sr: an indicator that is not a ligand"),
    ("PhOnAProtonStep", lambda d: d["entries"][0].update(ph=7.0),
     "entries[0] H-L protons 0: a ph on an entry other than a metal's ML constant"),
    ("PhOutOfRange", lambda d: d["entries"][2].update(ph=15),
     "entries[2] Sr-EDTA protons 0: ph is not a pH from 0 to 14"),
]


class CatalogRules(unittest.TestCase):
    def test_a_good_document_passes(self):
        self.assertEqual(problems(GOOD), [])

    def test_each_broken_document_is_reported(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                self.assertIn(expected, problems(broken(change)))


class BundledCatalog(unittest.TestCase):
    def test_every_file_keeps_the_rules(self):
        files = sorted(CATALOG.glob("*.json"))
        self.assertTrue(files, f"no catalog files in {CATALOG}")
        for path in files:
            with self.subTest(path.name):
                doc = json.loads(path.read_text(encoding="utf-8"))
                self.assertEqual(problems(doc), [])
                self.assertTrue(doc["entries"], "a catalog file without entries")

    def test_a_component_in_two_files_is_the_same_component(self):
        # Two sources of one ligand ship as two files; a name must keep its kind and charge.
        first = {}
        for path in sorted(CATALOG.glob("*.json")):
            for c in json.loads(path.read_text(encoding="utf-8"))["components"]:
                with self.subTest(f"{path.name} {c['name']}"):
                    kind, charge, where = first.setdefault(c["name"], (c["kind"], c["charge"], path.name))
                    self.assertEqual((c["kind"], c["charge"]), (kind, charge), f"as in {where}")

if __name__ == "__main__":
    unittest.main()
