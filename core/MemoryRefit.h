// MemoryRefit: the memory brought up to the answer log (ProgressStore::catchUpMemory) and the day's fit of
// the memory model to the learner's answers (refitMemory), on a worker thread with a connection of its own,
// so the window never waits for them.
#pragma once

#include "core/ProgressStore.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

class MemoryRefit : public QObject
{
    Q_OBJECT

public:
    // Starts at once on the store at path, which its owner has opened; day is today's Julian day.
    MemoryRefit(const QString &storePath, qint64 day, QObject *parent = nullptr);
    // Stops the fit at its next step and waits for the worker (a step takes milliseconds).
    ~MemoryRefit() override;

    bool isFinished() const { return finished_; }
    // What the refit did, once finished.
    ProgressStore::Refit outcome() const { return outcome_.load(); }

signals:
    // On the owner's thread: a catch-up or a kept fit changes every question's memory from now on.
    void finished();

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<ProgressStore::Refit> outcome_{ProgressStore::Refit::Failed};
    std::atomic<bool> stop_{false};
    bool finished_ = false;
};
