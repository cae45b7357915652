#!/usr/bin/env python3
"""The browser build's figures in Debian's headless Chromium, the page served by python3 -m
http.server on 127.0.0.1:
  - the whole download (every file of the page folder) as gzip -9 would serve it;
  - how long the menu takes to be on screen after the page starts to load (median of five loads);
  - frames drawn and steps run per second by day and in a busy night, the bot playing seed 3 with
    --frame-stats (a line per 600 steps: the median of the stretches is given). "Day" is steps
    1201-3000 of day 1; "night" is steps 57601-59400, the middle of night 3, which the page reaches
    by running the steps before it at once, undrawn (hurry-to=57000).

  bench/web_bench.py [PAGE_FOLDER]            # default build-web/web
  NA_SIZES="960x512 1920x1080" bench/web_bench.py
"""
import gzip
import os
import re
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browser  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
STATS = re.compile(r'frame stats, steps (\d+)-(\d+): [\d.]+ s, ([\d.]+) steps and ([\d.]+) frames drawn per second, '
                   r'(\d+) of (\d+) dropped')


def download_size(folder):
    total = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def time_to_menu(server, loads=5):
    times = []
    for _ in range(loads):
        with tempfile.TemporaryDirectory(prefix='na-bench-') as profile, browser.Browser(profile) as b:
            b.open(server.url + 'nightacre.html')
            times.append(b.wait_for('Module.firstFrameAt', what='its first frame') / 1000)
    return statistics.median(times)


def frame_rates(server, size, options, first, last):
    """The median steps and frames drawn per second over the stretches from step `first` to `last`."""
    width, height = size
    with tempfile.TemporaryDirectory(prefix='na-bench-') as profile, browser.Browser(profile, width, height) as b:
        b.open(server.url + 'nightacre.html?--autoplay&--seed=3&--frame-stats' + options)
        b.wait_for("document.getElementById('message').textContent === 'Click to play'", what='its first frame')
        b.click(0, 0)
        b.wait_for('Module._web_steps() > %d' % last, timeout=(last - first) / 60 * 2 + 120, what='step %d' % last)
        stretches = [m for m in (STATS.search(line) for line in b.console_lines()) if m]
    rows = [(float(m[3]), float(m[4]), int(m[5])) for m in stretches if int(m[1]) >= first and int(m[2]) <= last]
    if not rows:
        raise RuntimeError('no --frame-stats lines for steps %d-%d' % (first, last))
    return (statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows),
            sum(r[2] for r in rows), 600 * len(rows))


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build-web', 'web'))
    if not browser.chromium():
        sys.exit('web_bench: no chromium installed')
    sizes = [tuple(int(v) for v in s.split('x')) for s in os.environ.get('NA_SIZES', '960x512 1920x1080').split()]
    print('download, gzip -9: %.1f MB (budget 20 MB)' % (download_size(folder) / 1e6))
    with browser.Server(folder) as server:
        print('menu on screen after %.2f s (median of 5 loads; budget 3 s)' % time_to_menu(server))
        for size in sizes:
            for name, options, first, last in (('day', '', 1201, 3000), ('night', '&hurry-to=57000', 57601, 59400)):
                steps, drawn, dropped, of = frame_rates(server, size, options, first, last)
                print('%dx%d %-5s: %.1f frames drawn and %.1f steps per second, %d of %d frames dropped'
                      % (size + (name, drawn, steps, dropped, of)))
                sys.stdout.flush()


if __name__ == '__main__':
    main()
