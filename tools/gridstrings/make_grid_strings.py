#!/usr/bin/env python3
"""Writes the grid's own strings into res/: the questions the grid asks
before it empties cells (17147) and before a paste overwrites them (17148).

Run it again after changing the texts:

    python3 tools/gridstrings/make_grid_strings.py
"""

import os

CONFIRM_CLEAR = 17147
CONFIRM_REPLACE = 17148

TEXTS = {
    "IDS_RUZA_GRID_CONFIRM_CLEAR": "Some of the selected cells are not empty. Clear them?",
    "IDS_RUZA_GRID_CONFIRM_REPLACE": "The pasted cells overwrite cells that are not empty. Replace them?",
}


def main():
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    note = "Written by tools/gridstrings/make_grid_strings.py; run it again instead of editing."
    header = (
        f"// {note}\n"
        "// Ids of the grid's questions before cells are cleared or replaced.\n"
        "#pragma once\n\n"
        f"#define IDS_RUZA_GRID_CONFIRM_CLEAR {CONFIRM_CLEAR}\n"
        f"#define IDS_RUZA_GRID_CONFIRM_REPLACE {CONFIRM_REPLACE}\n")
    lines = "".join(f"    {name} \"{text}\"\n" for name, text in TEXTS.items())
    rc = (
        f"// {note}\n"
        "#include \"ruza_grid.h\"\n\n"
        "STRINGTABLE\n"
        "BEGIN\n"
        f"{lines}"
        "END\n")
    for name, data in (("ruza_grid.h", header), ("ruza_grid.rc", rc)):
        with open(os.path.join(res, name), "w", newline="\n") as f:
            f.write(data)


if __name__ == "__main__":
    main()
