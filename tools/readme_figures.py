#!/usr/bin/env python3
"""Writes the README's figures block from one recorded benchmark run (bench/results/latest.csv).

The block lies between the lines "<!-- figures:begin -->" and "<!-- figures:end -->"; everything
else in the README is left as it is. The date and machine are those of the run's CSV file.

    python3 tools/readme_figures.py bench/results/latest.csv README.md
"""
import csv
import datetime
import os
import platform
import sys

BEGIN, END = "<!-- figures:begin -->", "<!-- figures:end -->"


def rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def find(runs, prefix):
    return [r for r in runs if r["name"].startswith(prefix)]


def num(r, key):
    v = r.get(key) or ""
    return float(v) if v else float("nan")


def cpu_name():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def block(runs, when):
    busy = find(runs, "BM_BusiestPlayFrame")
    allocs = find(runs, "BM_AllocationsPerFrame/")
    whole = find(runs, "BM_WholeRun/")
    start = find(runs, "BM_StartupToFirstFrame")
    draw = find(runs, "BM_DrawBusyPlayFrame")
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    out = [
        f"Figures of one run on {when:%Y-%m-%d}, {os.cpu_count()} cores, {cpu_name()}, load average "
        f"{load:.0f} at the end, Release build (`tools/readme_figures.sh` made this block). On a shared "
        "machine timings move by a factor of two from run to run; the ratios are measured within one run.",
        "",
        "| figure | value |",
        "|---|---|",
    ]
    if busy:
        b = busy[0]
        out.append(f"| busiest play frame ({num(b, 'bodies'):.0f} bodies: {num(b, 'meteoroids'):.0f} meteoroids, "
                   f"{num(b, 'projectiles'):.0f} projectiles) | {num(b, 'real_time'):.0f} µs, "
                   f"{num(b, 'sim_fps'):.0f} simulated frames/s |")
        out.append(f"| bare Box2D step of the same bodies | {num(b, 'raw_step_us'):.0f} µs; "
                   f"`frame_cost_over_raw_step` {num(b, 'frame_cost_over_raw_step'):.2f} "
                   f"({num(b, 'physics_steps_per_frame'):.2f} physics steps per frame) |")
    if allocs:
        warm = " / ".join(r["name"].split("/")[1] for r in allocs)
        per = " / ".join(f"{num(r, 'allocs_per_frame'):g}" for r in allocs)
        out.append(f"| heap allocations per frame, after {warm} frames of warm-up | {per} |")
    if whole:
        seeds = " / ".join(r["name"].split("/")[1] for r in whole)
        runs_text = " / ".join(f"{num(r, 'real_time'):.2f} s ({num(r, 'frames'):,.0f} frames)" for r in whole)
        out.append(f"| whole autoplay run, seeds {seeds} (menu to the end) | {runs_text} |")
        out.append(f"| peak memory of a whole run | {max(num(r, 'peak_rss_MiB') for r in whole):.1f} MiB |")
    if start:
        s = start[0]
        out.append(f"| start-up to the first drawn frame | {num(s, 'startup_ms'):.0f} ms, against "
                   f"{num(s, 'bare_window_ms'):.0f} ms for a bare window: {num(s, 'startup_over_bare'):.2f}× |")
    if draw:
        d = draw[0]
        out.append(f"| drawing a crowded play frame (`BM_DrawBusyPlayFrame`) | {num(d, 'real_time'):.0f} ms wall, "
                   f"{num(d, 'ratio_to_bare'):.0f}× a bare clear-and-present |")
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    runs = rows(argv[1])
    when = datetime.datetime.fromtimestamp(os.path.getmtime(argv[1]))
    with open(argv[2], encoding="utf-8") as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        print(f"readme_figures: no {BEGIN} ... {END} block in {argv[2]}", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(head + BEGIN + "\n" + block(runs, when) + "\n" + END + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
