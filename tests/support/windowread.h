#pragma once
// Waiting until a window has read what a board sent, for windows that are
// not on a ControllerBench (which has settle() for this).
//
//   sim.send("!0031,10\r");
//   waitUntilRead(w.serial, sim);          // then check what the window shows
//
// The serial controller counts the characters it took from the port; its
// data event has handed them to process() by the time the count shows
// them. `before` is what the board had sent when the window's port was
// chosen (0 for a board that only answers). Bytes the board has queued
// count; bytes it has not sent yet (a reply it delays, later pieces of a
// split one) do not: wait on the window's result first where they matter.

#include "support/boardsim.h"

#include "common/serialcontroller.h"

#include <QTest>

inline void waitUntilRead(const SerialController& serial, const BoardSimulator& sim, qint64 before = 0)
{
    // Bytes still queued at the board (the line was full) count as sent.
    QTRY_COMPARE_WITH_TIMEOUT(serial.received(), sim.sentBytes() + sim.pending() - before, 20000);
}
