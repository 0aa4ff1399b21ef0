/*
 * Runs one FTP session for a window: log in, create or enter a folder, upload files, leave.
 * ReadReplies cuts the bytes of the control socket into lines, TakeReplyLine turns them into
 * queued replies, and WaitForReply takes them off again for the operation that sent the command.
 * For an upload the control listens on a port of its own, the server connects to it, and the data
 * socket's signal then drives SendFile chunk by chunk. Connect must succeed first, since
 * connected_ guards the other operations.
 */
#include "publishing/FTPUploadControl.h"

#include "platform/Clock.h"
#include "publishing/PublishingSettings.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace publishing {

namespace {

constexpr qint64 ChunkSize = 4096;
constexpr int DefaultFtpPort = 21;
// A reply line longer than this is no FTP reply: the received text is dropped.
constexpr qsizetype LongestReplyLine = 8192;
const QString UploadTitle = QStringLiteral("Unable to upload file");
const QString FirewallAdvice = QStringLiteral(
    "Please make sure that you are not using a virtual machine and that your firewall does not block "
    "connections (both HTTP and FTP).");
const QString PatienceNote = QStringLiteral(
    "Note: another message will appear a few seconds after you close this window (please be patient...)");

// The IPv4 form of an address (an IPv4 address mapped into IPv6 included); null when it has none.
QHostAddress IPv4Of(const QHostAddress& address)
{
    bool ok = false;
    const quint32 value = address.toIPv4Address(&ok);
    return ok ? QHostAddress(value) : QHostAddress();
}

bool IsRefusal(int code)
{
    return code >= 400 && code < 600;
}

} // namespace

FTPUploadControl::FTPUploadControl(QWidget* parent)
    : QWidget(parent), timeoutMilliseconds_(ServiceTimeoutMilliseconds())
{
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setTextVisible(false);
    Progress->setRange(0, 1);
    Progress->setValue(0);
    Progress->setGeometry(rect());
    data = new QTcpServer(this);
    connect(data, &QTcpServer::newConnection, this, &FTPUploadControl::AcceptData);
}

FTPUploadControl::~FTPUploadControl()
{
    ForgetPassword();
}

void FTPUploadControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Progress->setGeometry(rect());
}

void FTPUploadControl::ForgetPassword()
{
    password_.fill(QChar(u' '));
    password_.clear();
}

// With Sentense "one;two" and StopChar ";" the first call returns "one" and leaves "two"; the next
// finds no stop and returns "two" but leaves Sentense as it is, even with RemoveIt. A loop that
// cuts words off must not wait for an empty Sentense.
QString FTPUploadControl::GetLeftWord(QString& Sentense, const QString& StopChar, bool RemoveIt)
{
    const qsizetype at = StopChar.isEmpty() ? -1 : Sentense.indexOf(StopChar, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Sentense;
    const QString word = Sentense.left(at);
    if (RemoveIt)
        Sentense.remove(0, at + 1);
    return word;
}

QString FTPUploadControl::GetFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

void FTPUploadControl::NotifyStatus(const QString& status)
{
    platform::Wait(statusDelayMilliseconds_, {}, false);
    emit StatusNotification(status);
}

void FTPUploadControl::ReportProblem(const QString& title, const QString& text, bool error)
{
    emit Problem(title, text, error);
}

void FTPUploadControl::Pause(double seconds)
{
    platform::Wait(static_cast<qint64>(seconds * 1000));
}

// --- the control connection --------------------------------------------------------------------

void FTPUploadControl::ResetControlConnection()
{
    if (sckConn) {
        // The links go first, so that abort() cannot call back into this object. deleteLater is
        // needed because a listener of StatusNotification may get here while the socket is still
        // inside its readyRead signal.
        sckConn->disconnect(this);
        sckConn->abort();
        sckConn->deleteLater();
        sckConn = nullptr;
    }
    received_.clear();
    replies_.clear();
    multiLineCode_ = 0;
    connectionFailed_ = false;
}

bool FTPUploadControl::SendCommand(const QString& text, const QString& shownText)
{
    // A command is one line: a value with a line break would smuggle in commands of its own.
    if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0))) {
        ReportProblem(QStringLiteral("Unable to send data."),
                QStringLiteral("Varnholt was unable to send the following command to the server: ")
                    + (shownText.isEmpty() ? text : shownText).simplified()
                    + QStringLiteral("\r\n\r\nThe command holds a line break."),
                true);
        return false;
    }
    // Replies left from earlier commands are dropped, so the next wait cannot take one for its own
    // answer. Hence no command may be sent between another command and its wait.
    replies_.clear();
    const QByteArray line = text.toUtf8() + "\r\n";
    if (!sckConn || sckConn->state() != QAbstractSocket::ConnectedState || sckConn->write(line) != line.size()) {
        ReportProblem(QStringLiteral("Unable to send data."),
                QStringLiteral("Varnholt was unable to send the following command to the server: ")
                    + (shownText.isEmpty() ? text : shownText) + QStringLiteral("\r\n\r\n")
                    + (sckConn ? sckConn->errorString() : QStringLiteral("There is no connection.")),
                true);
        return false;
    }
    sckConn->flush();
    return true;
}

