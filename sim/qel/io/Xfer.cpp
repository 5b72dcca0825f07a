/*
 * Moves a stream of bytes over a timed link in numbered packets, each protected by a CRC and
 * answered by a status byte. The sender repeats ENQ until an ACK comes, then fills packets from
 * Source; the receiver checks each packet, answers it and passes its data to Dest. A packet
 * without data ends the transfer. Both directions use the same buffer and leave their outcome in
 * result, 0 for success and negative for failure.
 */
#include "io/Xfer.h"

#include "io/CommChannel.h"
#include "io/Crc16.h"
#include "io/PathAccess.h"

Xfer::Xfer(bool reportErrors, bool reportProgress, TimedCommLink& link, IOPath* display)
    : report_errors(reportErrors), report_progress(reportProgress), link(link), display(display)
{
    // One block holds header and data when sending, but data and CRC when receiving, where the
    // header is read into a separate array.
    buffer.resize(block_size);
}

void Xfer::ReportError()
{
    output_string(display, ("\n" + ErrorText()).c_str());
}

void Xfer::ReportProgress(unsigned short, unsigned short)
{
    output_string(display, ".");
}

short Xfer::GetChar(long ms)
{
    return link.Get(ms);
}

short Xfer::SendChar(short ch, long ms)
{
    return link.Send(ch, ms);
}

short Xfer::SendString(const std::string& text)
{
    return link.Channel().SendString(text);
}

// Keeps only -1 (timeout) and -2 (abort); every other value becomes 0, so callers need only test
// for a negative one.
short Xfer::ConvertError(short code)
{
    return code == -1 || code == -2 ? code : 0;
}

std::string Xfer::ErrorText() const
{
    switch (result) {
    case 0: return "";
    case -1: return "Timeout";
    case -2:
    case -3: return "Abort";
    case -4: return "Too Noisy";
    case -5: return "Dropped Packet";
    default: return "ERROR " + std::to_string(result);
    }
}

// Both values go out high byte first: packet 258 is stored as 1, 2. The length passed in counts
// the CRC bytes as well as the data.
void Xfer::BuildHeader(short number, short length)
{
    buffer[0] = xHIBYTE(static_cast<uint16_t>(number));
    buffer[1] = xLOBYTE(static_cast<uint16_t>(number));
    buffer[2] = xHIBYTE(static_cast<uint16_t>(length));
    buffer[3] = xLOBYTE(static_cast<uint16_t>(length));
}

// Returns true so that SendPacket can report an error and end the transfer in one statement.
bool Xfer::Fail()
{
    if (report_errors)
        ReportError();
    return true;
}

// Each wait gets only what is left until the deadline, so ignored characters use up the time; once
// it has passed, the wait is 0 and not negative.
short Xfer::GetCharBefore(long deadline)
{
    const long left = deadline - link.Now();
    return GetChar(left > 0 ? left : 0);
}

int32_t Xfer::SendFailed(int32_t code)
{
    result = code;
    Fail();
    return result;
}

int32_t Xfer::Send()
{
    result = 0;
    // The request: ENQ until an ACK arrives. Other characters are ignored,
    // but they do not extend the try: each try ends short_timeout after its
    // ENQ, so a chattering line cannot hold the sender forever.
    for (int tries = 0;;) {
        const short sent = ConvertError(SendChar(ENQ, long_timeout));
        if (sent < 0)
            return SendFailed(sent);
        const long deadline = link.Now() + short_timeout;
        short answer;
        do
            answer = GetCharBefore(deadline);
        while (answer >= 0 && answer != ACK);
        if (answer == ACK)
            break;
        if (answer == -2)
            return SendFailed(-2);
        // The first ENQ is not a retry: with a limit of 3, four would go out before the send fails
        // with -1.
        if (++tries > max_enq_retries)
            return SendFailed(-1);
    }

    const uint16_t room = static_cast<uint16_t>(block_size - header_size);
    for (uint16_t number = 1;; ++number) {
        uint16_t length = 0;
        // A negative value from Source closes this packet, not the transfer. Source is asked again
        // for the next packet, and must again return a negative value for the empty one that ends
        // the transfer.
        while (length < room) {
            const short b = Source();
            if (b < 0)
                break;
            buffer[static_cast<size_t>(header_size) + length++] = static_cast<uint8_t>(b);
        }
        // True from SendPacket means failure, with result already set; after an accepted empty
        // packet, result is still 0.
        if (SendPacket(number, length) || length == 0)
            return result;
    }
}

