#pragma once
// One call at the start of a program that loads GDAL (see the source file for why).
void Un_Seul_Fil_Blas();