void FTPUploadControl::ReadReplies()
{
    if (!sckConn)
        return;
    // TCP may deliver a line in pieces: after "22" nothing is taken, and once "0 ready" and the
    // line end arrive, "220 ready" is. An unfinished line stays in received_ for the next call.
    received_ += sckConn->readAll();
    for (;;) {
        const qsizetype end = received_.indexOf('\n');
        if (end < 0)
            break;
        QByteArray line = received_.left(end);
        // The line is cut off before it is handled and the loop searches received_ afresh each
        // time, because handling emits a status whose listener may reset the connection and empty
        // received_.
        received_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        TakeReplyLine(line);
    }
    if (received_.size() > LongestReplyLine)
        received_.clear();
}

void FTPUploadControl::TakeReplyLine(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line.left(LongestReplyLine));
    // Gives 0 for a line that is no reply line. Three digits may stand alone or precede a blank or
    // a hyphen: "220" and "220-Hi" give 220, "2200 files" gives 0.
    const auto codeOf = [](const QString& line, QChar* separator) {
        if (line.size() < 3 || !line[0].isDigit() || !line[1].isDigit() || !line[2].isDigit())
            return 0;
        if (line.size() > 3 && line[3] != u' ' && line[3] != u'-')
            return 0;
        *separator = line.size() > 3 ? line[3] : QChar(u' ');
        return line.left(3).toInt();
    };
    QChar separator;
    const int code = codeOf(text, &separator);
    // Trace of "230-Welcome", "230-Rules", "230 Done": the first line sets multiLineCode_ to 230
    // and keeps "Welcome", the second has a hyphen and is passed over, the third ends the reply.
    // One entry, 230 with "Welcome", is queued; the later texts are not kept.
    if (multiLineCode_ != 0) {
        // The lines of a multi-line reply up to the one that starts with its code and a blank.
        if (code == multiLineCode_ && separator == u' ')
            multiLineCode_ = 0;
        if (multiLineCode_ != 0)
            return;
        replies_.append({code, multiLineText_});
    } else {
        if (code == 0)
            return; // no reply line: it carries no code that a wait expects
        const QString replyText = text.mid(4).trimmed();
        if (separator == u'-') {
            multiLineCode_ = code;
            multiLineText_ = replyText;
            return;
        }
        replies_.append({code, replyText});
    }
    replyCode_ = replies_.last().code;
    NotifyStatus(QString::number(replyCode_) + u' ' + replies_.last().text + QStringLiteral("\r\n"));
}

