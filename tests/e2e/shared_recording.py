#!/usr/bin/env python3
"""One recording of one screen for every test that only reads what --record
writes: made once by the test e2e.recording, which the others require.

    shared_recording.py FOLDER --app-dir DIR --exe EXE

FOLDER is emptied, then FOLDER/tour holds `orlimo-demo --record FOLDER/tour
--option 17 --fps 30` and FOLDER/record.log its standard error, the animation
log with it. The tests find FOLDER in $ORLIMO_E2E_RECORDING; a test run by hand
without it makes a recording of its own in its scratch folder.

The tests whose point is the act of recording (a stop signal, a full disk, a
second recording into the same folder, a fault) record for themselves.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

OPTION = 17  # Overtime Periods: four captions, about half a minute
FPS = 30
FOLDER_VARIABLE = "ORLIMO_E2E_RECORDING"
TIMEOUT = 300


def make(executable, folder):
    """Records into folder/tour, folder emptied first; the exit status and
    standard error, which is also kept in folder/record.log."""
    shutil.rmtree(folder, ignore_errors=True)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_LOGGING_RULES="orlimo.animation.info=true")
    environment.pop("DISPLAY", None)  # it needs none
    tour = os.path.join(folder, "tour")
    result = subprocess.run(["timeout", "-k", "5", str(TIMEOUT), executable, "--record", tour,
                             "--option", str(OPTION), "--fps", str(FPS)],
                            capture_output=True, text=True, env=environment, timeout=TIMEOUT + 10)
    with open(os.path.join(folder, "record.log"), "w") as f:
        f.write(result.stderr)
    return result.returncode, result.stderr


def recording(s):
    """The shared recording's folder and standard error; made in the test's
    scratch folder when no shared one is given. A recording that failed is
    no recording: the test stops there."""
    from orlimo_e2e import Failed, log
    folder = os.environ.get(FOLDER_VARIABLE)
    if not folder:
        folder = os.path.join(s.scratch, "shared-recording")
        started = time.monotonic()
        status, said = make(os.path.join(s.app_dir, s.exe_name), folder)
        log(f"recorded option {OPTION} for this test alone in {time.monotonic() - started:.1f} s: exit {status}")
        if status != 0:
            raise Failed(f"the recording of option {OPTION} failed with status {status}: {said[-400:]}")
    tour, said = os.path.join(folder, "tour"), os.path.join(folder, "record.log")
    if not os.path.isfile(os.path.join(tour, "index.html")) or not os.path.isfile(said):
        raise Failed(f"no recording of option {OPTION} in {folder}: see e2e.recording")
    with open(said) as f:
        return tour, f.read()


def copy_of_recording(s, label):
    """A copy of the shared recording to change."""
    tour, said = recording(s)
    copy = os.path.join(s.scratch, label)
    shutil.copytree(tour, copy)
    return copy, said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--app-dir", required=True)
    parser.add_argument("--exe", required=True)
    args = parser.parse_args()
    executable = os.path.join(os.path.abspath(args.app_dir), os.path.basename(args.exe))
    started = time.monotonic()
    status, said = make(executable, args.folder)
    tour = os.path.join(args.folder, "tour")
    made = sorted(os.listdir(tour)) if os.path.isdir(tour) else []
    print(f"--record {tour} --option {OPTION} --fps {FPS}: exit {status} after "
          f"{time.monotonic() - started:.1f} s; {len(made)} files: {made}")
    if status != 0 or "index.html" not in made:
        print(f"the shared recording failed, so the tests that read it cannot run; its standard error "
              f"(also in {os.path.join(args.folder, 'record.log')}) ends:\n{said[-2000:]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
