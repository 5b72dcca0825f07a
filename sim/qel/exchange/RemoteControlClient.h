#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "exchange/BaseClient.h"
#include "exchange/FilePackets.h"

class IOPath;
class OSServices;
class QelApp;
class QFile;

// A file name with the file opened for it, if any.
struct FPair {
    std::string name;
    QFile* file = nullptr;
};

// The transport-independent half of a PC remote-control connection (serial,
// TCP or a link to another instrument's server): the state that the PC's
// commands set, and the replies to those commands. Every reply is built here
// as text and handed to the transport through FX2Send; the command words are
// rows of PcCommandTable, the framing belongs to the transports.
// A work-file tag for one client's uploads that no other client, here or in
// another simulator, has.
std::string NewUploadTag();

class RemoteControlClient : public _BaseClient {
public:
    // The host version every cursor record carries.
    static constexpr uint8_t HOSTVERSION = 3;

    // The status reports of the instrument's I/O, which the OS keeps among
    // its services and fills in with the rest (QelOS::InstallServices). An
    // empty one leaves its report empty.
    struct StatusReports {
        // The A/D set-up report of the running program.
        std::function<void(QelApp& program, IOPath* out)> a2d;
        std::function<void(IOPath* out)> d2a;
        std::function<void(IOPath* out)> dig;
    };
    // Those of the OS the manager serves; an empty set without one.
    const StatusReports& Reports() const;

    // Whether uploads into the start-up programs ("/Sys/autost" and the
    // folder "/Sys/Autostart/") are refused: the network's preference, off
    // by default.
    static bool RefusesAutostartUploads();

    RemoteControlClient(RemoteManager& manager, ClientType kind, int id, const std::string& name);
    // Removes the temporary files of uploads that never completed.
    ~RemoteControlClient() override;

    RemoteControlClient* AsRemoteControl() override { return this; }

    // ---- replies (each goes out through FX2Send) ---------------------------
    // The ID line, "\nDIRS\n", then every folder of the device quoted, one a
    // line.
    virtual bool SendDirs();
    // The ID line, "\nFiles\n\"folder\"\n", then one catalog line per file.
    virtual bool SendFileList(const std::string& folder);
    // The transport's raw write.
    virtual void _SendBytes(const std::string& bytes) = 0;
    virtual void A2dStatus();
    virtual void D2aStatus();
    virtual void DigStatus();
    // Sends the file behind the "FILEFROMVell" header in packets of at most
    // 4096 bytes and an end packet (FilePackets): the first at once, each
    // further one when the PC asks for it. The header's size and time are
    // those of the file at the request. A missing file gets the bare
    // header.
    virtual void SendFile_Content(const std::string& name, FilePackets& packets);
    // Sends the next packet and takes it off; nothing when none is left.
    virtual void SendNextPacket(FilePackets& packets);
    // Stores one "FILETOVell" packet from the PC and answers NEXTPACKET.
    // The file is written into a work file of this client's own and takes
    // its place when the end packet comes. False when the data could not be
    // stored.
    virtual bool CatchFile(IOPath* packet);
    virtual bool FX2Send(const std::string& text) = 0;
    // The path's readable contents as one reply.
    virtual bool FX2Send(IOPath* path) = 0;
    // The images of all graphics ports, one graph message each.
    virtual void SendAllGraphs();
    virtual void SendRTGQuery(int id);
    virtual void DoRTGZoom(int id, int span);
    virtual bool DoRTGConfig(int id, const std::string& text);
    // A new client gets the latest soft keys.
    virtual void SendWelcomeMessage();
    // Above level 2: the ID line and the context text.
    virtual void SendContextConditional(const std::string& text);

    // ---- mirrors ------------------------------------------------------------
    // The transport may write byte 4 of the cursor record (the level).
    virtual void SendText(const std::vector<char>& text, const std::vector<char>& attributes,
                          std::vector<char>& cursor) = 0;
    virtual void SendGraph(const std::vector<char>& image) = 0;
    virtual bool SendChat(const std::string&) { return false; }
    virtual void SendSoftKeys(const std::string&) {}
    virtual void SendVariables(const std::string& /*values*/, const std::string& /*registry*/, int /*mode*/) {}
    virtual bool WantsGraphs() const { return wantsGraphs; }
    virtual bool WantsVars() const { return wantsVars || level == 2; }
    // The graph request's ID line, "\nGRAPH\n<port> 240 64\n" and the image.
    virtual void SendThisGraph(int port, const std::vector<char>& image);

    // The packet queue an ID line selects: the local one when its fourth
    // character is 'L', else the remote one.
    FilePackets& PacketsFor(const std::string& line);

    uint8_t Level() const { return level; }

protected:
    // The PC command words' handlers (PcCommandTable.cpp) set the state.
    friend struct PcWords;

    int64_t lastGraphMs = 0;
    std::string idLine;
    std::string latestCmd;
    FilePackets localPackets;
    FilePackets remotePackets;
    uint32_t packetsOut = 0;
    char lastOutType = 0;
    FPair file;
    uint8_t level = 2;
    bool wantsGraphs = false;
    std::string graphIdLine;
    bool wantsVars = false;

private:
    // Writes one data packet of an upload to its work file; false when it
    // could not be written.
    bool StoreUploadPacket(const std::string& name, long packet, const std::string& data);
    // Appends the device file to the open file; false when it could not.
    static bool CopyFileInto(const std::string& name, QFile* to);
    // Puts a finished upload in place of the file; false when it failed.
    bool FinishUpload(const std::string& name);
    void UploadFailed(const std::string& name, const char* why);

    // The uploads under way, by target name; each is received into a work
    // file beside its target (file_openwork) under this client's own tag,
    // so that two clients sending one file, or a user's file of any name,
    // never meet there.
    std::set<std::string> uploads_;
    const std::string uploadTag_ = NewUploadTag();
    // The uploads that failed on the way: their later packets are dropped
    // until a new first packet, and their end packet stores nothing.
    std::set<std::string> failed_;
};

// The folder the file layer stores the device path's file in (only '/'
// separates folders there): "/" for an entry of the root.
std::string StoredFolderOf(const std::string& path);

// True when the folder of the path exists, or every missing folder along it
// could be made (the OS's directory tree is then stale).
bool prepareForThisFile(OSServices* os, const std::string& path);

