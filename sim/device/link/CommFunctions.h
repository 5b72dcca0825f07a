#pragma once

#include <cstdint>

// The serial functions of the device's OS layer (language thread). They take
// a port number, but the device has one RS-232 port, which every number
// selects: the serial world of the thread object (TheQELThread). Without a
// thread object nothing is received and nothing is sent.

int16_t NumSerialPorts();             // 1
int16_t comm_Type(int16_t port);      // 3
void comm_Type(int16_t port, int16_t type);  // nothing to set
int16_t iscommoutempty(int16_t port);  // 1: output never backs up
int16_t commoutqueuesize(int16_t port);  // 1000
void comm_setbreak(int16_t port);     // no effect
uint16_t comm_uartstatus(int16_t port);  // 0xFFFF
uint16_t comm_linestatus(int16_t port);  // 0xFFFF
void comm_linecontrol(int16_t port, int16_t value);  // no effect
// 1 when no received byte waits, else 0.
int16_t iscomminempty(int16_t port);
// The oldest received byte as 0 to 255; -1 when none waits.
int16_t get_rs232_in(int16_t port);
// Sends the low byte of c; gives it as 0 to 255.
int16_t serialsendchar(int16_t port, int16_t c);
// The bytes sent that a bridged host port did not take (it had too many
// waiting) since the last call.
uint64_t comm_takedropped(int16_t port);
// Makes these the port's settings, every value as given: 0 (accepted).
int16_t rs232_config(int16_t port, long baud, int16_t data, int16_t stop, int16_t parity, int16_t handshake);
// The port's settings; any pointer may be null.
void get_rs232_cfg(int16_t port, long* baud, int16_t* data, int16_t* stop, int16_t* parity, int16_t* handshake);
