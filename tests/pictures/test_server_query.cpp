// QueryServer against the local picture server: every storing mode, refusals, cut replies, and
// transfers that fail or never answer.
#include "platform/Inet.h"
#include "support/ServedWindowFixture.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// SetUp serves the sample catalogue and creates the window before saving Inet1's two timeouts.
// TearDown puts them back, so the shortened timeouts of the failed-transfer test do not stay set
// after it.
class ServerQuery : public ServedWindowFixture {
protected:
    void SetUp() override
    {
        ServedWindowFixture::SetUp();
        // Every test here queries the sample catalogue, so failing to serve it stops the test at
        // once.
        ASSERT_TRUE(serveSampleCatalogue());
        FormPicture& f = create();
        savedConnect_ = f.Inet1->connectTimeout();
        savedTotal_ = f.Inet1->totalTimeout();
    }
    void TearDown() override
    {
        form->Inet1->setConnectTimeout(savedConnect_);
        form->Inet1->setTotalTimeout(savedTotal_);
        ServedWindowFixture::TearDown();
    }

    /// The script address followed by the query.
    QString url(const QString& query) const { return scriptUrl() + query; }

    /// Runs one query and returns Ok.
    bool query(const QString& q, int16_t mode)
    {
        // ok starts true, so a false result can only come from QueryServer.
        bool ok = true;
        form->QueryServer(url(q), mode, ok);
        return ok;
    }

private:
    std::chrono::milliseconds savedConnect_{};
    std::chrono::milliseconds savedTotal_{};
};

TEST_F(ServerQuery, IdsOfTheCatalogueAreStoredAsNumbers)
{
    // The sample catalogue's first four IDs, 14, 1, 5 and 20, land in listIdUrl, and
    // flagReplyReady reads 1 once the query returns.
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x6666"), QUERY_IDS));
    const std::array<int16_t, 4> first = {form->catalogue.listIdUrl[0], form->catalogue.listIdUrl[1],
                                          form->catalogue.listIdUrl[2], form->catalogue.listIdUrl[3]};
    EXPECT_EQ(first, (std::array<int16_t, 4>{14, 1, 5, 20}));
    EXPECT_EQ(form->server.flagReplyReady, 1);
}

TEST_F(ServerQuery, SavedSelectionFillsTheUrlsInIdOrderAndClearsTheRest)
{
    // Element 4 starts stale to show that URLs past the reply are cleared, together with their
    // name-only copies.
    form->catalogue.listURL[4] = QStringLiteral("stale");
    form->catalogue.listURLnameOnly[4] = QStringLiteral("stale");
    // The selection "[_20_14_]" asks for two IDs, so only elements 0 and 1 are filled and element
    // 2 onward is emptied.
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=y2222[_20_14_]"), QUERY_ADDRESSES));
    // Addresses are stored beginning with the type code '5' in place of the scheme's 'h'.
    EXPECT_TRUE(form->catalogue.listURL[0].startsWith(QStringLiteral("5ttp://127.0.0.1:")))
        << form->catalogue.listURL[0].toStdString();
    EXPECT_TRUE(form->catalogue.listURL[1].endsWith(QStringLiteral("/pictures/europe_visible.jpg")));
    EXPECT_EQ(form->catalogue.listURLnameOnly[1], QStringLiteral("europe_visible.jpg"));
    EXPECT_TRUE(form->catalogue.listURL[2].isEmpty());
    EXPECT_TRUE(form->catalogue.listURL[4].isEmpty());
    EXPECT_TRUE(form->catalogue.listURLnameOnly[4].isEmpty());
    ASSERT_FALSE(server.requests().empty());
    // The query string reaches the server as given.
    EXPECT_NE(server.requests().back().find("x00=y2222"), std::string::npos);
}

TEST_F(ServerQuery, ServerMessageOfTheCatalogue)
{
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x5555"), QUERY_MESSAGE));
    EXPECT_EQ(form->server.User_Message, QStringLiteral("Local picture server with the sample catalogue"));
}

