// The spreadsheet builder on outside input: a worksheet file found on the
// device that XLREOPEN continues, and the code of compiled source text that
// XLPREP translates into formula columns.
//
// Input: the first two bytes give, least significant first, the length n of
// the file that follows (cut to what the input holds); the n bytes become
// /User/fuzz.xls; the rest is source text, built into a fresh program as a
// program build does. Every function of the program is translated into one
// builder bound to every scalar variable (in radians or degrees, restricted
// operations giving 0 or not, by the file's length), whose data rows are
// then written to the file, reopened from what the input gave, at rows a
// formula can and cannot refer to. The program is never run.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "compiler/Fct.h"
#include "compiler/LoaderServices.h"
#include "values/AppStop.h"
#include "program/MathModes.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "values/Module.h"
#include "xml/spreadsheet/XLBuilder.h"

namespace {

void WriteDeviceFile(const std::string& relative, const std::string& content)
{
    const QString path = QString::fromStdString(vell::fuzz::Folder() + "/" + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.data(), static_cast<qint64>(content.size()));
}

// Calls the action for the value of every symbol of every module.
template <class Action>
void ForEachSymbol(QelApp& program, Action action)
{
    for (Module* module = program.FirstModule(); module; module = module->next)
        for (sym_link* list : {&module->privateSyms, &module->publicSyms, &module->staticSyms})
            for (long i = 0; i < list->Count(); ++i)
                if (const SymbolNode* symbol = list->Get(i))
                    action(symbol->value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t fileLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    WriteDeviceFile("User/fuzz.xls", std::string(reinterpret_cast<const char*>(data + 2), fileLength));
    const std::string source(reinterpret_cast<const char*>(data + 2 + fileLength), size - 2 - fileLength);

    BufferPath keyboard, arguments, display, serial;
    LoaderServices& services = vell::fuzz::OS().Service<LoaderServices>();
    services = LoaderServices();
    services.keyboard = [&] { return &keyboard; };
    services.arguments = [&] { return &arguments; };
    services.display = [&] { return &display; };
    services.serial = [&] { return &serial; };

    {
        QelApp program(vell::fuzz::Services());
        BufferPath text(source);
        bool built = false;
        try {
            built = program.Build("_main_", &text);
        } catch (const AppStop&) {
            // A fatal run-time error ends the build as it ends a program.
        }
        QelOS& os = vell::fuzz::OS();
        QelApp* const active = os.ActiveSys();
        os.SetActiveSys(&program);   // names of the columns the walk adds
        {
            XLBuilder xl;
            xl.Open("/User/fuzz", false);   // names the file; then the input's content
            xl.Close();
            WriteDeviceFile("User/fuzz.xls", std::string(reinterpret_cast<const char*>(data + 2), fileLength));
            xl.ReOpen();
            if (built) {
                ForEachSymbol(program, [&xl, &program](const QelPtr& value) {
                    if (value.type >= qtChar && value.type <= qtDouble)
                        xl.AddColumn("v", value, &program);
                });
                // The angle unit and what restricted operations give follow
                // the file's length.
                ArithmeticModes modes;
                modes.radiansPerUnit = fileLength & 1 ? kDegreesToRadians : 1.0;
                modes.restrictedGiveZero = (fileLength & 2) != 0;
                ForEachSymbol(program, [&xl, &program, &modes](const QelPtr& value) {
                    if (value.type == qtFct)
                        xl.AddFct(static_cast<Fct*>(value.ptr), &program, modes);
                });
            }
            xl.AddFctLabels(true);
            xl.NextObs();
            for (int row : {0x3FFF, 0x4000, 0xFFFF, 0x10000})
                xl.GetDataLine(row);
            xl.Close();
        }
        os.SetActiveSys(active);
    }
    services = LoaderServices();
    return 0;
}
