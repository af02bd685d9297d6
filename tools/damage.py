#!/usr/bin/env python3
"""Damages PDF files in several ways, for runs of the repair engine over a
set of real files.

    damage.py make ORIGINALS_DIR OUT_DIR      one damaged copy per kind
    damage.py run OUT_DIR REPAIR_TOOL [--name NAME] [--jobs N]
    damage.py count OUT_DIR NAME...

"make" writes OUT_DIR/<kind>/<file>.pdf and OUT_DIR/expected.tsv (the page
count each damaged file should keep). "run" repairs every damaged file with
the engine's command-line tool (or "mutool" / "qpdf" as the tool's name) into
OUT_DIR/out-NAME/ and records `qpdf --check` and `pdfinfo` results in
OUT_DIR/result-NAME.tsv. "count" prints, by kind, how many results pass the
check and keep the page count.

    damage.py reach FOLDER...

"reach" reads every PDF file under the folders (the engine's outputs) and
names each whose pages reached from its root (`qpdf --show-npages`) are not
the page objects it holds: every page the engine collected is written
once and must be reached once.

    damage.py sources OUT_DIR [PDF_OR_FOLDER...]

"sources" gathers originals: the PDF files under the given places (by
default the documentation that Debian packages install), one-page and
several-page forms with widgets and annotations written with reportlab when
it is installed, and, for a few of the originals, a copy written with one
token a line ("3", "0", "obj" on lines of their own) and an encrypted copy
(RC4 and AES keys, empty user password).
"""
import os
import re
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

KINDS = ["xref-blanked", "startxref-wrong", "offsets-shifted", "bytes-inserted", "truncated-93",
         "stream-zeroed", "page-reused", "page-dict-zeroed", "catalog-zeroed", "value-junk", "key-broken",
         "id-not-array", "stream-blanks", "objstm-untyped", "count-wrong", "content-cut",
         "content-token-cut", "deflate-cut-tail", "id-indirect", "objstm-potato", "deflate-token-cut",
         "endobj-glued", "value-no-token", "dict-zeroed", "string-for-key", "stream-comment", "stream-same-line"]


def run(args, timeout=120):
    try:
        p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")
    except subprocess.TimeoutExpired:
        return -9, "", "timeout"


def pages_of(path):
    rc, out, _ = run(["pdfinfo", path])
    m = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(m.group(1)) if rc == 0 and m else -1


def last_startxref(data):
    at = data.rfind(b"startxref")
    if at < 0:
        return None, None
    m = re.match(rb"startxref\s+(\d+)", data[at:])
    return (at, int(m.group(1))) if m else (at, None)


def blank_xref(data):
    at, offset = last_startxref(data)
    if offset is None or offset >= len(data):
        return None
    if data[offset:offset + 4] == b"xref":
        end = data.find(b"trailer", offset)
        if end < 0:
            return None
    else:
        end = data.find(b"endobj", offset)
        if end < 0:
            return None
        end += 6
    return data[:offset] + b" " * (end - offset) + data[end:]


def wrong_startxref(data):
    at, offset = last_startxref(data)
    if offset is None:
        return None
    m = re.match(rb"startxref\s+(\d+)", data[at:])
    digits = m.group(1)
    wrong = str((offset * 7 + 12345) % max(len(data), 1)).encode().rjust(len(digits), b"0")[-len(digits):]
    if wrong == digits:
        wrong = b"1" * len(digits)
    start = at + m.start(1)
    return data[:start] + wrong + data[start + len(digits):]


def shift_offsets(data):
    # Every in-use entry of every classic table points 37 bytes too far.
    tables = [m.start() for m in re.finditer(rb"(?m)^xref\s*$", data)]
    if not tables:
        return None
    out = bytearray(data)
    changed = False
    for t in tables:
        end = data.find(b"trailer", t)
        if end < 0:
            continue
        for m in re.finditer(rb"(\d{10}) (\d{5}) n", data[t:end]):
            value = str(int(m.group(1)) + 37).rjust(10, "0").encode()
            out[t + m.start(1):t + m.end(1)] = value
            changed = True
    return bytes(out) if changed else None