TEST_F(ServerQuery, MessageModeKeepsOrClearsByTheFirstPiece)
{
    struct Case {
        std::string body;
        QString expected;
    };
    // Only the first piece counts. "outmsg:" plus text sets the message, while a bare "outmsg:" or
    // a reply without pieces keeps the old one. A first piece without the prefix clears it.
    const Case cases[] = {
        {"<P>outmsg:Hello<P>", QStringLiteral("Hello")},
        {"<P>outmsg:<P>", QStringLiteral("previous")},
        {"no markers at all", QStringLiteral("previous")},
        {"<P>Good morning<P>", QString()},
    };
    for (const Case& c : cases) {
        form->server.User_Message = QStringLiteral("previous");
        // Each round queues its own body for the x5555 tag.
        server.queueReply("x5555", c.body);
        EXPECT_TRUE(query(QStringLiteral("p=1&x00=x5555"), QUERY_MESSAGE)) << c.body;
        EXPECT_EQ(form->server.User_Message, c.expected) << c.body;
    }
}

TEST_F(ServerQuery, RefusalStoresNothingButKeepsThePieces)
{
    form->catalogue.listURL[0] = QStringLiteral("kept");
    form->server.User_Message = QStringLiteral("kept");
    // Tag x1234 draws a refusal, a piece beginning with "ERR": ok turns false and no list is
    // written, yet listData keeps the split pieces.
    EXPECT_FALSE(query(QStringLiteral("p=1&x00=x1234"), QUERY_ADDRESSES));
    EXPECT_EQ(form->catalogue.listURL[0], QStringLiteral("kept"));
    EXPECT_TRUE(form->catalogue.listData[0].startsWith(QStringLiteral("ERR")))
        << form->catalogue.listData[0].toStdString();
    // A lower-case "err" in a later piece is no refusal, so the message is still stored.
    server.queueReply("x5555", "<P>outmsg:Hi<P>err lower case is no refusal<P>");
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x5555"), QUERY_MESSAGE));
    EXPECT_EQ(form->server.User_Message, QStringLiteral("Hi"));
}

// Descriptions, credits and IDs are written only up to the reply's piece count (three, one and two
// here), leaving later elements as they were. Addresses also clear the URLs past the reply.
TEST_F(ServerQuery, ListModesKeepElementsPastTheReplyAndOnlyUrlsAreCleared)
{
    for (int i = 0; i < 5; ++i) {
        form->catalogue.listURLcomment[i] = QStringLiteral("old comment");
        form->catalogue.listCopyright[i] = QStringLiteral("old credit");
        form->catalogue.listIdUrl[i] = 99;
        form->catalogue.listURL[i] = QStringLiteral("old url");
        form->catalogue.listData[i] = QStringLiteral("old piece");
    }
    server.queueReply("x7777", "<P>one<P>two<P>three<P>");
    server.queueReply("x9999", "<P>c-1-99-x<P>");
    server.queueReply("x6666", "<P>7<P>big 40000<P>");
    server.queueReply("x4444", "<P>http://h/a.gif<P>http://h/b/<P>http://h/c.png<P>");
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x7777"), QUERY_DESCRIPTIONS));
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x9999"), QUERY_CREDITS));
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x6666"), QUERY_IDS));
    EXPECT_EQ(form->catalogue.listURLcomment[2], QStringLiteral("three"));
    EXPECT_EQ(form->catalogue.listURLcomment[3], QStringLiteral("old comment"));
    EXPECT_EQ(form->catalogue.listCopyright[0], QStringLiteral("c-1-99-x"));
    EXPECT_EQ(form->catalogue.listCopyright[1], QStringLiteral("old credit"));
    EXPECT_EQ(form->catalogue.listIdUrl[0], 7);
    EXPECT_EQ(form->catalogue.listIdUrl[1], 0); // not a 16-bit number
    EXPECT_EQ(form->catalogue.listIdUrl[2], 99);
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x4444"), QUERY_ADDRESSES));
    EXPECT_EQ(form->catalogue.listURLnameOnly[1], QString());
    EXPECT_EQ(form->catalogue.listURLnameOnly[2], QStringLiteral("c.png"));
    EXPECT_TRUE(form->catalogue.listURL[3].isEmpty());
    EXPECT_TRUE(form->catalogue.listData[3].isEmpty()); // the reply array is cleared before each query
}

