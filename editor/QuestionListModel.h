// QuestionListModel: the editor's list of questions — IDs held, rows read from the bank in blocks when shown, problems marked.
#pragma once

#include "core/BankChecks.h"
#include "core/QuestionBlocks.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

class QuestionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColId, ColText, ColAnswer, ColExplanation, ColPicture, ColProblems, ColumnCount };
    // Rows read at once when one of them is first shown.
    static constexpr int Block = 128;

    explicit QuestionListModel(QuestionBank *bank, QObject *parent = nullptr);

    // The IDs shown, in order; nothing is read yet.
    void setIds(std::vector<int> ids);
    const std::vector<int> &ids() const { return rows_.ids(); }
    int idAt(int row) const { return rows_.idAt(row); }
    int rowOf(int id) const; // -1 when not shown

    // The problems of each question, from the whole bank's checks.
    void setChecks(const std::vector<BankChecks::Entry> &entries);
    QList<QuestionChecks::Finding> problemsOf(int id) const { return problems_.value(id); }

    // A question added, changed or deleted: its row follows without reading the rest again.
    void appendId(int id);
    void refreshId(int id);
    void removeIds(const std::vector<int> &ids);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QuestionBlocks rows_;
    QHash<int, QList<QuestionChecks::Finding>> problems_;
};
