#include "filer/FileDialogService.h"

#include "filer/StdFileDialog.h"
#include "io/IOPath.h"
#include "io/QelIOManager.h"

void InstallFileDialog()
{
    QelIOManager::Services().fileDialog = [](FileDialogRequest& request) -> IOPath* {
        StdFileDialog dialog(request.mode, request.dfcIn, request.dfcOut);
        dialog.helpText = request.help;
        dialog.fileSpec = request.name;
        dialog.defaultExtension = request.defaultExt;
        for (const auto& [name, pattern] : request.filters)
            dialog.AddFilter(name, pattern);
        for (const std::string& pattern : request.excludes)
            dialog.AddExcludeFilter(pattern);
        std::unique_ptr<IOPath> opened = dialog.Execute(request.title);
        request.name = dialog.fileSpec;
        return opened.release();
    };
}
