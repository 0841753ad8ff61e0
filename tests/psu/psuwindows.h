#pragma once
// Reaching the boxes of the power-supply windows.

#include "support/typing.h"

#include "common/designtool.h"
#include "common/formbuilder.h"

inline QLineEdit* spec(DesignTool& w, int i)
{
    return boxNamed(w, arrayName("spec", i));
}
