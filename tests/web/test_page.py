"""The page in Debian's Chromium, headless, served by python3 -m http.server on 127.0.0.1, played with
real input events sent through the DevTools protocol."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import browser
import pictures
import places

# The room's own coordinates: the viewport is the picture's size, so they are the page's too.
START_GAME = (480, 223)
MUSIC_PLUS = (586, 379)
TURN_PAGE = (480, 467)


@unittest.skipUnless(browser.chromium(), 'no chromium installed')
class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(places.PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='na-page-')
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.browsers = []

    def tearDown(self):
        for b in self.browsers:
            b.close()

    def open(self, options='', user_data='profile', play=True, size=(960, 512)):
        """A browser on the page (with game options in the address), past its "click to play": the
        click lands on the overlay's top left corner, where the game's pointer starts."""
        b = browser.Browser(os.path.join(self.folder, user_data), *size)
        self.browsers.append(b)
        b.open(self.server.url + 'nightacre.html' + options)
        b.wait_for("document.getElementById('message').textContent === 'Click to play'", what='its first frame')
        if play:
            b.click(0, 0)
            b.wait_for("document.getElementById('overlay').classList.contains('hidden')", what='the game under way')
        return b

    def steps(self, b):
        return b.evaluate("Module._web_steps()")

    def run_steps(self, b, n):
        """Lets the game run n more steps."""
        target = self.steps(b) + n
        b.wait_for('Module._web_steps() >= %d' % target, what='step %d' % target)

    def state(self, b, dump='/tmp/state.jsonl'):
        """The last state the game dumped (pages opened with ?--dump=/tmp/state.jsonl)."""
        b.evaluate('Module._web_flush_outputs()')
        text = b.evaluate("Module.FS.readFile('%s', {encoding: 'utf8'})" % dump)
        return json.loads(text.strip().split('\n')[-1])

    def state_lines(self, b, dump='/tmp/state.jsonl'):
        b.evaluate('Module._web_flush_outputs()')
        return b.evaluate("Module.FS.readFile('%s', {encoding: 'utf8'})" % dump).splitlines()

    def centre(self, b, element):
        return b.evaluate("(function () { var r = document.getElementById('%s').getBoundingClientRect();"
                          " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % element)

    def player(self, state):
        return next(i for i in state['instances'] if i['object'] == 'par_player')

    def test_the_menu_matches_its_reference_picture(self):
        b = self.open()
        self.run_steps(b, 30)
        shot = pictures.read_png(b.screenshot())
        with open(os.path.join(places.SOURCE, 'tests', 'reference', 'menu.png'), 'rb') as f:
            reference = pictures.read_png(f.read())
        # As the game's own screenshot tests allow.
        self.assertLess(pictures.differing(shot, reference), 0.002)

    def test_start_game_shows_the_letter_and_keys_reach_the_farm(self):
        b = self.open('?--dump=/tmp/state.jsonl&--dump-every=5')
        self.run_steps(b, 10)
        self.assertEqual(self.state(b)['room'], 'room_menu')
        b.click(*START_GAME)
        self.run_steps(b, 20)
        self.assertEqual(self.state(b)['room'], 'room_intro')
        # Through both pages of the letter once they are in (the buttons slide in first).
        for page in ('room_intro', 'room_intro1'):
            self.run_steps(b, 200)
            b.click(*TURN_PAGE)
            self.run_steps(b, 20)
            self.assertNotEqual(self.state(b)['room'], page)
        self.assertEqual(self.state(b)['room'], 'room_farm')
        before = self.player(self.state(b))
        b.key('KeyD', 'd', 68)
        self.run_steps(b, 40)
        b.key('KeyD', 'd', 68, down=False)
        self.run_steps(b, 10)
        self.assertGreater(self.player(self.state(b))['x'], before['x'] + 30, 'D walks the farmer right')

    def test_a_setting_changed_with_the_mouse_survives_a_reload(self):
        options = '?--dump=/tmp/state.jsonl&--dump-every=5'
        b = self.open(options)
        saved = b.evaluate('Module.filesSaved')
        b.move(*MUSIC_PLUS)
        self.run_steps(b, 5)
        b.click(*MUSIC_PLUS)
        b.wait_for('Module.filesSaved > %d' % saved, what='the settings copied into IndexedDB')
        b.close()
        self.browsers.remove(b)
        # The same browser profile again, as after closing the tab and coming back.
        b = self.open(options)
        text = b.evaluate("Module.FS.readFile('/home/web_user/.config/nightacre/settings.ini', {encoding: 'utf8'})")
        self.assertIn('music_volume = 0.8\n', text)
        self.run_steps(b, 10)
        data = next(i for i in self.state(b)['instances'] if i['object'] == 'obj_data')
        self.assertEqual(data['volumeMusic'], 0.8)


    def test_the_picture_fills_a_larger_window_with_black_bars_and_full_screen_toggles(self):
        # 1200x800: the picture at 1.25 times, 1200x640, with bars of 80 pixels above and below.
        b = self.open('?--dump=/tmp/state.jsonl&--dump-every=5', size=(1200, 800))
        self.run_steps(b, 10)
        width, height, rows = pictures.read_png(b.screenshot())
        self.assertEqual((width, height), (1200, 800))
        for y in (0, 79, 720, 799):
            self.assertEqual(rows[y], bytes(3 * width), 'row %d is a black bar' % y)
        self.assertNotEqual(rows[400], bytes(3 * width))
        self.assertEqual(b.evaluate("getComputedStyle(document.getElementById('canvas')).cursor"), 'none',
                         "the game's own pointer only")
        # F11 and the page's button, each a toggle the setting follows.
        settings = "Module.FS.readFile('/home/web_user/.config/nightacre/settings.ini', {encoding: 'utf8'})"
        b.key('F11', 'F11', 122)
        b.key('F11', 'F11', 122, down=False)
        b.wait_for('document.fullscreenElement === document.documentElement', what='full screen')
        b.wait_for(settings + ".indexOf('fullscreen = yes') >= 0", what='full screen saved')
        b.click(*self.centre(b, 'fullscreen'))
        b.wait_for('document.fullscreenElement === null', what='full screen left')
        b.wait_for(settings + ".indexOf('fullscreen = no') >= 0", what='the window saved')
        # A click goes where the pointer is in the scaled picture.
        b.click(START_GAME[0] * 1.25, 80 + START_GAME[1] * 1.25)
        self.run_steps(b, 20)
        self.assertEqual(self.state(b)['room'], 'room_intro')

    def test_sound_starts_with_the_click(self):
        b = self.open(play=False)
        self.assertEqual(b.evaluate('Module.SDL2.audioContext.state'), 'suspended')
        b.click(0, 0)
        b.wait_for("Module.SDL2.audioContext.state === 'running'", what='its sound under way')

    def test_steps_keep_to_sixty_a_second(self):
        b = self.open('?--room=room_farm')
        start, began = self.steps(b), b.evaluate('performance.now()')
        b.pump(4)
        steps, now = self.steps(b), b.evaluate('performance.now()')
        rate = (steps - start) / ((now - began) / 1000)
        # Neither slow motion nor fast; a loaded machine may drop frames, never steps.
        self.assertGreater(rate, 50)
        self.assertLess(rate, 62)

    def test_a_hidden_tab_runs_no_steps_and_comes_back_paused(self):
        b = self.open('?--room=room_farm&--dump=/tmp/state.jsonl&--dump-every=1')
        self.run_steps(b, 30)
        self.assertNotIn('paused', self.state(b))
        # Another tab in front, as a player switching tabs.
        other = b.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        b.wait_for('document.hidden', what='its tab hidden')
        hidden_at = self.steps(b)
        b.pump(1)
        self.assertLessEqual(self.steps(b) - hidden_at, 1, 'a hidden tab runs no steps')
        b.call('Target.closeTarget', {'targetId': other})
        b.call('Page.bringToFront')
        b.wait_for('!document.hidden', what='its tab shown again')
        self.run_steps(b, 10)
        self.assertEqual(self.state(b).get('paused'), 1, 'the farm waits for the player')

    def test_a_recording_made_here_replays_the_same_on_the_desktop(self):
        b = self.open('?--room=room_farm&--dump=/tmp/state.jsonl&--dump-every=20')
        for key, code in (('KeyD', 68), ('KeyS', 83)):
            b.key(key, key[-1].lower(), code)
            self.run_steps(b, 25)
            b.key(key, key[-1].lower(), code, down=False)
        b.move(700, 300)
        b.click(700, 300, button='right')
        self.run_steps(b, 40)
        # The page's own button, as a player downloads it.
        home, env = places.fresh_home()
        self.addCleanup(shutil.rmtree, home, True)
        b.call('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': home})
        b.click(*self.centre(b, 'recording'))
        script = os.path.join(home, 'nightacre-recording.txt')
        for _ in range(200):
            if os.path.exists(script):
                break
            b.pump(0.05)
        dump = self.state_lines(b)
        with open(script) as f:
            recording = f.read()
        self.assertIn('key_down D', recording)
        self.assertIn('mouse_down right', recording)
        # The download ends the recording where the page stood; the page's dump, read after it, may
        # go a few steps further.
        self.assertTrue(recording.endswith('\n'))
        end = int(recording.splitlines()[-1].split()[1])
        self.assertEqual(recording.splitlines()[-1], 'end %d' % end)
        replayed = os.path.join(home, 'replayed.jsonl')
        run = subprocess.run([places.NATIVE_GAME, '--headless', '--room', 'room_farm', '--input', script, '--dump',
                              replayed, '--dump-every', '20'], env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, '')
        with open(replayed) as f:
            lines = f.read().splitlines()
        self.assertEqual(json.loads(lines[-1])['step'], end, 'the replay stops at the end line')
        self.assertEqual([l for l in lines if json.loads(l)['step'] % 20 == 0],
                         [l for l in dump if json.loads(l)['step'] <= end])

    def test_a_controller_plays_through_the_gamepad_api(self):
        # A controller as the browser's Gamepad API shows one ("standard" layout), in place before the
        # page starts.
        b = browser.Browser(os.path.join(self.folder, 'profile'))
        self.browsers.append(b)
        b.call('Page.addScriptToEvaluateOnNewDocument', {'source': FAKE_PAD})
        b.open(self.server.url + 'nightacre.html')
        b.wait_for("document.getElementById('message').textContent === 'Click to play'", what='its first frame')
        b.click(0, 0)
        self.run_steps(b, 10)
        for down in (True, False):
            b.evaluate('naPress(0, %s)' % str(down).lower())  # the a button
            self.run_steps(b, 5)
        b.evaluate('Module._web_flush_outputs()')
        recording = b.evaluate("Module.FS.readFile('/tmp/recording.txt', {encoding: 'utf8'})")
        self.assertRegex(recording, r'\n\d+ pad_down a\n')
        self.assertRegex(recording, r'\n\d+ pad_up a\n')


# A controller of the browser's "standard" layout: button 0 is a.
FAKE_PAD = """
(function () {
  var buttons = [];
  for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
  var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
             timestamp: 1, axes: [0, 0, 0, 0], buttons: buttons};
  navigator.getGamepads = function () { return [pad, null, null, null]; };
  window.naPress = function (i, down) {
    pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
    pad.timestamp += 1;
  };
})();
"""

if __name__ == '__main__':
    unittest.main()
