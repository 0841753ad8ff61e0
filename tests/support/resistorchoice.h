#pragma once
// Choosing a value in the resistor picker as a user does: the series
// first, then one of its values, in the picker's one list. A hook for the
// ModalAnswer that then presses the picker's button:
//
//   ModalAnswer a("OKButton");
//   a.setBeforePress(chooseValue("R=1%", "  4,750"));
//   ... the double click that opens the picker ...

#include <QString>

#include <functional>

class QWidget;

// The test program stops, naming it, when the picker lacks the series or
// the value: a row must not pass on a choice that was never made.
std::function<void(QWidget*)> chooseValue(const QString& group, const QString& entry);
