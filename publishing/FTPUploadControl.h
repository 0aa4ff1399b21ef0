#pragma once
// A small FTP client packed as a control: it logs in, creates and enters remote folders and
// uploads single files in binary mode over an active-mode data connection, showing the progress of
// the current file in the progress bar that fills it. Each operation blocks its caller while it
// waits for the server and lets window events run meanwhile. Replies are read by lines (a
// multi-line reply counts once) and each wait takes the replies that follow its own command; a
// refusing reply (4xx, 5xx) ends the wait at once. A transfer times out only when it makes no
// progress for the time-out. The password is never shown in a status nor written anywhere.
// The protocol is plain FTP: the password travels unencrypted. The control shows no box: each
// problem is told through Problem, which the window turns into its box at once.
#include <QList>
#include <QFile>
#include <QHostAddress>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QProgressBar;
class QTcpServer;
class QTcpSocket;

namespace publishing {

class FTPUploadControl : public QWidget {
    Q_OBJECT
public:
    explicit FTPUploadControl(QWidget* parent = nullptr);
    ~FTPUploadControl() override;

    // Logs in to the server ("host" or "host:port", port 21 when none). True once the server has
    // answered the closing "pwd".
    bool Connect(const QString& TheServerAddress, const QString& TheUserName, const QString& ThePassword);
    bool CreateFolder(const QString& folder);
    bool ChangeDir(const QString& folder);
    // Uploads the local file under its own name into the current remote folder. When a reply
    // before the transfer is missing, the control reconnects, enters the kept folder and tries
    // once more (unless bNoSecondChance).
    bool UploadFile(const QString& FileNameWithPath, bool bNoSecondChance = false);
    // Sends "QUIT" and closes the connection without waiting; False (and nothing sent) when not
    // connected. The argument changes nothing.
    bool Disconnect(bool DontBlockExecution = false);
    // Wipes the kept password (the reconnection of UploadFile needs it until then).
    void ForgetPassword();

    // The text before the first StopChar (any case), or the whole text; RemoveIt cuts the word and
    // the first character of StopChar off Sentense.
    static QString GetLeftWord(QString& Sentense, const QString& StopChar, bool RemoveIt);

    // Milliseconds a wait for the server may take (the publishing time-out setting by default).
    void setTimeoutMilliseconds(int milliseconds) { timeoutMilliseconds_ = milliseconds; }
    // The pause before each status (100 ms).
    void setStatusDelayMilliseconds(int milliseconds) { statusDelayMilliseconds_ = milliseconds; }

    bool IsConnected() const { return connected_; }
    const QString& sServerAddress() const { return serverAddress_; }
    const QString& sUserName() const { return userName_; }
    const QString& sCurrentFolder() const { return currentFolder_; }
    const QString& sPortCommand() const { return portCommand_; }
    int iPortHigh() const { return portHigh_; }
    int iPortLow() const { return portLow_; }
    int iReplyCode() const { return replyCode_; }
    qint64 lFileLength() const { return fileLength_; }
    qint64 lBytesSent() const { return bytesSent_; }
    QProgressBar* Progress = nullptr;

signals:
    void StatusNotification(const QString& Status);
    // A problem to show in a box with one "Close" button: the error icon when error, else the
    // information icon.
    void Problem(const QString& title, const QString& text, bool error);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Reply {
        int code = 0;
        QString text;
    };
    enum class WaitResult { Received, Refused, TimedOut };

    static QString GetFileName(const QString& path);
    void NotifyStatus(const QString& status);
    bool SendCommand(const QString& text, const QString& shownText = QString());
    // Waits for the next reply whose code is one of the codes; the first such code, or 0.
    int WaitForReply(std::initializer_list<int> codes, bool transfer = false);
    bool WaitForReply(int code, bool transfer = false) { return WaitForReply({code}, transfer) == code; }
    bool ipeer();
    bool OpenDataPort();
    void SendFile();
    void Pause(double seconds);
    bool UploadOnce(const QString& path, QString& problem);
    bool SecondChance(const QString& path);
    void ReportProblem(const QString& title, const QString& text, bool error);
    void CloseLocalFile();
    void CloseData();
    void ResetControlConnection();

    void ReadReplies();
    void TakeReplyLine(const QByteArray& line);
    void AcceptData();
    void DataWritten();

    QTcpSocket* sckConn = nullptr;
    QTcpServer* data = nullptr;
    QTcpSocket* dataConnection_ = nullptr;
    QFile localFile_;
    QByteArray received_;
    QList<Reply> replies_;
    int multiLineCode_ = 0;
    QString multiLineText_;
    bool connectionFailed_ = false;
    bool dataFinished_ = false;
    qint64 lastProgressAt_ = 0;

    bool connected_ = false;
    QString serverAddress_;
    QString userName_;
    QString password_;
    QString currentFolder_;
    QString fileNameWithPath_;
    QString fileName_;
    QString portCommand_;
    int portHigh_ = 0;
    int portLow_ = 0;
    int replyCode_ = 0;
    qint64 fileLength_ = 0;
    qint64 bytesSent_ = 0;
    int timeoutMilliseconds_;
    int statusDelayMilliseconds_ = 100;
};

} // namespace publishing
