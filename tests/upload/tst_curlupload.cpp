#include "curlupload.h"
#include "handleftpupload.h"
#include "handlesftpupload.h"
#include "localftpserver.h"
#include "localsftpserver.h"
#include "randomfile.h"
#include "setting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QThreadPool>
#include <QtTest>

#include <sys/stat.h>

namespace {

constexpr int OutcomeTimeoutMs = 20000;
// Long enough that a signal sent after the outcome would have arrived.
constexpr int AfterwardsMs = 200;
const QString Ftp = QStringLiteral("ftp");
const QString Sftp = QStringLiteral("sftp");

// Everything logged while the tests run, from any thread, so a test can show that no
// credential ends up in a log.
QMutex s_logMutex;
QStringList s_log;
QtMessageHandler s_nextHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        const QMutexLocker lock(&s_logMutex);
        s_log << text;
    }
    s_nextHandler(type, context, text);
}

QString loggedText()
{
    const QMutexLocker lock(&s_logMutex);
    return s_log.join(QLatin1Char('\n'));
}

int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

QByteArray md5Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// Holds holes only: a transfer big enough to stop midway that costs no disk space here.
bool writeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

int closedPort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool waitForOutcome(const QSignalSpy &uploaded, const QSignalSpy &failed)
{
    const QDeadlineTimer deadline(OutcomeTimeoutMs);
    while (uploaded.isEmpty() && failed.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    return !uploaded.isEmpty() || !failed.isEmpty();
}

QTestData &row(const QString &protocol, const char *what)
{
    return QTest::newRow(qPrintable(protocol + QLatin1Char(' ') + QLatin1String(what)));
}

CurlUpload *newUploader(const QString &protocol)
{
    if (protocol == Sftp)
        return new HandleSFTPUpload;
    return new HandleFTPUpload;
}

void store(const QString &protocol, const char *key, const QVariant &value, bool enciphered = false)
{
    Setting::instance()->setValue(
        protocol + QLatin1Char('_') + QLatin1String(key), value, enciphered);
}

} // namespace

// Uploads to a real vsftpd and a real sshd on this machine, and the checks of a login.
class TestCurlUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void uploadArrivesWhole_data();
    void uploadArrivesWhole();
    void link_data();
    void link();
    void serverRefuses_data();
    void serverRefuses();
    void unreachableServer_data();
    void unreachableServer();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void cancelMidTransfer_data();
    void cancelMidTransfer();
    void deleteMidTransfer_data();
    void deleteMidTransfer();
    void shrinkingFileKeepsTheOldOne_data();
    void shrinkingFileKeepsTheOldOne();
    void secondUploadWhileBusy_data();
    void secondUploadWhileBusy();
    void checkConnect_data();
    void checkConnect();
    void deleteDuringCheck_data();
    void deleteDuringCheck();
    void firstUseKeepsHostKey();
    void changedHostKeyIsRefused();

private:
    void addProtocols();
    int port(const QString &protocol) const;
    QString root(const QString &protocol) const;
    QString knownHosts() const { return QDir::homePath() + QStringLiteral("/.kuvo/known_hosts"); }

    LocalFtpServer m_ftp;
    LocalSftpServer m_sftp;
    QTemporaryDir m_files;
    QString m_small;
    QString m_sparse;
    QTcpServer m_silent; // takes connections and never says a word
};

void TestCurlUpload::initTestCase()
{
    s_nextHandler = qInstallMessageHandler(keepMessage);
    QVERIFY(m_files.isValid());
    QVERIFY(m_ftp.start());
    QVERIFY(m_sftp.start());
    QVERIFY(m_silent.listen(QHostAddress::LocalHost, 0));
    // The credential keys are enciphered with the token; any token will do.
    Setting::instance()->setValue(QStringLiteral("token"), QStringLiteral("curl-test-token"));

    m_small = m_files.filePath(QStringLiteral("small.txt"));
    QVERIFY(!writeRandomFile(m_small, 1000).isEmpty());
    m_sparse = m_files.filePath(QStringLiteral("sparse.bin"));
    QVERIFY(writeSparseFile(m_sparse, qint64(1) << 30));
}

