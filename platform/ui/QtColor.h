#pragma once
// A colour of the class library (0x00BBGGRR, or a system colour) as Qt paints it.

#include <QColor>

#include "platform/classes/TColor.h"

QColor ToQColor(TColor color);
