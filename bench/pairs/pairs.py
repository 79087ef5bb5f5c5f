#!/usr/bin/python3
"""The peers of bench/Bench_Operations: the same operations on the same scene, with numpy and
OpenCV (Debian's python3-numpy and python3-opencv), doing the same work as ours: read the
channel files from the page cache, compute, and where ours makes a derived channel, count its
histogram and write it to a file of its own.

    pairs.py SCENE.KD2 PARAMS.json OPERATION

prints one JSON object per peer of the operation: {"pair": ..., "secondes": ..., "cpu": ...},
"cpu" being the process's CPU time over the same span (every thread), so cpu / secondes is the
number of cores the peer kept busy. PARAMS.json comes from Bench_Operations --parametres.
"""

import json
import os
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import cv2
import numpy as np

FILS = os.cpu_count() or 1


def canal(scene, k, n_pixels):
    """Channel k (1-based) of the set: a headerless file of n_pixels bytes."""
    return np.fromfile(scene[:-4] + ".CN%d" % k, dtype=np.uint8, count=n_pixels)


def par_blocs(n_lignes, largeur, fonction):
    """fonction(debut, fin) over row blocks of about 2^18 pixels (at least 4 per core) on every
    core; numpy and OpenCV release the GIL in their loops."""
    blocs = max(1, min(n_lignes, max(4 * FILS, n_lignes * largeur >> 18)))
    bornes = [n_lignes * i // blocs for i in range(blocs + 1)]
    with ThreadPoolExecutor(FILS) as pool:
        list(pool.map(lambda i: fonction(bornes[i], bornes[i + 1]), range(blocs)))


def composite(p, scene, sortie):
    n = p["largeur"] * p["hauteur"]
    h, w = p["hauteur"], p["largeur"]
    r, v, b = (canal(scene, k, n).reshape(h, w) for k in (3, 2, 1))
    return {"cv2.merge": cv2.merge([b, v, r])}


def ndvi(p, scene, sortie):
    n = p["largeur"] * p["hauteur"]
    h, w = p["hauteur"], p["largeur"]
    a = canal(scene, p["canal_rouge"], n).reshape(h, w)
    b = canal(scene, p["canal_pir"], n).reshape(h, w)
    # ((b - a) / (b + a) + 1) x 127.5 is 255 b / (a + b); OpenCV's integer divide rounds and
    # gives 0 where a + b = 0.
    somme = cv2.add(a, b, dtype=cv2.CV_16U)
    numerateur = cv2.multiply(b, 255, dtype=cv2.CV_16U)
    o = cv2.divide(numerateur, somme, dtype=cv2.CV_8U)
    hist = cv2.calcHist([o], [0], None, [256], [0, 256])
    o.tofile(sortie)
    return {"cv2 divide": (o, hist)}


def filtre(p, scene, sortie):
    n = p["largeur"] * p["hauteur"]
    h, w = p["hauteur"], p["largeur"]
    f = p["filtre"]
    src = canal(scene, f["canal"] + 1, n).reshape(h, w)
    noyau = np.array(f["noyau"], dtype=np.float32).reshape(3, 3) / f["diviseur"]
    # Saturated and rounded to 8 bits in the same call (ours truncates: the same work).
    o = cv2.filter2D(src, -1, noyau, delta=f["decalage"], borderType=cv2.BORDER_REPLICATE)
    hist = cv2.calcHist([o], [0], None, [256], [0, 256])
    o.tofile(sortie)
    return {"cv2.filter2D": (o, hist)}


def histogrammes_paires(p, scene, sortie):
    n = p["largeur"] * p["hauteur"]
    h, w = p["hauteur"], p["largeur"]
    canaux = [canal(scene, k, n).reshape(h, w) for k in range(1, 7)]
    paires = [(a, b) for a in range(6) for b in range(a, 6)]
    # The 21 pairs a <= b, on every core; the reverse pairs are the transposes.
    with ThreadPoolExecutor(FILS) as pool:
        tables = list(pool.map(lambda ab: cv2.calcHist([canaux[ab[0]], canaux[ab[1]]], [0, 1], None, [256, 256],
                                                       [0, 256, 0, 256]), paires))
    return {"cv2.calcHist x %d fils" % FILS: tables}


def lire_six(p, scene):
    n = p["largeur"] * p["hauteur"]
    return [canal(scene, k, n).reshape(p["hauteur"], p["largeur"]) for k in range(1, 7)]


# Position of the lowest set bit of a power of two below 2^32 (de Bruijn).
DEBRUIJN = np.uint32(0x077CB531)
TABLE_DEBRUIJN = np.zeros(32, dtype=np.uint8)
for i in range(32):
    TABLE_DEBRUIJN[((1 << i) * 0x077CB531 & 0xFFFFFFFF) >> 27] = i


def hypercube(p, scene, sortie):
    canaux = lire_six(p, scene)
    h, w = p["hauteur"], p["largeur"]
    classes = p["classes"]
    # Per channel and value the set of classes whose box holds it, bit 20 for "none".
    masques = np.zeros((6, 256), dtype=np.uint32)
    for k, c in enumerate(classes):
        for m, (inf, sup) in enumerate(c["bornes"]):
            v = np.arange(256)
            masques[m, ((v >= inf) & ((v < sup) | ((sup == 255) & (v == 255))))] |= np.uint32(1 << k)
    masques |= np.uint32(1 << 20)
    couleurs = np.zeros((21, 3), dtype=np.uint8)
    for k, c in enumerate(classes):
        couleurs[k] = c["couleur"][::-1]
    image = np.empty((h, w, 3), dtype=np.uint8)
    hist = np.zeros((FILS * 4, 21), dtype=np.int64)

    def bloc(debut, fin):
        m = masques[0][canaux[0][debut:fin]]
        for c in range(1, 6):
            m &= masques[c][canaux[c][debut:fin]]
        bas = m & (~m + np.uint32(1))
        bit = TABLE_DEBRUIJN[(bas * DEBRUIJN) >> np.uint32(27)]
        image[debut:fin] = couleurs[bit]
        hist[debut * hist.shape[0] // h] += np.bincount(bit.ravel(), minlength=21)

    par_blocs(h, w, bloc)
    return {"numpy tables de bits x %d fils" % FILS: (image, hist.sum(0))}


def max_vraisemblance(p, scene, sortie):
    canaux = lire_six(p, scene)
    h, w = p["hauteur"], p["largeur"]
    classes = p["classes"]
    mu = np.array([c["mu"] for c in classes], dtype=np.float32)
    inv_sigma = 1 / np.array([c["sigma"] for c in classes], dtype=np.float32)
    matrices = np.array([c["matrice"] for c in classes], dtype=np.float32)
    log_c = np.log(np.array([c["constante"] for c in classes], dtype=np.float64)).astype(np.float32)
    seuil2 = np.float32(p["demi_seuil"] ** 2)
    couleurs = np.zeros((21, 3), dtype=np.uint8)
    for k, c in enumerate(classes):
        couleurs[k + 1] = c["couleur"][::-1]
    image = np.empty((h, w, 3), dtype=np.uint8)
    hist = np.zeros((FILS * 4, 21), dtype=np.int64)

    def bloc(debut, fin):
        # Channel-major, so that every step runs over contiguous rows of values.
        x = np.stack([c[debut:fin].ravel() for c in canaux]).astype(np.float32)
        meilleure = np.full(x.shape[1], -np.inf, dtype=np.float32)
        classe = np.zeros(x.shape[1], dtype=np.uint8)
        for k in range(len(classes)):
            d = x - mu[k][:, None]
            e = d * inv_sigma[k][:, None]
            z2 = np.einsum("ij,ij->j", e, e)
            q = np.einsum("ij,ij->j", matrices[k] @ d, d)
            ld = log_c[k] - np.float32(0.5) * q
            mieux = (z2 < seuil2) & (ld > meilleure)
            np.copyto(meilleure, ld, where=mieux)
            classe[mieux] = k + 1
        image[debut:fin] = couleurs[classe].reshape(fin - debut, w, 3)
        hist[debut * hist.shape[0] // h] += np.bincount(classe, minlength=21)

    par_blocs(h, w, bloc)
    return {"numpy float32 forme quadratique x %d fils" % FILS: (image, hist.sum(0))}


def ecriture_tiff(p, scene, sortie):
    """The composite made before the clock starts; only the write is timed."""
    return {"cv2.imwrite": sortie}


OPERATIONS = {
    "Composite": composite,
    "NDVI": ndvi,
    "Filtre": filtre,
    "Histogrammes_Paires": histogrammes_paires,
    "Hypercube": hypercube,
    "Max_Vraisemblance": max_vraisemblance,
    "Ecriture_TIFF": ecriture_tiff,
}


def main():
    scene, parametres, operation = sys.argv[1:4]
    with open(parametres) as f:
        p = json.load(f)
    dossier = tempfile.mkdtemp(prefix="kaldo-pairs-")
    sortie = os.path.join(dossier, "sortie.bin")
    try:
        if operation == "Ecriture_TIFF":
            (bgr,) = composite(p, scene, sortie).values()
            nom = os.path.join(dossier, "composite.tif")
            debut, cpu = time.perf_counter(), time.process_time()
            cv2.imwrite(nom, bgr, [cv2.IMWRITE_TIFF_COMPRESSION, 1])
            fin, cpu_fin = time.perf_counter(), time.process_time()
            print(json.dumps({"pair": "cv2.imwrite (sans compression)", "secondes": fin - debut, "cpu": cpu_fin - cpu}))
            return
        debut, cpu = time.perf_counter(), time.process_time()
        resultats = OPERATIONS[operation](p, scene, sortie)
        fin, cpu_fin = time.perf_counter(), time.process_time()
        for nom in resultats:
            print(json.dumps({"pair": nom, "secondes": fin - debut, "cpu": cpu_fin - cpu}))
    finally:
        for nom in os.listdir(dossier):
            os.remove(os.path.join(dossier, nom))
        os.rmdir(dossier)


if __name__ == "__main__":
    main()
