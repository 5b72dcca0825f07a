#pragma once

// The fixed sizes of the simulated A/D converter, as the OS layer reports
// them to the instrument software.

// The number of input channels: 24, numbered 0 to 23.
short a2d_num_chans();
// The number of grounds: 8, numbered 0 to 7.
short a2d_num_grounds();
