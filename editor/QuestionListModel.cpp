// The editor's list model.
#include "editor/QuestionListModel.h"

#include "editor/AnswerText.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace {

// The table shows one line per question; the full text is in the tooltip.
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

} // namespace

QuestionListModel::QuestionListModel(QuestionBank *bank, QObject *parent)
    : QAbstractTableModel(parent)
    , rows_(bank, Block)
{}

void QuestionListModel::setIds(std::vector<int> ids)
{
    beginResetModel();
    rows_.setIds(std::move(ids));
    endResetModel();
}

int QuestionListModel::rowOf(int id) const
{
    const std::vector<int> &ids = rows_.ids();
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

void QuestionListModel::setChecks(const std::vector<BankChecks::Entry> &entries)
{
    problems_.clear();
    for (const BankChecks::Entry &e : entries) {
        if (!e.problems.isEmpty())
            problems_.insert(e.id, e.problems);
    }
    if (rows_.size() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void QuestionListModel::appendId(int id)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows_.append(id);
    endInsertRows();
}

void QuestionListModel::refreshId(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    rows_.forgetRow(row);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void QuestionListModel::removeIds(const std::vector<int> &gone)
{
    beginResetModel();
    rows_.remove(gone);
    endResetModel();
}

int QuestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int QuestionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant QuestionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int id = rows_.idAt(index.row());
    if (role == Qt::BackgroundRole)
        return problems_.contains(id) ? QVariant(QBrush(QColor(250, 214, 208))) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() == ColId)
        return QString::number(id);
    if (index.column() == ColProblems)
        return QuestionChecks::describe(problems_.value(id));
    const Question &q = rows_.at(index.row());
    switch (index.column()) {
    case ColText: return role == Qt::ToolTipRole ? q.text : oneLine(q.text);
    case ColAnswer: return role == Qt::DisplayRole ? editorAnswerText(q.kind, q.rightAnswer) : QVariant();
    case ColExplanation: return role == Qt::ToolTipRole ? q.explanation : oneLine(q.explanation);
    case ColPicture: return role == Qt::DisplayRole ? q.picture : QVariant();
    default: return {};
    }
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("id"),   QStringLiteral("内容"), QStringLiteral("答案"),
                                    QStringLiteral("解析"), QStringLiteral("图片"), QStringLiteral("问题")};
    return titles.value(section);
}
