#!/usr/bin/python3
"""The peers of bench/Bench_Operations: the same operations on the same scene, with numpy and
OpenCV (Debian's python3-numpy and python3-opencv), doing the same work as ours: read the
channel files from the page cache, compute, and where ours makes a derived channel, count its
histogram and write it to a file of its own. Like ours, every operation but the TIFF write (one
call of OpenCV) runs by blocks of rows on every core: numpy and OpenCV release the GIL in their
loops, and the files are read and written by block with pread and pwrite.

    pairs.py SCENE.KD2 PARAMS.json OPERATION

prints one JSON object per peer of the operation: {"pair": ..., "secondes": ..., "cpu": ...},
"cpu" being the process's CPU time over the same span (every thread), so cpu / secondes is the
number of cores the peer kept busy. PARAMS.json comes from Bench_Operations --parametres.
"""

import json
import os
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import cv2
import numpy as np

FILS = os.cpu_count() or 1
POOL = ThreadPoolExecutor(FILS)


class Scene:
    def __init__(self, chemin, p):
        self.base = chemin[:-4]
        self.h, self.w = p["hauteur"], p["largeur"]
        self.fd = {}

    def canal(self, k):
        """Channel k (1-based), empty, and the descriptor of its file."""
        if k not in self.fd:
            self.fd[k] = os.open(self.base + ".CN%d" % k, os.O_RDONLY)
        return self.fd[k]

    def lire(self, k, tableau, debut, fin):
        """Rows debut .. fin - 1 of channel k into the same rows of `tableau` (h x w)."""
        vue = memoryview(tableau.reshape(-1))[debut * self.w:fin * self.w]
        os.preadv(self.canal(k), [vue], debut * self.w)


