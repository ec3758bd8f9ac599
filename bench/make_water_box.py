#!/usr/bin/env python3
"""Writes a box of water for the benchmarks of large frames, as a layout-0
file (frame count; per frame the atom count, then "x y z slot" per atom,
the lines of make_trajectory.py: " %11.6f %11.6f %11.6f %3d").

The molecules sit on a jittered cubic grid 3.1 A apart (the density of
liquid water), filled plane by plane; each has its first hydrogen pointing
at the next oxygen along +x, so covalent O-H bonds and H...O hydrogen bonds
(1.6 to 2.2 A) both occur throughout, as in make_trajectory.py. When the
atom count is not a multiple of three, sodium ions (slot 11) make up the
rest, in the grid's next places. Every frame moves each molecule a little (a
slow wobble plus a small thermal jitter of every atom), so consecutive
frames differ as in a molecular-dynamics run.

Usage: make_water_box.py FILE [--atoms N] [--frames F]
(default 100000 atoms, 100 frames: 33,333 waters and one ion, 4,100,007
bytes per frame, 410,000,704 bytes in all). Standard library only; the same file every run (fixed
seed).
"""

import argparse
import math
import random
import sys

GRID = 3.1  # O-O distance, A
OH = 0.9572  # O-H bond length, A
HOH = math.radians(104.52)
LINE = " %11.6f %11.6f %11.6f %3d\n"


def unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def molecules(atoms, rng):
    """(element, x, y, z) lists, one per molecule or ion, on the grid."""
    waters, ions = divmod(atoms, 3)
    sites = waters + ions
    side = max(1, int(math.ceil(sites ** (1.0 / 3.0))))
    out = []
    for k in range(sites):
        o = (GRID * (k % side) + rng.uniform(-0.08, 0.08),
             GRID * (k // side % side) + rng.uniform(-0.08, 0.08),
             GRID * (k // (side * side)) + rng.uniform(-0.08, 0.08))
        if k >= waters:
            out.append([(11,) + o])
            continue
        d1 = unit((1.0, rng.uniform(-0.1, 0.1), rng.uniform(-0.1, 0.1)))
        side_dir = unit(cross(d1, unit((rng.uniform(-1, 1), rng.uniform(-1, 1), 1.0))))
        c, s = math.cos(HOH), math.sin(HOH)
        d2 = (d1[0] * c + side_dir[0] * s, d1[1] * c + side_dir[1] * s, d1[2] * c + side_dir[2] * s)
        out.append([(8,) + o,
                    (1, o[0] + OH * d1[0], o[1] + OH * d1[1], o[2] + OH * d1[2]),
                    (1, o[0] + OH * d2[0], o[1] + OH * d2[1], o[2] + OH * d2[2])])
    return out


def write(path, atoms, frames):
    rng = random.Random(20240705)
    mols = molecules(atoms, rng)
    motions = [((rng.uniform(0.05, 0.15), rng.uniform(0.05, 0.15), rng.uniform(0.05, 0.15)),
                rng.uniform(0.05, 0.3),
                (rng.uniform(0, 6.3), rng.uniform(0, 6.3), rng.uniform(0, 6.3))) for _ in mols]
    uniform = rng.uniform
    with open(path, "w") as out:
        out.write("%d\n" % frames)
        for f in range(frames):
            lines = ["%d\n" % atoms]
            for molecule, (amp, freq, phase) in zip(mols, motions):
                t = freq * f
                sx = amp[0] * math.sin(t + phase[0])
                sy = amp[1] * math.sin(t + phase[1])
                sz = amp[2] * math.sin(t + phase[2])
                for e, x, y, z in molecule:
                    lines.append(LINE % (x + sx + uniform(-0.01, 0.01), y + sy + uniform(-0.01, 0.01),
                                         z + sz + uniform(-0.01, 0.01), e))
            out.write("".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("file")
    parser.add_argument("--atoms", type=int, default=100000)
    parser.add_argument("--frames", type=int, default=100)
    args = parser.parse_args()
    if args.atoms < 1 or args.frames < 1:
        sys.exit("make_water_box.py: --atoms and --frames need a whole number of at least 1")
    write(args.file, args.atoms, args.frames)


if __name__ == "__main__":
    main()
