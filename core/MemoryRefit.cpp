// MemoryRefit: the refit on a thread of its own.
#include "core/MemoryRefit.h"

#include <QThread>

MemoryRefit::MemoryRefit(const QString &storePath, qint64 day, QObject *parent)
    : QObject(parent)
{
    thread_.reset(QThread::create([this, storePath, day] {
        // The connection is made, used and closed on this thread, as QtSql requires.
        ProgressStore store(storePath, ProgressStore::Connection::Helper);
        MemoryFit::Settings settings;
        settings.stop = &stop_;
        store.catchUpMemory(); // a store from before the memory, first
        outcome_ = store.refitMemory(day, settings);
    }));
    connect(thread_.get(), &QThread::finished, this, [this] {
        finished_ = true;
        emit finished();
    });
    thread_->start(QThread::LowestPriority);
}

MemoryRefit::~MemoryRefit()
{
    stop_ = true;
    thread_->wait();
}
