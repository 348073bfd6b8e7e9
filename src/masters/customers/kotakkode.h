#pragma once
// The code boxes of the customer screens are the family's drop-down boxes
// (KotakPilihan); kept for code that still includes this header.
#include "masters/families/kotakpilihan.h"
