// Every owner kind's stale handle, used every way, and every holder's
// function kept to be called later, on both interpreter paths, in the
// normal build: a freed address is used again at once here,
// so the new owner of the same kind and size most often lies where the old
// one lay. The programs are the fuzz target's (fuzz/StaleHandleRuns.h):
// each use must give the refusal, never the new owner's marker or the old
// value, and leave the new owner as it was; both paths leave the same
// numbers.
#include "RunFixture.h"

#include "fuzz/StaleHandleRuns.h"
#include "program/DecodedCode.h"
#include "values/QelArray.h"

namespace {

class StaleHandles : public RunFixture {
protected:
    // Runs a step's program; the numbers it left in res.
    std::vector<long> Run(const stale_handles::Program& program)
    {
        for (const auto& [name, text] : program.files)
            fs.write(name.substr(1), text);
        for (int i = 0; i < program.keys; ++i)
            thread.keyPress(13);
        RunForErrors(program.source);
        QelPtr res;
        EXPECT_TRUE(app->SearchPrivPub("res", res));
        std::vector<long> numbers;
        if (QelArray* array = IsArray(res))
            for (uint32_t i = 0; i < array->Ready(); ++i)
                numbers.push_back(array->GetLong(i));
        return numbers;
    }
};

}  // namespace

TEST_F(StaleHandles, EveryKindEveryUseIsRefusedOnBothPaths)
{
    const bool chosen = DecodedCode::Enabled();
    for (int kind = 0; kind < stale_handles::kKinds; ++kind) {
        for (int use = 0; use < stale_handles::kUses; ++use) {
            const stale_handles::Program program =
                stale_handles::Write(static_cast<uint8_t>(kind), static_cast<uint8_t>(use), kind);
            const std::string where = std::string(stale_handles::kKindTable[kind].name) + ", use " + std::to_string(use);
            std::vector<long> results[2];
            for (const bool decoded : {true, false}) {
                DecodedCode::SetEnabled(decoded);
                reports.clear();
                results[decoded] = Run(program);
                std::string why;
                EXPECT_TRUE(stale_handles::Judge(program, results[decoded], why))
                    << where << (decoded ? "" : " (byte loop)") << ": " << why;
            }
            EXPECT_EQ(results[0], results[1]) << where;
            // The program got to its end unless a fatal refusal ended it.
            EXPECT_FALSE(results[1].empty() && reports.empty()) << where;
        }
    }
    DecodedCode::SetEnabled(chosen);
}
