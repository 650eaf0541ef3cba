#!/usr/bin/env python3
"""scripts/check-layers on small trees: each case is a few files and the problems the
check must report for them (none for a tree that follows the layers)."""

import pathlib
import sys
import tempfile
import types
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"
check_layers = types.ModuleType("check_layers")
exec(compile(SCRIPT.read_text(), str(SCRIPT), "exec"), check_layers.__dict__)

LIBRARIES = {
    "base/CMakeLists.txt": "add_library(molvex_base INTERFACE)\n",
    "chem/CMakeLists.txt": "add_library(molvex_chem STATIC A.cpp)\n"
                           "target_link_libraries(molvex_chem PUBLIC molvex_base)\n",
    "calc/CMakeLists.txt": "add_library(molvex_calc STATIC A.cpp)\n"
                           "target_link_libraries(molvex_calc PUBLIC molvex_base molvex_chem)\n",
    "ui/CMakeLists.txt": "add_library(molvex_ui STATIC A.cpp)\n"
                         "target_link_libraries(molvex_ui PUBLIC molvex_calc Qt6::Widgets)\n",
}

CASES = [
    ("FollowsTheLayers", {
        "chem/A.cpp": '#include "chem/A.h"\n#include "base/Indices.h"\n#include <cmath>\n',
        "calc/A.cpp": '#include "chem/A.h"\n#include "Local.h"\n',
        "ui/A.cpp": '#include "calc/A.h"\n#include <QWidget>\n',
        "tests/T.cpp": '#include "ui/A.h"\n#include <QTest>\n',
    }, []),
    ("LowerIncludesHigher", {
        "chem/A.cpp": '#include "calc/Solve.h"\n',
    }, ['chem/A.cpp: includes "calc/Solve.h": chem/ may include only base']),
    ("EngineIncludesUi", {
        "calc/A.cpp": '#include "ui/Mainf.h"\n',
    }, ['calc/A.cpp: includes "ui/Mainf.h": calc/ may include only base, chem']),
    ("EngineIncludesQt", {
        "chem/A.cpp": "#include <QString>\n",
        "calc/A.h": "#include <QtCore/QObject>\n",
    }, ["calc/A.h: includes <QtCore/QObject>: calc/ is an engine folder and never includes Qt",
        "chem/A.cpp: includes <QString>: chem/ is an engine folder and never includes Qt"]),
    ("IncludeWithoutLink", {
        "chem/CMakeLists.txt": "add_library(molvex_chem STATIC A.cpp)\n",
        "chem/A.cpp": '#include "base/Indices.h"\n',
    }, ["chem/CMakeLists.txt: chem/ includes base/ but molvex_chem does not link molvex_base"]),
    # A folder the check does not know is an engine folder above the others.
    ("NewFolderIsEngine", {
        "series/A.cpp": '#include "calc/A.h"\n#include "ui/Mainf.h"\n',
        "calc/B.cpp": '#include "series/A.h"\n',
    }, ['calc/B.cpp: includes "series/A.h": calc/ may include only base, chem',
        'series/A.cpp: includes "ui/Mainf.h": series/ may include only base, calc, chem']),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                for path, text in {**LIBRARIES, **files}.items():
                    (root / path).parent.mkdir(parents=True, exist_ok=True)
                    (root / path).write_text(text)
                self.assertEqual(sorted(check_layers.check(root)), sorted(expected))


if __name__ == "__main__":
    sys.exit(unittest.main())
