#pragma once
// A clock that stands still (or moves only when told, as ManualClock) and
// counts how often its tick was read: the port reads it once for each
// piece it takes from the line, to stamp it, so a test can tell that a
// piece was taken while the window was busy (an alert open, a pause).
//
//   const int before = clock.reads();
//   sim.sendRaw("!0012a\r");
//   QTRY_VERIFY(clock.reads() > before);   // the port has it, stamped

#include "common/clock.h"

class StampingClock : public ManualClock {
public:
    using ManualClock::ManualClock;
    qint64 tickMs() const override
    {
        ++m_reads;
        return ManualClock::tickMs();
    }
    int reads() const { return m_reads; }

private:
    mutable int m_reads = 0;
};