// Replies are taken in order of arrival. A code asked for ends the wait, a 4xx or 5xx ends it with
// 0, and others are dropped. The 0 also stands for a lost connection and a time-out, so callers
// cannot tell these apart by the result.
int FTPUploadControl::WaitForReply(std::initializer_list<int> codes, bool transfer)
{
    Q_UNUSED(transfer); // a transfer moves lastProgressAt_ on with each chunk it sends
    lastProgressAt_ = platform::CurrentClock().milliseconds();
    // Measured from lastProgressAt_, not from the start of the wait: with a time-out of 30000 ms
    // and a last chunk written 50000 ms into the upload, the limit is reached at 80000 ms.
    const auto timedOut = [this] {
        return platform::CurrentClock().milliseconds() - lastProgressAt_ >= timeoutMilliseconds_;
    };
    for (;;) {
        while (!replies_.isEmpty()) {
            const Reply reply = replies_.takeFirst();
            for (const int code : codes) {
                // 125 says the data connection is open and the transfer starts, as 150 does.
                if (reply.code == code || (code == 150 && reply.code == 125))
                    return code;
            }
            if (IsRefusal(reply.code))
                return 0;
        }
        // Checked only once the queue is empty, so a reply that came just before the server closed
        // the connection still counts.
        if (!sckConn || connectionFailed_ || sckConn->state() == QAbstractSocket::UnconnectedState || timedOut())
            return 0;
        // SendFile may move lastProgressAt_ on during this call, so its end does not prove a
        // time-out; the outer loop checks timedOut() again.
        platform::Wait(timeoutMilliseconds_, [&] {
            return !replies_.isEmpty() || connectionFailed_ || !sckConn
                   || sckConn->state() == QAbstractSocket::UnconnectedState || timedOut();
        });
    }
}

bool FTPUploadControl::Connect(const QString& TheServerAddress, const QString& TheUserName,
                               const QString& ThePassword)
{
    serverAddress_ = TheServerAddress;
    userName_ = TheUserName;
    if (&ThePassword != &password_)
        password_ = ThePassword;

    QString host = TheServerAddress.trimmed();
    int port = DefaultFtpPort;
    const qsizetype colon = host.lastIndexOf(u':');
    // Only a single colon separates a port, so a bare IPv6 address stays whole. "host:2121" gives
    // port 2121; "host:abc" and "host:70000" give port 0, which is turned down below before any
    // connection is tried.
    if (colon > 0 && !host.contains(u']') && host.count(u':') == 1) {
        bool ok = false;
        port = host.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            port = 0;
        host = host.left(colon);
    }

    ResetControlConnection();
    connected_ = false;
    sckConn = new QTcpSocket(this);
    connect(sckConn, &QTcpSocket::readyRead, this, &FTPUploadControl::ReadReplies);
    connect(sckConn, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (sckConn && sckConn->state() != QAbstractSocket::ConnectedState)
            connectionFailed_ = true;
        if (error == QAbstractSocket::ConnectionRefusedError)
            NotifyStatus(QStringLiteral("Cannot connect to server."));
    });
    NotifyStatus(QStringLiteral("Connecting to ") + TheServerAddress + QStringLiteral("..."));
    if (host.isEmpty() || port == 0) {
        NotifyStatus(QStringLiteral("Cannot connect to server."));
        ResetControlConnection();
        return false;
    }
    sckConn->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);

    const auto fail = [this](const QString& status) {
        NotifyStatus(status);
        ResetControlConnection();
        return false;
    };
    const QString timeout = QStringLiteral("Unable to connect. Client timeout.");
    const QString refused = QStringLiteral("Unable to connect. The server refused the login.");
    // The greeting comes without a command. The status text is chosen before fail() runs, because
    // the reset inside fail() clears connectionFailed_.
    if (!WaitForReply(220))
        return fail(connectionFailed_ ? QStringLiteral("Unable to connect.") : timeout);
    NotifyStatus(QStringLiteral("Connected. Authenticating..."));
    if (!SendCommand(QStringLiteral("USER ") + userName_))
        return fail(refused);
    NotifyStatus(QStringLiteral("> USER ") + userName_);
    // The braces pick the overload that returns the code; a plain number would give only true or
    // false. A 230 at this point means the server wants no password, and PASS is left out.
    int answer = WaitForReply({331, 230});
    if (answer == 331) {
        if (!SendCommand(QStringLiteral("PASS ") + password_, QStringLiteral("PASS")))
            return fail(refused);
        NotifyStatus(QStringLiteral("> PASS ") + QString(password_.size(), u'*'));
        answer = WaitForReply({230});
    }
    // After a 530 replyCode_ is 530 and the login counts as refused; when the server stays silent
    // after its 331 the code is still 331 and the time-out text is shown.
    if (answer != 230)
        return fail(replyCode_ >= 400 ? refused : timeout);
    NotifyStatus(QStringLiteral("Login Successful"));
    NotifyStatus(QStringLiteral("pwd"));
    if (!SendCommand(QStringLiteral("PWD")) || !WaitForReply(257))
        return fail(timeout);
    NotifyStatus(QStringLiteral("Connected"));
    connected_ = true;
    return true;
}

