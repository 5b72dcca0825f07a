#pragma once

#include <string>

// A pseudo-terminal pair for a serial peer in tests: the test talks on the
// master side, the instrument's bridge opens the slave device by its name.
// The slave is put in raw mode and kept open by the pair itself, so that the
// line neither echoes nor cooks bytes and the master never sees a hang-up
// while the bridge opens and closes it.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    // The slave's device path, for the driver's --serial option.
    const std::string& slaveName() const { return slaveName_; }

    // One byte from the instrument within ms: 0 to 255, or -1 on time-out.
    int readByte(int ms);
    // Bytes to the instrument.
    void write(const std::string& bytes);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
};
