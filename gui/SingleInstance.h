// SingleInstance: one trainer per data folder. The first start holds a lock file in the folder and
// listens; a later start hands its arguments to the first, which comes forward, and ends.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // lockPath: the lock file, inside the data folder it guards.
    explicit SingleInstance(const QString &lockPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First, // this process holds the folder now and listens for later starts
        Later, // another holds it: the arguments went to it, and this process should end
        Alone  // no lock can be made here (a read-only folder): this process runs unguarded
    };
    // A later start waits up to waitMs for the first to take its arguments.
    Start start(const QStringList &arguments, int waitMs = 5000);
    // The name later starts reach the first by, made from the folder's path.
    QString serverName() const { return serverName_; }

    // Brings the program's window forward: the dialog on top, or else the main window.
    static void bringForward();

signals:
    // A later start's arguments, in the first process.
    void laterStart(const QStringList &arguments);

private:
    void listen();
    void takeConnection();

    QLockFile lock_;
    QString serverName_;
    QLocalServer *server_ = nullptr;
};
