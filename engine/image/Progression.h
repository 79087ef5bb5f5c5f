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
