#!/usr/bin/python3
"""Runs our operations (Bench_Operations) and their peers (pairs.py) interleaved on one scene per
size, each as a process of its own, and prints a table of medians and ratios per size.

    comparer.py --bench BENCH_OPERATIONS --scenes DIR --tailles 1000,4000 [--repetitions 3]
                [--operations Composite,NDVI] [--avant BENCH_OPERATIONS_D_AVANT]

Each repetition runs, operation after operation, ours then the peers, so that a busy moment of
a shared machine falls on both sides alike; the medians over the repetitions are compared.
--avant adds an earlier build of ours to each round, for a before and after in the same run.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))

OPERATIONS = [
    ("Composite", "composition colorée (lire 3 canaux, entrelacer)"),
    ("NDVI", "canal NDVI"),
    ("Filtre", "filtre 3 x 3"),
    ("Histogrammes_Paires", "36 histogrammes bidirectionnels"),
    ("Hypercube", "hypercube, 6 canaux x 20 classes"),
    ("Max_Vraisemblance", "maximum de vraisemblance, 6 canaux x 20 classes"),
    ("Ecriture_TIFF", "écriture TIFF 3 bandes"),
]


def charge():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def notre_mesure(bench, scene, operation):
    sortie = subprocess.run([bench, "--scene=" + scene, "--benchmark_filter=^%s/" % operation,
                             "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    b = json.loads(sortie)["benchmarks"][0]
    if b.get("error_occurred"):
        raise RuntimeError("%s : %s" % (operation, b.get("error_message")))
    facteur = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
    return {"secondes": b["real_time"] * facteur, "cpu": b["cpu_time"] * facteur, "memoire": b.get("memoire_Mo", 0)}


def mesures_pairs(scene, parametres, operation):
    env = dict(os.environ)
    # The machine's OpenBLAS settings slow a current numpy; the peers thread by blocks themselves.
    env.pop("OPENBLAS_CORETYPE", None)
    env.pop("OPENBLAS_L2_SIZE", None)
    env["OPENBLAS_NUM_THREADS"] = "1"
    sortie = subprocess.run(["/usr/bin/python3", os.path.join(ICI, "pairs.py"), scene, parametres, operation],
                            check=True, capture_output=True, text=True, env=env).stdout
    return [json.loads(l) for l in sortie.splitlines() if l.strip()]


def texte(s):
    return "%.3f s" % s if s >= 0.01 else "%.1f ms" % (s * 1000)


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--bench", required=True)
    a.add_argument("--scenes", required=True)
    a.add_argument("--tailles", default="1000,4000,10980")
    a.add_argument("--repetitions", type=int, default=3)
    a.add_argument("--operations", default=",".join(o for o, _ in OPERATIONS))
    a.add_argument("--avant", default="")
    args = a.parse_args()
    choisies = args.operations.split(",")
    for taille in args.tailles.split(","):
        scene = os.path.join(args.scenes, "S%s.KD2" % taille)
        parametres = os.path.join(args.scenes, "S%s.json" % taille)
        subprocess.run([args.bench, "--scene=" + scene, "--parametres=" + parametres], check=True)
        nous = {o: [] for o in choisies}
        avant = {o: [] for o in choisies}
        eux = {o: {} for o in choisies}
        charge_avant = charge()
        for r in range(args.repetitions):
            for o in choisies:
                if args.avant:
                    avant[o].append(notre_mesure(args.avant, scene, o))
                nous[o].append(notre_mesure(args.bench, scene, o))
                for m in mesures_pairs(scene, parametres, o):
                    eux[o].setdefault(m["pair"], []).append(m)
            print("  %s² : répétition %d/%d faite (charge %s)" % (taille, r + 1, args.repetitions, charge()),
                  file=sys.stderr, flush=True)
        print("\n### %s x %s x 6, médianes de %d, charge avant %s, après %s\n" %
              (taille, taille, args.repetitions, charge_avant, charge()))
        print("| opération | %sKALDO 2 | cœurs | mémoire max | pair le plus rapide | pair | cœurs | KALDO / pair |" %
              ("avant | cœurs | mémoire max | " if args.avant else ""))
        print("|---|---|---|---|---|---|---|---|%s" % ("---|---|---|" if args.avant else ""))
        for o, libelle in OPERATIONS:
            if o not in choisies:
                continue
            t = statistics.median(m["secondes"] for m in nous[o])
            c = statistics.median(m["cpu"] / m["secondes"] for m in nous[o] if m["secondes"] > 0)
            mem = statistics.median(m["memoire"] for m in nous[o])
            meilleur = None
            for nom, ms in eux[o].items():
                tp = statistics.median(m["secondes"] for m in ms)
                cp = statistics.median(m["cpu"] / m["secondes"] for m in ms if m["secondes"] > 0)
                if meilleur is None or tp < meilleur[1]:
                    meilleur = (nom, tp, cp)
            rapport = t / meilleur[1]
            sens = "%.2f x plus lent" % rapport if rapport > 1 else "%.2f x plus rapide" % (1 / rapport)
            colonnes_avant = ""
            if args.avant:
                ta = statistics.median(m["secondes"] for m in avant[o])
                ca = statistics.median(m["cpu"] / m["secondes"] for m in avant[o] if m["secondes"] > 0)
                ma = statistics.median(m["memoire"] for m in avant[o])
                colonnes_avant = "%s | %.1f | %.0f Mo | " % (texte(ta), ca, ma)
            print("| %s | %s%s | %.1f | %.0f Mo | %s | %s | %.1f | %.3f (%s) |" %
                  (libelle, colonnes_avant, texte(t), c, mem, texte(meilleur[1]), meilleur[0], meilleur[2], rapport, sens))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
