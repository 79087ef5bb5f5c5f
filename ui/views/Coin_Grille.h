#pragma once
// The corner of a table whose fixed row and column are its headers: it shows "0", as the corner
// cell of a grid numbered from 0 does.

class QTableView;

// Draws "0" in the corner button of `grille` from now on, in the font the button has.
void Montrer_Zero_Dans_Le_Coin(QTableView* grille);