void TestCurlUpload::init()
{
    for (const QString &protocol : {Ftp, Sftp}) {
        store(protocol, "host", QStringLiteral("127.0.0.1"));
        store(protocol, "port", port(protocol));
        store(protocol, "path", QString());
        store(protocol, "base_url", QString());
        store(protocol, "user", LocalLoginServer::user(), true);
        store(protocol, "password", LocalLoginServer::password(), true);
    }
    QFile::remove(knownHosts());
    CurlUpload::setConnectTimeout(20000);
    const QMutexLocker lock(&s_logMutex);
    s_log.clear();
}

void TestCurlUpload::cleanupTestCase()
{
    qInstallMessageHandler(s_nextHandler);
}

void TestCurlUpload::addProtocols()
{
    QTest::addColumn<QString>("protocol");
    QTest::newRow("ftp") << Ftp;
    QTest::newRow("sftp") << Sftp;
}

int TestCurlUpload::port(const QString &protocol) const
{
    return protocol == Sftp ? m_sftp.port() : m_ftp.port();
}

QString TestCurlUpload::root(const QString &protocol) const
{
    return protocol == Sftp ? m_sftp.root() : m_ftp.root();
}

void TestCurlUpload::uploadArrivesWhole_data()
{
    addProtocols();
}

// A few megabytes into a folder that is not there yet, under a name that needs encoding.
void TestCurlUpload::uploadArrivesWhole()
{
    QFETCH(QString, protocol);
    const QString name = QStringLiteral("screen shot #1 \u00e4.bin");
    const QString file = m_files.filePath(name);
    const qint64 size = 5 * 1024 * 1024 + 123;
    QVERIFY(!writeRandomFile(file, size).isEmpty());
    store(protocol, "path", QStringLiteral("arrives/%1 day").arg(protocol));

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    QSignalSpy progress(uploader.get(), &CurlUpload::uploadProgress);
    uploader->upload(file);
    QVERIFY(uploader->isUploading());
    QVERIFY(waitForOutcome(uploaded, failed));
    QTest::qWait(AfterwardsMs);

    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(uploaded.count(), 1);
    QVERIFY(!uploader->isUploading());
    const QString landed = root(protocol) + QStringLiteral("/arrives/%1 day/").arg(protocol) + name;
    QCOMPARE(md5Of(landed), md5Of(file));

    QCOMPARE(uploaded.at(0).at(0).toString(),
        QStringLiteral("%1://127.0.0.1:%2/arrives/").arg(protocol).arg(port(protocol)) + protocol
            + QStringLiteral("%20day/screen%20shot%20%231%20%C3%A4.bin"));

    QVERIFY(!progress.isEmpty());
    qint64 last = 0;
    for (const QList<QVariant> &step : qAsConst(progress)) {
        QVERIFY(step.at(0).toLongLong() >= last);
        QCOMPARE(step.at(1).toLongLong(), size);
        last = step.at(0).toLongLong();
    }
    QCOMPARE(last, size);
    QVERIFY(!loggedText().contains(LocalLoginServer::password()));
}

void TestCurlUpload::link_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("folder"); // where the file lands, below the login folder
    QTest::addColumn<QString>("link"); // with {protocol} and {port} to fill in

    for (const QString &protocol : {Ftp, Sftp}) {
        row(protocol, "login folder")
            << protocol << QString() << QString() << QString()
            << QStringLiteral("{protocol}://127.0.0.1:{port}/link%20it.png");
        row(protocol, "slashes around the path")
            << protocol << QStringLiteral("//links/a//b/") << QString()
            << QStringLiteral("links/a/b")
            << QStringLiteral("{protocol}://127.0.0.1:{port}/links/a/b/link%20it.png");
        row(protocol, "base url") << protocol << QStringLiteral("links")
                                  << QStringLiteral("https://files.example/shots")
                                  << QStringLiteral("links")
                                  << QStringLiteral("https://files.example/shots/link%20it.png");
        row(protocol, "base url ending in a slash")
            << protocol << QStringLiteral("links") << QStringLiteral("https://files.example/shots/")
            << QStringLiteral("links")
            << QStringLiteral("https://files.example/shots/link%20it.png");
        row(protocol, "base url with a login")
            << protocol << QStringLiteral("links")
            << QStringLiteral("https://kuvotest:kuvo-test-pw@files.example/shots")
            << QStringLiteral("links")
            << QStringLiteral("https://files.example/shots/link%20it.png");
    }
}

