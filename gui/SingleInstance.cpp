// SingleInstance: the lock in the data folder and the hand-over of a later start's arguments.
#include "gui/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QWidget>

namespace {
// The first tells a later start it took the arguments.
constexpr char Taken = '1';
} // namespace

SingleInstance::SingleInstance(const QString &lockPath, QObject *parent)
    : QObject(parent)
    , lock_(lockPath)
{
    // Only a lock whose process has ended is stale; a live trainer's lock is never taken over.
    lock_.setStaleLockTime(0);
    const QByteArray folder = QFileInfo(lockPath).absoluteFilePath().toUtf8();
    serverName_ = QStringLiteral("mingtu-")
                  + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(20));
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

SingleInstance::Start SingleInstance::start(const QStringList &arguments, int waitMs)
{
    if (lock_.tryLock(0)) {
        listen();
        return Start::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Start::Alone;
    // A lock of another machine (a shared or carried folder) cannot be asked or told stale: that
    // trainer may have ended long ago, and this one must still start.
    qint64 pid = 0;
    QString host, program;
    if (lock_.getLockInfo(&pid, &host, &program) && !host.isEmpty() && host != QSysInfo::machineHostName())
        return Start::Alone;
    // The first may still be starting: it listens right after it takes the lock.
    QElapsedTimer waited;
    waited.start();
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(500)) {
            QByteArray message;
            QDataStream out(&message, QIODevice::WriteOnly);
            out << arguments;
            socket.write(message);
            if (socket.waitForBytesWritten(1000) && socket.waitForReadyRead(2000)
                && socket.read(1) == QByteArray(1, Taken))
                return Start::Later;
        }
        // A lock left by a start that ended a moment ago is taken over now.
        if (lock_.tryLock(0)) {
            listen();
            return Start::First;
        }
    } while (waited.elapsed() < waitMs);
    return Start::Later;
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a first start that crashed: we hold the lock, so it is no one's.
    if (!server_->listen(serverName_)) {
        QLocalServer::removeServer(serverName_);
        server_->listen(serverName_);
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            if (!in.commitTransaction())
                return; // the rest of the message is still on its way
            socket->write(QByteArray(1, Taken));
            socket->flush();
            emit laterStart(arguments);
        });
    }
}

void SingleInstance::bringForward()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow()) {
                window = w;
                break;
            }
        }
    }
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
