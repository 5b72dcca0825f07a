#include "hardware/DeviceCalibration.h"

#include <QFile>

#include "io/FilePath.h"

short vcal_params_write(const vcal_params_t* params, short year, short month, short day,
                        short hour, short minute, short second)
{
    if (!params)
        return 1;
    FilePath path(kCalibrationFile, 6, "e", "e");
    if (!path.IsValid())
        return 1;
    const vcal_params_t& p = *params;
    path.output("\n<vcal>\n\t<v5\n\t\tref=\"%1.4lf\"/>", p.v5ref);
    path.output("\n\t<v12bit\n\t\tmax=\"%1.4lf\"\n\t\tmin=\"%1.4lf\"/>", p.v12max, p.v12min);
    path.output("\n\t<v8bit1\n\t\tmax=\"%1.4lf\"\n\t\tmin=\"%1.4lf\"/>", p.v8_1max, p.v8_1min);
    path.output("\n\t<v8bit2\n\t\tmax=\"%1.4lf\"\n\t\tmin=\"%1.4lf\"/>", p.v8_2max, p.v8_2min);
    path.output("\n\t<date>\n\t\t%d-%02d%02d ", year, month, day);
    path.output("%02d:%02d:%02d\n\t</date>\n</vcal>", hour, minute, second);
    // Bytes the host file still buffers count only once they are out.
    const bool whole = path.GetError() != peWriteRefused && path.Handle() && path.Handle()->flush();
    path.Close();
    return whole ? 0 : 1;
}

void vcal_params_get(vcal_params_t* params)
{
    if (!params)
        return;
    RFilePath path(kCalibrationFile, "e");
    if (!path.IsValid())
        return;
    struct Value {
        const char* tag;
        const char* attribute;
        double* member;
    };
    const Value values[] = {
        {"<v5", "ref=", &params->v5ref},
        {"<v12bit", "max=", &params->v12max},
        {"<v12bit", "min=", &params->v12min},
        {"<v8bit1", "max=", &params->v8_1max},
        {"<v8bit1", "min=", &params->v8_1min},
        {"<v8bit2", "max=", &params->v8_2max},
        {"<v8bit2", "min=", &params->v8_2min},
    };
    bool first = true;
    for (const Value& v : values) {
        // Every value is searched from the start, so the order of the tags
        // and of their attributes does not matter. A search that fails runs
        // to the end, and the scan after it then finds nothing to store.
        if (!first)
            path.SetEmpty(0, srStart, true);
        first = false;
        path.ReadThru(v.tag);
        path.ReadThru(v.attribute);
        path.ReadThru("\"");
        double value = 0;
        if (path.ScanDouble(20, skipWhiteOnly, &value) == 0)
            *v.member = value;
    }
    path.Close();
}
