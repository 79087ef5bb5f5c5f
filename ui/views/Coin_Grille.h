#pragma once
// Tables whose fixed row and column are their headers: every cell of one size, and a corner that
// shows "0", as the corner cell of a grid numbered from 0 does.

class QTableView;

// Every cell `largeur` x `hauteur`, set once so that nothing is measured whatever the table's
// size; the fixed row is `hauteur` high and the fixed column `largeur_fixe` wide.
void Fixer_Cellules(QTableView* grille, int largeur, int hauteur, int largeur_fixe);

// Draws "0" in the corner button of `grille` from now on, in the font the button has.
void Montrer_Zero_Dans_Le_Coin(QTableView* grille);
