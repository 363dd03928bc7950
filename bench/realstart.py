#!/usr/bin/env python3
"""Login to settled in the real program, as a user meets it under an X display.

Each run starts the program with a fresh copy of one case's user folder on home, configuration,
data and cache folders that all runs share (made for the benchmark and removed after it), so that
each start finds the caches of the graphics stack and the web engine as a user's second start
does; the warm-up runs fill them. It waits for the login dialog to be shown and settled, types the
sample account into it and presses Return, then probes the program's GUI thread every 10 ms
until it is settled: once the login dialog has gone and a window is shown, the moment after
which the thread is busy less than a fifth of every 100 ms for a whole second (the quote
stand-in's tick costs it a few milliseconds). Measured from the press to that moment, and from
the program's start to its login dialog settled likewise; also the CPU time of the whole
process tree (the web engine's processes included) and its largest resident size. The program
is then ended by its PID.

Each case is measured against the "normal" case in alternating rounds after one warm-up run of
each; the ratios print as min/median/max. The cases are the subfolders of CASES (written by
`bench_loginstart --write-files CASES`); the display is the caller's (run under xvfb-run). The
X server must not reset when its last client leaves (-noreset): it would between two starts and
after each xdotool call, and a start that comes while it resets is refused.

    xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bench/realstart.py build-release/bin/Korvex CASES [rounds]
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PROBE_SECONDS = 0.010
BUCKET_SECONDS = 0.100
BUSY_SHARE = 0.2
QUIET_SECONDS = 1.0
SETTLE_TIMEOUT_SECONDS = 180.0
WINDOW_TIMEOUT_SECONDS = 60.0
EXIT_TIMEOUT_SECONDS = 20.0
# Where the account and password fields lie in the login dialog, from its top left corner.
ACCOUNT_FIELD = (550, 130)
PASSWORD_FIELD = (550, 187)
ACCOUNT = ("demo", "demo123")
BASELINE = "normal"


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def thread_cpu_ns(pid):
    """CPU time of the program's GUI (main) thread, in nanoseconds."""
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        return int(f.read().split()[0])


