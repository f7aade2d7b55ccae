// WordIndex: the bank's trigram index of question texts (tiku_fts), brought in step a step at a time.
#pragma once

#include <QString>
#include <QTimer>
#include <QVariantList>

class WordIndex
{
public:
    enum class State { Building, Ready, Unusable };

    // Brings the index of the bank open on this connection in step, one short transaction at
    // each turn of the event loop: nothing to do for an index in step, else it is made anew a few
    // hundred rows at a time, so the window never waits long on it (the whole index of a
    // 100 000-question bank in one statement held it two seconds). Searches scan meanwhile.
    explicit WordIndex(const QString &connection);
    WordIndex(const WordIndex &) = delete;
    WordIndex &operator=(const WordIndex &) = delete;

    // Ready once the index matches tiku; Unusable when this SQLite has no FTS5 or the bank cannot
    // be written (searches then scan).
    State state() const { return state_; }
    // Runs the steps left at once (for a caller that cannot wait on the event loop).
    State finish();

    static constexpr int RowsPerStep = 500;

private:
    enum class Stage { MeasureBank, CompareIndex, Fill, Done };
    void step();

    QString connection_;
    State state_ = State::Building;
    Stage stage_ = Stage::MeasureBank;
    QVariantList bankMeasure_; // tiku's count, last ID and texts' length, for the index to match
    qint64 filledTo_ = 0;      // the last ID put in
    QTimer timer_;
};