void TestCurlUpload::link()
{
    QFETCH(QString, protocol);
    QFETCH(QString, path);
    QFETCH(QString, baseUrl);
    QFETCH(QString, folder);
    QFETCH(QString, link);
    const QString file = m_files.filePath(QStringLiteral("link it.png"));
    QVERIFY(!writeRandomFile(file, 100).isEmpty());
    const QString landed
        = QDir(root(protocol) + QLatin1Char('/') + folder).filePath(QStringLiteral("link it.png"));
    QFile::remove(landed);
    store(protocol, "path", path);
    store(protocol, "base_url", baseUrl);

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    uploader->upload(file);
    QVERIFY(waitForOutcome(uploaded, failed));

    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    link.replace(QLatin1String("{protocol}"), protocol);
    link.replace(QLatin1String("{port}"), QString::number(port(protocol)));
    QCOMPARE(uploaded.at(0).at(0).toString(), link);
    QVERIFY(QFile::exists(landed));
}

void TestCurlUpload::serverRefuses_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    for (const QString &protocol : {Ftp, Sftp}) {
        row(protocol, "wrong password")
            << protocol << QStringLiteral("Wrong-Secret-%1").arg(protocol) << QString()
            << QStringLiteral("Wrong user name or password for 127.0.0.1");
        // Made by root in the login folder: the user may not write into it.
        row(protocol, "folder not writable")
            << protocol << LocalLoginServer::password() << QStringLiteral("locked")
            << QStringLiteral("The folder /locked on 127.0.0.1 is missing or not writable");
    }
}

void TestCurlUpload::serverRefuses()
{
    QFETCH(QString, protocol);
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QVERIFY(QDir().mkpath(root(protocol) + QStringLiteral("/locked")));
    store(protocol, "password", password, true);
    store(protocol, "path", path);

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));
    QTest::qWait(AfterwardsMs);

    QCOMPARE(uploaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    const QString text = failed.at(0).at(0).toString();
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    QVERIFY(!text.contains(password));
    QVERIFY(!loggedText().contains(password));
    QVERIFY(!QFile::exists(QDir(root(protocol)).filePath(path + QStringLiteral("/small.txt"))));
}

void TestCurlUpload::unreachableServer_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("expected");

    for (const QString &protocol : {Ftp, Sftp}) {
        row(protocol, "closed port")
            << protocol << false << QStringLiteral("The server 127.0.0.1 refused the connection");
        row(protocol, "silent server")
            << protocol << true << QStringLiteral("The server 127.0.0.1 did not answer in time");
    }
}

void TestCurlUpload::unreachableServer()
{
    QFETCH(QString, protocol);
    QFETCH(bool, silent);
    QFETCH(QString, expected);
    const int port = silent ? m_silent.serverPort() : closedPort();
    QVERIFY(port != 0);
    store(protocol, "port", port);
    CurlUpload::setConnectTimeout(1000);

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    QElapsedTimer timer;
    timer.start();
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));

    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(uploaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().startsWith(expected),
        qPrintable(failed.at(0).at(0).toString()));
}

void TestCurlUpload::badInputSendsNothing_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port"); // empty: the listening trap's
    QTest::addColumn<QString>("file"); // relative to the test's files
    QTest::addColumn<QString>("expected");

    const QString local = QStringLiteral("127.0.0.1");
    const QString small = QStringLiteral("small.txt");
    for (const QString &protocol : {Ftp, Sftp}) {
        row(protocol, "no host") << protocol << QStringLiteral("  ") << QString() << small
                                 << QStringLiteral("Enter the address of the server");
        row(protocol, "host with a user")
            << protocol << QStringLiteral("kuvotest@127.0.0.1") << QString() << small
            << QStringLiteral("\"kuvotest@127.0.0.1\" is not a valid server address");
        row(protocol, "host with a path")
            << protocol << QStringLiteral("127.0.0.1/other") << QString() << small
            << QStringLiteral("\"127.0.0.1/other\" is not a valid server address");
        row(protocol, "port 0") << protocol << local << QStringLiteral("0") << small
                                << QStringLiteral("The port must be a number from 1 to 65535");
        row(protocol, "port 65536") << protocol << local << QStringLiteral("65536") << small
                                    << QStringLiteral("The port must be a number from 1 to 65535");
        row(protocol, "port in words")
            << protocol << local << QStringLiteral("twenty-one") << small
            << QStringLiteral("The port must be a number from 1 to 65535");
        row(protocol, "missing file")
            << protocol << local << QString() << QStringLiteral("gone.png")
            << QStringLiteral("The file %1 does not exist.");
        row(protocol, "folder") << protocol << local << QString() << QStringLiteral("folder")
                                << QStringLiteral("%1 is a folder, not a file.");
        row(protocol, "fifo")
            << protocol << local << QString() << QStringLiteral("fifo")
            << QStringLiteral("%1 is not a file: a pipe, a socket or a device cannot be read.");
    }
}