def insert_bytes(data):
    eol = data.find(b"\n")
    if eol < 0:
        return None
    junk = b"% inserted by a broken transfer " + bytes(range(128, 256)) * 3 + b"\n"
    return data[:eol + 1] + junk + data[eol + 1:]


def truncate(data):
    return data[:len(data) * 93 // 100]


def zero_in_stream(data):
    # A 2 KiB block of zeros over the end of a stream in the middle of the
    # file: the stream's last bytes, its "endstream" and "endobj" are lost.
    ends = [m.start() for m in re.finditer(rb"endstream", data)]
    if not ends:
        return None
    middle = [e for e in ends if len(data) // 4 < e < len(data) * 3 // 4] or ends
    e = middle[len(middle) // 2]
    start = max(0, e - 1500)
    return data[:start] + b"\0" * 2048 + data[start + 2048:]


def zero_in_dictionary(data, pattern):
    # 24 zero bytes in the middle of the dictionary that the pattern begins
    # (uncompressed objects only): keys, values or delimiters are lost.
    hits = [m.start() for m in re.finditer(pattern, data)]
    if not hits:
        return None
    key = hits[len(hits) // 2]
    at = data.rfind(b"obj", 0, key)
    end = data.find(b"endobj", key)
    if at < 0 or end < 0 or end - at < 40 or data.find(b"stream", at, end) >= 0:
        return None
    start = at + (end - at) // 2 - 12
    return data[:start] + b"\0" * 24 + data[start + 24:]


def plain_objects(data):
    # (start of "obj", index of its "endobj") of every object that holds no
    # stream.
    out = []
    for m in re.finditer(rb"\d+\s+\d+\s+obj\b", data):
        end = data.find(b"endobj", m.end())
        if end >= 0 and data.find(b"stream", m.end(), end) < 0:
            out.append((m.end(), end))
    return out


def junk_in_value(data):
    # Stray bytes (a damaged token) after the value of an object in the
    # middle of the file, before its "endobj".
    objects = [o for o in plain_objects(data) if b"/Type" in data[o[0]:o[1]]]
    if not objects:
        return None
    at = objects[len(objects) // 2][1]
    return data[:at] + b"\x8f\x01#) " + data[at:]


def break_key(data):
    # A page dictionary whose first key stands twice and that holds a
    # number where a key should stand.
    hits = [m for m in re.finditer(rb"<<\s*/Type\s*/Page(?![s\w])", data)]
    if not hits:
        return None
    m = hits[len(hits) // 2]
    return data[:m.start()] + b"<< 17 /Type /Page " + data[m.start() + 2:]


def id_not_array(data):
    # The trailer's "/ID" one string instead of an array of two.
    hits = list(re.finditer(rb"/ID\s*\[\s*(<[0-9A-Fa-f]*>)\s*<[0-9A-Fa-f]*>\s*\]", data))
    if not hits:
        return None
    m = hits[-1]
    return data[:m.start()] + b"/ID " + m.group(1) + data[m.end():]


def blanks_after_stream(data):
    # Blanks between every "stream" keyword and its line end.
    out, n = re.subn(rb"(>>\s*stream)(\r\n|\n)", rb"\1   \2", data)
    return out if n else None


def untype_object_streams(data):
    # Object streams without their "/Type" (blanks in its place).
    out, n = re.subn(rb"/Type\s*/ObjStm", lambda m: b" " * len(m.group(0)), data)
    return out if n else None


def wrong_counts(data):
    # Every page-tree node says it holds one page.
    out, n = re.subn(rb"(/Type\s*/Pages\b[^>]*?/Count\s+)(\d+)|(/Count\s+)(\d+)([^>]*?/Type\s*/Pages\b)",
                     lambda m: (m.group(1) + b"1".ljust(len(m.group(2)))) if m.group(1)
                     else (m.group(3) + b"1".ljust(len(m.group(4))) + m.group(5)), data)
    return out if n and out != data else None


def cut_content(data):
    # A text content stream in the middle of the file cut inside a string
    # by a block of zeros that also takes its end.
    hits = [m.start() for m in re.finditer(rb"\(\w\w\w", data)
            if data.rfind(b"stream", 0, m.start()) > data.rfind(b"endstream", 0, m.start())]
    middle = [h for h in hits if len(data) // 4 < h < len(data) * 3 // 4] or hits
    if not middle:
        return None
    at = middle[len(middle) // 2] + 3
    end = data.find(b"endstream", at)
    if end < 0:
        return None
    return data[:at] + b"\0" * (end + 9 - at) + data[end + 9:]


def cut_token(data):
    # A text content stream in the middle of the file cut inside a string:
    # blanks from there up to its line end before "endstream" (its
    # "/Length" still right).
    hits = [m.start() for m in re.finditer(rb"\(\w\w\w", data)
            if data.rfind(b"stream", 0, m.start()) > data.rfind(b"endstream", 0, m.start())]
    middle = [h for h in hits if len(data) // 4 < h < len(data) * 3 // 4] or hits
    if not middle:
        return None
    at = middle[len(middle) // 2] + 3
    end = data.find(b"endstream", at)
    if end < 0:
        return None
    while end > at and data[end - 1:end] in (b"\r", b"\n"):
        end -= 1
    return data[:at] + b" " * (end - at) + data[end:]


def cut_deflate_tail(data):
    # Deflated data in the middle of the file cut at half, the rest of
    # them bytes of another kind (text), their "/Length" still right.
    hits = [m for m in re.finditer(rb"/Length\s+(\d+)(?![\d\s]*R)[^>]*>>\s*stream(\r\n|\n)", data)
            if b"/FlateDecode" in data[data.rfind(b"<<", 0, m.start()):m.end()]]
    middle = [m for m in hits if len(data) // 4 < m.start() < len(data) * 3 // 4] or hits
    middle = [m for m in middle if int(m.group(1)) >= 64]
    if not middle:
        return None
    m = middle[len(middle) // 2]
    length = int(m.group(1))
    at = m.end() + length // 2
    rest = m.end() + length - at
    filler = (b"% bytes of another file\n" * (rest // 24 + 1))[:rest]
    return data[:at] + filler + data[at + rest:]


def id_indirect(data):
    # An encrypted file's "/ID" array in an object of its own, appended
    # after the end, the trailer naming it (blanks keep the offsets).
    if b"/Encrypt" not in data:
        return None
    hits = list(re.finditer(rb"/ID\s*\[\s*(<[0-9A-Fa-f]*>|\((?:[^()\\]|\\.)*\))\s*(<[0-9A-Fa-f]*>|\((?:[^()\\]|\\.)*\))\s*\]",
                            data, re.S))
    if not hits:
        return None
    m = hits[-1]
    ref = b"/ID 999999 0 R"
    if len(ref) > m.end() - m.start():
        return None
    out = data[:m.start()] + ref.ljust(m.end() - m.start()) + data[m.end():]
    return out + b"\n999999 0 obj\n[" + m.group(1) + m.group(2) + b"]\nendobj\n"


def potato_object_streams(data):
    # Deflated object streams of another type, comment lines between the
    # pairs of their header and before their first object.
    out, changed, at = bytearray(), False, 0
    for m in re.finditer(rb"<<((?:[^<>]|<[^<>]*>)*?/Type\s*/ObjStm(?:[^<>]|<[^<>]*>)*?)>>\s*stream(\r\n|\n)", data):
        d = m.group(1)
        length = re.search(rb"/Length\s+(\d+)(?![\d\s]*R)", d)
        first = re.search(rb"/First\s+(\d+)", d)
        if not length or not first or b"/DecodeParms" in d or not re.search(rb"/Filter\s*/FlateDecode", d):
            continue
        start = m.end()
        try:
            decoded = zlib.decompress(data[start:start + int(length.group(1))])
        except zlib.error:
            continue
        f = int(first.group(1))
        numbers = decoded[:f].split()
        if len(numbers) < 2 or len(numbers) % 2:
            continue
        pairs = [numbers[i] + b" " + numbers[i + 1] for i in range(0, len(numbers), 2)]
        header = b"\n% 2\n".join(pairs) + b"\n% 2\n"
        stream = zlib.compress(header + decoded[f:], 9)
        d = re.sub(rb"/Type\s*/ObjStm", b"/Type /Potato", d)
        d = re.sub(rb"/First\s+\d+", b"/First %d" % len(header), d)
        d = re.sub(rb"/Length\s+\d+", b"/Length %d" % len(stream), d)
        out += data[at:m.start()] + b"<<" + d + b">>\nstream\n" + stream
        at = start + int(length.group(1))
        changed = True
    return bytes(out + data[at:]) if changed else None


def cut_deflated_token(data):
    # Deflated contents in the middle of the file whose text is cut inside
    # a string, deflated whole again, their "/Length" right (blanks after
    # "endstream" keep the offsets).
    hits = []
    for m in re.finditer(rb"<<\s*(/Length\s+(\d+)\s*/Filter\s*/FlateDecode|/Filter\s*/FlateDecode\s*/Length\s+(\d+))\s*>>\s*stream(\r\n|\n)",
                         data):
        length = int(m.group(2) or m.group(3))
        end = data.find(b"endstream", m.end() + length)
        try:
            text = zlib.decompress(data[m.end():m.end() + length])
        except zlib.error:
            continue
        cut = [s.start() for s in re.finditer(rb"\(\w\w\w", text)]
        if cut and end > 0:
            hits.append((m, length, end, text, cut[len(cut) // 2] + 3))
    middle = [h for h in hits if len(data) // 4 < h[0].start() < len(data) * 3 // 4] or hits
    if not middle:
        return None
    m, length, end, text, at = middle[len(middle) // 2]
    stream = zlib.compress(text[:at], 9)
    old = data[m.end():end + 9]
    new = stream + b"\nendstream" + b" " * (len(old) - len(stream) - 10)
    if len(new) != len(old):
        return None
    digits = m.group(2) or m.group(3)
    value = str(len(stream)).encode().rjust(len(digits))
    head = data[m.start():m.end()].replace(b"/Length " + digits, b"/Length " + value, 1)
    if len(head) != m.end() - m.start():
        return None
    return data[:m.start()] + head + new + data[end + 9:]


def glue_endobj(data):
    # Every object whose value is a lone number (a length of its own)
    # glued to its "endobj": "22 0 obj\n74191endobj".
    out, n = re.subn(rb"(\d+\s+\d+\s+obj\s+)(\d+)\s+endobj", rb"\1\2endobj", data)
    return out if n else None


def value_no_token(data):
    # The object in the middle whose value is a lone number gets a word
    # that is no token instead ("10P1"), of the same length.
    hits = list(re.finditer(rb"\d+\s+\d+\s+obj\s+(\d{4,})\s+endobj", data))
    if not hits:
        return None
    m = hits[len(hits) // 2]
    word = (m.group(1)[:2] + b"P" + m.group(1)[3:])
    return data[:m.start(1)] + word + data[m.end(1):]


def string_for_key(data):
    # A string where a key should stand, after the direct "/Length" of the
    # stream in the middle: "<< /Length 43() >>".
    hits = list(re.finditer(rb"/Length\s+\d+(?![\d\s]*R)(?=[^>]*>>\s*stream)", data))
    if not hits:
        return None
    m = hits[len(hits) // 2]
    return data[:m.end()] + b"()" + data[m.end():]


def comment_after_stream(data):
    # A comment on the line of every "stream" keyword.
    out, n = re.subn(rb"(>>\s*stream)(\r\n|\n)", rb"\1%comment\2", data)
    return out if n else None


def data_after_stream(data):
    # The data of every unfiltered stream begin on the "stream" keyword's
    # line (its line feed a blank; the "/Length" still right).
    out, n = re.subn(rb"(<<\s*/Length\s+\d+\s*>>\s*stream)\n(?=[^\r\n])", rb"\1 ", data)
    return out if n else None


def reuse_page(path, data):
    # An incremental update deletes a page and gives its number to a font:
    # a new root node lists the other pages, the catalog is replaced.
    rc, out, _ = run(["qpdf", "--show-pages", path])
    pages = [int(m.group(1)) for m in re.finditer(r"^page \d+: (\d+) (\d+) R", out, re.M)]
    if rc != 0 or len(pages) < 2:
        return None
    rc, trailer, _ = run(["qpdf", "--show-object=trailer", path])
    root = re.search(r"/Root (\d+) (\d+) R", trailer)
    size = re.search(r"/Size (\d+)", trailer)
    if rc != 0 or not root or not size:
        return None
    at, prev = last_startxref(data)
    if prev is None:
        return None
    gone = pages[len(pages) // 2]
    kept = [p for p in pages if p != gone]
    catalog = int(root.group(1))
    node = int(size.group(1))
    out = bytearray(data)
    if not out.endswith(b"\n"):
        out += b"\n"
    offsets = {}
    offsets[node] = len(out)
    out += b"%d 0 obj\n<< /Type /Pages /Kids [%s] /Count %d >>\nendobj\n" % (
        node, b" ".join(b"%d 0 R" % p for p in kept), len(kept))
    offsets[catalog] = len(out)
    out += b"%d 0 obj\n<< /Type /Catalog /Pages %d 0 R >>\nendobj\n" % (catalog, node)
    offsets[gone] = len(out)
    out += b"%d 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n" % gone
    xref = len(out)
    out += b"xref\n"
    for n in sorted(offsets):
        out += b"%d 1\n%010d 00000 n \n" % (n, offsets[n])
    out += b"trailer\n<< /Size %d /Root %d 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (
        node + 1, catalog, prev, xref)
    return bytes(out), len(kept)


DELIMITERS = b"()<>[]{}/%"
WHITE = b"\0\t\n\f\r "


def tokens_of(text):
    # The tokens of the bytes of an object outside stream data.
    i, n, out = 0, len(text), []
    while i < n:
        c = text[i:i + 1]
        if c in WHITE:
            i += 1
        elif c == b"%":
            j = i
            while j < n and text[j:j + 1] not in (b"\r", b"\n"):
                j += 1
            out.append(text[i:j])
            i = j
        elif c == b"(":
            depth, j = 0, i
            while j < n:
                d = text[j:j + 1]
                if d == b"\\":
                    j += 2
                    continue
                depth += (d == b"(") - (d == b")")
                j += 1
                if depth == 0:
                    break
            out.append(text[i:j])
            i = j
        elif text[i:i + 2] in (b"<<", b">>"):
            out.append(text[i:i + 2])
            i += 2
        elif c == b"<":
            j = text.find(b">", i)
            j = n if j < 0 else j + 1
            out.append(text[i:j])
            i = j
        elif c in (b"[", b"]", b"{", b"}", b">", b")"):
            out.append(c)
            i += 1
        else:
            j = i + 1
            while j < n and text[j] not in WHITE and text[j] not in DELIMITERS:
                j += 1
            out.append(text[i:j])
            i = j
    return out


def one_token_a_line(qdf):
    # Rewrites an uncompressed file (qpdf --qdf) with every token of its
    # objects on a line of its own, stream data kept, and a new table.
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    trailer = re.search(rb"trailer\s*(<<.*?>>)\s*startxref", qdf, re.S)
    for m in re.finditer(rb"(?m)^(\d+) (\d+) obj\b", qdf):
        number, generation = int(m.group(1)), int(m.group(2))
        end = qdf.find(b"endobj", m.end())
        if end < 0:
            return None
        body = qdf[m.end():end]
        data = b""
        s = re.search(rb">>\s*stream\r?\n", body)
        if s:
            e = body.rfind(b"endstream")
            data = body[s.end():e]
            body = body[:s.start() + 2]
        offsets[number] = (len(out), generation)
        out += b"%d\n%d\nobj\n" % (number, generation)
        out += b"\n".join(tokens_of(body)) + b"\n"
        if s:
            out += b"stream\n" + data + b"endstream\n"
        out += b"endobj\n"
    if not offsets or not trailer:
        return None
    xref = len(out)
    size = max(offsets) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for n in range(1, size):
        if n in offsets:
            out += b"%010d %05d n \n" % offsets[n]
        else:
            out += b"0000000000 65535 f \n"
    tail = re.sub(rb"/Size\s+\d+", b"/Size %d" % size, trailer.group(1))
    out += b"trailer\n" + tail + b"\nstartxref\n%d\n%%%%EOF\n" % xref
    return bytes(out)


def make_forms(outdir):
    # Forms and annotations, when reportlab is there to write them.
    try:
        from reportlab.pdfgen import canvas
    except ImportError:
        return 0
    made = 0
    for pages in (1, 3, 11):
        path = os.path.join(outdir, "form-%d-pages.pdf" % pages)
        c = canvas.Canvas(path)
        for p in range(pages):
            c.drawString(50, 780, "Form page %d" % (p + 1))
            f = c.acroForm
            f.textfield(name="name%d" % p, x=50, y=700, width=200, height=20)
            f.checkbox(name="agree%d" % p, x=50, y=650)
            f.radio(name="choice%d" % p, value="a", x=50, y=600)
            f.radio(name="choice%d" % p, value="b", x=100, y=600)
            f.choice(name="pick%d" % p, options=["one", "two"], value="one", x=50, y=540, width=120, height=20)
            c.linkURL("https://example.invalid/%d" % p, (50, 480, 150, 500))
            c.bookmarkPage("p%d" % p)
            c.addOutlineEntry("Page %d" % (p + 1), "p%d" % p)
            if p + 1 < pages:
                c.linkRect("next", "p%d" % (p + 1), (200, 480, 300, 500))
            c.showPage()
        c.save()
        made += 1
    return made


def sources(outdir, places):
    os.makedirs(outdir, exist_ok=True)
    found = []
    for place in places:
        if os.path.isfile(place):
            found.append(place)
            continue
        for root, _, files in os.walk(place):
            found += [os.path.join(root, f) for f in files if f.endswith(".pdf")]
    seen = set()
    for path in sorted(found):
        real = os.path.realpath(path)
        name = os.path.basename(real)
        if real in seen or not os.path.isfile(real) or os.path.exists(os.path.join(outdir, name)):
            continue
        seen.add(real)
        with open(real, "rb") as f, open(os.path.join(outdir, name), "wb") as g:
            g.write(f.read())
    forms = make_forms(outdir)
    # Uncompressed copies: comments "%% Original object ID", text content
    # streams, lengths in objects of their own.
    qdfs = 0
    for name in sorted(os.listdir(outdir)):
        path = os.path.join(outdir, name)
        if not name.endswith(".pdf") or name.startswith(("qdf-", "lines-", "enc-", "encos-")) or os.path.getsize(path) > 4 << 20:
            continue
        target = os.path.join(outdir, "qdf-" + name)
        rc, _, _ = run(["qpdf", "--qdf", "--object-streams=disable", path, target])
        if rc in (0, 3) and os.path.exists(target):
            qdfs += 1
    # One token a line: from the forms and the smallest originals.
    lines = 0
    small = sorted((os.path.getsize(os.path.join(outdir, f)), f) for f in os.listdir(outdir)
                   if f.endswith(".pdf") and not f.startswith(("lines-", "qdf-", "enc-", "encos-")))
    for _, name in small[:8]:
        qdf = os.path.join(outdir, "qdf.tmp")
        rc, _, _ = run(["qpdf", "--qdf", "--object-streams=disable", "--decode-level=none",
                        os.path.join(outdir, name), qdf])
        if rc in (0, 3) and os.path.exists(qdf):
            data = one_token_a_line(open(qdf, "rb").read())
            os.unlink(qdf)
            if data and pages_of_bytes(data, outdir) == pages_of(os.path.join(outdir, name)):
                with open(os.path.join(outdir, "lines-" + name), "wb") as f:
                    f.write(data)
                lines += 1
    # Encrypted copies (empty user password) of the eight smallest, with
    # RC4 and AES keys in turn.
    encrypted = 0
    ciphers = [["40"], ["128", "--use-aes=n"], ["128", "--use-aes=y"], ["256"]]
    for i, (_, name) in enumerate(small[:8]):
        target = os.path.join(outdir, "enc-" + name)
        rc, _, _ = run(["qpdf", "--allow-weak-crypto", "--encrypt", "", "owner"] + ciphers[i % 4] +
                       ["--", "--object-streams=disable", os.path.join(outdir, name), target])
        if rc in (0, 3) and os.path.exists(target):
            encrypted += 1
    # Encrypted copies whose objects lie in object streams (AES keys).
    for i, (_, name) in enumerate(small[:8]):
        target = os.path.join(outdir, "encos-" + name)
        rc, _, _ = run(["qpdf", "--encrypt", "", "owner"] + [["128", "--use-aes=y"], ["256"]][i % 2] +
                       ["--", "--object-streams=generate", os.path.join(outdir, name), target])
        if rc in (0, 3) and os.path.exists(target):
            encrypted += 1
    print("%d originals, %d forms, %d uncompressed, %d written one token a line, %d encrypted" % (
        len(seen), forms, qdfs, lines, encrypted))


def pages_of_bytes(data, outdir):
    path = os.path.join(outdir, "check.tmp")
    with open(path, "wb") as f:
        f.write(data)
    try:
        return pages_of(path)
    finally:
        os.unlink(path)


def make(originals, outdir):
    files = sorted(f for f in os.listdir(originals) if f.endswith(".pdf"))
    os.makedirs(outdir, exist_ok=True)
    expected = []
    for name in files:
        path = os.path.join(originals, name)
        data = open(path, "rb").read()
        count = pages_of(path)
        if count <= 0:
            continue
        for kind in KINDS:
            damaged, pages = None, count
            if kind == "xref-blanked":
                damaged = blank_xref(data)
            elif kind == "startxref-wrong":
                damaged = wrong_startxref(data)
            elif kind == "offsets-shifted":
                damaged = shift_offsets(data)
            elif kind == "bytes-inserted":
                damaged = insert_bytes(data)
            elif kind == "truncated-93":
                damaged = truncate(data)
            elif kind == "stream-zeroed":
                damaged = zero_in_stream(data)
            elif kind == "page-dict-zeroed":
                damaged = zero_in_dictionary(data, rb"/Type\s*/Page(?![s\w])")
            elif kind == "catalog-zeroed":
                damaged = zero_in_dictionary(data, rb"/Type\s*/Catalog\b")
            elif kind == "value-junk":
                damaged = junk_in_value(data)
            elif kind == "key-broken":
                damaged = break_key(data)
            elif kind == "id-not-array":
                damaged = id_not_array(data)
            elif kind == "stream-blanks":
                damaged = blanks_after_stream(data)
            elif kind == "objstm-untyped":
                damaged = untype_object_streams(data)
            elif kind == "count-wrong":
                damaged = wrong_counts(data)
            elif kind == "content-cut":
                damaged = cut_content(data)
            elif kind == "content-token-cut":
                damaged = cut_token(data)
            elif kind == "deflate-cut-tail":
                damaged = cut_deflate_tail(data)
            elif kind == "id-indirect":
                damaged = id_indirect(data)
            elif kind == "objstm-potato":
                damaged = potato_object_streams(data)
            elif kind == "deflate-token-cut":
                damaged = cut_deflated_token(data)
            elif kind == "endobj-glued":
                damaged = glue_endobj(data)
            elif kind == "value-no-token":
                damaged = value_no_token(data)
            elif kind == "dict-zeroed":
                damaged = zero_in_dictionary(data, rb"/Type\s*/(Font|FontDescriptor|Annot|ExtGState|Outlines)\b")
            elif kind == "string-for-key":
                damaged = string_for_key(data)
            elif kind == "stream-comment":
                damaged = comment_after_stream(data)
            elif kind == "stream-same-line":
                damaged = data_after_stream(data)
            elif kind == "page-reused":
                r = reuse_page(path, data)
                if r:
                    damaged, pages = r
            if damaged is None:
                continue
            os.makedirs(os.path.join(outdir, kind), exist_ok=True)
            with open(os.path.join(outdir, kind, name), "wb") as f:
                f.write(damaged)
            expected.append("%s\t%s\t%d\n" % (kind, name, pages))
    with open(os.path.join(outdir, "expected.tsv"), "w") as f:
        f.writelines(expected)
    print("%d damaged files from %d originals" % (len(expected), len(files)))


def write_with(tool, source, target):
    """Writes target from source with `mutool clean`, qpdf or the program
    named; (exit code, standard error), the code 0 when it was written."""
    if os.path.exists(target):
        os.unlink(target)
    if tool == "mutool":
        rc, _, err = run(["mutool", "clean", source, target])
    elif tool == "qpdf":
        rc, _, err = run(["qpdf", source, target])
        if rc == 3:
            rc = 0  # written, with warnings
    else:
        rc, _, err = run([tool, source, target])
    return rc, err


def repair(tool, source, target):
    rc, err = write_with(tool, source, target)
    if rc != 0 or not os.path.exists(target):
        return "failed", -1, err.strip().splitlines()[-1:] or [""]
    crc, cout, cerr = run(["qpdf", "--check", target])
    status = {0: "clean", 3: "warnings"}.get(crc, "errors")
    first = [l for l in (cerr + cout).splitlines() if "WARNING" in l or "error" in l.lower()][:1]
    return status, pages_of(target), first


def run_all(outdir, tool, name, jobs):
    expected = [l.rstrip("\n").split("\t") for l in open(os.path.join(outdir, "expected.tsv"))]
    dest = os.path.join(outdir, "out-" + name)
    for kind in KINDS:
        os.makedirs(os.path.join(dest, kind), exist_ok=True)

    def one(row):
        kind, file, pages = row
        status, got, note = repair(tool, os.path.join(outdir, kind, file), os.path.join(dest, kind, file))
        return "%s\t%s\t%s\t%s\t%d\t%s\n" % (kind, file, pages, status, got, (note[0] if note else "")[:200])

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        rows = list(pool.map(one, expected))
    with open(os.path.join(outdir, "result-%s.tsv" % name), "w") as f:
        f.writelines(rows)


def passed(row):
    return row[3] == "clean" and row[4] == row[2]


def count(outdir, names):
    results = {}
    for name in names:
        rows = [l.rstrip("\n").split("\t") for l in open(os.path.join(outdir, "result-%s.tsv" % name))]
        results[name] = {(r[0], r[1]): r for r in rows}
    print("%-16s %6s " % ("kind", "files") + " ".join("%10s" % n for n in names))
    totals = [0] * len(names)
    allfiles = 0
    for kind in KINDS:
        keys = [k for k in results[names[0]] if k[0] == kind]
        allfiles += len(keys)
        line = "%-16s %6d " % (kind, len(keys))
        for i, name in enumerate(names):
            n = sum(1 for k in keys if k in results[name] and passed(results[name][k]))
            totals[i] += n
            line += "%10d " % n
        print(line)
    print("%-16s %6d " % ("all", allfiles) + " ".join("%10d" % t for t in totals))


def page_objects(path):
    # The number of objects of the file that are pages; -1 when qpdf
    # cannot read it.
    rc, out, _ = run(["qpdf", "--json=2", "--json-key=qpdf", path])
    if rc not in (0, 3):
        return -1
    import json
    try:
        objects = json.loads(out)["qpdf"][1]
    except (ValueError, KeyError, IndexError):
        return -1
    return sum(1 for o in objects.values()
               if isinstance(o.get("value"), dict) and o["value"].get("/Type") == "/Page")


def reach(folders, jobs=3):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            files += [os.path.join(root, n) for n in names if n.endswith(".pdf")]

    def one(path):
        rc, out, _ = run(["qpdf", "--show-npages", path])
        reached = int(out.split()[0]) if rc in (0, 3) and out.strip().isdigit() else -1
        return path, reached, page_objects(path)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        rows = list(pool.map(one, sorted(files)))
    read = [r for r in rows if r[1] >= 0 and r[2] >= 0]
    wrong = [r for r in read if r[1] != r[2]]
    for path, reached, held in wrong:
        print("%s: %d pages reached, %d page objects" % (path, reached, held))
    print("%d files, %d read, %d whose reached pages differ from their page objects" % (
        len(rows), len(read), len(wrong)))


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == "run":
        args = sys.argv[4:]
        name = os.path.basename(sys.argv[3])
        jobs = 3
        if "--name" in args:
            name = args[args.index("--name") + 1]
        if "--jobs" in args:
            jobs = int(args[args.index("--jobs") + 1])
        run_all(sys.argv[2], sys.argv[3], name, jobs)
    elif len(sys.argv) >= 3 and sys.argv[1] == "sources":
        sources(sys.argv[2], sys.argv[3:] or ["/usr/share/doc"])
    elif len(sys.argv) >= 3 and sys.argv[1] == "reach":
        reach(sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "count":
        count(sys.argv[2], sys.argv[3:])
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
