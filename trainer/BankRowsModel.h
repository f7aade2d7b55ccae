// The bank browser's list model: the IDs a search found, each row read only when shown.
#pragma once

#include "core/QuestionBlocks.h"

#include <QAbstractTableModel>

#include <vector>

class BankRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BankRowsModel(QuestionBank *bank, QObject *parent = nullptr);

    // A new list of IDs (a search result), in the order shown; nothing is read yet.
    void setIds(std::vector<int> ids);
    int idAt(int row) const { return rows_.idAt(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr int Block = 64;

    QuestionBlocks rows_;
};