TEST_F(ServerQuery, ModeOneAndUnknownModesStoreNothing)
{
    // QUERY_OK_ONLY and the unknown modes 7 and -1 report success and split the reply into
    // listData, but write no catalogue list.
    for (const int16_t mode : {int16_t{QUERY_OK_ONLY}, int16_t{7}, int16_t{-1}}) {
        form->catalogue.listURL[0] = QStringLiteral("kept");
        EXPECT_TRUE(query(QStringLiteral("p=1&x00=x4444"), mode));
        EXPECT_EQ(form->catalogue.listURL[0], QStringLiteral("kept"));
        EXPECT_FALSE(form->catalogue.listData[0].isEmpty());
    }
}

// The whole body, 11 + 199987 + 12 + 50000 = 250010 characters, stays in Reply_Text, so the piece
// "second" behind the 200000th character is still found.
TEST_F(ServerQuery, ReplyLongerThanTwoHundredThousandCharactersIsReadWhole)
{
    // The third marker starts two characters before 200000: cut there, the reply lost every piece
    // behind it.
    std::string body = "<P>first<P>" + std::string(199987, 'y') + "<P>second<P>" + std::string(50000, 'z');
    server.queueReply("x7777", body);
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x7777"), QUERY_DESCRIPTIONS));
    EXPECT_EQ(form->server.Reply_Text.size(), qsizetype(body.size()));
    EXPECT_EQ(form->catalogue.listURLcomment[0], QStringLiteral("first"));
    EXPECT_EQ(form->catalogue.listURLcomment[1].size(), 199987);
    EXPECT_EQ(form->catalogue.listURLcomment[2], QStringLiteral("second"));
}

