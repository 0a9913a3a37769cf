#!/usr/bin/env python3
"""with-xvfb, the launcher of every end-to-end test: the command's status
comes back, the server admits the command and no one else, launchers started
together each get a display of their own, and no server outlives its
launcher, however the launcher ends.

    with_xvfb.py LAUNCHER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LAUNCHER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "with-xvfb")
SERVER = "-screen 0 320x240x24"
# Whatever is waited for is given up after this long: a fault fails the test
# instead of hanging it.
DEADLINE = 60

failures = []


def check(ok, message):
    print(f"{'ok' if ok else 'FAILED'}: {message}", flush=True)
    if not ok:
        failures.append(message)


def launch(script, stdin=None, server=SERVER):
    """with-xvfb running sh -c SCRIPT; its output is read line by line."""
    return subprocess.Popen([sys.executable, LAUNCHER, "-s", server, "sh", "-c", script],
                            stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(launcher):
    """The launcher's output once it has returned; one still running after
    the deadline is killed, and its status is None."""
    try:
        return launcher.communicate(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        launcher.kill()
        out, err = launcher.communicate()
        launcher.returncode = None
        return out, err


def servers_of(launcher):
    path = f"/proc/{launcher.pid}/task/{launcher.pid}/children"
    with open(path) as children:
        return [pid for pid in map(int, children.read().split()) if name_of(pid) == "Xvfb"]


def name_of(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except FileNotFoundError:
        return None


def running(pid):
    """Whether the process runs; one that has ended and waits for a parent
    that does not collect it (a zombie) does not."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def ended_soon(pid):
    deadline = time.monotonic() + DEADLINE
    while running(pid):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return True


# ------------------------------------------------------------------- statuses

STATUS_CASES = [
    # (what, script, server arguments, status, on standard error)
    ("the command's success", "exit 0", SERVER, 0, ""),
    ("the command's failure", "exit 3", SERVER, 3, ""),
    ("a command ended by a signal, as a shell tells it", "kill -TERM $$", SERVER, 128 + signal.SIGTERM, ""),
    ("a display the command may use and no one else",
     "xwininfo -root >/dev/null && ! XAUTHORITY=/dev/null xwininfo -root >/dev/null 2>&1", SERVER, 0, ""),
    ("a server that cannot start", "exit 0", "-screen 0 nonsense", 1, "Xvfb did not start"),
    # Each client leaving last must not reset the server under the next one.
    ("clients one after another, each let in",
     "for i in $(seq 300); do xwininfo -root >/dev/null || exit 1; done", SERVER, 0, ""),
]

for what, script, server, status, says in STATUS_CASES:
    launcher = launch(script, server=server)
    out, err = finish(launcher)
    told = err.strip().splitlines()[:1]
    check(launcher.returncode == status and says in err,
          f"{what}: status {launcher.returncode} (expected {status}){''.join(', ' + line for line in told)}")

# A command run directly, not through sh: 127 from the launcher itself.
direct = subprocess.run([sys.executable, LAUNCHER, "-s", SERVER, "/nonexistent/command"],
                        capture_output=True, text=True)
check(direct.returncode == 127 and "cannot run" in direct.stderr,
      f"a program that cannot be started: status {direct.returncode}, {direct.stderr.strip()}")

# ------------------------------------------------------------- side by side

# Started together, each waits with its display open until all have told theirs.
TOGETHER = 6
launchers = [launch('echo "$DISPLAY" && xwininfo -root >/dev/null && cat >/dev/null', stdin=subprocess.PIPE)
             for _ in range(TOGETHER)]
displays = [launcher.stdout.readline().strip() for launcher in launchers]
servers = [pid for launcher in launchers if launcher.poll() is None for pid in servers_of(launcher)]
for launcher in launchers:
    finish(launcher)
statuses = [launcher.returncode for launcher in launchers]
check(len(set(displays)) == TOGETHER and all(d.startswith(":") for d in displays),
      f"{TOGETHER} launchers started together have displays of their own: {displays}")
check(statuses == [0] * TOGETHER, f"each of them reached its display: {statuses}")
check(len(servers) == TOGETHER and not any(running(pid) for pid in servers),
      f"each server has ended when its launcher returns: {servers}")

# ----------------------------------------------------------------- signals

# The command hears the signal with its display still there, and may use it.
with tempfile.TemporaryDirectory() as scratch:
    said = os.path.join(scratch, "said")
    launcher = launch(f'trap \'xwininfo -root >/dev/null && echo cleaned >{said}; kill $!; exit 5\' TERM; '
                      'echo ready; sleep 1000 & wait')
    launcher.stdout.readline()
    server = servers_of(launcher)
    launcher.send_signal(signal.SIGTERM)
    finish(launcher)
    check(launcher.returncode == 128 + signal.SIGTERM, f"SIGTERM: status {launcher.returncode}")
    check(os.path.exists(said), "SIGTERM: the command cleaned up on its display")
    check(len(server) == 1 and not running(server[0]), f"SIGTERM: the server {server} has ended")

# Killed outright, as CTest ends a test out of time: the kernel ends the rest.
launcher = launch('trap \'kill $!; exit 1\' TERM; echo "$$ $XAUTHORITY"; sleep 1000 & wait')
command, authority = launcher.stdout.readline().split()
command = int(command)
server = servers_of(launcher)
launcher.kill()
# Not its output to the end: a command left running would hold it open.
launcher.wait()
launcher.stdout.close()
launcher.stderr.close()
check(len(server) == 1 and ended_soon(server[0]), f"SIGKILL: the server {server} ends")
check(ended_soon(command), f"SIGKILL: the command {command} ends")
# What a failure leaves is not left running.
for pid in (*server, command):
    if running(pid):
        os.kill(pid, signal.SIGTERM)
# Nor the launcher's folder, which it had no chance to remove.
shutil.rmtree(os.path.dirname(authority), ignore_errors=True)

if failures:
    print(f"\n{len(failures)} check(s) failed:")
    for message in failures:
        print(f"  - {message}")
    sys.exit(1)
print("with-xvfb: all checks passed")