// Refused before anything goes out: a server listening at the stored address is never called.
void TestCurlUpload::badInputSendsNothing()
{
    QFETCH(QString, protocol);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QTcpServer trap;
    QVERIFY(trap.listen(QHostAddress::LocalHost, 0));
    store(protocol, "host", host);
    store(protocol, "port", port.isEmpty() ? QString::number(trap.serverPort()) : port);
    const QString path = m_files.filePath(file);
    QVERIFY(QDir().mkpath(m_files.filePath(QStringLiteral("folder"))));
    if (!QFile::exists(m_files.filePath(QStringLiteral("fifo"))))
        QCOMPARE(
            mkfifo(QFile::encodeName(m_files.filePath(QStringLiteral("fifo"))).constData(), 0600),
            0);

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    uploader->upload(path);
    // Told from the event loop, never from inside upload().
    QCOMPARE(failed.count(), 0);
    QVERIFY(!uploader->isUploading());
    QVERIFY(waitForOutcome(uploaded, failed));
    QTest::qWait(AfterwardsMs);

    QCOMPARE(uploaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
        expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected);
    QVERIFY(!trap.hasPendingConnections());
}

void TestCurlUpload::cancelMidTransfer_data()
{
    addProtocols();
}

void TestCurlUpload::cancelMidTransfer()
{
    QFETCH(QString, protocol);
    store(protocol, "path", QStringLiteral("cancelled"));
    const int threadsBefore = threadCount();

    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    QSignalSpy progress(uploader.get(), &CurlUpload::uploadProgress);
    QElapsedTimer sinceCancel;
    connect(uploader.get(), &CurlUpload::uploadProgress, this, [&](qint64 sent) {
        if (sent > 0 && !sinceCancel.isValid()) {
            sinceCancel.start();
            uploader->cancel();
        }
    });
    uploader->upload(m_sparse);
    QVERIFY(waitForOutcome(uploaded, failed));
    const qint64 stoppingMs = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
    const int progressAtEnd = progress.count();
    QTest::qWait(AfterwardsMs);

    QVERIFY(stoppingMs >= 0);
    QVERIFY2(stoppingMs < 2000, qPrintable(QString::number(stoppingMs)));
    QCOMPARE(uploaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("The transfer was cancelled"));
    QCOMPARE(progress.count(), progressAtEnd);
    QVERIFY(!uploader->isUploading());
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 2000);
    QVERIFY(!QFileInfo::exists(root(protocol) + QStringLiteral("/cancelled/sparse.bin")));

    // The same object takes the next upload.
    failed.clear();
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(uploaded.count(), 1);
}

void TestCurlUpload::shrinkingFileKeepsTheOldOne_data()
{
    addProtocols();
}

