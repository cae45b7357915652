"""The headless link for node is the same game as the Linux build: the golden scripted run and a whole
bot game give byte-identical state dumps."""
import filecmp
import os
import shutil
import subprocess
import unittest

import places

CASES = [
    # name, options (the dump's own are added)
    ('golden scripted run', ['--headless', '--room', 'room_farm', '--input',
                             os.path.join(places.SOURCE, 'tests', 'golden', 'farm_run.txt'), '--frames', '13000',
                             '--dump-every', '250']),
    ('whole bot game, seed 3', ['--headless', '--autoplay', '--seed', '3', '--dump-every', '500']),
]


class NodeLink(unittest.TestCase):
    def test_dumps_are_byte_identical_to_linux(self):
        for name, options in CASES:
            with self.subTest(name):
                home, env = places.fresh_home()
                self.addCleanup(shutil.rmtree, home, True)
                dumps = {}
                for build, command in (('linux', [places.NATIVE_GAME]), ('node', places.node_command())):
                    dumps[build] = os.path.join(home, build + '.jsonl')
                    run = subprocess.run(command + options + ['--dump', dumps[build]], env=env, capture_output=True,
                                         text=True, timeout=600)
                    self.assertEqual(run.returncode, 0, '%s: %s' % (build, run.stderr[-2000:]))
                with open(dumps['linux']) as f:
                    lines = sum(1 for _ in f)
                self.assertGreater(lines, 40, 'the run dumped too little to compare')
                self.assertTrue(filecmp.cmp(dumps['linux'], dumps['node'], shallow=False),
                                'the dumps differ: %s and %s' % (dumps['linux'], dumps['node']))

    def test_options_are_refused_as_on_the_desktop(self):
        home, env = places.fresh_home()
        self.addCleanup(shutil.rmtree, home, True)
        bad = os.path.join(home, 'bad.txt')
        with open(bad, 'w') as f:
            f.write('12 key_down NOSUCHKEY\n')
        for options, status in ((['--frames', 'x'], 2), (['--headless', '--input', bad], 2), (['--version'], 0)):
            with self.subTest(options=options):
                runs = [subprocess.run(c + options, env=env, capture_output=True, text=True, timeout=60)
                        for c in ([places.NATIVE_GAME], places.node_command())]
                self.assertEqual([r.returncode for r in runs], [status, status])
                self.assertEqual(runs[1].stdout, runs[0].stdout)
                self.assertEqual(runs[1].stderr, runs[0].stderr)


if __name__ == '__main__':
    unittest.main()
