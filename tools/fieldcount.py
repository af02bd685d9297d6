#!/usr/bin/env python3
"""Counts public data members of classes and direct field accesses of widgets
from the looks (or any folder).

  fieldcount.py public CLASS...      public non-static data members of each
                                     class (universal ctags over ui/ and app/)
  fieldcount.py folders [FOLDER...]  public non-static data members of the
                                     classes declared in each folder's headers
                                     (default: every folder of ui/ and app/)
  fieldcount.py reads [FOLDER...] [-v]
                                     accesses `x->m_name` / `x.m_name` in each
                                     folder (default: ui/visualmanager and
                                     ui/looks) whose receiver is a widget: a
                                     class of ui/ outside the looks that has
                                     data members. The receiver's type is its
                                     nearest declaration, or the cast it goes
                                     through (static_cast<C*>(x)->m_name,
                                     ((C*)x)->m_name, DYNAMIC_DOWNCAST(C, x)->m_name).
                                     An access is a write when it is assigned,
                                     incremented or decremented (also through
                                     a member or element of the field) or its
                                     address is taken; otherwise a read.
                                     Records declared with `struct` and classes
                                     named ...DrawData/...DrawParams/...Params
                                     are drawing records and not counted.
  --root DIR                         the tree to read (default: this repository)
"""
import collections, json, os, re, subprocess, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOOK_FOLDERS = ['ui/visualmanager', 'ui/looks']


def tags(paths):
    paths = [p for p in paths if os.path.isdir(os.path.join(ROOT, p))]
    out = subprocess.run(['ctags', '-R', '--languages=C++', '--c++-kinds=cms', '--fields=+aKsZ',
                          '--fields-c++=+{properties}', '--output-format=json', '-f', '-'] + paths,
                         cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith('{')]


def data_members(entries):
    members = collections.defaultdict(list)  # class -> [(name, access)]
    kinds, where = {}, {}
    for e in entries:
        if e.get('kind') in ('class', 'struct'):
            kinds[e['name']] = e['kind']
            where.setdefault(e['name'], e['path'])
        if e.get('kind') != 'member' or 'scope' not in e or not e['path'].endswith('.h'):
            continue
        props = e.get('properties', '')
        if 'static' in props or re.search(r'\bstatic\b', e.get('pattern', '')):
            continue
        members[e['scope'].split('::')[-1]].append((e['name'], e.get('access', 'public')))
    return members, kinds, where


def cmd_public(classes):
    members, _, _ = data_members(tags(['ui', 'app']))
    total = 0
    for c in classes:
        pub = [n for n, a in members.get(c, []) if a == 'public']
        print(f'{c}: {len(pub)} public of {len(members.get(c, []))} data members'
              + (f'  ({", ".join(pub)})' if 0 < len(pub) <= 12 else ''))
        total += len(pub)
    print(f'total public: {total}')


def folder_of(path):
    parts = path.split('/')
    return '/'.join(parts[:2]) if len(parts) > 2 else parts[0]


def cmd_folders(folders):
    members, _, where = data_members(tags(['ui', 'app']))
    per = collections.Counter()
    for c, m in members.items():
        per[folder_of(where.get(c, ''))] += sum(1 for _, a in m if a == 'public')
    folders = [f.rstrip('/') for f in folders] or sorted(f for f in per if f.startswith(('ui/', 'app')))
    for f in folders:
        print(f'{f}: {per.get(f, 0)}')
    print(f'total public: {sum(per.get(f, 0) for f in folders)}')


FIELD = re.compile(r'(->|\.)\s*(m_\w+)')
CAST_TEMPLATE = re.compile(r'\b(?:static_cast|dynamic_cast|reinterpret_cast|const_cast)\s*<\s*(?:const\s+)?(C\w+)[^>]*>\s*$')
CAST_MACRO = re.compile(r'\b(?:DYNAMIC_DOWNCAST|STATIC_DOWNCAST)\s*$')
C_CAST = re.compile(r'^\(\s*\(\s*(?:const\s+)?(C\w+)\s*(?:const\s*)?\*\s*\)')
ASSIGN = re.compile(r'^\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)|^\s*(?:\+\+|--)')


def strip_code(text):
    """Comments and string/character literals blanked, lengths kept."""
    def blank(m):
        return re.sub(r'[^\n]', ' ', m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|L?"(?:\\.|[^"\\\n])*"|L?\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def open_paren(text, close):
    depth = 0
    for i in range(close, -1, -1):
        if text[i] == ')':
            depth += 1
        elif text[i] == '(':
            depth -= 1
            if depth == 0:
                return i
    return -1


def receiver_tail(text, end):
    """Where the receiver expression ending before text[end] ends (spaces
    dropped), and where the parenthesis it ends with opens (-1 when it does
    not match; None when it ends with a name)."""
    i = end
    while i > 0 and text[i - 1].isspace():
        i -= 1
    if i > 0 and text[i - 1] == ')':
        return i, open_paren(text, i - 1)
    return i, None


