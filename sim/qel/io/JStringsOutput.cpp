// String lists written to a path.
#include "values/JStrings.h"

#include "io/PathAccess.h"

// A line feed (10) follows each line, the last one too, so an empty list writes nothing.
void JStrings::SaveToPath(IOPath* path) const
{
    for (const StringObject& line : lines_) {
        output_string(path, line.text.c_str());
        PathAddChar(10, path);
    }
}

// No line feed is added here; any separator must come in before or after.
void JStrings::SaveToPath(IOPath* path, const std::string& before, const std::string& after) const
{
    for (const StringObject& line : lines_) {
        output_string(path, before.c_str());
        output_string(path, line.text.c_str());
        output_string(path, after.c_str());
    }
}
