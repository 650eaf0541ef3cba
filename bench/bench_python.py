"""The Python module's calculate(): microseconds per call, mode by mode, with the mode's
default fields and with two fields typed. Target: at most 50 us per call.

    PYTHONPATH=build/python python3 bench/bench_python.py
"""

import statistics
import timeit

import molvex

TYPED = {1: {"TM": 2.5, "TC": "0.5"}, 2: {"FM": 0.5, "MT": "p3.3"}, 3: {"PC": 6.5, "FM": "p3"},
         4: {"FC": 0.002, "TM": 3}, 5: {"CT": 0.2, "PC": 7}, 6: {"TD": 0.1, "PC": 6.2},
         7: {"FC": "p6", "TT": 5}}


def per_call_us(call, number=2000, repeat=7):
    times = timeit.repeat(call, number=number, repeat=repeat)
    return statistics.median(times) / number * 1e6


def main():
    print(f"{'case':<24}{'us/call':>10}")
    for mode in range(1, 8):
        fields = TYPED[mode]
        print(f"{f'mode {mode} defaults':<24}{per_call_us(lambda: molvex.calculate(mode)):>10.1f}")
        print(f"{f'mode {mode} typed':<24}"
              f"{per_call_us(lambda: molvex.calculate(mode, **fields)):>10.1f}")
    print(f"{'constants(0.15)':<24}{per_call_us(lambda: molvex.constants(0.15)):>10.1f}")
    totals = [0.5 + i / 1000 for i in range(10000)]
    for jobs in (1, None):
        row = per_call_us(lambda: molvex.batch(TM=totals, TC=0.5, jobs=jobs), number=1,
                          repeat=5) / len(totals)
        print(f"{f'batch row, jobs={jobs}':<24}{row:>10.1f}")


if __name__ == "__main__":
    main()
