// A graph's definition in its two outside forms, the GRAPH element of a
// graph-definition file and the braced text form, and the dialogs that store
// and read one definition.
#include <memory>

#include "filer/FileDialogForms.h"
#include "device/fs/HostFileSystem.h"
#include "graphics/rtg/RTGManager.h"
#include "io/BufferPath.h"
#include "io/IOPath.h"
#include "io/StagedFile.h"
#include "io/XML_Reader.h"
#include "osapi/StopPoll.h"
#include "io/XML_Writer.h"
#include "values/Parser.h"
#include "values/TextUtils.h"

namespace {

std::string PlotElement(int n)
{
    return "PLOT" + std::to_string(n);
}

}  // namespace

// ---- text form -------------------------------------------------------------------------------

std::string RTGManager::SValue(bool braces) const
{
    std::string text = "{ \"" + title + "\"";
    for (const RTChartInfo& plot : plots)
        text += plot.SValue(braces);
    return text + " }";
}

bool RTGManager::SetValue(const std::string& text)
{
    Parser tokens(text);
    std::string token;
    if (!tokens.Next(init_array_delim, token))
        return false;
    TrimQuotes(token, '"', '"');
    // A title the file and the text form could not carry back is refused
    // before anything changes.
    if (!SetTitle(token))
        return false;
    for (RTChartInfo& plot : plots) {
        // Plots are changed one at a time: if the second token is missing or refused, the title
        // and the first plot keep their new values and Start is not run.
        if (!tokens.Next(init_array_delim, token) || !plot.SetValue(token))
            return false;
    }
    Start();
    return true;
}

// ---- definition files ------------------------------------------------------------------------

void RTGManager::Write(XML_Writer& writer) const
{
    writer.Start("GRAPH");
    writer.WriteQuoted("TITLE", title);
    // Element names count from 1 and the array from 0, so PLOT2 is written from plots[1]; Read
    // pairs them the same way.
    for (int n = 1; n <= kPlots; ++n) {
        writer.Start(PlotElement(n));
        plots[size_t(n - 1)].Write(writer);
        writer.End();
    }
    writer.End();
}

std::string RTGManager::WriteString(bool indent) const
{
    BufferPath buffer;
    XML_Writer writer(&buffer, indent);
    Write(writer);
    return buffer.MakeString();
}

bool RTGManager::Read(XML_Reader& reader)
{
    // Clip narrows the reader to one element, and each successful Clip is matched by an Unclip
    // before the method returns. Without a GRAPH element nothing changes.
    if (!reader.Clip("GRAPH"))
        return false;
    std::string text;
    // A missing or refused title does not stop the reading of the plots.
    if (reader.Value("TITLE", text))
        SetTitle(text);
    for (int n = 1; n <= kPlots; ++n) {
        // An absent plot element leaves that plot and its chart as they were, and there is no clip
        // to undo.
        if (!reader.Clip(PlotElement(n)))
            continue;
        RTChartInfo& plot = plots[size_t(n - 1)];
        plot.Read(reader);
        reader.Unclip(false);
        // The chart is made only after the plot has its new definition. Start is left to the
        // caller, as RTGREAD does it.
        plot.MakeChart();
    }
    reader.Unclip(false);
    return true;
}

bool RTGManager::Read(IOPath* source, StopPoll& poll)
{
    if (!source)
        return false;
    XML_Reader reader(source, poll);
    return Read(reader);
}

bool RTGManager::Read(const char* text)
{
    // A null text is read as an empty one.
    BufferPath buffer(std::string(text ? text : ""));
    XML_Reader reader(&buffer);
    return Read(reader);
}

// ---- the store and read dialogs --------------------------------------------------------------

bool RTGManager::Write(OSServices* os)
{
    WriteFileDialog dialog(os, true);
    filespec_merge(dialog.fileSpec, path.c_str(), FName().c_str());
    unsigned char openMode = 0;
    if (!dialog.Choose("Store Graph Definition", &openMode))
        return false;
    std::string folder, name;
    filespec_split(dialog.fileSpec.c_str(), folder, name);
    // The chosen folder and name become the graph's own before the element is written, so the
    // stored TITLE follows the file name if SetTitle accepts it. They stay changed even when
    // Commit fails.
    path = folder;
    SetTitle(name);
    // The file takes the whole element or stays as it was.
    StagedFile file(dialog.fileSpec, openMode, "e");
    XML_Writer writer(&file, true);
    Write(writer);
    return file.Commit();
}

bool RTGManager::Read(OSServices* os)
{
    ReadFileDialog dialog(os);
    filespec_merge(dialog.fileSpec, path.c_str(), FName().c_str());
    std::unique_ptr<IOPath> file = dialog.Execute("Read Graph Definition");
    if (!file)
        return false;
    std::string folder, name;
    filespec_split(dialog.fileSpec.c_str(), folder, name);
    path = folder;
    StopPoll poll(os);
    Read(file.get(), poll);
    // Set after the reading, so that the file's name takes the place of the TITLE element; the
    // other way round the element would win. The result is true once a file was opened, whatever
    // it held.
    SetTitle(name);
    file->Close();
    return true;
}
