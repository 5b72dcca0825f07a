#pragma once

class Stack;

// The keyboard-device keywords. The OS object owns the one manager; each
// keyword pops its argument from the running program's operand stack and
// passes it to the keyboard functions of the OS layer. The simulated
// keyboard ignores repeat delay, repeat rate and click; the beeper sounds on
// the front panel.
class KbdManager {
public:
    // ( ms -- ) the key-repeat delay.
    void KBDDELAY(Stack& stack);
    // ( rate -- ) the key-repeat rate.
    void KBDREPEAT(Stack& stack);
    // ( flag -- ) key click on or off.
    void KBDCLICK(Stack& stack);
    // ( ms -- ) sounds the beeper for that long; a negative time sounds
    // nothing.
    void BEEP(Stack& stack);
};
