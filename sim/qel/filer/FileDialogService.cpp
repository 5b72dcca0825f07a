/*
 * Fills the dialog hooks of the I/O layer and the editors with functions that build a
 * StdFileDialog for each request. Each one copies the request into the dialog, runs it and copies
 * the file name back.
 */
#include "filer/FileDialogService.h"

#include "editor/BaseEditor.h"
#include "filer/StdFileDialog.h"
#include "io/IOPath.h"
#include "io/IOServices.h"

void InstallFileDialog()
{
    IOServices::Installed().fileDialog = [](FileDialogRequest& request) -> IOPath* {
        StdFileDialog dialog(request.os, request.mode, request.dfcIn, request.dfcOut);
        dialog.helpText = request.help;
        dialog.fileSpec = request.name;
        dialog.defaultExtension = request.defaultExt;
        for (const auto& [name, pattern] : request.filters)
            dialog.AddFilter(name, pattern);
        for (const std::string& pattern : request.excludes)
            dialog.AddExcludeFilter(pattern);
        std::unique_ptr<IOPath> opened = dialog.Execute(request.title);
        // The name goes back whether or not a file was opened.
        request.name = dialog.fileSpec;
        // Ownership passes to the caller as a raw pointer, null when nothing was opened.
        return opened.release();
    };
    EditorPrompts& editor = BaseEditor::Prompts();
    editor.openFile = [](OSServices* os, unsigned char mode, const std::string& title, const std::string& help,
                         std::string& fileSpec) {
        StdFileDialog dialog(os, mode, "e", "e");
        dialog.helpText = help;
        dialog.fileSpec = fileSpec;
        std::unique_ptr<IOPath> file = dialog.Execute(title);
        fileSpec = dialog.fileSpec;
        return file;
    };
    // Unlike openFile, this hands back no path object, just whether a file was chosen, its name
    // and the open mode.
    editor.chooseFile = [](OSServices* os, const std::string& title, std::string& fileSpec, unsigned char* openMode) {
        StdFileDialog dialog(os, 2, "e", "e");
        dialog.fileSpec = fileSpec;
        const bool chosen = dialog.Choose(title, openMode);
        fileSpec = dialog.fileSpec;
        return chosen;
    };
}
