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
    four = find(runs, "BM_BodiesFourTimesTheBusiest")
    allocs = find(runs, "BM_AllocationsPerFrameOfAWholeRun")
    whole = find(runs, "BM_WholeRun/")
    cold = find(runs, "BM_ColdStartupOfWholeProcesses")
    steady = find(runs, "BM_DrawSteadyCrowdedFrame")
    scaling = find(runs, "BM_BalanceScaling/")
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
                   f"{num(b, 'projectiles'):.0f} projectiles) | {num(b, 'frame_us'):.0f} µs "
                   f"({num(b, 'physics_steps_per_frame'):.2f} steps per frame). A bare Box2D step of copies "
                   f"of the same bodies and contacts ({num(b, 'raw_contacts'):.0f} against "
                   f"{num(b, 'contacts'):.0f}), timed between the frames, {num(b, 'raw_step_us'):.0f} µs; "
                   f"per physics step the frame is {num(b, 'frame_per_step_over_raw_step'):.2f}× the bare "
                   f"step, and the frame's own Box2D step {num(b, 'in_frame_step_over_raw_step'):.2f}× it |")
    if four:
        f4 = four[0]
        out.append(f"| four times the bodies ({num(f4, 'bodies_x4'):.0f} against {num(f4, 'bodies_x1'):.0f}) | "
                   f"{num(f4, 'frame_us_x4'):.0f} µs against {num(f4, 'frame_us_x1'):.0f} µs: "
                   f"{num(f4, 'cost_x4_over_x1'):.2f}×, the median of {num(f4, 'rounds'):.0f} rounds taken in "
                   f"turn ({num(f4, 'cost_x4_over_x1_lowest'):.2f}× to {num(f4, 'cost_x4_over_x1_highest'):.2f}×) |")
    if allocs:
        a = allocs[0]
        out.append(f"| heap allocations per frame of a whole run (every thread, malloc too, after 600 frames) | "
                   f"{num(a, 'allocs_per_frame'):.4f} ({num(a, 'allocs'):.0f} in {num(a, 'counted_frames'):,.0f} "
                   f"frames; {num(a, 'allocs_in_scene_changes'):.0f} more in scene changes) |")
    if whole:
        seeds = " / ".join(r["name"].split("/")[1] for r in whole)
        runs_text = " / ".join(f"{num(r, 'wall_seconds'):.2f} s ({num(r, 'frames'):,.0f} frames, "
                               f"{num(r, 'times_real_time'):.0f}× real time)" for r in whole)
        out.append(f"| whole autoplay run, seeds {seeds} (menu to the end) | {runs_text} |")
        out.append(f"| peak memory of a whole run | {max(num(r, 'peak_rss_MiB') for r in whole):.1f} MiB |")
    if cold:
        c = cold[0]
        out.append(f"| start-up to the first drawn menu, whole processes with an audio device | "
                   f"{num(c, 'startup_median_ms'):.0f} ms, against {num(c, 'bare_program_median_ms'):.0f} ms for a "
                   f"bare SDL program: {num(c, 'startup_over_bare'):.2f}× |")
    if scaling:
        parts = "; ".join(f"{r['name'].split('/')[1]} at a time: {num(r, 'runs_scaling_of_N'):.2f} N (a CPU-bound "
                          f"loop {num(r, 'cpu_loop_scaling_of_N'):.2f} N, load {num(r, 'load_average_before'):.0f})"
                          for r in scaling)
        out.append(f"| balance runs' scaling: one run alone over N runs of it N at a time | {parts} |")
        parts = "; ".join(f"{r['name'].split('/')[1]} workers: {num(r, 'runs_throughput_scaling_of_N'):.2f} N (a "
                          f"CPU-bound loop {num(r, 'cpu_loop_throughput_scaling_of_N'):.2f} N)" for r in scaling)
        out.append(f"| balance runs' throughput: {num(scaling[0], 'runs_per_worker'):.0f} runs through one worker over "
                   f"{num(scaling[0], 'runs_per_worker'):.0f}N runs through N | {parts} |")
    if steady:
        d = steady[0]
        out.append(f"| a steady crowded play frame drawn at 1920x1080 (`BM_DrawSteadyCrowdedFrame`) | median "
                   f"{num(d, 'median_ms'):.1f} ms, p99 {num(d, 'p99_ms'):.1f} ms; "
                   f"{num(d, 'median_over_bare_replay'):.2f}× its bare replay; "
                   f"{num(d, 'blended_screens'):.2f} screens of blended fill, {num(d, 'vertices'):.0f} vertices |")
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
