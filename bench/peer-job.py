#!/usr/bin/env python3
"""A 10-label job of the program beside the same job of gLabels, run in turn on one core.

The program prints the sample label (data/labels/sample.lbl) 10 times on the virtual printer "Tandrel
Thermal 203" with -x; gLabels (glabels-3-batch) prints 10 sheets of a label of the same size that this
script writes: a frame, two texts and a Code 128 barcode, to a PDF file. After a first run of each that
is not counted, each pair runs both, in alternating order, pinned to one core; the medians of each one's
CPU time (user + system, of the process and its children) and wall time are printed.

Usage: bench/peer-job.py <program> [pairs] [core]
gLabels is installed for this comparison only (apt-get install glabels), never by the project.
"""
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent
LABELS = 10

# The gLabels document: lengths in mm, colours as RGBA, each object with the identity transform.
PEER_LABEL = """<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Tandrel" part="sample" size="Other" width="100mm" height="150mm" description="Sample label">
    <Label-rectangle id="0" width="100mm" height="150mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="2mm"/>
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="100mm" dy="150mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-box x="2mm" y="2mm" w="96mm" h="146mm" line_width="0.5mm" line_color="0xff" fill_color="0x0"
                a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
    <Object-text x="8mm" y="10mm" w="84mm" h="10mm" justify="Left" valign="Top" auto_shrink="False"
                 a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="Sans" font_size="14" font_weight="Regular" font_italic="False" color="0xff"
            line_spacing="1">Tandrel Ltd, 1 Quay Street</Span>
    </Object-text>
    <Object-text x="8mm" y="30mm" w="84mm" h="10mm" justify="Left" valign="Top" auto_shrink="False"
                 a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="Sans" font_size="18" font_weight="Bold" font_italic="False" color="0xff"
            line_spacing="1">Parcel 000001</Span>
    </Object-text>
    <Object-barcode x="8mm" y="60mm" w="84mm" h="30mm" backend="gnu-barcode" style="Code128" text="True"
                    checksum="True" color="0xff" data="000001" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
</Glabels-document>
"""


def timed(command, environment, core):
    """CPU seconds (user + system of the command and its children) and wall seconds of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(["taskset", "-c", str(core)] + command, env=environment, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    core = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory(prefix="peer-job-") as scratch:
        folder = pathlib.Path(scratch)
        job = folder / "ten.job"
        job.write_text(f'LABEL "{REPOSITORY}/data/labels/sample.lbl","Tandrel Thermal 203"\nPRINT {LABELS}\n')
        peer_label = folder / "sample.glabels"
        peer_label.write_text(PEER_LABEL)
        # Scratch desktop folders: the runs leave the user's own untouched.
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", TANDREL_STATE_DIR=str(folder / "state"),
                           TANDREL_DOCUMENTS_DIR=str(folder / "documents"), XDG_DATA_HOME=str(folder / "data"),
                           XDG_CONFIG_HOME=str(folder / "config"), XDG_STATE_HOME=str(folder / "xdg-state"),
                           XDG_CACHE_HOME=str(folder / "cache"))
        runs = {
            "tandrel": [program, "-x", str(job)],
            "gLabels": ["glabels-3-batch", "-s", str(LABELS), "-o", str(folder / "peer.pdf"), str(peer_label)],
        }
        # A first run of each, not counted, makes its settings and fills the file cache.
        for command in runs.values():
            timed(command, environment, core)
        times = {name: [] for name in runs}
        for pair in range(pairs):
            order = list(runs) if pair % 2 == 0 else list(reversed(runs))
            for name in order:
                times[name].append(timed(runs[name], environment, core))
    for name, samples in times.items():
        cpu = statistics.median(s[0] for s in samples)
        wall = statistics.median(s[1] for s in samples)
        print(f"{name}: {LABELS} labels, {pairs} runs on core {core}: median CPU {cpu * 1000:.0f} ms, "
              f"wall {wall * 1000:.0f} ms")
    ours = statistics.median(s[0] for s in times["tandrel"])
    peer = statistics.median(s[0] for s in times["gLabels"])
    print(f"tandrel / gLabels CPU: {ours / peer:.2f}")


if __name__ == "__main__":
    main()
