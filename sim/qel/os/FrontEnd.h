#pragma once

// The instrument as a front end sees it: everything the simulator window
// (sim/app) and the headless driver (sim/headless) call in and every
// callback out. A front end includes this header only. The calls the
// instrument software makes on the language thread are not here: they are
// LanguageThreadSide's (device/LanguageThreadSide.h), qel_thread's private side.
//
// Set-up, on the GUI (or driver) thread, whose event loop must keep running:
//   qel_thread thread;                                the thread object; makes the screens and devices
//   thread.setSession(DeviceOSSession(probeSerial))   what power-on runs: the device OS (probeSerial: the
//                                                     1500 ms wait for a PC)
// Calls in (GUI thread; each is a slot, safe to connect):
//   thread.setFileSystemBase(folder)                  the host folder that is the device file system
//   thread.setQx(on)                                  the extended edition
//   thread.powerOn()                                  starts the language thread; false while it still runs
//   thread.stopQel(0)                                 power off: the next idle unwinds the OS
//   thread.wait(deadline) / thread.isRunning()        waiting for power-off to finish (QThread)
//   thread.keyPress(code)                             one 16-bit key code into the key queue
//   thread.setBatteryState(state)                     the battery the OS reads
//   MemoryBudget::SetLimit(bytes)                     the memory running programs may hold in values
//   thread.netherWorld()->setAllowOtherHosts(on)      the exchange servers listen beyond loopback
//   thread.netherWorld()->setRefuseAutostartUploads(on) a PC may not replace the start-up programs
//   thread.commWorld()->setRunReceivedPrograms(on)    the serial file exchange runs programs a PC sends
//   thread.netherWorld()->setOutgoingConnections(on)  programs may connect to other hosts
// Reads (GUI thread):
//   thread.textInfo()->snapshot()                     characters, attributes, cursor and mode at one moment
//   thread.waitingForKey()                            the language thread waits for a key (any thread)
//   thread.keysQueued()                               the key queue holds a key (any thread)
//   thread.commWorld(), thread.netherWorld()          the serial port and the network, for their windows
//   thread.analogWorld()->Set(ch, value)              an A/D input channel's value (any thread)
//   thread.digitalWorld()->inputIsThis(port, pin, on)  a digital input pin's level (slot)
//   thread.dacWorld()->showAll()                       announce every D/A output (before power-on)
// Callbacks out (queued signals, received on the GUI thread):
//   TextInfo::updateText(TextInfo*)                   the text screen changed: take a snapshot
//   TextInfo::textState(bool)                         the text layer was shown or hidden
//   GraphInfo::update(const GraphImageVell&)          the shown graphics image changed (by value)
//   GraphInfo::update(int port, const GraphImageVell&) one port's image changed (by value)
//   GraphInfo::graphState(bool)                       the graphics layer was shown or hidden
//   qel_thread::startBeeper(ulong ms)                 the beeper sounds for ms
//   qel_thread::exchangeProblem(QString text)         the PC exchange could not listen or refused an upload
//   AnalogWorld, DACWorld, DigitalWorld signals       the A/D state and readings, D/A values, pin levels
// The device's name rules, for the host folders a front end lists (the file
// system's own helpers, device/fs/DevicePathText.h, declare them too):
//   wildcardMatch(pattern, name)                      '*' any run, '?' one character, letters in any case
//   caseInsensitiveLessThan(a, b)                     two host entries in name order, letters in any case
#include "device/instruments/AnalogWorld.h"
#include "device/link/CommWorld.h"
#include "device/instruments/DACWorld.h"
#include "device/instruments/DigitalWorld.h"
#include "device/screen/GraphInfo.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "values/MemoryBudget.h"

class QFileInfo;
class QString;

// The language thread's session from power-on to power-off: a new device OS
// object runs its start-up and opening menu until the stop signal ends it.
// probeSerial: whether power-on listens 1500 ms on the serial port for a PC.
qel_thread::Session DeviceOSSession(bool probeSerial = true);

// The device's name rules (see above).
bool wildcardMatch(const QString& pattern, const QString& name);
bool caseInsensitiveLessThan(const QFileInfo& a, const QFileInfo& b);
