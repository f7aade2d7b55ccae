// The list of backups and the restore of one.
#include "gui/BackupsDialog.h"

#include "gui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString sizeText(qint64 bytes)
{
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(qMax<qint64>(1, (bytes + 1023) / 1024));
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

QString shownTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

BackupsDialog::BackupsDialog(const QString &file, const QString &what, Restore restore, QWidget *parent)
    : QDialog(parent)
    , file_(file)
    , what_(what)
    , restore_(restore ? std::move(restore)
                       : Restore([file](const Backups::Copy &copy) { return Backups::restore(file, copy).error; }))
{
    setObjectName(QStringLiteral("backupsDialog"));
    setWindowTitle(QStringLiteral("恢复%1").arg(what));
    resize(520, 360);
    hintLabel = new QLabel(
        QStringLiteral("选择一份备份恢复。现在的%1会先另存为一份备份，恢复后也可以再换回来。").arg(what), this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setWordWrap(true);
    copiesList = new QTreeWidget(this);
    copiesList->setAccessibleName(QStringLiteral("%1的备份").arg(what));
    copiesList->setObjectName(QStringLiteral("copiesList"));
    copiesList->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("备份原因"), QStringLiteral("大小")});
    copiesList->setRootIsDecorated(false);
    copiesList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    restoreButton = new QPushButton(QStringLiteral("恢复"), this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hintLabel);
    layout->addWidget(copiesList, 1);
    layout->addLayout(buttons);
    connect(restoreButton, &QPushButton::clicked, this, &BackupsDialog::restoreSelected);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(copiesList, &QTreeWidget::itemDoubleClicked, this, &BackupsDialog::restoreSelected);
    fill();
}

void BackupsDialog::fill()
{
    copiesList->clear();
    copies_ = Backups::list(file_);
    for (const Backups::Copy &c : copies_)
        copiesList->addTopLevelItem(
            new QTreeWidgetItem({shownTime(c.made), Backups::reasonName(c.reason), sizeText(c.size)}));
    if (!copies_.isEmpty())
        copiesList->setCurrentItem(copiesList->topLevelItem(0));
    restoreButton->setEnabled(!copies_.isEmpty());
    if (copies_.isEmpty())
        hintLabel->setText(QStringLiteral("还没有%1的备份。").arg(what_));
}

void BackupsDialog::restoreSelected()
{
    const int row = copiesList->indexOfTopLevelItem(copiesList->currentItem());
    if (row < 0 || row >= copies_.size())
        return;
    const Backups::Copy copy = copies_.at(row);
    if (!MessageBox::question(QStringLiteral("确定用%1的备份替换现在的%2吗？\n现在的%2会先另存为一份备份。")
                                  .arg(shownTime(copy.made), what_),
                              QString(), this))
        return;
    const QString error = restore_(copy);
    if (!error.isEmpty()) {
        MessageBox::information(error, QString(), this);
        fill();
        return;
    }
    restored_ = true;
    MessageBox::information(QStringLiteral("已恢复到%1的备份。").arg(shownTime(copy.made)), QString(), this);
    accept();
}
