"""Where the tests find what they test: the browser build's folder, the native game it is held to and
the source tree, as ctest passes them (NA_WEB_BUILD, NA_NATIVE_BINARY, NA_SOURCE_DIR)."""
import os
import tempfile

SOURCE = os.environ.get('NA_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
WEB_BUILD = os.environ.get('NA_WEB_BUILD') or os.path.join(SOURCE, 'build-web')
PAGE = os.path.join(WEB_BUILD, 'web')
NODE_GAME = os.path.join(WEB_BUILD, 'nightacre-node.js')
NATIVE_GAME = os.environ.get('NA_NATIVE_BINARY') or os.path.join(SOURCE, 'build', 'nightacre')


def fresh_home():
    """An environment whose home and XDG folders are new and empty, so no player's settings or best
    results come in, and none are touched."""
    home = tempfile.mkdtemp(prefix='na-web-home-')
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
               XDG_DATA_HOME=os.path.join(home, 'data'))
    return home, env


def node_command(*args):
    # Emscripten 3.1.6's loader would call node's own fetch for the .wasm, which fails on a file.
    return ['node', '--no-experimental-fetch', NODE_GAME] + list(args)
