#!/usr/bin/env python3
"""Applies one-line changes to the source, one at a time, builds and runs the tests, and reports
which changes no test notices (the survivors).

A list has one change per line, four fields separated by tabs:
    name    path (from the tree's root)    text to find (once in that file)    replacement
In the last two fields \n stands for a line end, so a change can name the lines around it to be
found once; the replacement must still differ from the text in one line only. Blank lines and
lines starting with # are skipped. Each file is put back as it was after its
change, whatever happens. Run it in a tree nobody is editing: it changes files in place.

    tools/mutants.py tools/mutants.txt --build build [--only NAME] [--exclude REGEX]
"""
import argparse
import pathlib
import re
import subprocess
import sys
import time


def load(path):
    mutants = []
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        fields = line.split('\t')
        if len(fields) != 4:
            sys.exit(f'{path}:{number}: want 4 tab-separated fields, found {len(fields)}')
        find, replace = (f.replace('\\n', '\n') for f in fields[2:])
        old, new = find.split('\n'), replace.split('\n')
        if len(old) != len(new) or sum(a != b for a, b in zip(old, new)) != 1:
            sys.exit(f'{path}:{number}: the change must alter exactly one line')
        mutants.append({'name': fields[0], 'path': fields[1], 'find': find, 'replace': replace})
    return mutants


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def failed_tests(output):
    names = []
    tail = output.split('The following tests FAILED:', 1)
    if len(tail) == 2:
        for line in tail[1].splitlines():
            m = re.match(r'\s*\d+ - (\S+)', line)
            if m:
                names.append(m.group(1))
    return names


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('list')
    ap.add_argument('--root', default='.', help='the source tree (default: here)')
    ap.add_argument('--build', default='build', help='a configured build folder of that tree')
    ap.add_argument('--jobs', default='4')
    ap.add_argument('--only', action='append', help='run only the changes of this name (repeatable)')
    ap.add_argument('--exclude', default='', help='ctest -E pattern of tests to leave out')
    args = ap.parse_args()

    root = pathlib.Path(args.root).resolve()
    build = (root / args.build).resolve() if not pathlib.Path(args.build).is_absolute() else pathlib.Path(args.build)
    mutants = [m for m in load(args.list) if not args.only or m['name'] in args.only]

    def suite():
        cmd = ['ctest', '-j', '6', '--test-dir', str(build)]
        if args.exclude:
            cmd += ['-E', args.exclude]
        tested = run(cmd, root)
        return tested.returncode, set(failed_tests(tested.stdout))

    # The unchanged tree first: a test that fails without any change (a flaky or a missing
    # service) does not count as noticing one.
    if run(['cmake', '--build', str(build), '-j', args.jobs], root).returncode != 0:
        sys.exit('the unchanged tree does not build')
    _, baseline = suite()
    if baseline:
        print('failing without any change (not counted): ' + ', '.join(sorted(baseline)), flush=True)
    results = []
    for m in mutants:
        source = root / m['path']
        original = source.read_bytes()
        text = original.decode()
        count = text.count(m['find'])
        if count != 1:
            results.append((m['name'], 'NOT APPLIED', f'found {count} times (must be once)'))
            print(f'{m["name"]}: not applied, the text is found {count} times', flush=True)
            continue
        started = time.time()
        try:
            source.write_text(text.replace(m['find'], m['replace']))
            built = run(['cmake', '--build', str(build), '-j', args.jobs], root)
            if built.returncode != 0:
                verdict, detail = 'killed', 'the build fails'
            else:
                _, failed = suite()
                names = sorted(failed - baseline)
                if not names:
                    verdict, detail = 'SURVIVED', 'every test passes'
                else:
                    verdict, detail = 'killed', ', '.join(names[:6]) + (' ...' if len(names) > 6 else '')
        finally:
            source.write_bytes(original)
        results.append((m['name'], verdict, detail))
        print(f'{m["name"]}: {verdict} ({detail}) in {time.time() - started:.0f} s', flush=True)

    run(['cmake', '--build', str(build), '-j', args.jobs], root)  # back to the unchanged build
    width = max((len(r[0]) for r in results), default=4)
    print()
    for name, verdict, detail in results:
        print(f'{name:<{width}}  {verdict:<11}  {detail}')
    survivors = [r for r in results if r[1] != 'killed']
    print(f'\n{len(results) - len(survivors)} of {len(results)} killed')
    return 1 if survivors else 0


if __name__ == '__main__':
    sys.exit(main())
