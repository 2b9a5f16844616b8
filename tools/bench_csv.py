#!/usr/bin/env python3
"""Turns Google Benchmark's JSON output into one CSV row per benchmark run.

The library's own CSV writer wants every run to carry the same counters; ours do not, so the
columns here are the union of all counters, left empty where a run has none.

    python3 tools/bench_csv.py results.json results.csv
"""
import csv
import json
import sys

FIXED = ["name", "iterations", "real_time", "cpu_time", "time_unit", "label", "error_message"]
NOT_COUNTERS = set(FIXED) | {
    "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "aggregate_name", "aggregate_unit", "error_occurred",
}


def main(argv):
    if len(argv) != 3:
        print("usage: bench_csv.py IN.json OUT.csv", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        runs = json.load(f).get("benchmarks", [])
    counters = sorted({k for r in runs for k in r if k not in NOT_COUNTERS})
    with open(argv[2], "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f)
        out.writerow(FIXED + counters)
        for r in runs:
            out.writerow([r.get(k, "") for k in FIXED + counters])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
