#pragma once
// How a long operation reports its advance without knowing the window that shows it.
// Builders call Position once per image line; the application's implementation moves the
// progress bar and lets it repaint.

class Progression {
public:
    virtual ~Progression() = default;
    virtual void Position(int position) = 0;
};

// For callers that show nothing (tests, the command-line tool).
class Progression_Muette final : public Progression {
public:
    void Position(int) override {}
};

// Hands the positions on moved by `decalage`: for a step of an operation whose bar spans several
// passes over the lines.
class Progression_Decalee final : public Progression {
public:
    Progression_Decalee(Progression& suite, int decalage) : Suite(suite), Decalage(decalage) {}
    void Position(int position) override { Suite.Position(Decalage + position); }

private:
    Progression& Suite;
    int Decalage;
};
