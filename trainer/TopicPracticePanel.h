// The topic practice panel (topicPanel, 专项练习): chapters and topics with the learner's
// counts and accuracy, filters, and the start of a practice list of the chosen group.
#pragma once

#include "core/TopicSummary.h"

class BankOverview;

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TopicPracticePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TopicPracticePanel(QWidget *parent = nullptr);

    // Brings the summary up to date, then redraws the list; the filters redraw from it too.
    void refresh(BankOverview &overview);
    TopicSummary::Filter filter() const;
    const std::vector<TopicSummary::Group> &groups() const { return groups_; }
    // Starts the group at index (of groups()); a group with no question says so instead.
    void start(int index);

    QTreeWidget *list = nullptr;
    QCheckBox *picturesBox = nullptr, *singleBox = nullptr, *trueFalseBox = nullptr, *multipleBox = nullptr,
              *unansweredBox = nullptr, *wrongBox = nullptr, *favouritesBox = nullptr;
    QPushButton *startButton = nullptr;
    QLabel *summaryLabel = nullptr;

signals:
    void startRequested(const QList<int> &ids, const QString &title);

private:
    void redraw();
    void startSelected();

    BankOverview *overview_ = nullptr;
    std::vector<TopicSummary::Group> groups_;
};