bool FTPUploadControl::CreateFolder(const QString& folder)
{
    if (!connected_) {
        NotifyStatus(QStringLiteral("Unable to create new folder. \"IsConnected\" is False."));
        return false;
    }
    // A command that could not be sent is not waited for. The same status covers refusal and
    // silence, as both end the wait alike.
    if (!SendCommand(QStringLiteral("MKD ") + folder) || !WaitForReply(257)) {
        NotifyStatus(QStringLiteral("Unable to create new folder. Client timeout."));
        return false;
    }
    currentFolder_ = folder;
    return true;
}

bool FTPUploadControl::ChangeDir(const QString& folder)
{
    if (!connected_) {
        NotifyStatus(QStringLiteral("Unable to change directory. \"IsConnected\" is False."));
        return false;
    }
    if (!SendCommand(QStringLiteral("CWD ") + folder) || !WaitForReply(250)) {
        NotifyStatus(QStringLiteral("Unable to change directory. Client timeout."));
        return false;
    }
    currentFolder_ = folder;
    return true;
}

bool FTPUploadControl::Disconnect(bool DontBlockExecution)
{
    Q_UNUSED(DontBlockExecution);
    if (!connected_)
        return false;
    if (sckConn && sckConn->state() == QAbstractSocket::ConnectedState)
        SendCommand(QStringLiteral("QUIT"));
    NotifyStatus(QStringLiteral("> QUIT "));
    // Cleared before events run, so that an operation started by one of them finds no connection
    // and returns at once.
    connected_ = false;
    platform::LetEventsRun();
    if (sckConn)
        sckConn->disconnectFromHost();
    ResetControlConnection();
    CloseData();
    NotifyStatus(QStringLiteral("End"));
    return true;
}

// --- uploading ---------------------------------------------------------------------------------

void FTPUploadControl::CloseLocalFile()
{
    if (localFile_.isOpen())
        localFile_.close();
}

void FTPUploadControl::CloseData()
{
    data->close();
    if (dataConnection_) {
        dataConnection_->disconnect(this);
        dataConnection_->abort();
        dataConnection_->deleteLater();
        dataConnection_ = nullptr;
    }
}

bool FTPUploadControl::OpenDataPort()
{
    CloseData();
    // PORT carries an IPv4 address, and the local end of the control connection is the one the
    // server already talks to. Without such an address nothing is opened.
    const QHostAddress local = sckConn ? IPv4Of(sckConn->localAddress()) : QHostAddress();
    if (local.isNull())
        return false;
    auto* random = QRandomGenerator::global();
    // The upper bounds are exclusive, so ports run from 5 * 256 + 1 = 1281 to 16 * 256 + 254 =
    // 4350. For 7 and 200 the control listens on 1992 and the command ends in ",7,200".
    portHigh_ = static_cast<int>(random->bounded(5, 17));
    portLow_ = static_cast<int>(random->bounded(1, 255));
    portCommand_ = QStringLiteral("PORT ") + local.toString().replace(u'.', u',') + u',' + QString::number(portHigh_)
                   + u',' + QString::number(portLow_);
    return data->listen(local, static_cast<quint16>(portHigh_ * 256 + portLow_));
}

// Each call of OpenDataPort draws a fresh port, so the second try can get past a port that another
// program holds.
bool FTPUploadControl::ipeer()
{
    if (OpenDataPort())
        return true;
    Pause(0.25);
    if (OpenDataPort())
        return true;
    ReportProblem(QStringLiteral("Connection Problem"), QStringLiteral("There was a problem in ipeer. ") + data->errorString(),
            true);
    return false;
}