def blocs(h, w):
    n = max(1, min(h, max(4 * FILS, h * w >> 17)))
    bornes = [h * i // n for i in range(n + 1)]
    return [(bornes[i], bornes[i + 1]) for i in range(n) if bornes[i] < bornes[i + 1]]


def par_blocs(h, w, fonction):
    """fonction(debut, fin) over row blocks of about 2^17 pixels on every core; the results."""
    return list(POOL.map(lambda b: fonction(*b), blocs(h, w)))


def composite(p, s, sortie):
    h, w = s.h, s.w
    r, v, b = (np.empty((h, w), np.uint8) for _ in range(3))
    image = np.empty((h, w, 3), np.uint8)

    def bloc(debut, fin):
        for k, t in ((3, r), (2, v), (1, b)):
            s.lire(k, t, debut, fin)
        cv2.merge([b[debut:fin], v[debut:fin], r[debut:fin]], dst=image[debut:fin])

    par_blocs(h, w, bloc)
    return {"cv2.merge": image}


def canal_derive(s, sortie, calcul, canaux):
    """A derived channel by blocks: its values, their histogram, its file."""
    h, w = s.h, s.w
    entrees = {k: np.empty((h, w), np.uint8) for k in canaux}
    o = np.empty((h, w), np.uint8)
    fd = os.open(sortie, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)

    def bloc(debut, fin):
        for k, t in entrees.items():
            s.lire(k, t, max(0, debut - 1), min(h, fin + 1))
        calcul(entrees, o, debut, fin)
        os.pwrite(fd, memoryview(o.reshape(-1))[debut * w:fin * w], debut * w)
        return cv2.calcHist([o[debut:fin]], [0], None, [256], [0, 256])

    hist = sum(par_blocs(h, w, bloc))
    os.close(fd)
    return o, hist


def ndvi(p, s, sortie):
    a, b = p["canal_rouge"], p["canal_pir"]

    def calcul(e, o, debut, fin):
        # ((b - a) / (b + a) + 1) x 127.5 is 255 b / (a + b); OpenCV's integer divide rounds and
        # gives 0 where a + b = 0.
        x, y = e[a][debut:fin], e[b][debut:fin]
        somme = cv2.add(x, y, dtype=cv2.CV_16U)
        numerateur = cv2.multiply(y, 255, dtype=cv2.CV_16U)
        cv2.divide(numerateur, somme, dst=o[debut:fin], dtype=cv2.CV_8U)

    return {"cv2 divide": canal_derive(s, sortie, calcul, [a, b])}


def filtre(p, s, sortie):
    f = p["filtre"]
    k = f["canal"] + 1
    noyau = np.array(f["noyau"], dtype=np.float32).reshape(3, 3) / f["diviseur"]

    def calcul(e, o, debut, fin):
        # The block with the rows around it, the image's own edges replicated; rounded and
        # saturated to 8 bits in the same call (ours truncates: the same work).
        haut, bas = max(0, debut - 1), min(s.h, fin + 1)
        r = cv2.filter2D(e[k][haut:bas], -1, noyau, delta=f["decalage"], borderType=cv2.BORDER_REPLICATE)
        o[debut:fin] = r[debut - haut:debut - haut + fin - debut]

    return {"cv2.filter2D": canal_derive(s, sortie, calcul, [k])}


def lire_six(s):
    canaux = [np.empty((s.h, s.w), np.uint8) for _ in range(6)]

    def bloc(debut, fin):
        for k in range(6):
            s.lire(k + 1, canaux[k], debut, fin)

    par_blocs(s.h, s.w, bloc)
    return canaux


def histogrammes_paires(p, s, sortie):
    canaux = lire_six(s)
    paires = [(a, b) for a in range(6) for b in range(a, 6)]
    # The 21 pairs a <= b, on every core; the reverse pairs are the transposes.
    tables = list(POOL.map(lambda ab: cv2.calcHist([canaux[ab[0]], canaux[ab[1]]], [0, 1], None, [256, 256],
                                                   [0, 256, 0, 256]), paires))
    return {"cv2.calcHist x %d fils" % FILS: tables}


# Position of the lowest set bit of a power of two below 2^32 (de Bruijn).
DEBRUIJN = np.uint32(0x077CB531)
TABLE_DEBRUIJN = np.zeros(32, dtype=np.uint8)
for i in range(32):
    TABLE_DEBRUIJN[((1 << i) * 0x077CB531 & 0xFFFFFFFF) >> 27] = i


def classification(s, classer):
    """Every block read, classified into colours, its classes counted."""
    canaux = [np.empty((s.h, s.w), np.uint8) for _ in range(6)]
    image = np.empty((s.h, s.w, 3), np.uint8)

    def bloc(debut, fin):
        for k in range(6):
            s.lire(k + 1, canaux[k], debut, fin)
        return classer([c[debut:fin] for c in canaux], image[debut:fin])

    hist = sum(par_blocs(s.h, s.w, bloc))
    return image, hist


def hypercube(p, s, sortie):
    classes = p["classes"]
    # Per channel and value the set of classes whose box holds it, bit 20 for "none".
    masques = np.zeros((6, 256), dtype=np.uint32)
    v = np.arange(256)
    for k, c in enumerate(classes):
        for m, (inf, sup) in enumerate(c["bornes"]):
            masques[m, ((v >= inf) & ((v < sup) | ((sup == 255) & (v == 255))))] |= np.uint32(1 << k)
    masques |= np.uint32(1 << 20)
    couleurs = np.zeros((21, 3), dtype=np.uint8)
    for k, c in enumerate(classes):
        couleurs[k] = c["couleur"][::-1]

    def classer(canaux, sortie_bloc):
        m = masques[0][canaux[0]]
        for c in range(1, 6):
            m &= masques[c][canaux[c]]
        bas = m & (~m + np.uint32(1))
        bit = TABLE_DEBRUIJN[(bas * DEBRUIJN) >> np.uint32(27)]
        sortie_bloc[...] = couleurs[bit]
        return np.bincount(bit.ravel(), minlength=21)

    return {"numpy tables de bits x %d fils" % FILS: classification(s, classer)}


def max_vraisemblance(p, s, sortie):
    classes = p["classes"]
    K = len(classes)
    mu = np.array([c["mu"] for c in classes], dtype=np.float32)
    inv_sigma = 1 / np.array([c["sigma"] for c in classes], dtype=np.float32)
    matrices = np.array([c["matrice"] for c in classes], dtype=np.float32)
    log_c = np.log(np.array([c["constante"] for c in classes], dtype=np.float64)).astype(np.float32)
    seuil2 = np.float32(p["demi_seuil"] ** 2)
    couleurs = np.zeros((K + 1, 3), dtype=np.uint8)
    for k, c in enumerate(classes):
        couleurs[k + 1] = c["couleur"][::-1]
    local = threading.local()

    def classer(canaux, sortie_bloc):
        # Channel-major, every step in place into buffers of the thread (no temporary).
        x = np.stack([c.ravel() for c in canaux]).astype(np.float32)
        n = x.shape[1]
        if getattr(local, "n", 0) < n:
            local.n = n
            local.d, local.e, local.t = (np.empty((6, n), np.float32) for _ in range(3))
            local.z2, local.q = np.empty(n, np.float32), np.empty(n, np.float32)
            local.m, local.m2 = np.empty(n, bool), np.empty(n, bool)
        d, e, t = local.d[:, :n], local.e[:, :n], local.t[:, :n]
        z2, q, m, m2 = local.z2[:n], local.q[:n], local.m[:n], local.m2[:n]
        meilleure = np.full(n, -np.inf, np.float32)
        classe = np.zeros(n, np.uint8)
        for k in range(K):
            np.subtract(x, mu[k][:, None], out=d)
            np.multiply(d, inv_sigma[k][:, None], out=e)
            np.einsum("ij,ij->j", e, e, out=z2)
            np.matmul(matrices[k], d, out=t)
            np.einsum("ij,ij->j", t, d, out=q)      # the Mahalanobis form
            np.multiply(q, np.float32(-0.5), out=q)
            np.add(q, log_c[k], out=q)              # the log-density
            np.less(z2, seuil2, out=m)
            np.greater(q, meilleure, out=m2)
            np.logical_and(m, m2, out=m)
            np.copyto(meilleure, q, where=m)
            classe[m] = k + 1
        sortie_bloc[...] = couleurs[classe].reshape(sortie_bloc.shape)
        return np.bincount(classe, minlength=K + 1)

    return {"numpy float32 forme quadratique x %d fils" % FILS: classification(s, classer)}


OPERATIONS = {
    "Composite": composite,
    "NDVI": ndvi,
    "Filtre": filtre,
    "Histogrammes_Paires": histogrammes_paires,
    "Hypercube": hypercube,
    "Max_Vraisemblance": max_vraisemblance,
}


def main():
    chemin, parametres, operation = sys.argv[1:4]
    with open(parametres) as f:
        p = json.load(f)
    s = Scene(chemin, p)
    dossier = tempfile.mkdtemp(prefix="kaldo-pairs-")
    sortie = os.path.join(dossier, "sortie.bin")
    try:
        if operation == "Ecriture_TIFF":
            # The composite made before the clock starts; only the write is timed.
            (bgr,) = composite(p, s, sortie).values()
            nom = os.path.join(dossier, "composite.tif")
            debut, cpu = time.perf_counter(), time.process_time()
            cv2.imwrite(nom, bgr, [cv2.IMWRITE_TIFF_COMPRESSION, 1])
            fin, cpu_fin = time.perf_counter(), time.process_time()
            print(json.dumps({"pair": "cv2.imwrite (sans compression)", "secondes": fin - debut, "cpu": cpu_fin - cpu}))
            return
        debut, cpu = time.perf_counter(), time.process_time()
        resultats = OPERATIONS[operation](p, s, sortie)
        fin, cpu_fin = time.perf_counter(), time.process_time()
        for nom in resultats:
            print(json.dumps({"pair": nom, "secondes": fin - debut, "cpu": cpu_fin - cpu}))
    finally:
        for nom in os.listdir(dossier):
            os.remove(os.path.join(dossier, nom))
        os.rmdir(dossier)


if __name__ == "__main__":
    main()
