#pragma once

#include <vector>

#include "device/instruments/A2dStruct.h"

// The A/D functions of the device's OS layer (language thread): the fixed
// sizes of the simulated converter, and the set-ups that programs build and
// hand to it. They reach the converter through the thread object
// (TheQELThread); without one, set-ups can still be built but nothing is
// sampled and every count reads 0.

// The number of input channels: 24, numbered 0 to 23.
short a2d_num_chans();
// The number of grounds: 8, numbered 0 to 7.
short a2d_num_grounds();

// A new empty set-up, which the caller owns; the argument is not used.
a2d_struct* a2d_open(a2d_struct* unused);
// Deletes a set-up, which the converter forgets first when it is its
// current one; null is ignored.
void a2d_close(a2d_struct* setup);
// 0 done, 1 refused.
short a2d_group_def(a2d_struct* setup, short group, float period, short firstCount, short secondCount,
                    short capacity);
// 0 done, 1 refused; the last argument is not used.
short a2d_channel_def(a2d_struct* setup, short channel, short group, short ground, short option);
// Makes a set-up the converter's current one (flushed); null does nothing.
// Gives 0.
short a2d_setup(a2d_struct* setup);
// Starts and stops sampling the current set-up.
short a2d_start();
void a2d_stop();
// The readings waiting in, or missed by, a group of the current set-up.
short a2d_avail(short group);
short a2d_overflow(short group);
void a2d_flush(short group);
// The group's channels in the current set-up; gives their number.
short a2d_grouplist(short group, std::vector<short>& channels);
// Takes up to count readings of a group of the current set-up into the
// destinations (one per channel, in the group's order; each receives at most
// its capacity) and, when times is given, their times. Gives the number
// taken.
short a2d_get(short group, short count, const std::vector<A2dDestination>& dests, std::vector<double>* times);
