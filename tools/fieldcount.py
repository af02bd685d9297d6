#!/usr/bin/env python3
"""Counts public data members of named classes and direct field reads of
widgets from one folder.

  fieldcount.py public CLASS...      public non-static data members of each
                                     class (universal ctags over ui/ and app/)
  fieldcount.py reads FOLDER         accesses `x->m_name` / `x.m_name` in the
                                     folder whose receiver's declared type is a
                                     class of ui/ outside the folder that has
                                     data members (a widget or widget part);
                                     records declared with `struct` and classes
                                     named ...DrawData/...DrawParams/...Params
                                     are drawing records and not counted
"""
import collections, json, os, re, subprocess, sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tags(paths):
    out = subprocess.run(['ctags', '-R', '--languages=C++', '--c++-kinds=cms', '--fields=+aKsZ',
                          '--fields-c++=+{properties}', '--output-format=json', '-f', '-'] + paths,
                         cwd=ROOT, capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith('{')]


def data_members(entries):
    members = collections.defaultdict(list)  # class -> [(name, access)]
    kinds = {}
    for e in entries:
        if e.get('kind') in ('class', 'struct'):
            kinds[e['name']] = e['kind']
        if e.get('kind') != 'member' or 'scope' not in e or not e['path'].endswith('.h'):
            continue
        props = e.get('properties', '')
        if 'static' in props or re.search(r'\bstatic\b', e.get('pattern', '')):
            continue
        members[e['scope'].split('::')[-1]].append((e['name'], e.get('access', 'public')))
    return members, kinds


def cmd_public(classes):
    members, _ = data_members(tags(['ui', 'app']))
    total = 0
    for c in classes:
        pub = [n for n, a in members.get(c, []) if a == 'public']
        print(f'{c}: {len(pub)} public of {len(members.get(c, []))} data members'
              + (f'  ({", ".join(pub)})' if 0 < len(pub) <= 12 else ''))
        total += len(pub)
    print(f'total public: {total}')


ACCESS = re.compile(r'\b([A-Za-z_]\w*)\s*(?:->|\.)\s*(m_\w+)')


def cmd_reads(folder, verbose):
    folder = folder.rstrip('/')
    entries = tags(['ui'])
    outside = [e for e in entries if not e['path'].startswith(folder + '/')]
    members, kinds = data_members(outside)
    widgets = {c for c, m in members.items() if m and kinds.get(c) == 'class'
               and not re.search(r'(DrawData|DrawParams|Params)$', c)}
    count = collections.Counter()
    for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
        for f in files:
            if not f.endswith(('.cpp', '.h')):
                continue
            text = open(os.path.join(dirpath, f), encoding='utf-8').read()
            for m in ACCESS.finditer(text):
                recv = m.group(1)
                before = text[:m.start()]
                decl, at = None, -1
                patterns = (r'\b(C\w+)\s*(?:const\s*)?[*&]?\s*(?:const\s*)?\b' + re.escape(recv) + r'\b\s*[=;,)(]',
                            r'\bauto\s*[*&]?\s*' + re.escape(recv)
                            + r'\s*=\s*(?:static_cast|dynamic_cast|DYNAMIC_DOWNCAST)\s*[<(]\s*(C\w+)')
                for pattern in patterns:  # the nearest declaration before the access
                    for d in re.finditer(pattern, before):
                        if d.start() > at:
                            decl, at = d.group(1), d.start()
                if decl in widgets:
                    count[(decl, m.group(2))] += 1
    for (c, n), k in sorted(count.items(), key=lambda x: -x[1]) if verbose else []:
        print(f'{k:4} {c}::{n}')
    per = collections.Counter()
    for (c, _), k in count.items():
        per[c] += k
    for c, k in per.most_common():
        print(f'{c}: {k}')
    print(f'total reads: {sum(count.values())}')


if __name__ == '__main__':
    if sys.argv[1] == 'public':
        cmd_public(sys.argv[2:])
    else:
        cmd_reads(sys.argv[2], '-v' in sys.argv)
