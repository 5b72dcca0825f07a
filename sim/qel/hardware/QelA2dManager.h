#pragma once

#include <array>

#include "values/KeptFct.h"

class Fct;
class IOPath;
class QelA2dInfo;
class QelApp;
class Stack;

// The A/D keywords of one program (app.Manager<QelA2dManager>()): A/D
// set-ups, their groups and channels, sampling, takes, and the five ONA2D
// handlers, which the program's event service runs while readings wait.
// Made at the program's first A/D keyword, it attaches that service to the
// program's idle words and key waits.
class QelA2dManager {
public:
    static constexpr int GroupCount = 5;

    explicit QelA2dManager(QelApp& app);
    ~QelA2dManager();
    QelA2dManager(const QelA2dManager&) = delete;
    QelA2dManager& operator=(const QelA2dManager&) = delete;

    // ( -- setup 0 ): a new set-up of this program; 1 alone if none was made.
    void AIOPEN();
    // ( level -- setup 0 ): the same, owned by the running program of that
    // sys level (the active one when none has it).
    void AINEW();
    // ( capacity second first period group setup -- 0|1 )
    void AIGDEF();
    // ( destination option ground group channel setup -- 0|1 )
    void AICDEF();
    // ( setup -- 0|1|2 ): 0 makes it the current A/D set-up.
    void AIPREP();
    void AISTART();
    void AISTOP();
    // ( group -- missed available )
    void AIREADY();
    // ( count group -- taken ): into the current set-up's destinations.
    void AIGET();
    // ( times count group -- taken ): the same, with the readings' times.
    void AITGET();
    void AIFLUSH();
    // ( [setup] -- ): frees the set-up given, or else the current one.
    void AIFREE();
    void AICLOSE() { AIFREE(); }
    // ( fct group -- ) and ( group -- ): the group's handler.
    void ONA2D();
    void OFFA2D();

    // Runs the handler of each group that has readings waiting, in group
    // order; 1 as soon as one ends with HALT, else 0.
    int Service();
    // The current set-up's binding table for the PC link; nothing when there
    // is none.
    void Status(IOPath* path) const;


private:
    Stack& stack();
    // Fatal "Invalid A2D Group" outside 0 to 4.
    int _pop_ain_group();
    // Fatal "Invalid A2D Channel" outside 0 to 23.
    int _pop_ain_channel();
    // The set-up on top of the stack; fatal "A2D Required" when the top is
    // none (nothing popped), fatal error 47 when it is gone.
    QelA2dInfo* _PopA2dFatal();
    void makeSetup(QelApp* owner);

    QelApp& app_;
    // The groups' handlers, kept by their handles.
    std::array<KeptFct, GroupCount> handlers_{};
};
