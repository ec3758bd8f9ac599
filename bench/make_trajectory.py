#!/usr/bin/env python3
"""Writes the benchmark trajectory: water with a small chain, 1600 atoms per
frame, as a layout-0 file (frame count; per frame the atom count, then
"x y z slot" per atom) and as standard XYZ (atom count, comment, "symbol x y
z"). 527 water molecules sit on a jittered cubic grid 3.1 A apart (the
density of liquid water), each with one hydrogen pointing at a neighbour's
oxygen, so covalent O-H bonds and H...O hydrogen bonds (1.6 to 2.2 A) both
occur; a 19-atom chain HO-C(=O)-(CH2)4-NH2 lies in a gap of the grid. Every
frame moves each molecule a little (a slow wobble plus a small thermal
jitter), so consecutive frames differ as in a molecular-dynamics run.

Usage: make_trajectory.py FOLDER [--frames N]
Writes FOLDER/trajectory.dat and FOLDER/trajectory.xyz (131 MB and 125 MB
for the 2000 frames of the default). Standard library only; the same
files every run (fixed seed).
"""

import argparse
import math
import os
import random
import sys

ATOMS = 1600
WATERS = 527
GRID = 3.1  # O-O distance, A
OH = 0.9572  # O-H bond length, A
HOH = math.radians(104.52)
SYMBOLS = {1: "H", 6: "C", 7: "N", 8: "O"}


def add(a, b, s=1.0):
    return (a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2])


def unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def chain_atoms(origin):
    """HO-C(=O)-CH2-CH2-CH2-CH2-NH2 as a planar zig-zag along x: 8 heavy atoms
    and 11 hydrogens, bond lengths and angles close to the usual ones."""
    heavy_elements = [8, 6, 6, 6, 6, 6, 7]  # O(H), C(=O), 4 x CH2, N
    step_x, step_y = 1.52 * math.sin(math.radians(55.5)), 1.52 * math.cos(math.radians(55.5))
    heavy = []
    for k, element in enumerate(heavy_elements):
        y = step_y if k % 2 else 0.0
        heavy.append((element, add(origin, (k * step_x, y, 0.0))))
    atoms = list(heavy)
    # carbonyl O on the carboxyl carbon, away from the zig-zag
    c1 = heavy[1][1]
    atoms.append((8, add(c1, (0.0, 1.21, 0.0))))
    # hydrogens: O-H, two per CH2, two on N, out of the chain plane
    atoms.append((1, add(heavy[0][1], (-0.55, -0.75, 0.0))))
    for k in range(2, 6):
        centre = heavy[k][1]
        outward = -1.0 if k % 2 == 0 else 1.0
        for side in (-1.0, 1.0):
            atoms.append((1, add(centre, (0.0, 0.63 * outward, 0.89 * side))))
    n = heavy[6][1]
    for side in (-1.0, 1.0):
        atoms.append((1, add(n, (0.45, -0.55, 0.7 * side))))
    return atoms


def water_atoms(rng):
    """527 molecules on a 9 x 9 x 7 grid minus the sites next to the chain."""
    chain_origin = (2.0 * GRID, 4.0 * GRID, 3.0 * GRID)
    chain = chain_atoms(chain_origin)
    sites = []
    for ix in range(9):
        for iy in range(9):
            for iz in range(7):
                o = (ix * GRID, iy * GRID, iz * GRID)
                near = min(
                    (o[0] - p[0]) ** 2 + (o[1] - p[1]) ** 2 + (o[2] - p[2]) ** 2 for _, p in chain
                )
                if near > 2.6 ** 2:
                    sites.append(o)
    sites = sites[:WATERS]
    if len(sites) != WATERS:
        sys.exit("make_trajectory.py: the grid holds only %d water sites" % len(sites))
    atoms = []
    for o in sites:
        o = add(o, (rng.uniform(-0.08, 0.08), rng.uniform(-0.08, 0.08), rng.uniform(-0.08, 0.08)))
        # the first hydrogen points at the next oxygen along +x (an H bond)
        # with a small tilt; the second closes the H-O-H angle
        d1 = unit((1.0, rng.uniform(-0.1, 0.1), rng.uniform(-0.1, 0.1)))
        side = unit(cross(d1, unit((rng.uniform(-1, 1), rng.uniform(-1, 1), 1.0))))
        d2 = add((d1[0] * math.cos(HOH), d1[1] * math.cos(HOH), d1[2] * math.cos(HOH)), side,
                 math.sin(HOH))
        atoms.append((8, o))
        atoms.append((1, add(o, d1, OH)))
        atoms.append((1, add(o, d2, OH)))
    return chain, atoms


def build_molecules(rng):
    """The atoms of the first frame, grouped by molecule (the chain is one)."""
    chain, waters = water_atoms(rng)
    molecules = [chain] + [waters[k:k + 3] for k in range(0, len(waters), 3)]
    assert sum(len(m) for m in molecules) == ATOMS
    return molecules


def frame_atoms(molecules, motions, jitter, frame):
    """Positions of frame `frame`: each molecule shifted by its wobble, each atom
    by a small jitter drawn afresh."""
    out = []
    for molecule, (amp, freq, phase) in zip(molecules, motions):
        t = freq * frame
        shift = (amp[0] * math.sin(t + phase[0]), amp[1] * math.sin(t + phase[1]),
                 amp[2] * math.sin(t + phase[2]))
        for element, p in molecule:
            out.append((element, p[0] + shift[0] + jitter(), p[1] + shift[1] + jitter(),
                        p[2] + shift[2] + jitter()))
    return out


def write(folder, frames):
    rng = random.Random(20240601)
    molecules = build_molecules(rng)
    motions = [((rng.uniform(0.05, 0.15), rng.uniform(0.05, 0.15), rng.uniform(0.05, 0.15)),
                rng.uniform(0.02, 0.06), (rng.uniform(0, 6.3), rng.uniform(0, 6.3),
                                          rng.uniform(0, 6.3))) for _ in molecules]
    gauss = rng.gauss

    def jitter():
        return gauss(0.0, 0.01)

    dat_path = os.path.join(folder, "trajectory.dat")
    xyz_path = os.path.join(folder, "trajectory.xyz")
    with open(dat_path, "w", encoding="ascii", newline="\n") as dat, \
            open(xyz_path, "w", encoding="ascii", newline="\n") as xyz:
        dat.write("%d\n" % frames)
        for f in range(frames):
            atoms = frame_atoms(molecules, motions, jitter, f)
            dat.write("%d\n" % ATOMS)
            dat.write("".join(" %11.6f %11.6f %11.6f %3d\n" % (x, y, z, e)
                              for e, x, y, z in atoms))
            xyz.write("%d\nwater and a chain, frame %d\n" % (ATOMS, f + 1))
            xyz.write("".join("%-2s %11.6f %11.6f %11.6f\n" % (SYMBOLS[e], x, y, z)
                              for e, x, y, z in atoms))
    return dat_path, xyz_path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="folder to write trajectory.dat and trajectory.xyz into")
    parser.add_argument("--frames", type=int, default=2000, help="number of frames (2000)")
    args = parser.parse_args()
    if args.frames < 1 or args.frames > 10000:
        sys.exit("make_trajectory.py: --frames must be 1 to 10000")
    os.makedirs(args.folder, exist_ok=True)
    for path in write(args.folder, args.frames):
        print("%s: %d bytes" % (path, os.path.getsize(path)))


if __name__ == "__main__":
    main()
