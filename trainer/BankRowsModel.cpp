// Bank browser list model.
#include "trainer/BankRowsModel.h"

#include "core/Answer.h"
#include "trainer/QuestionRows.h"

BankRowsModel::BankRowsModel(QuestionBank *bank, QObject *parent)
    : QAbstractTableModel(parent)
    , rows_(bank, Block)
{}

void BankRowsModel::setIds(std::vector<int> ids)
{
    beginResetModel();
    rows_.setIds(std::move(ids));
    endResetModel();
}

int BankRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int BankRowsModel::columnCount(const QModelIndex &parent) const
{
    // Asked for every index the view makes: a constant, not the list of titles.
    return parent.isValid() ? 0 : QuestionRows::Total + 1;
}

QVariant BankRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::UserRole)
        return {};
    if (index.column() != QuestionRows::Text && role != Qt::DisplayRole)
        return {};
    const Question &q = rows_.at(index.row());
    switch (index.column()) {
    case QuestionRows::Id: return QString::number(q.id);
    case QuestionRows::Text:
        if (role == Qt::UserRole)
            return q.text;
        return role == Qt::ToolTipRole ? QuestionRows::oneLine(q.text).toHtmlEscaped() : QuestionRows::oneLine(q.text);
    case QuestionRows::AnswerColumn: return answerText(q.kind, q.rightAnswer);
    case QuestionRows::Right: return QString::number(q.timesRight);
    case QuestionRows::Wrong: return QString::number(q.timesWrong);
    case QuestionRows::Total: return QString::number(q.timesAnswered);
    default: return {};
    }
}

QVariant BankRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return QuestionRows::headerLabels().value(section);
}
