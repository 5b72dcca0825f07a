/*
 * Builds the replies to a PC's requests and passes them to the transport's FX2Send. Most begin
 * with idLine, so that has to be set before a reply is built, while graph images use graphIdLine,
 * which the GRAPHS command copies from it. Status text comes from the OS's report functions, and
 * graph requests prefer the functions in RemoteManager::Graphs() over the graph's own methods.
 */
#include "exchange/RemoteControlClient.h"

#include <vector>

#include "device/screen/GrphFunctions.h"
#include "console/QelNameList.h"
#include "editor/Catalog.h"
#include "exchange/RemoteManager.h"
#include "filer/DirectoryList.h"
#include "graphics/rtg/RTGManager.h"
#include "io/BufferPath.h"
#include "osapi/OSServices.h"

const RemoteControlClient::StatusReports& RemoteControlClient::Reports() const
{
    // Static, so that the reference returned without an OS or a registered service stays valid
    // after the call.
    static const StatusReports none;
    OSServices* os = Manager().OS();
    const StatusReports* reports = os ? os->FindService<StatusReports>() : nullptr;
    return reports ? *reports : none;
}

RemoteControlClient::RemoteControlClient(RemoteManager& manager, ClientType kind, int id,
                                         const std::string& name)
    : _BaseClient(manager, kind, id, 7300, name)
{
}

FilePackets& RemoteControlClient::PacketsFor(const std::string& line)
{
    // The size test guards the index; the match is case-sensitive, so a fourth character 'l'
    // selects remotePackets.
    return line.size() >= 4 && line[3] == 'L' ? localPackets : remotePackets;
}

// ---- lists and status ------------------------------------------------------------

bool RemoteControlClient::SendDirs()
{
    BufferPath reply(idLine + "\nDIRS\n");
    send_filers_dir_list(Manager().OS(), &reply, false);
    return FX2Send(&reply);
}

bool RemoteControlClient::SendFileList(const std::string& folder)
{
    BufferPath reply(idLine + "\nFiles\n\"" + folder + "\"\n");
    stdcat(ListFiles, (folder + "/*").c_str(), "nsdt", &reply);
    return FX2Send(&reply);
}

void RemoteControlClient::A2dStatus()
{
    BufferPath reply(idLine + "\nA2DSTATUS\n");
    QelApp* program = Manager().OS() ? Manager().OS()->ActiveSys() : nullptr;
    // No running program is reported in words, whereas a missing a2d function leaves just the
    // header; the reply goes out in both cases.
    if (!program)
        reply.output_string("A/D not defined");
    else if (Reports().a2d)
        Reports().a2d(*program, &reply);
    FX2Send(&reply);
}

void RemoteControlClient::D2aStatus()
{
    BufferPath reply(idLine + "\nD2ASTATUS\n");
    if (Reports().d2a)
        Reports().d2a(&reply);
    FX2Send(&reply);
}

void RemoteControlClient::DigStatus()
{
    BufferPath reply(idLine + "\nDIGSTATUS\n");
    if (Reports().dig)
        Reports().dig(&reply);
    FX2Send(&reply);
}

// ---- graphs ------------------------------------------------------------------------

void RemoteControlClient::SendThisGraph(int port, const std::vector<char>& image)
{
    std::string message = graphIdLine + "\nGRAPH\n" + std::to_string(port) + " 240 64\n";
    // Appending by range keeps zero bytes in the image, which a C string append would cut off.
    message.append(image.begin(), image.end());
    FX2Send(message);
}

void RemoteControlClient::SendAllGraphs()
{
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // allocation. The one buffer is reused for every port, so all the images sent have the same
    // length.
    std::vector<char> image(static_cast<size_t>(std::max<short>(GrphImageSize(0), 0)));
    for (int port = 0; port < GrphNumPorts(); ++port) {
        GrphGetImage(port, image.data());
        SendThisGraph(port, image);
    }
}

void RemoteControlClient::SendRTGQuery(int id)
{
    BufferPath reply(idLine + "\nRTG_LIST\n");
    RTGManager* graph = Manager().getRTG(id);
    const RemoteManager::GraphOperations& graphs = RemoteManager::Graphs();
    // An unknown id still gets an answer: the header with no entry after it.
    if (graph) {
        // The entry is the id, a tab, the graph's text and a line feed, then its variables and a
        // closing line feed.
        std::string entry = std::to_string(id) + "\t" + (graphs.textForm ? graphs.textForm(graph) : graph->SValue(true))
                            + "\n";
        if (graphs.variablesForm)
            entry += graphs.variablesForm(graph);
        else if (QelNameList* names = graph->Names())
            entry += names->SValue(true);
        entry += "\n";
        reply.BinWrite(entry.data(), static_cast<long>(entry.size()));
    }
    FX2Send(&reply);
}

void RemoteControlClient::DoRTGZoom(int id, int span)
{
    RTGManager* graph = Manager().getRTG(id);
    if (!graph)
        return;
    if (RemoteManager::Graphs().time)
        RemoteManager::Graphs().time(graph, span);
    else
        graph->Time(span);
}

bool RemoteControlClient::DoRTGConfig(int id, const std::string& text)
{
    // False stands for an unknown id as well as for a text that was not accepted.
    RTGManager* graph = Manager().getRTG(id);
    if (!graph)
        return false;
    if (RemoteManager::Graphs().setValue)
        return RemoteManager::Graphs().setValue(graph, text);
    return graph->SetValue(text);
}

// ---- welcome and context ---------------------------------------------------------------

void RemoteControlClient::SendWelcomeMessage()
{
    SendSoftKeys(Manager().LatestSoftKeys());
}

void RemoteControlClient::SendContextConditional(const std::string& text)
{
    // The level starts at 2, so no context goes out until a VERSION command sets 3 or more.
    // Nothing is put between the two parts, so any line break has to be in the text.
    if (level > 2)
        FX2Send(idLine + text);
}
