#!/usr/bin/env python3
"""Compares the repairs of the engine, `mutool clean` and `qpdf` with the
undamaged originals, page by page.

    compare_pages.py ORIGINALS_DIR DAMAGED_DIR REPAIR_FILE [--jobs=N] [--only-originals] [--reuse-peers]

DAMAGED_DIR is what `tools/damage.py make ORIGINALS_DIR DAMAGED_DIR` wrote
(one folder a kind and expected.tsv). Every damaged file, and every original
itself (kind "original"), is repaired in one run by the engine's command-line
tool (bench/pdf/repair_file), by `mutool clean` and by `qpdf` into
DAMAGED_DIR/pages-TOOL/KIND/. An output is kept whole when

  - `qpdf --check` finds no error or warning,
  - it has the page count the damaged file should keep,
  - every page has the size and rotation of the original's page
    (`pdfinfo -f 1 -l N`: the crop box's size and the rotation),
  - its words (`pdftotext`) are the original's.

The reference is the original (without its middle page where the damage
deletes that page on purpose). Prints, by
kind, how many files each tool keeps whole, then every file that a peer
keeps whole and the engine loses, with the first check the engine's output
fails; writes the rows to DAMAGED_DIR/pages.tsv. With --reuse-peers only
the engine runs, and the peers' verdicts are read from that file.
"""
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

TOOLS = ["engine", "mutool", "qpdf"]


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import damage  # noqa: E402
from damage import pages_of as page_count  # noqa: E402


def run(args, timeout=180):
    return damage.run(args, timeout)


def geometry(path, pages):
    """Per page, (size, rotation) as poppler reads them."""
    if pages <= 0:
        return []
    _, out, _ = run(["pdfinfo", "-f", "1", "-l", str(pages), path])
    sizes = dict(re.findall(r"^Page\s+(\d+) size:\s+([\d.]+ x [\d.]+) pts", out, re.M))
    rots = dict(re.findall(r"^Page\s+(\d+) rot:\s+(\d+)", out, re.M))
    return [(sizes.get(str(i)), rots.get(str(i))) for i in range(1, pages + 1)]


def words(path, first=None, last=None):
    pages = [] if first is None else ["-f", str(first), "-l", str(last)]
    rc, out, _ = run(["pdftotext", "-q", "-enc", "UTF-8"] + pages + [path, "-"])
    return out.split() if rc == 0 else None


class Reference:
    """What readers show of a file, without the page numbered skip."""

    def __init__(self, path, skip=None):
        self.pages = page_count(path)
        self.geometry = geometry(path, self.pages)
        if skip is None or self.pages < 2:
            self.words = words(path)
            return
        before = words(path, 1, skip - 1) if skip > 1 else []
        after = words(path, skip + 1, self.pages) if skip < self.pages else []
        self.words = None if before is None or after is None else before + after
        del self.geometry[skip - 1]
        self.pages -= 1


def repair(tool, program, source, target):
    rc, err = damage.write_with(tool if tool in ("mutool", "qpdf") else program, source, target)
    if rc != 0 or not os.path.exists(target):
        return "failed: " + ((err.strip().splitlines() or [""])[-1])[:120]
    return None


def judge(target, pages, ref):
    """None when the output is whole; otherwise the first check it fails."""
    rc, out, err = run(["qpdf", "--check", target])
    if rc != 0:
        first = [l for l in (err + out).splitlines() if "WARNING" in l or "rror" in l][:1]
        return "qpdf --check: " + (first[0][:120] if first else "status %d" % rc)
    got = page_count(target)
    if got != pages:
        return "pages %d of %d" % (got, pages)
    mine = geometry(target, got)
    for i, (a, b) in enumerate(zip(ref.geometry, mine)):
        if a[0] != b[0]:
            return "page %d size %s, not %s" % (i + 1, b[0], a[0])
        if a[1] != b[1]:
            return "page %d rotation %s, not %s" % (i + 1, b[1], a[1])
    text = words(target)
    if text != ref.words:
        if text is None:
            return "pdftotext fails"
        return "text differs (%d words of %d)" % (len(text), len(ref.words or []))
    return None


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    jobs = 3
    for a in argv:
        if a.startswith("--jobs="):
            jobs = int(a.split("=", 1)[1])
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    originals, damaged, program = args
    program = os.path.abspath(program)
    rows = [l.rstrip("\n").split("\t") for l in open(os.path.join(damaged, "expected.tsv"))]
    names = sorted({r[1] for r in rows})
    items = [("original", n, os.path.join(originals, n), None) for n in names]
    if "--only-originals" not in argv:
        items += [(k, n, os.path.join(damaged, k, n), int(p)) for k, n, p in rows]

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        refs = dict(zip(names, pool.map(lambda n: Reference(os.path.join(originals, n)), names)))
    # A damage that deletes a page on purpose (damage.py's "page-reused":
    # an update deletes the middle page, pages[count // 2]): the original
    # without that page. The damaged file is no reference, since its new
    # root node lists the pages without what their old nodes gave them.
    own = [(k, n) for k, n, path, p in items if p is not None and p != refs[n].pages]
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        own_refs = dict(zip(own, pool.map(
            lambda t: Reference(os.path.join(originals, t[1]), refs[t[1]].pages // 2 + 1), own)))

    earlier = {}
    if "--reuse-peers" in argv:
        for line in open(os.path.join(damaged, "pages.tsv")):
            r = line.rstrip("\n").split("\t")
            earlier[(r[0], r[1])] = [None if x == "whole" else x for x in r[2:]]

    def one(item):
        kind, name, source, pages = item
        ref = own_refs.get((kind, name), refs[name])
        if pages is None:
            pages = ref.pages
        result = []
        for i, tool in enumerate(TOOLS):
            if i > 0 and (kind, name) in earlier:
                result.append(earlier[(kind, name)][i])
                continue
            target = os.path.join(damaged, "pages-" + tool, kind, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            why = repair(tool, program, source, target) or judge(target, pages, ref)
            result.append(why)
        return kind, name, result

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(one, items))

    with open(os.path.join(damaged, "pages.tsv"), "w") as f:
        for kind, name, result in results:
            f.write("\t".join([kind, name] + [r or "whole" for r in result]) + "\n")
    kinds = []
    for kind, _, _ in results:
        if kind not in kinds:
            kinds.append(kind)
    print("%-18s %6s " % ("kind", "files") + " ".join("%8s" % t for t in TOOLS))
    totals = [0] * len(TOOLS)
    for kind in kinds:
        mine = [r for k, _, r in results if k == kind]
        counts = [sum(1 for r in mine if r[i] is None) for i in range(len(TOOLS))]
        totals = [a + b for a, b in zip(totals, counts)]
        print("%-18s %6d " % (kind, len(mine)) + " ".join("%8d" % c for c in counts))
    print("%-18s %6d " % ("all", len(results)) + " ".join("%8d" % c for c in totals))
    lost = [(k, n, r) for k, n, r in results if r[0] is not None and (r[1] is None or r[2] is None)]
    if lost:
        print("\nKept whole by a peer, lost by the engine:")
        for kind, name, r in lost:
            peers = "+".join(t for t, x in zip(TOOLS[1:], r[1:]) if x is None)
            print("  %s/%s (%s): %s" % (kind, name, peers, r[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
