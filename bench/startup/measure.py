#!/usr/bin/env python3
"""Start-up time of two builds of the window, measured alternately on a private Xvfb.

Both programs must be built with -DKW_STARTUP_TIMING=ON: such a build prints "first-show <ns>" (and, when
it has them, "phase <name> <ns>" lines) at the end of its first show and quits. Nothing is built here.

Each launch runs a fresh copy of the program, named keywright, in a temp folder of its own with the same
settings file state (none, or a copy of --settings), on an Xvfb started for the run with no window
manager. The programs take turns, A B A B ..., N launches each per round; the time counted is from just
before the launch to the first show. Per round: each program's median and range, the ratio of medians
(candidate / reference) and, for a program that marks its phases, the median time of each phase.

On a loaded machine the wall times mostly measure the other processes (the X server waits its turn as
well). --cpu runs each launch under `perf stat` and adds the processor time and page faults of the
launch (the program quits at its first show), which the load hardly changes.

    bench/startup/measure.py REFERENCE CANDIDATE [-n 7] [--rounds 2] [--settings FILE] [--cpu]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as answer:
        while not number.endswith(b"\n"):
            chunk = answer.read(1)
            if not chunk:
                xvfb.kill()
                sys.exit("measure.py: Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def launch(program, settings, env, cpu):
    """One launch from a fresh copy: (ms to first show, [(phase, ms since launch)], (cpu ms, faults))."""
    folder = tempfile.mkdtemp(prefix="kw-startup-")
    try:
        copy = os.path.join(folder, "keywright")
        shutil.copy2(program, copy)
        if settings:
            shutil.copyfile(settings, os.path.join(folder, "keywright.ini"))
        command = [copy]
        counts = os.path.join(folder, "perf-stat.csv")
        if cpu:
            command = ["perf", "stat", "-x,", "-e", "task-clock,page-faults", "-o", counts] + command
        start = time.time_ns()
        run = subprocess.run(command, env=env, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=120, check=False)
        if run.returncode != 0:
            sys.exit(f"measure.py: {program} ended with {run.returncode}: {run.stderr.decode(errors='replace')}")
        phases, shown = [], None
        for line in run.stdout.decode().splitlines():
            words = line.split()
            if len(words) == 3 and words[0] == "phase":
                phases.append((words[1], (int(words[2]) - start) / 1e6))
            elif len(words) == 2 and words[0] == "first-show":
                shown = (int(words[1]) - start) / 1e6
        if shown is None:
            sys.exit(f"measure.py: {program} printed no first-show line (not a KW_STARTUP_TIMING build?)")
        usage = None
        if cpu:
            values = {}
            with open(counts, encoding="utf-8") as lines:
                for line in lines:
                    fields = line.strip().split(",")
                    if len(fields) > 2 and not line.startswith("#"):
                        values[fields[2]] = float(fields[0])
            usage = (values["task-clock"], values["page-faults"])
        return shown, phases, usage
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def phase_table(label, runs):
    """Median time since launch and median step from the previous mark, per phase, for runs that have them."""
    names = [name for name, _ in runs[0][1]]
    if not names or any([name for name, _ in phases] != names for _, phases, _ in runs):
        print(f"  {label}: no phase marks (totals only)")
        return
    print(f"  {label} phases (median ms since launch / median ms of the step):")
    previous = [0.0] * len(runs)
    for index, name in enumerate(names + ["first-show"]):
        at = [phases[index][1] if index < len(phases) else shown for shown, phases, _ in runs]
        steps = [now - before for now, before in zip(at, previous)]
        previous = at
        print(f"    {name:<18} {statistics.median(at):8.1f} {statistics.median(steps):8.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("reference")
    parser.add_argument("candidate")
    parser.add_argument("-n", "--runs", type=int, default=7, help="launches of each program per round")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--warmup", type=int, default=1, help="uncounted launches of each before the rounds")
    parser.add_argument("--settings", help="settings file each copy starts with (default: none)")
    parser.add_argument("--cpu", action="store_true", help="also processor time and page faults (perf stat)")
    args = parser.parse_args()
    programs = [("reference", os.path.abspath(args.reference)), ("candidate", os.path.abspath(args.candidate))]

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        print(f"display {display}, load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
        for label, path in programs:
            print(f"{label}: {path}")
        for _ in range(args.warmup):
            for _, path in programs:
                launch(path, args.settings, env, args.cpu)
        for round_number in range(1, args.rounds + 1):
            results = {label: [] for label, _ in programs}
            for _ in range(args.runs):
                for label, path in programs:
                    results[label].append(launch(path, args.settings, env, args.cpu))
            print(f"round {round_number} ({args.runs} launches each, alternately; load average "
                  f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}):")
            medians = {}
            for label, _ in programs:
                totals = [shown for shown, _, _ in results[label]]
                medians[label] = statistics.median(totals)
                print(f"  {label:<9} median {medians[label]:6.1f} ms, range {min(totals):.1f}-{max(totals):.1f} ms"
                      f"  [{' '.join(f'{t:.0f}' for t in totals)}]")
            print(f"  ratio of medians (candidate / reference): {medians['candidate'] / medians['reference']:.2f}")
            if args.cpu:
                cpu = {}
                for label, _ in programs:
                    used = [usage[0] for _, _, usage in results[label]]
                    faults = [usage[1] for _, _, usage in results[label]]
                    cpu[label] = statistics.median(used)
                    print(f"  {label:<9} processor time median {cpu[label]:6.1f} ms, range {min(used):.1f}-"
                          f"{max(used):.1f} ms; page faults median {statistics.median(faults):.0f}")
                print(f"  ratio of processor time medians (candidate / reference): "
                      f"{cpu['candidate'] / cpu['reference']:.2f}")
            for label, _ in programs:
                phase_table(label, results[label])
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
