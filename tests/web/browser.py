"""Debian's Chromium, headless, driven through the DevTools protocol over a pipe (standard library
only), and the page served by python3 -m http.server on 127.0.0.1: what the browser tests and the
browser benchmark share."""
import base64
import json
import os
import select
import shutil
import socket
import subprocess
import sys
import time
import urllib.request

FLAGS = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--mute-audio', '--autoplay-policy=user-gesture-required']


def chromium():
    """The Chromium to run, or None."""
    return shutil.which(os.environ.get('NA_CHROMIUM', 'chromium'))


class Server:
    """python3 -m http.server for `folder` on a free port of 127.0.0.1, stopped on exit."""

    def __init__(self, folder):
        with socket.socket() as s:
            s.bind(('127.0.0.1', 0))
            self.port = s.getsockname()[1]
        self.process = subprocess.Popen(
            [sys.executable, '-m', 'http.server', str(self.port), '--bind', '127.0.0.1', '--directory', folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.url = 'http://127.0.0.1:%d/' % self.port
        for _ in range(100):
            try:
                urllib.request.urlopen(self.url, timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError('the local web server did not start')

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


class Browser:
    """One headless Chromium with a user data folder of the caller's (kept across runs to test what a
    page keeps) and one page, spoken to over --remote-debugging-pipe."""

    def __init__(self, user_data_dir, width=960, height=512, log=None):
        self.log_path = log or os.path.join(user_data_dir, 'chromium.log')
        os.makedirs(user_data_dir, exist_ok=True)
        args = [chromium()] + FLAGS + ['--user-data-dir=' + user_data_dir, '--window-size=%d,%d' % (width, height),
                                       '--remote-debugging-pipe', 'about:blank']
        if os.geteuid() == 0:
            args.append('--no-sandbox')  # Chromium's sandbox refuses to run as root
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        log_file = open(self.log_path, 'w')

        def wire():  # in the child: the pipe's ends as the fds 3 and 4 Chromium expects
            a, b = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log_file, stderr=log_file,
                                        pass_fds=(3, 4), preexec_fn=wire)
        log_file.close()
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b''
        self._id = 0
        self.events = []
        self.session = None
        targets = self.call('Target.getTargets')['targetInfos']
        page = next(t for t in targets if t['type'] == 'page')
        self.session = self.call('Target.attachToTarget', {'targetId': page['targetId'], 'flatten': True})['sessionId']
        for domain in ('Page', 'Runtime'):
            self.call(domain + '.enable')
        self.resize(width, height)

    def resize(self, width, height):
        """The page's viewport, as a browser window of that inner size would have it."""
        self.call('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height, 'deviceScaleFactor': 1,
                                                         'mobile': False})

    # The protocol: one JSON message per NUL-terminated line each way.
    def call(self, method, params=None, timeout=60):
        self._id += 1
        message = {'id': self._id, 'method': method, 'params': params or {}}
        if self.session and not method.startswith(('Target.', 'Browser.')):
            message['sessionId'] = self.session
        os.write(self._to_chrome, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline)
            if reply.get('id') == self._id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error'].get('message')))
                return reply.get('result', {})
            self.events.append(reply)

    def _receive(self, deadline):
        while b'\0' not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_chrome], [], [], left)[0]:
                raise TimeoutError('Chromium did not answer (its log: %s)' % self.log_path)
            data = os.read(self._from_chrome, 1 << 20)
            if not data:
                raise EOFError('Chromium closed the pipe (its log: %s)' % self.log_path)
            self._buffer += data
        line, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(line)

    def pump(self, seconds):
        """Lets the page run, collecting events, for `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                self.events.append(self._receive(deadline))
            except TimeoutError:
                return

    def evaluate(self, expression, timeout=60):
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True}, timeout)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        return result['result'].get('value')

    def wait_for(self, expression, timeout=30, what=None):
        """Waits until `expression` is true in the page; its value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:  # the page is not there yet (still loading)
                value = None
            if value:
                return value
            self.pump(0.05)
        raise TimeoutError('the page never had %s (its console: %s)' % (what or expression, self.console()))

    def console_lines(self):
        """What the page has written to its console so far (the game's standard output and errors)."""
        return [' '.join(str(a.get('value', a.get('description', ''))) for a in e['params']['args'])
                for e in self.events if e.get('method') == 'Runtime.consoleAPICalled']

    def console(self):
        return ' | '.join(self.console_lines()[-8:]) or 'nothing'

    def open(self, url):
        self.call('Page.navigate', {'url': url})

    def screenshot(self):
        return base64.b64decode(self.call('Page.captureScreenshot', {'format': 'png'})['data'])

    # Real input, as the browser's own events.
    def click(self, x, y, button='left'):
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button if kind != 'mouseMoved' else 'none',
                                                   'clickCount': 1})

    def move(self, x, y):
        self.call('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})

    def key(self, code, key, key_code, down=True):
        self.call('Input.dispatchKeyEvent', {'type': 'keyDown' if down else 'keyUp', 'code': code, 'key': key,
                                             'windowsVirtualKeyCode': key_code, 'nativeVirtualKeyCode': key_code})

    def close(self):
        try:
            self.call('Browser.close', timeout=10)
        except (OSError, RuntimeError, TimeoutError, EOFError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_chrome, self._from_chrome):
            os.close(fd)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