def receiver_type(text, end):
    """The class the expression ending before text[end] is taken as, or None."""
    i, start = receiver_tail(text, end)
    if start is not None:
        if start < 0:
            return None
        group = text[start:i]
        head = text[:start]
        m = CAST_TEMPLATE.search(head)
        if m:
            return m.group(1)
        if CAST_MACRO.search(head):
            m = re.match(r'\(\s*(C\w+)\s*,', group)
            return m.group(1) if m else None
        m = C_CAST.match(group)
        return m.group(1) if m else None
    m = re.search(r'([A-Za-z_]\w*)$', text[:i])
    if not m or m.group(1) in ('this',):
        return None
    recv = m.group(1)
    before = text[:m.start()]
    decl, at = None, -1
    patterns = (r'\b(C\w+)\s*(?:const\s*)?[*&]?\s*(?:const\s*)?\b' + re.escape(recv) + r'\b\s*[=;,)(]',
                r'\bauto\s*[*&]?\s*' + re.escape(recv)
                + r'\s*=\s*(?:static_cast|dynamic_cast|DYNAMIC_DOWNCAST|STATIC_DOWNCAST)\s*[<(]\s*(?:const\s+)?(C\w+)')
    for pattern in patterns:  # the nearest declaration before the access
        for d in re.finditer(pattern, before):
            if d.start() > at:
                decl, at = d.group(1), d.start()
    return decl


def is_write(text, start, end):
    """The field access text[start:end] is assigned, stepped or has its address taken."""
    rest = text[end:]
    # a member or element of the field: p->m_rect.left = 0, p->m_arr[i] = 0
    while True:
        m = re.match(r'\s*(?:\.|->)\s*\w+', rest)
        if m:
            rest = rest[m.end():]
            continue
        if re.match(r'\s*\[', rest):
            depth, k = 0, 0
            for k, ch in enumerate(rest):
                if ch == '[':
                    depth += 1
                elif ch == ']':
                    depth -= 1
                    if depth == 0:
                        break
            rest = rest[k + 1:]
            continue
        break
    if ASSIGN.match(rest):
        return True
    head = text[:start].rstrip()
    if head.endswith(('++', '--')):
        return True
    # the address taken: &p->m_x (not a && b->m_x)
    return head.endswith('&') and not head.endswith('&&')


def expression_start(text, at):
    """Where the receiver expression ending before text[at] begins."""
    i, start = receiver_tail(text, at)
    if start is not None:
        if start < 0:
            return i
        m = re.search(r'(?:\b\w+_cast\s*<[^<>]*>|\b\w+)\s*$', text[:start])
        return m.start() if m else start
    m = re.search(r'[A-Za-z_]\w*$', text[:i])
    return m.start() if m else i


def cmd_reads(folders, verbose):
    folders = [f.rstrip('/') for f in folders] or LOOK_FOLDERS
    entries = tags(['ui'])
    outside = [e for e in entries if not any(e['path'].startswith(f + '/') for f in folders + LOOK_FOLDERS)]
    members, kinds, _ = data_members(outside)
    widgets = {c for c, m in members.items() if m and kinds.get(c) == 'class'
               and not re.search(r'(DrawData|DrawParams|Params)$', c)}
    grand = collections.Counter()
    for folder in folders:
        count = collections.Counter()  # (class, field, 'read'|'write') -> n
        for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, folder))):
            for f in sorted(files):
                if not f.endswith(('.cpp', '.h')):
                    continue
                text = strip_code(open(os.path.join(dirpath, f), encoding='utf-8', errors='replace').read())
                for m in FIELD.finditer(text):
                    decl = receiver_type(text, m.start())
                    if decl not in widgets:
                        continue
                    how = 'write' if is_write(text, expression_start(text, m.start()), m.end()) else 'read'
                    count[(decl, m.group(2), how)] += 1
        reads = sum(k for (_, _, h), k in count.items() if h == 'read')
        writes = sum(k for (_, _, h), k in count.items() if h == 'write')
        print(f'{folder}: {reads} reads, {writes} writes')
        if verbose:
            for (c, n, h), k in sorted(count.items(), key=lambda x: (-x[1], x[0])):
                print(f'  {k:4} {h:5} {c}::{n}')
        grand['read'] += reads
        grand['write'] += writes
    print(f'total: {grand["read"]} reads, {grand["write"]} writes')


def main(argv):
    global ROOT
    if '--root' in argv:
        i = argv.index('--root')
        ROOT = os.path.abspath(argv[i + 1])
        del argv[i:i + 2]
    if len(argv) < 2 or argv[1] not in ('public', 'folders', 'reads'):
        print(__doc__)
        return 2
    args = [a for a in argv[2:] if a != '-v']
    if argv[1] == 'public':
        cmd_public(args)
    elif argv[1] == 'folders':
        cmd_folders(args)
    else:
        cmd_reads(args, '-v' in argv)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
