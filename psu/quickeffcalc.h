#pragma once
// Output power, input power and efficiency of a converter.

#include <QString>

struct EfficiencyPoint {
    double pout = 0, pin = 0;
    double eff = 0;          // percent
    bool effValid = false;   // false when Vin or Iin is not above 0
};
EfficiencyPoint efficiency(double vout, double iout, double vin, double iin);

// The display pattern of a decimals choice: "0" and, for 0..6 decimals,
// "." and that many zeros; "0" for no choice (-1).
QString decimalsPattern(int decimals);
