// Where the OS attaches the services it offers to the subsystems that reach
// it through their seams.

#include "editor/DeveloperViewers.h"
#include "compiler/LoaderServices.h"
#include "console/AlphaManager.h"
#include "os/ErrorReportWindow.h"
#include "filer/FileDialogService.h"
#include "console/KeyInput.h"
#include "device/Battery.h"
#include "device/clock/ClockFunctions.h"
#include "hardware/AnalogOutManager.h"
#include "hardware/DioManager.h"
#include "hardware/QelA2dInfo.h"
#include "hardware/QelA2dManager.h"
#include "device/QelThread.h"
#include "editor/FileViewing.h"
#include "editor/StdLineEditor.h"
#include "exchange/RemoteControlClient.h"
#include "exchange/RemoteManager.h"
#include "filer/DirectoryList.h"
#include "filer/Filer.h"
#include "fit/QelPolyFct.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "program/XferManager.h"
#include "xmlwords/XmlServices.h"

void QelOS::InstallServices()
{
    Hooks().readClock = [] {
        unsigned long secs = 0;
        read_timedate(secs);
        return secs;
    };
    SetKeyboardPoll(&KbdPoll, true);
    InstallLineEditor(recall_.get());
    InstallErrorReportWindow(*this);
    InstallFileDialog();
    InstallXmlServices();
    startup_.wildPick = [this](std::string& fileSpec, short row) {
        return file_wild_pick(fileSpec, row, this);
    };
    startup_.initialise = [] { BatteryWarnEnable(1); };
    startup_.directoryChanged = [this] { InvalidateFilerDirList(this); };
    startup_.runFiler = [this] {
        Filer filer(this);
        filer.Execute("");
    };
    // A failed build shows its error text, from which the source opens at
    // the error.
    Hooks().viewErrors = [this](IOPath* errors, QelApp* program) { ViewErrors(this, errors, program); };
    Service<ToolViews>().fileView = [this](const std::string& file, unsigned long position) {
        DoStdFileView(this, file, static_cast<long>(position));
    };
    servicesInstalled_ = true;

    LoaderServices& loader = Service<LoaderServices>();
    loader.keyboard = [this] { return GetKbdPath(); };
    loader.arguments = [this] { return GetArgsPath(); };
    loader.display = [this] { return GetDisplayPath(); };
    loader.serial = [this] { return GetCommPath(); };
    loader.escapePressed = [] { return IsEscKey() != 0; };
    loader.remoteProcess = [this] { GetRemoteMgr().Process(); };
    loader.defineCurveFit = &DefineCurveFit;

    // The PC's status requests: the D/A and digital keyword groups' reports,
    // and the running program's A/D set-up. A program that never used the
    // A/D keywords reports the set-up its caller made current, if any.
    RemoteControlClient::StatusReports& reports = Service<RemoteControlClient::StatusReports>();
    reports.a2d = [](QelApp& program, IOPath* out) {
        if (const QelA2dManager* a2d = program.FindManager<QelA2dManager>())
            a2d->Status(out);
        else if (const QelA2dInfo* current = CurrentA2dSetup(program.OS()))
            current->Status(out);
    };
    reports.d2a = [this](IOPath* out) { Service<AnalogOutManager>().Status(out); };
    reports.dig = [this](IOPath* out) { Service<DioManager>().Status(out); };

    // Every character the console prints is offered to a display-to-path
    // transfer.
    alphaMgr_->SetDisplayTap([this](uint8_t c) { GetXferMgr().BGXfer_FromDisp(c); });
}