// A file cut short while it is sent is no upload: the server keeps what it had under that
// name, and a whole file later replaces it.
void TestCurlUpload::shrinkingFileKeepsTheOldOne()
{
    QFETCH(QString, protocol);
    store(protocol, "path", QStringLiteral("shrinking"));
    const QString file = m_files.filePath(QStringLiteral("same.bin"));
    const QString landed = root(protocol) + QStringLiteral("/shrinking/same.bin");
    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    auto send = [&] {
        uploaded.clear();
        failed.clear();
        uploader->upload(file);
        return waitForOutcome(uploaded, failed);
    };

    QVERIFY(!writeRandomFile(file, 1000).isEmpty());
    QVERIFY(send());
    QCOMPARE(uploaded.count(), 1);
    const QByteArray first = md5Of(landed);
    QCOMPARE(first, md5Of(file));

    QVERIFY(writeSparseFile(file, qint64(256) << 20));
    auto cut = connect(uploader.get(), &CurlUpload::uploadProgress, this, [&](qint64 sent) {
        if (sent > 0)
            QFile::resize(file, 1 << 20);
    });
    QVERIFY(send());
    disconnect(cut);
    QCOMPARE(uploaded.count(), 0);
    QVERIFY2(failed.value(0).value(0).toString().contains(QStringLiteral("shorter")),
        qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(md5Of(landed), first);

    QVERIFY(!writeRandomFile(file, 3000).isEmpty());
    QVERIFY(send());
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QCOMPARE(md5Of(landed), md5Of(file));
}

void TestCurlUpload::deleteMidTransfer_data()
{
    addProtocols();
}

void TestCurlUpload::deleteMidTransfer()
{
    QFETCH(QString, protocol);
    store(protocol, "path", QStringLiteral("deleted"));
    const int threadsBefore = threadCount();

    CurlUpload *uploader = newUploader(protocol);
    QSignalSpy uploaded(uploader, &CurlUpload::uploaded);
    QSignalSpy progress(uploader, &CurlUpload::uploadProgress);
    uploader->upload(m_sparse);
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toLongLong() > 0, 10000);

    QElapsedTimer timer;
    timer.start();
    delete uploader;
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QTest::qWait(AfterwardsMs);
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 2000);
    QCOMPARE(uploaded.count(), 0);
    QVERIFY(QFileInfo(root(protocol) + QStringLiteral("/deleted/sparse.bin")).size()
        < QFileInfo(m_sparse).size());
}

void TestCurlUpload::secondUploadWhileBusy_data()
{
    addProtocols();
}

// One upload at a time per object: a second one is refused on its own, and the first goes on.
void TestCurlUpload::secondUploadWhileBusy()
{
    QFETCH(QString, protocol);
    store(protocol, "path", QStringLiteral("busy"));
    std::unique_ptr<CurlUpload> uploader(newUploader(protocol));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    QSignalSpy progress(uploader.get(), &CurlUpload::uploadProgress);
    uploader->upload(m_sparse);
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
        QStringLiteral("Another upload to this server is still running"));
    QVERIFY(uploader->isUploading());

    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 10000);
    QCOMPARE(progress.last().at(1).toLongLong(), QFileInfo(m_sparse).size());
    uploader->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 5000);
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("The transfer was cancelled"));
    QCOMPARE(uploaded.count(), 0);
    QVERIFY(!QFile::exists(root(protocol) + QStringLiteral("/busy/small.txt")));
}

void TestCurlUpload::checkConnect_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("port"); // 0: the server's, -1: a closed one
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message"); // the start of it

    const QString good = LocalLoginServer::password();
    for (const QString &protocol : {Ftp, Sftp}) {
        const QString available = protocol == Sftp ? QStringLiteral("SFTP connection is avaliable")
                                                   : QStringLiteral("FTP connection is avaliable");
        row(protocol, "login folder") << protocol << good << QString() << 0 << true << available;
        row(protocol, "existing folder")
            << protocol << good << QStringLiteral("/checked/") << 0 << true << available;
        row(protocol, "wrong password")
            << protocol << QStringLiteral("Not-The-Password") << QString() << 0 << false
            << QStringLiteral("Wrong user name or password for 127.0.0.1");
        row(protocol, "missing folder")
            << protocol << good << QStringLiteral("no/such") << 0 << false
            << QStringLiteral("The folder /no/such on 127.0.0.1 is missing or not writable");
        row(protocol, "closed port") << protocol << good << QString() << -1 << false
                                     << QStringLiteral("The server 127.0.0.1 refused");
        row(protocol, "port out of range")
            << protocol << good << QString() << 70000 << false
            << QStringLiteral("The port must be a number from 1 to 65535");
    }
}

