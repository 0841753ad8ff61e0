#pragma once
// Root's power to open any file whatever its mode bits, given up by the
// calling thread while this lives (capabilities are a thread's own), so a
// test run as root meets a read-only folder as an ordinary user's program
// does. Nothing changes for a user without that power.
//
//   { WithoutFileOverride asAUser; ... open files in a 0555 folder ... }

class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    unsigned m_saved[2] = {0, 0}; // the effective sets as they were
    bool m_changed = false;
};
