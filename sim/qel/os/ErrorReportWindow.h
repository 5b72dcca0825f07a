#pragma once

#include "values/RuntimeError.h"

class JStrings;
class OSServices;
class QelOS;

// The run-time error report on the console: a list box over the report's
// lines on the whole display, double frame titled "QEL RunTime Error". Soft
// key 5 (or Escape) closes it, labelled "Abort" for a fatal error and "OK"
// otherwise; soft key 1 "Save" (or S) asks for a file in the OS's file dialog
// ("Save Error Message", "/Sys/ErrorMessage" offered), writes the lines there
// and shows the report again. The screen under the
// report comes back when it closes. Language thread only.
void ShowErrorReport(OSServices* os, const JStrings& lines, RuntimeErrorType type);

// Makes ShowErrorReport the OS's error report. The OS calls it at start-up.
void InstallErrorReportWindow(QelOS& os);
