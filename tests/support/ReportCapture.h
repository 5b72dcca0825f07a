#pragma once

#include <string>
#include <vector>

#include "os/QelOS.h"
#include "values/JStrings.h"
#include "values/RuntimeError.h"

namespace vell::test {

// Installs a run-time error viewer on the OS object that keeps every report's
// lines and seriousness, so tests can check the texts.
inline void CaptureReports(QelOS& os, std::vector<std::vector<std::string>>& reports,
                           std::vector<RuntimeErrorType>& types)
{
    os.Hooks().showErrorReport = [&reports, &types](const JStrings& lines, RuntimeErrorType type) {
        std::vector<std::string> copy;
        for (uint32_t i = 0; i < lines.Count(); ++i)
            copy.push_back(const_cast<JStrings&>(lines).Strings(i));
        reports.push_back(copy);
        types.push_back(type);
    };
}

}  // namespace vell::test
