#pragma once

#include "device/QelThread.h"

// The language thread's session from power-on to power-off: a new device OS
// object runs its start-up and opening menu until the stop signal ends it.
// probeSerial: whether power-on listens 1500 ms on the serial port for a PC.
qel_thread::Session DeviceOSSession(bool probeSerial = true);
