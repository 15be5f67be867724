#!/usr/bin/env python3
"""Finds file-local names (anonymous namespaces, static functions, macros left defined) that
several sources of one unity-built target define. Without arguments it lists the clashes;
with --names it prints, a line per source, the source, its file-local names and, prefixed
with "seen.", the names its project headers declare at namespace scope (a `using namespace`
of one source brings them to the next). That is how CMake calls it: the batch maker never
puts two sources into one batch where a file-local name of one is a name of the other
(cmake/Sources.cmake)."""
import collections, os, re, sys

groups = {
    'core': r'^(geometry|slicing|store)/(?!forms/)(?!tools/)(?!ProjectMesh)[^/]+\.cpp$|^(slicing|geometry)/\w+/[^/]+\.cpp$',
    'gui': r'^(adaptive|app|dialogs|projects|tables|toolpath|update|viewer|store/forms)/|^geometry/ProjectMesh',
}
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(root)
files = sorted(os.path.relpath(os.path.join(d, f), root)
               for top in ('adaptive', 'app', 'bench', 'dialogs', 'fuzz', 'geometry', 'projects',
                           'slicing', 'store', 'tables', 'tests', 'toolpath', 'update', 'viewer')
               for d, _, names in os.walk(top) for f in names if f.endswith('.cpp'))
names_mode = '--names' in sys.argv[1:]
name_re = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|const\s+)*(?:[\w:<>,]+[\s\*&]+)+(\w+)\s*(?:\(|=|\{|;|\[)')
type_re = re.compile(r'^(?:struct|class|enum(?:\s+class)?|using)\s+(\w+)')
define_re = re.compile(r'^\s*#\s*(define|undef)\s+(\w+)')

def local_names(path):
    names, depth, anon, macros = set(), 0, [], set()
    for line in open(path, errors='replace'):
        d = define_re.match(line)
        if d:
            (macros.add if d.group(1) == 'define' else macros.discard)(d.group(2))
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
    # a macro still defined at the end reaches every later source of the batch
    return names | {'macro.' + m for m in macros}

include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
header_cache = {}

def header_names(path, seen_headers):
    """Names declared at namespace scope (unindented) in the project headers `path` includes."""
    names = set()
    for line in open(path, errors='replace'):
        m = include_re.match(line)
        if not m:
            continue
        for base in (os.path.dirname(path), '.', 'tests'):
            header = os.path.normpath(os.path.join(base, m.group(1)))
            if os.path.isfile(header):
                break
        else:
            continue
        if header in seen_headers:
            continue
        seen_headers.add(header)
        if header not in header_cache:
            own = set()
            for hline in open(header, errors='replace'):
                t = type_re.match(hline) or name_re.match(hline)
                if t and t.group(1) not in ('namespace', 'return', 'operator'):
                    own.add(t.group(1))
            header_cache[header] = own
        names |= header_cache[header] | header_names(header, seen_headers)
    return names

def report(label, members):
    owners = collections.defaultdict(list)
    for f in members:
        for n in local_names(f):
            owners[n].append(f)
    for n, fs in sorted(owners.items()):
        if len(fs) > 1:
            print(f'{label}: {n}: {" ".join(fs)}')

if names_mode:
    local = {f: local_names(f) for f in files}
    # only a header name that is some source's file-local name can clash
    every_local = set().union(*local.values())
    for f in files:
        seen = {'seen.' + n for n in header_names(f, set()) & every_local}
        if local[f] or seen:
            print(f, ' '.join(sorted(local[f]) + sorted(seen)))
    sys.exit(0)
for label, pattern in groups.items():
    report(label, [f for f in files if re.search(pattern, f)])
for folder in sorted({f.rsplit('/', 1)[0] for f in files if f.startswith('tests/')}):
    report(folder, [f for f in files if f.rsplit('/', 1)[0] == folder])
