#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of Kestrival against the bare Qt baseline, side by side.

Starts a private Xvfb, then runs the baseline window and Kestrival's start-up
probe (with the skin off and with Elegant) alternately, each to its first
paint, and reports per variant the median and spread of the wall time and
CPU time from exec to exit, the median peak resident memory, and the ratios
to the baseline.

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
    display = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    if not display:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + display


def run_once(command, env):
    started = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed with status {status}")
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
        "Kestrival, skin off": [probe, "/nonexistent/kestrival/skins"],
        "Kestrival, Elegant": [probe, os.path.abspath(options.skins)],
    }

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
    base_wall = statistics.median(r[0] for r in base)
    base_cpu = statistics.median(r[1] for r in base)
    base_rss = statistics.median(r[2] for r in base)
    print(f"{options.runs} runs of each, alternating, exec to first paint under Xvfb")
    print()
    print("| variant | wall ms (IQR) | CPU ms (IQR) | peak RSS MiB | CPU ratio | wall ratio | RSS ratio |")
    print("|---|---|---|---|---|---|---|")
    for name, runs in results.items():
        wall = [r[0] for r in runs]
        cpu = [r[1] for r in runs]
        rss = [r[2] for r in runs]
        print(f"| {name} | {statistics.median(wall):.1f} ({spread(wall):.1f}) | {statistics.median(cpu):.1f} "
              f"({spread(cpu):.1f}) | {statistics.median(rss):.1f} | {statistics.median(cpu) / base_cpu:.2f} | "
              f"{statistics.median(wall) / base_wall:.2f} | {statistics.median(rss) / base_rss:.2f} |")


if __name__ == "__main__":
    main()