void FTPUploadControl::AcceptData()
{
    while (QTcpSocket* socket = data->nextPendingConnection()) {
        // Only the server of the control connection may deliver the upload's data connection.
        const bool fromServer = sckConn && !dataConnection_
                                && IPv4Of(socket->peerAddress()) == IPv4Of(sckConn->peerAddress());
        if (!fromServer) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        dataConnection_ = socket;
        connect(socket, &QTcpSocket::bytesWritten, this, &FTPUploadControl::DataWritten);
        data->close();
    }
}

// Each call sends one chunk: UploadOnce makes the first, DataWritten the rest. A file of 10000
// bytes goes as 4096, 4096 and 1808, and a fourth call closes the data connection; an empty file
// gets there on the first call. There is no result: UploadOnce goes by the server's reply.
void FTPUploadControl::SendFile()
{
    if (!dataConnection_ || dataConnection_->state() != QAbstractSocket::ConnectedState) {
        ReportProblem(QStringLiteral("Error: disconnected from server."),
                QStringLiteral("Varnholt was unable to upload the file because the connection with the server was "
                               "lost. ")
                    + FirewallAdvice + QStringLiteral("\r\n\r\n") + PatienceNote,
                true);
        CloseLocalFile();
        return;
    }
    if (bytesSent_ >= fileLength_) {
        // Everything is handed over: closing the data connection ends the transfer for the server.
        CloseLocalFile();
        // Set before bytesSent_ goes back to 0, so that DataWritten does not start the file over.
        dataFinished_ = true;
        dataConnection_->disconnectFromHost();
        bytesSent_ = 0;
        Progress->setValue(0);
        NotifyStatus(QStringLiteral("Transfer complete"));
        return;
    }
    const qint64 chunk = std::min(ChunkSize, fileLength_ - bytesSent_);
    const QByteArray bytes = localFile_.read(chunk);
    // fileLength_ was fixed when the file was opened, so a file that has shrunk since gives a
    // short read and counts as an error.
    if (bytes.size() != chunk || dataConnection_->write(bytes) != bytes.size()) {
        ReportProblem(QStringLiteral("Connection Error"),
                QStringLiteral("Error in SendFile(). ")
                    + (bytes.size() != chunk ? localFile_.errorString() : dataConnection_->errorString())
                    + QStringLiteral("\r\n\r\n") + FirewallAdvice + QStringLiteral("\r\n\r\n") + PatienceNote,
                true);
        CloseLocalFile();
        dataConnection_->abort();
        return;
    }
    bytesSent_ += bytes.size();
    // Restarts the time-out of the wait for 226 in UploadOnce.
    lastProgressAt_ = platform::CurrentClock().milliseconds();
    // The product is computed in 64 bits, as it can reach 1000000000 * 1000000000. With 1500000000
    // of 3000000000 bytes sent and a maximum of 1000 the bar stands at 500.
    Progress->setValue(static_cast<int>(fileLength_ > 0 ? bytesSent_ * Progress->maximum() / fileLength_ : 0));
}

void FTPUploadControl::DataWritten()
{
    // One chunk at a time: the next goes once the socket has handed the last one to the system.
    if (dataConnection_ && dataConnection_->bytesToWrite() == 0 && localFile_.isOpen() && !dataFinished_)
        SendFile();
}

