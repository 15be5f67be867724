#!/usr/bin/env python3
"""Finds file-local names (anonymous namespaces, static functions) that several sources of
one unity-built target define. Without arguments it lists the clashes; with --skip it
prints the sources to keep out of the unity batches (every file of a clash but the first),
which is how CMake calls it (cmake/Sources.cmake)."""
import collections, os, re, sys

groups = {
    'core': r'^(geometry|slicing|store)/(?!forms/)(?!tools/)[^/]+\.cpp$|^(slicing|geometry)/\w+/[^/]+\.cpp$',
    'gui': r'^(app|viewer|dialogs|projects|update|store/forms)/',
}
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(root)
files = sorted(os.path.relpath(os.path.join(d, f), root)
               for top in ('app', 'dialogs', 'geometry', 'projects', 'slicing', 'store', 'tests',
                           'update', 'viewer')
               for d, _, names in os.walk(top) for f in names if f.endswith('.cpp'))
skip_mode = '--skip' in sys.argv[1:]
skipped = set()
name_re = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|const\s+)*(?:[\w:<>,]+[\s\*&]+)+(\w+)\s*(?:\(|=|\{|;|\[)')
type_re = re.compile(r'^(?:struct|class|enum(?:\s+class)?|using)\s+(\w+)')

def local_names(path):
    names, depth, anon = set(), 0, []
    for line in open(path, errors='replace'):
        if re.match(r'^namespace\s*\{', line):
            anon.append(depth)
        inside = bool(anon)
        if (inside and depth == anon[-1] + 1) or (line.startswith('static ') and depth == 0):
            m = type_re.match(line) or name_re.match(line)
            if m and m.group(1) not in ('main', 'namespace', 'ClipperLib'):
                names.add(m.group(1))
        depth += line.count('{') - line.count('}')
        while anon and depth <= anon[-1]:
            anon.pop()
    return names

def report(label, members):
    owners = collections.defaultdict(list)
    for f in members:
        for n in local_names(f):
            owners[n].append(f)
    for n, fs in sorted(owners.items()):
        if len(fs) > 1:
            skipped.update(fs[1:])
            if not skip_mode:
                print(f'{label}: {n}: {" ".join(fs)}')

for label, pattern in groups.items():
    report(label, [f for f in files if re.search(pattern, f)])
for folder in sorted({f.rsplit('/', 1)[0] for f in files if f.startswith('tests/')}):
    report(folder, [f for f in files if f.rsplit('/', 1)[0] == folder])
if skip_mode:
    print(';'.join(sorted(skipped)))