// Sends one packet and waits for its answer, repeating the whole of it, from GS to CRC, while the
// receiver answers 1 or 3. Returns false once 0 comes back and true when the transfer must end.
bool Xfer::SendPacket(uint16_t number, uint16_t dataLength)
{
    CommChannel& channel = link.Channel();
    const bool echo = channel.IsEchoActive();
    channel.Process();
    for (uint16_t resends = 0;;) {
        short sent = ConvertError(SendChar(GS, long_timeout));
        if (sent < 0) {
            result = sent;
            return Fail();
        }
        TCrc16 crc(crc_start);
        BuildHeader(static_cast<short>(number), static_cast<short>(dataLength + crc_size));
        const size_t count = static_cast<size_t>(header_size) + dataLength;
        for (size_t i = 0; i < count; ++i)
            crc += buffer[i];
        const uint16_t check = crc;
        if (echo) {
            std::string packet(buffer.begin(), buffer.begin() + static_cast<long>(count));
            packet += static_cast<char>(xHIBYTE(check));
            packet += static_cast<char>(xLOBYTE(check));
            sent = ConvertError(SendString(packet));
        } else {
            for (size_t i = 0; i < count + 2 && sent == 0; ++i) {
                // The two steps past count supply the CRC, high byte first, the order in which the
                // receiver adds it to its own.
                const uint8_t b = i < count ? buffer[i] : (i == count ? xHIBYTE(check) : xLOBYTE(check));
                sent = ConvertError(SendChar(b, long_timeout));
            }
        }
        if (sent < 0) {
            result = sent;
            return Fail();
        }
        const short answer = GetChar(long_timeout);
        switch (answer) {
        case 0:
            if (report_progress)
                ReportProgress(number, dataLength);
            return false;
        case 1:
        case 3:
            if (++resends > max_resends) {
                result = -4;
                return Fail();
            }
            continue;
        case 2:
            result = -3;
            return Fail();
        case -1:
        case -2:
            result = answer;
            return Fail();
        // The receiver's 4, for a number out of sequence, lands here and becomes -5, as does an
        // unknown answer.
        default:
            result = -5;
            return Fail();
        }
    }
}

// Answers each packet with 0 for accepted, 1 for damaged, 2 for aborted, 3 for timed out or 4 for
// out of sequence. After 1 and 3 the counter stays as it is, since the same packet is expected
// again.
int32_t Xfer::Receive()
{
    uint16_t counter = 0;
    result = 0;
    // The request is awaited without limit; only an abort ends the wait.
    for (;;) {
        const short c = GetChar(long_timeout);
        if (c == ENQ)
            break;
        if (c == -2) {
            result = -3;
            return result;
        }
    }
    result = SendChar(ACK, long_timeout);
    if (result < 0)
        return result;
    // A non-negative return from SendChar is no outcome of the transfer, so it is cleared.
    result = 0;

    for (;;) {
        // The packet start, within long_timeout; other characters are
        // ignored but do not extend the wait.
        const long deadline = link.Now() + long_timeout;
        short c;
        do
            c = GetCharBefore(deadline);
        while (c >= 0 && c != GS);
        if (c < 0) {
            result = c == -1 ? -1 : -3;
            break;
        }

        TCrc16 crc(crc_start);
        uint8_t header[4];
        bool headerRead = true;
        for (uint8_t& h : header) {
            c = GetChar(long_timeout);
            if (c < 0) {
                result = c == -1 ? -1 : -3;
                headerRead = false;
                break;
            }
            h = static_cast<uint8_t>(c);
            crc += h;
        }
        if (!headerRead)
            break;
        const uint16_t number = static_cast<uint16_t>(header[0] << 8 | header[1]);
        const uint16_t length = static_cast<uint16_t>(header[2] << 8 | header[3]);
        // A length outside 2..block_size is read and checked as announced,
        // but nothing of it is stored.
        const bool damaged = length < crc_size || length > block_size;

        short status = 0;
        for (uint32_t i = 0; i < length; ++i) {
            c = GetChar(short_timeout);
            if (c < 0) {
                status = c == -1 ? -1 : -3;
                break;
            }
            crc += static_cast<uint8_t>(c);
            if (!damaged)
                buffer[i] = static_cast<uint8_t>(c);
        }

        // The CRC has run over header, data and the received CRC itself, which leaves 0 for an
        // intact packet.
        if (status == -1 || (status == 0 && (crc != 0 || damaged))) {
            SendChar(status == -1 ? 3 : 1, short_timeout);
            if (report_progress)
                ReportProgress(number, length);
            continue;
        }
        if (status == -3) {
            SendChar(2, short_timeout);
            result = -3;
            break;
        }
        // The cast wraps as the sender's counter does: after 65535 the next number expected is 0.
        if (number != static_cast<uint16_t>(counter + 1)) {
            SendChar(4, short_timeout);
            result = -5;
            break;
        }
        SendChar(0, short_timeout);
        counter = number;
        // The announced length includes the CRC, so a length of 2 leaves no data, which is the
        // sender's end mark.
        const uint16_t dataLength = static_cast<uint16_t>(length - crc_size);
        if (dataLength == 0) {
            result = 0;
            return result;
        }
        bool refused = false;
        for (uint16_t i = 0; i < dataLength; ++i) {
            if (Dest(static_cast<char>(buffer[i])) == -1) {
                refused = true;
                break;
            }
        }
        if (refused) {
            result = -3;
            // This packet was already answered with 0, so the 2 goes out as an extra byte.
            SendChar(2, short_timeout);
            break;
        }
        if (report_progress)
            ReportProgress(number, length);
    }
    // The loop is left by break only on an error, so a finished transfer reports nothing here;
    // neither do the early returns before the first packet.
    if (report_errors)
        ReportError();
    return result;
}