TEST_F(ServerQuery, HostileRepliesCostBoundedTimeAndFillAtMostTheArrays)
{
    std::string manyPieces = "<P>";
    for (int i = 0; i < 5000; ++i)
        manyPieces += std::to_string(i) + "<P>";
    struct Case {
        const char* name;
        std::string body;
        int16_t mode;
        std::vector<std::pair<std::size_t, int16_t>> ids; // expected listIdUrl elements (-1: untouched)
        qsizetype lastPiece;                              // last element of listData that is filled
    };
    // The 5000-piece reply fills only indices 0 to 2000. IDs outside -32768 to 32767, overflowing
    // text and hex all become 0, and a 10 MB body without markers writes nothing.
    const Case cases[] = {
        {"10 MB without markers", std::string(10 << 20, 'm'), QUERY_IDS, {{0, -1}}, -1},
        {"5000 pieces", manyPieces, QUERY_IDS, {{0, 0}, {1, 1}, {2000, 2000}}, 2000},
        {"ids outside 16 bits",
         "<P>32767<P>32768<P>-32768<P>-32769<P>65536<P>99999999999999999999<P>0x10<P>",
         QUERY_IDS,
         {{0, 32767}, {1, 0}, {2, -32768}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
         6},
    };
    for (const Case& c : cases) {
        // -1 marks untouched elements, because 0 is what a rejected ID becomes.
        form->catalogue.listIdUrl.fill(-1);
        form->catalogue.listData.fill(QString());
        server.queueReply("x6666", c.body);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(query(QStringLiteral("p=1&x00=x6666"), c.mode)) << c.name;
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
        // Read whole: the transfer control bounds a response (it ends a longer one as an error).
        EXPECT_EQ(form->server.Reply_Text.size(), qsizetype(c.body.size())) << c.name;
        for (const auto& [index, id] : c.ids)
            EXPECT_EQ(form->catalogue.listIdUrl[index], id) << c.name << " element " << index;
        // Element i of listData is filled exactly when i is at most lastPiece; -1 means none is
        // filled.
        for (qsizetype i = 0; i < qsizetype(form->catalogue.listData.size()); ++i)
            EXPECT_EQ(form->catalogue.listData[std::size_t(i)].isEmpty(), i > c.lastPiece) << c.name << " piece " << i;
    }
}

// The server holds its reply until a 50 ms timer on the form releases it. A timer fires only while
// events are processed, so tickRan and the parsed ID show that QueryServer's wait runs the event
// loop.
TEST_F(ServerQuery, WaitPumpsEventsUntilTheReplyArrives)
{
    server.setHoldReplies(true);
    bool tickRan = false;
    QTimer::singleShot(50, form.get(), [&] {
        tickRan = true;
        server.setHoldReplies(false);
    });
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x6666"), QUERY_IDS));
    EXPECT_TRUE(tickRan);
    EXPECT_EQ(form->catalogue.listIdUrl[0], 14);
}

// Four transfers give no reply: a refused port, an HTTP 500, a server holding its reply past the
// timeouts, and a file: address.
TEST_F(ServerQuery, FailedTransfersEndTheWaitAsAFailedQuery)
{
    // 300 ms to connect and 600 ms in all, so the case that never answers ends well inside the 5
    // second bound.
    form->Inet1->setConnectTimeout(300ms);
    form->Inet1->setTotalTimeout(600ms);
    const QString refused = refusedScriptUrl();
    ASSERT_FALSE(refused.isEmpty());
    const QString refusedUrl = refused + QStringLiteral("p=1&x00=x4444");

    const std::vector<std::pair<const char*, std::function<QString()>>> cases = {
        {"refused port", [&] { return refusedUrl; }},
        {"server error",
         [&] {
             server.forceStatus(picture_server::PictureServer::kScriptPath, 500);
             return url(QStringLiteral("p=1&x00=x4444"));
         }},
        {"server never answers",
         [&] {
             server.forceStatus(picture_server::PictureServer::kScriptPath, 0);
             server.setHoldReplies(true);
             return url(QStringLiteral("p=1&x00=x4444"));
         }},
        {"not http", [&] { return QStringLiteral("file:///etc/passwd?p=1&x00=x4444"); }},
    };
    for (const auto& [name, arrange] : cases) {
        form->catalogue.listURL[0] = QStringLiteral("kept");
        // A stale reply is left in Reply_Text; the empty listData[0] afterwards shows its pieces
        // were not reused.
        form->server.Reply_Text = QStringLiteral("<P>previous<P>");
        const QString target = arrange();
        QElapsedTimer clock;
        clock.start();
        bool ok = true;
        form->QueryServer(target, QUERY_ADDRESSES, ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_LT(clock.elapsed(), 5000) << name;
        EXPECT_EQ(form->catalogue.listURL[0], QStringLiteral("kept")) << name;
        EXPECT_TRUE(form->catalogue.listData[0].isEmpty()) << name;
        EXPECT_EQ(form->server.flagReplyReady, 1) << name; // no waiter is left hanging
    }
    server.setHoldReplies(false);
}

TEST_F(ServerQuery, DebugModeBringsTheDiagnosticWindowForward)
{
    // Debug code 1 makes the query bring the diagnostic window forward.
    form->command.flagDebugCode = 1;
    EXPECT_TRUE(query(QStringLiteral("p=1&x00=x6666"), QUERY_IDS));
    EXPECT_TRUE(form->hasDisplayDebug());
}

// The static helper keeps the text after the last slash, and gives an empty string when the
// address ends with one.
TEST(FileNameOfUrl, IsTheTextAfterTheLastSlash)
{
    EXPECT_EQ(FormPicture::Get_File_Name_From_Url(QStringLiteral("http://h/x/europe.gif")),
              QStringLiteral("europe.gif"));
    EXPECT_EQ(FormPicture::Get_File_Name_From_Url(QStringLiteral("http://h/x/")), QString());
}

} // namespace