// Makes one attempt. On a failure before the transfer, problem says why and the caller reports it
// or tries again; when the transfer itself fails, it is reported here and problem left empty,
// which rules out a second attempt.
bool FTPUploadControl::UploadOnce(const QString& path, QString& problem)
{
    const QString prefix = QStringLiteral("There was a problem in UploadFile(): the server did not return the expected response ");
    SendCommand(QStringLiteral("TYPE I"));
    ipeer();
    // The answer to TYPE may arrive while ipeer pauses; it stays queued, since no other command is
    // sent before this wait.
    if (!WaitForReply(200)) {
        problem = prefix + QStringLiteral("200 (first).");
        return false;
    }
    if (!SendCommand(portCommand_) || !WaitForReply(200)) {
        problem = prefix + QStringLiteral("200 (second).");
        return false;
    }
    // Opened before STOR is sent, so that an unreadable local file does not make the server begin
    // a file of its own.
    localFile_.setFileName(path);
    if (!localFile_.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("Unable to open the following file:\r\n\r\n") + path;
        return false;
    }
    fileLength_ = localFile_.size();
    bytesSent_ = 0;
    dataFinished_ = false;
    // The bar counts in thousandths so that files beyond 2 GB fit its range.
    Progress->setRange(0, fileLength_ > 0 && fileLength_ <= 1000000000 ? static_cast<int>(fileLength_) : 1000);
    if (!SendCommand(QStringLiteral("STOR ") + fileName_) || !WaitForReply(150)) {
        CloseLocalFile();
        problem = prefix + QStringLiteral("150.");
        return false;
    }
    // The server connects to the data port around its 150; the bytes go once it is there.
    platform::Wait(timeoutMilliseconds_, [this] {
        return dataConnection_ != nullptr || !sckConn || sckConn->state() != QAbstractSocket::ConnectedState;
    });
    SendFile();
    // The chunks after the first go out during this wait, whose events reach DataWritten.
    const bool confirmed = WaitForReply(226, true);
    CloseLocalFile();
    CloseData();
    if (!confirmed) {
        ReportProblem(UploadTitle, prefix + QStringLiteral("226."), true);
        NotifyStatus(QStringLiteral("Unable to upload file. Client timeout."));
        problem.clear();
    }
    return confirmed;
}

// Starts over with a new login. The true passed to UploadFile keeps the two methods from calling
// each other without end.
bool FTPUploadControl::SecondChance(const QString& path)
{
    if (!Disconnect())
        ReportProblem(QStringLiteral("Unable to disconnect from the server."),
                QStringLiteral("Varnholt was unable to disconnect from the server. This will be ignored and Varnholt "
                               "will now try to reconnect."),
                false);
    const QString folder = currentFolder_;
    if (!Connect(serverAddress_, userName_, password_)) {
        ReportProblem(QStringLiteral("Unable to reconnect to the server."),
                QStringLiteral("Varnholt was unable to reconnect to the server."), false);
        return false;
    }
    if (!ChangeDir(folder)) {
        ReportProblem(QStringLiteral("Unable to change remote folder."),
                QStringLiteral("Varnholt was unable to set the current directory on the server to \"") + folder
                    + QStringLiteral("\"."),
                false);
        return false;
    }
    return UploadFile(path, true);
}

bool FTPUploadControl::UploadFile(const QString& FileNameWithPath, bool bNoSecondChance)
{
    if (!connected_) {
        NotifyStatus(QStringLiteral("Unable to upload file. \"IsConnected\" is False."));
        CloseLocalFile();
        return false;
    }
    fileNameWithPath_ = FileNameWithPath;
    fileName_ = GetFileName(FileNameWithPath);
    NotifyStatus(QStringLiteral("Ready to upload"));
    fileLength_ = 0;
    bytesSent_ = 0;
    CloseLocalFile();
    const QFileInfo local(FileNameWithPath);
    if (!local.isFile()) {
        ReportProblem(UploadTitle, QStringLiteral("Unable to open the following file:\r\n\r\n") + FileNameWithPath, true);
        return false;
    }

    QString problem;
    if (UploadOnce(FileNameWithPath, problem))
        return true;
    CloseLocalFile();
    if (problem.isEmpty())
        return false; // the transfer itself failed: there is no second attempt after it
    // A file that cannot be opened would fail again after a reconnection. The test relies on the
    // opening words of the text set in UploadOnce, so the two must change together.
    if (bNoSecondChance || problem.startsWith(QStringLiteral("Unable to open"))) {
        ReportProblem(UploadTitle, problem, true);
        return false;
    }
    return SecondChance(FileNameWithPath);
}

} // namespace publishing