def tree_of(pid):
    """The process and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        each = todo.pop()
        tree.append(each)
        todo.extend(children.get(each, []))
    return tree


def tree_usage(pid):
    """(CPU seconds, resident bytes) of the process tree now."""
    tick = os.sysconf("SC_CLK_TCK")
    page = os.sysconf("SC_PAGE_SIZE")
    cpu, rss = 0.0, 0
    for each in tree_of(pid):
        try:
            with open("/proc/%d/stat" % each) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        cpu += (int(fields[11]) + int(fields[12])) / tick
        rss += int(fields[21]) * page
    return cpu, rss


def wait_quiet(pid, deadline):
    """Probes the GUI thread until it has been quiet for QUIET_SECONDS; returns the end of
    the last busy bucket (monotonic seconds) and the largest resident size seen."""
    per_bucket = int(round(BUCKET_SECONDS / PROBE_SECONDS))
    quiet_buckets = int(round(QUIET_SECONDS / BUCKET_SECONDS))
    last_busy = time.monotonic()
    quiet = 0
    peak = 0
    while time.monotonic() < deadline:
        start_cpu, start = thread_cpu_ns(pid), time.monotonic()
        for _ in range(per_bucket):
            time.sleep(PROBE_SECONDS)
        end_cpu, end = thread_cpu_ns(pid), time.monotonic()
        peak = max(peak, tree_usage(pid)[1])
        if (end_cpu - start_cpu) / 1e9 > BUSY_SHARE * (end - start):
            last_busy, quiet = end, 0
        else:
            quiet += 1
            if quiet >= quiet_buckets:
                return last_busy, peak
    raise RuntimeError("the program did not settle within %d s" % SETTLE_TIMEOUT_SECONDS)


def login_window(process, errors, deadline):
    """The login dialog's window. A program that ended before it (its display refused it, say)
    is told with its exit code and the first lines it wrote: a process that has ended but is not
    yet waited for still answers a signal, so only its Popen can tell."""
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        if process.poll() is not None:
            with open(errors, errors="replace") as f:
                said = " | ".join([line for line in f.read().splitlines() if line.strip()][:3])
            raise RuntimeError("the program ended before its login dialog (exit code %d): %s"
                               % (process.returncode, said))
        time.sleep(PROBE_SECONDS)
    raise RuntimeError("no login dialog within %d s" % WINDOW_TIMEOUT_SECONDS)


def main_window(pid, login, deadline):
    """Waits until the login dialog has gone and a window of the program is shown."""
    while time.monotonic() < deadline:
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        if shown and login not in shown:
            return
        time.sleep(PROBE_SECONDS)
    raise RuntimeError("no main window within %d s" % SETTLE_TIMEOUT_SECONDS)


def end(process):
    tree = tree_of(process.pid)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(EXIT_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        print("   (PID %d did not end on SIGTERM within %d s: killed)" % (process.pid, EXIT_TIMEOUT_SECONDS))
        process.kill()
        process.wait()
    for each in tree[1:]:
        try:
            os.kill(each, signal.SIGKILL)
        except OSError:
            pass


def machine_folders(root):
    """The home, configuration, data and cache folders of the machine the runs share, in root:
    kept from run to run as a user's are from start to start (the graphics stack's and the web
    engine's caches among them), so that each run is a start on a machine that has run the
    program before, not the first one."""
    folders = {}
    for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache")):
        folders[name] = os.path.join(root, folder)
        os.makedirs(folders[name], exist_ok=True)
    return folders


def run(program, case_folder, machine):
    """One start with a fresh copy of the case on the machine's folders: (seconds from the press
    to settled, tree CPU seconds meanwhile, peak bytes, seconds from the program's start to its
    login dialog settled)."""
    with tempfile.TemporaryDirectory(prefix="korvex-realstart-") as root:
        env = dict(os.environ)
        env.update(machine)
        env["KORVEX_USER_CONFIG_DIR"] = os.path.join(root, "user")
        shutil.copytree(case_folder, env["KORVEX_USER_CONFIG_DIR"])
        if os.getuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        env.pop("QT_QPA_PLATFORM", None)
        spawned = time.monotonic()
        errors = os.path.join(root, "stderr.txt")
        with open(errors, "w") as written:
            process = subprocess.Popen([program], env=env, cwd=root, stdout=subprocess.DEVNULL, stderr=written)
        try:
            window = login_window(process, errors, spawned + WINDOW_TIMEOUT_SECONDS)
            dialog_settled, _ = wait_quiet(process.pid, time.monotonic() + SETTLE_TIMEOUT_SECONDS)
            geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
            x, y = int(geometry["X"]), int(geometry["Y"])
            for (dx, dy), text in zip((ACCOUNT_FIELD, PASSWORD_FIELD), ACCOUNT):
                xdotool("mousemove", str(x + dx), str(y + dy), "click", "1")
                xdotool("type", "--delay", "5", text)
            cpu_before = tree_usage(process.pid)[0]
            pressed = time.monotonic()
            xdotool("key", "Return")
            main_window(process.pid, window, pressed + SETTLE_TIMEOUT_SECONDS)
            settled, peak = wait_quiet(process.pid, pressed + SETTLE_TIMEOUT_SECONDS)
            return settled - pressed, tree_usage(process.pid)[0] - cpu_before, peak, dialog_settled - spawned
        finally:
            end(process)


def figures(values):
    return "min %.2f  median %.2f  max %.2f" % (min(values), statistics.median(values), max(values))


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, cases = os.path.abspath(sys.argv[1]), sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    names = sorted(n for n in os.listdir(cases) if n != BASELINE and os.path.isdir(os.path.join(cases, n)))
    baseline = os.path.join(cases, BASELINE)
    print("load before: %s" % open("/proc/loadavg").read().strip())
    with tempfile.TemporaryDirectory(prefix="korvex-realstart-machine-") as machine_root:
        machine = machine_folders(machine_root)
        for name in names:
            measure(program, baseline, name, os.path.join(cases, name), rounds, machine)
    return 0


def measure(program, baseline, name, folder, rounds, machine):
    """Rounds of the case against the baseline, after a warm-up run of each; prints the ratios."""
    run(program, baseline, machine)
    run(program, folder, machine)
    times, cpus, base_times, base_peaks, peaks, dialogs, base_dialogs = [], [], [], [], [], [], []
    for _ in range(rounds):
        base = run(program, baseline, machine)
        this = run(program, folder, machine)
        times.append(this[0] / base[0])
        cpus.append(this[1] / base[1] if base[1] > 0 else float("inf"))
        base_times.append(base[0])
        base_peaks.append(base[2])
        peaks.append(this[2])
        dialogs.append(this[3] / base[3])
        base_dialogs.append(base[3])
    print("== %s against %s, %d rounds (load now: %s)" % (name, BASELINE, rounds,
                                                          open("/proc/loadavg").read().strip()))
    print("   press to settled, ratio: %s (normal: median %.2f s)" % (figures(times), statistics.median(base_times)))
    print("   start to the login dialog settled, ratio: %s (normal: median %.2f s)" % (
        figures(dialogs), statistics.median(base_dialogs)))
    print("   CPU of the process tree, ratio: %s" % figures(cpus))
    print("   largest resident size: median %.0f MB (normal %.0f MB)" % (
        statistics.median(peaks) / 2**20, statistics.median(base_peaks) / 2**20))


if __name__ == "__main__":
    sys.exit(main())
