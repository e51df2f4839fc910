// Picture server queries: one GET to the server's query script, a pumping wait for its reply, and
// the reply's pieces stored into the catalogue arrays.
#include "shell/FormPicture.h"

#include "pictures/ServerReply.h"
#include "platform/Events.h"
#include "platform/Inet.h"

using namespace platform;

namespace {
/// Largest reply read, in characters: the whole response the transfer control keeps (it ends a
/// longer one as an error). A reply cut short would lose the markers after the cut, so one long
/// piece (a huge description) would take every piece behind it with it.
constexpr int kReplyChunk = static_cast<int>(Inet::kMaxResponseBytes);
/// Elements a new query clears in the reply array and a URL reply in its two arrays.
constexpr int kClearedElements = 2000;

// Stores the pieces of an accepted reply by QueryServer's Mode.
void storeReplyPieces(FormPicture& f, const QStringList& pieces, int16_t Mode)
{
    const auto n = static_cast<std::size_t>(pieces.size()); // at most 2001, the arrays' size
    switch (Mode) {
    case QUERY_ADDRESSES:
        for (int i = 0; i < kClearedElements; ++i) {
            f.catalogue.listURL[i].clear();
            f.catalogue.listURLnameOnly[i].clear();
        }
        for (std::size_t i = 0; i < n; ++i) {
            f.catalogue.listURL[i] = pieces[i];
            f.catalogue.listURLnameOnly[i] = f.Get_File_Name_From_Url(pieces[i]);
        }
        break;
    case QUERY_MESSAGE:
        if (const auto message = server_reply::serverMessage(pieces))
            f.server.User_Message = *message;
        break;
    case QUERY_IDS:
        for (std::size_t i = 0; i < n; ++i)
            f.catalogue.listIdUrl[i] = server_reply::idFromPiece(pieces[i]);
        break;
    case QUERY_DESCRIPTIONS:
        for (std::size_t i = 0; i < n; ++i)
            f.catalogue.listURLcomment[i] = pieces[i];
        break;
    case QUERY_CREDITS:
        for (std::size_t i = 0; i < n; ++i)
            f.catalogue.listCopyright[i] = pieces[i];
        break;
    default: // QUERY_OK_ONLY and unknown modes store nothing
        break;
    }
}
} // namespace

void FormPicture::QueryServer(const QString& Url, int16_t Mode, bool& Ok)
{
    for (int i = 0; i < kClearedElements; ++i)
        catalogue.listData[i].clear();
    startServerRequest(Url);
    // Ticks and clicks run inside this wait. It always ends: the transfer control reports every
    // transfer once, as complete or as failed (refused, broken, timed out).
    WaitPumping(200,
                [this] { return server.flagReplyReady != 0 || server.flagReplyFailed || !Inet1->StillExecuting(); });
    diagnostics.queryEnded();
    const bool answered = server.flagReplyReady == 1 && !server.flagReplyFailed;
    // The request is over either way; whoever waits for the reply flag (the setup panel) goes on.
    server.flagReplyReady = 1;
    if (!answered) {
        Ok = false;
        return;
    }
    const QStringList pieces = server_reply::splitPieces(server.Reply_Text);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        catalogue.listData[static_cast<std::size_t>(i)] = pieces[i];
    if (server_reply::isRefusal(pieces)) {
        Ok = false;
        return;
    }
    Ok = true;
    storeReplyPieces(*this, pieces, Mode);
}

void FormPicture::startServerRequest(const QString& Url)
{
    server.flagReplyReady = 0;
    server.flagReplyFailed = false;
    Inet1->setURL(Url);
    Inet1->Execute(QString(), QStringLiteral("GET"));
}

void FormPicture::Inet1_StateChanged(int16_t State)
{
    if (State == Inet::icResponseCompleted) {
        server.Reply_Text = Inet1->GetChunk(kReplyChunk);
        server.flagReplyReady = 1;
    } else if (State == Inet::icError) {
        server.flagReplyFailed = true;
    }
}

QString FormPicture::Get_File_Name_From_Url(const QString& Url)
{
    return server_reply::fileNameFromUrl(Url);
}
