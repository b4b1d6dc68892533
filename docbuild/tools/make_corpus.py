#!/usr/bin/env python3
"""Gathers a corpus of plain English prose from this machine's documentation
(the licences in /usr/share/common-licenses, README/FAQ files in
/usr/share/doc, 400 manual pages of section 1), for choose_phrases.

    tools/make_corpus.py > prose.txt && head -9000 prose.txt > sample.txt

Lines are stripped, 30..120 characters of 0x20..0x7D, mostly letters and
blanks, each kept once; a file gives at most a few lines so that no one
program's words dominate (and lines naming one vendor's tools go). Deterministic for one machine's files."""
import glob, gzip, os, random, re, subprocess, sys

random.seed(5)
out, seen = [], set()
SKIP = re.compile(r'gcloud|alpha|beta |google', re.I)

def take(text, cap):
    n = 0
    lines = [l.strip() for l in text.splitlines()]
    random.shuffle(lines)
    for line in lines:
        if not 30 <= len(line) <= 120 or line in seen:
            continue
        if any(ord(c) < 0x20 or ord(c) > 0x7D for c in line):
            continue
        if sum(c.isalpha() or c == ' ' for c in line) < len(line) * 0.85:
            continue
        if line.count(' ') < len(line) / 10:
            continue
        seen.add(line)
        out.append(line)
        n += 1
        if n >= cap:
            break

for f in sorted(glob.glob('/usr/share/common-licenses/*')):
    if os.path.isfile(f) and not os.path.islink(f):
        take(open(f, errors='replace').read(), 150)
for f in sorted(glob.glob('/usr/share/doc/*/*')):
    if not re.search(r'/(README|FAQ|USAGE|HOWTO)[^/]*$', f, re.I) or os.path.islink(f) or not os.path.isfile(f):
        continue
    try:
        data = gzip.open(f).read() if f.endswith('.gz') else open(f, 'rb').read()
        take(data.decode('utf-8'), 120)
    except Exception:
        pass
pages = sorted(glob.glob('/usr/share/man/man1/*.gz'))
random.shuffle(pages)
for f in pages[:400]:
    try:
        r = subprocess.run(['man', '-l', f], capture_output=True, timeout=10, env=dict(os.environ, MANWIDTH='80'))
        take(re.sub(r'.\x08', '', r.stdout.decode('utf-8', 'replace')), 60)
    except Exception:
        pass
random.shuffle(out)
# Lines of the Google Cloud manual pages would crowd out the rest.
sys.stdout.write('\n'.join(l for l in out if not SKIP.search(l)) + '\n')
