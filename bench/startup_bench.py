#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of Kestrival against the bare Qt baseline, side by side.

Starts a private Xvfb, then runs the baseline window (with plain-text lists,
and with rich-text lists as Kestrival's) and Kestrival's start-up probe (with
the skin off and with Elegant) alternately, each to its first paint, and
reports per variant the median and spread of the wall time and CPU time from
exec to exit, the median peak resident memory, and the ratios to the
baseline. The time ratios are medians over the rounds of each round's
own ratio, so that a drift of the machine's speed between rounds, which
touches both runs of a round alike, cancels out. Everything runs on one
processor, Xvfb included: spread over several, the time a process takes
depends on where the scheduler puts it, and the spread triples.

Usage: startup_bench.py BUILD_DIR [--runs N] [--skins FOLDER]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    # The number comes with a newline, which Xvfb may write on its own; a
    # pipe closed before it is a fatal error to Xvfb.
    written = b""
    while not written.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        written += chunk
    os.close(read_end)
    display = written.decode().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + display


def run_once(command, env):
    started = time.perf_counter()
    with tempfile.TemporaryFile() as errors:
        child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - started
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit(f"{command[0]} ended with {os.waitstatus_to_exitcode(status)}:\n"
                     + errors.read().decode(errors="replace"))
    return wall * 1000, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def spread(values):
    quartiles = statistics.quantiles(values, n=4)
    return quartiles[2] - quartiles[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--skins", default=os.path.join(os.path.dirname(__file__), "..", "data", "skins"))
    options = parser.parse_args()

    probe = os.path.join(options.build, "bench", "kestrival_startup_probe")
    baseline = os.path.join(options.build, "bench", "kestrival_baseline_window")
    variants = {
        "baseline (bare Qt window)": [baseline],
        "baseline, rich-text lists": [baseline, "--rich-lists"],
        "Kestrival, skin off": [probe, "/nonexistent/kestrival/skins"],
        "Kestrival, Elegant": [probe, os.path.abspath(options.skins)],
    }

    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="kestrival-bench-")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
    results = {name: [] for name in variants}
    try:
        for command in variants.values():
            run_once(command, env)  # warm the caches
        for _ in range(options.runs):
            for name, command in variants.items():
                results[name].append(run_once(command, env))
    finally:
        xvfb.terminate()
        xvfb.wait()

    base = results["baseline (bare Qt window)"]
    base_rss = statistics.median(r[2] for r in base)

    def paired_ratio(runs, field):
        return statistics.median(run[field] / floor[field] for run, floor in zip(runs, base))
    print(f"{options.runs} runs of each, alternating, exec to first paint under Xvfb, on one processor")
    print()
    print("| variant | wall ms (IQR) | CPU ms (IQR) | peak RSS MiB | CPU ratio | wall ratio | RSS ratio |")
    print("|---|---|---|---|---|---|---|")
    for name, runs in results.items():
        wall = [r[0] for r in runs]
        cpu = [r[1] for r in runs]
        rss = [r[2] for r in runs]
        print(f"| {name} | {statistics.median(wall):.1f} ({spread(wall):.1f}) | {statistics.median(cpu):.1f} "
              f"({spread(cpu):.1f}) | {statistics.median(rss):.1f} | {paired_ratio(runs, 1):.2f} | "
              f"{paired_ratio(runs, 0):.2f} | {statistics.median(rss) / base_rss:.2f} |")


if __name__ == "__main__":
    main()
