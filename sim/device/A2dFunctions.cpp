/*
 * Answers the converter's size queries with constants; no state is involved.
 */
#include "device/A2dFunctions.h"

short a2d_num_chans()
{
    return 24;
}

short a2d_num_grounds()
{
    return 8;
}
