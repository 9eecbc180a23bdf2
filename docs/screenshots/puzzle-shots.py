#!/usr/bin/env python3
"""The README's pictures of the jigsaw mode, taken by hand (a hard play of song 1 is a minute
and a half):  docs/screenshots/puzzle-shots.py [build folder, default build/test]

Each picture gets a data folder of its own, prepared in the store (prefs.sqlite) the way the
game would have left it. The finished puzzle is assembled by the UI driver: a first run reads
from the log how the last piece lies turned in the tray, a second holds the rotate button that
long and drags the piece onto its place (the camera's fit is worked out here as PuzzleView
does it for the 540 x 960 window)."""
import math, os, re, shutil, sqlite3, subprocess, sys, tempfile

root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
game = os.path.join(root, sys.argv[1] if len(sys.argv) > 1 else 'build/test', 'app', 'slashbeat')
shots = os.path.join(root, 'docs', 'screenshots')
work = tempfile.mkdtemp()
env = dict(os.environ, SDL_AUDIODRIVER='dummy', SDL_VIDEODRIVER='offscreen')


def run(data, script, *flags):
    path = os.path.join(work, 'script.txt')
    with open(path, 'w') as f:
        f.write(script)
    r = subprocess.run([game, '--headless', '--data-dir', os.path.join(work, data), *flags, '--ui-script', path],
                       env=env, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit('puzzle-shots: failed: ' + r.stdout[-400:] + r.stderr[-400:])


def store(data, keys):
    run(data, 'quit\n', '--song', '1', '--frames', '2')  # makes the store, counts the tutorial done
    db = sqlite3.connect(os.path.join(work, data, 'prefs.sqlite'))
    keys = {'IsAgreePrivacy': 1, **keys}  # the consent given
    for k, v in keys.items():
        db.execute('insert or replace into prefs values(?, 0, ?)', (k, v))
    db.commit()
    db.close()


def earned(songs):
    return {'allSongState%d' % (s - 1): 1 for s in songs}


ENTER = 'wait-for PuzzleBtn 20\nclick PuzzleBtn\nwait-for Puzzle_UI_Manager/puzzleNumName 10\nwait 0.5\n'

# The board of puzzle 1 with pieces in the tray and two placed, and the picker on puzzle 5.
store('board', {**earned([1, 2, 3, 5, 6, 7, 8]), '1ppiece03': 2, '1ppiece07': 2, 'puzzleRedDotOpen': 1})
run('board', 'wait 1\nshot %s/puzzle-menu.png\n' % shots + ENTER + 'shot %s/puzzle-board.png\n' % shots +
    'click Puzzle_UI_Manager/next\nclick Puzzle_UI_Manager/next\nclick Puzzle_UI_Manager/next\n'
    'click Puzzle_UI_Manager/next\nwait 0.5\nshot %s/puzzle-picker.png\nquit\n' % shots)
run('board', ENTER + 'shot %s/puzzle-landscape.png\nquit\n' % shots, '--size', '1280x720')

# The last piece of puzzle 1 put in place: the completion, then the title scene.
store('last', {**earned(range(1, 10)), **{'1ppiece%02d' % i: 2 for i in range(1, 9)}})
run('last', ENTER + 'quit\n')
with open(os.path.join(work, 'last', 'slashbeat.log')) as f:
    yaw = float(re.findall(r'puzzle piece piece09 waits turned ([0-9.]+) degrees', f.read())[-1])
W, H, half = 540.0, 960.0, math.radians(20)
x0, x1, top = -1.95, 4.65, 1.8  # puzzle 1's board (+-1.425, -1.2..1.65) with the tray and stack
s = min(0.96 * W / (x1 - x0), 0.23 * H / 2.35, 0.43 * H / (top + 1.95))
cx, cz, h = (x0 + x1) / 2, -1.95 + 0.11 * H / s, H / (2 * s * math.tan(half))
f = (H / 2) / math.tan(half)
y = 0.1 + 0.01 - 0.1 / 9


def canvas(x, z):
    return (W / 2 + (x - cx) * f / (h - y)) * 720 / W, (H - (H / 2 + (z - cz) * f / (h - y))) * 720 / W


(fx, fy), (tx, ty) = canvas(-1.3, -2.5), canvas(0.95, 1.175)
run('last', ENTER + 'swipe 660 455 660 455 %.4f\nwait 0.3\nswipe %.1f %.1f %.1f %.1f 0.8\nwait 3\n'
    'shot %s/puzzle-complete.png\ntap 360 900\nwait 0.5\nshot %s/puzzle-title.png\nquit\n'
    % ((360 - yaw) % 360 / 60, fx, fy, tx, ty, shots, shots))

# A hard play of song 1 awarding its piece.
run('award', 'wait-for medal/GetMedalAnm/continue 200\nclick GetMedalAnm/continue\nwait-for PuzzleUI/BtnOK 10\n'
    'wait 0.5\nshot %s/puzzle-award.png\nquit\n' % shots, '--song', '1', '--diff', 'd2', '--autoplay')
shutil.rmtree(work)