void TestCurlUpload::checkConnect()
{
    QFETCH(QString, protocol);
    QFETCH(QString, password);
    QFETCH(QString, path);
    QFETCH(int, port);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(root(protocol) + QStringLiteral("/checked")));
    // The check uses what it is given, never the stored settings.
    store(protocol, "host", QString());
    store(protocol, "password", QStringLiteral("stored-but-unused"), true);
    const int usedPort = port == 0 ? this->port(protocol) : port < 0 ? closedPort() : port;

    QPointer<CurlUpload> checker = newUploader(protocol);
    QStringList order;
    QList<QVariantList> outcomes;
    connect(checker, &CurlUpload::connectChecked, this,
        [&](bool success, const QString &title, const QString &text) {
            order << QStringLiteral("checked");
            outcomes << QVariantList {success, title, text};
        });
    connect(checker, &CurlUpload::checkConnectFinished, this, [&] {
        order << QStringLiteral("finished");
        checker->deleteLater();
    });
    checker->checkConnect(
        LocalLoginServer::user(), password, QStringLiteral("127.0.0.1"), path, usedPort);
    QTRY_VERIFY_WITH_TIMEOUT(checker.isNull(), OutcomeTimeoutMs);

    QCOMPARE(order, QStringList({QStringLiteral("checked"), QStringLiteral("finished")}));
    QCOMPARE(outcomes.at(0).at(0).toBool(), ok);
    QCOMPARE(outcomes.at(0).at(1).toString(),
        ok ? QStringLiteral("Well done") : QStringLiteral("Error"));
    const QString text = outcomes.at(0).at(2).toString();
    QVERIFY2(ok ? text == message : text.startsWith(message), qPrintable(text));
    QVERIFY(!text.contains(password));
    QVERIFY(!loggedText().contains(password));
}

void TestCurlUpload::deleteDuringCheck_data()
{
    addProtocols();
}

// The check runs on a pool thread, which outlives the object; it gives up when the object goes,
// long before its own time limit.
void TestCurlUpload::deleteDuringCheck()
{
    QFETCH(QString, protocol);
    QThreadPool::globalInstance()->waitForDone(OutcomeTimeoutMs);
    CurlUpload *checker = newUploader(protocol);
    QSignalSpy checked(checker, &CurlUpload::connectChecked);
    QSignalSpy finished(checker, &CurlUpload::checkConnectFinished);
    checker->checkConnect(LocalLoginServer::user(), LocalLoginServer::password(),
        QStringLiteral("127.0.0.1"), QString(), m_silent.serverPort());
    QTest::qWait(300);
    delete checker;

    QElapsedTimer timer;
    timer.start();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QTest::qWait(AfterwardsMs);
    QCOMPARE(checked.count(), 0);
    QCOMPARE(finished.count(), 0);
}

// Trust on first use: the server's key is kept under its address and port, as OpenSSH keeps
// it, and kept only once.
void TestCurlUpload::firstUseKeepsHostKey()
{
    const QString expected
        = QStringLiteral("[127.0.0.1]:%1 %2\n").arg(m_sftp.port()).arg(m_sftp.hostPublicKey());
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<CurlUpload> uploader(newUploader(Sftp));
        QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
        QSignalSpy failed(uploader.get(), &CurlUpload::failed);
        uploader->upload(m_small);
        QVERIFY(waitForOutcome(uploaded, failed));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));

        QFile file(knownHosts());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()), expected);
    }
}

void TestCurlUpload::changedHostKeyIsRefused()
{
    store(Sftp, "path", QStringLiteral("impostor"));
    std::unique_ptr<CurlUpload> uploader(newUploader(Sftp));
    QSignalSpy uploaded(uploader.get(), &CurlUpload::uploaded);
    QSignalSpy failed(uploader.get(), &CurlUpload::failed);
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));
    QCOMPARE(uploaded.count(), 1);
    QFile known(knownHosts());
    QVERIFY(known.open(QIODevice::ReadOnly));
    const QByteArray keptBefore = known.readAll();
    known.close();
    QVERIFY(QFile::remove(m_sftp.root() + QStringLiteral("/impostor/small.txt")));

    const int port = m_sftp.port();
    QVERIFY(m_sftp.replaceHostKey());
    QCOMPARE(m_sftp.port(), port);
    uploaded.clear();
    uploader->upload(m_small);
    QVERIFY(waitForOutcome(uploaded, failed));

    QCOMPARE(uploaded.count(), 0);
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().startsWith(
                 QStringLiteral("The host key of 127.0.0.1 has changed")),
        qPrintable(failed.at(0).at(0).toString()));
    QVERIFY(!QFile::exists(m_sftp.root() + QStringLiteral("/impostor/small.txt")));
    QVERIFY(known.open(QIODevice::ReadOnly));
    QCOMPARE(known.readAll(), keptBefore);
}

QTEST_GUILESS_MAIN(TestCurlUpload)
#include "tst_curlupload.moc"
