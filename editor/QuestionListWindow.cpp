// The editor's question list window.
#include "editor/QuestionListWindow.h"

#include "core/BankExport.h"
#include "core/Backups.h"
#include "core/BankImport.h"
#include "core/QuestionSearch.h"
#include "core/Topics.h"
#include "editor/BankChooser.h"
#include "editor/BankInfoDialog.h"
#include "editor/BulkTagsDialog.h"
#include "editor/ImportDialog.h"
#include "editor/Named.h"
#include "editor/Pictures.h"
#include "editor/QuestionEditor.h"
#include "editor/QuestionListModel.h"
#include "editor/QuestionPreview.h"
#include "gui/BackupsDialog.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

QuestionListWindow::QuestionListWindow(const ChooseBank &chooser, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("questionListWindow"));
    resize(1040, 640);
    setMinimumSize(520, 360);

    buildFilters();

    model = new QuestionListModel(&bank_, this);
    table = named<QTableView>("table", this);
    table->setAccessibleName(QStringLiteral("题目列表"));
    table->setModel(model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(24);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionsClickable(false);
    // Light green in every skin, so its text stays dark.
    table->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(204, 232, 207); color: black; }"));
    table->setColumnWidth(ColId, 60);
    table->setColumnWidth(ColText, 300);
    table->setColumnWidth(ColAnswer, 50);
    table->setColumnWidth(ColExplanation, 100);
    table->setColumnWidth(ColPicture, 90);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setContextMenuPolicy(Qt::CustomContextMenu);

    tableMenu = named<QMenu>("tableMenu", this);
    changeAction = tableMenu->addAction(QStringLiteral("修改"));
    changeAction->setObjectName(QStringLiteral("changeAction"));
    deleteAction = tableMenu->addAction(QStringLiteral("删除"));
    deleteAction->setObjectName(QStringLiteral("deleteAction"));
    tagAction = tableMenu->addAction(QStringLiteral("设置章节和专题……"));
    tagAction->setObjectName(QStringLiteral("tagAction"));
    exportSelectedAction = tableMenu->addAction(QStringLiteral("导出选中的题……"));
    exportSelectedAction->setObjectName(QStringLiteral("exportSelectedAction"));

    bankInfoButton = named<QPushButton>("bankInfoButton", QStringLiteral("题库信息"), this);
    addButton = named<QPushButton>("addButton", QStringLiteral("添加"), this);
    deleteButton = named<QPushButton>("deleteButton", QStringLiteral("删除"), this);
    tagButton = named<QPushButton>("tagButton", QStringLiteral("设置章节和专题"), this);
    importButton = named<QPushButton>("importButton", QStringLiteral("导入……"), this);
    exportButton = named<QPushButton>("exportButton", QStringLiteral("导出……"), this);
    restoreButton = named<QPushButton>("restoreButton", QStringLiteral("恢复备份……"), this);
    watchClipboardBox = named<QCheckBox>("watchClipboardBox", QStringLiteral("是否监视剪贴板，提高添加题库的效率"),
                                         this);
    watchClipboardBox->setChecked(true);

    // The list on the left takes the room; the preview beside it is made on first use.
    splitter_ = named<QSplitter>("splitter", Qt::Horizontal, this);
    splitter_->setAccessibleName(QStringLiteral("题目列表和预览"));
    splitter_->addWidget(table);
    splitter_->setStretchFactor(0, 3);
    auto *filters = new QHBoxLayout;
    filters->addWidget(searchEdit, 2);
    filters->addWidget(kindFilter);
    filters->addWidget(chapterFilter, 1);
    filters->addWidget(topicFilter);
    filters->addWidget(problemsOnlyBox);
    filters->addWidget(countLabel);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b :
         {bankInfoButton, addButton, deleteButton, tagButton, importButton, exportButton, restoreButton})
        buttons->addWidget(b);
    buttons->addWidget(watchClipboardBox, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 8, 7, 8);
    layout->addLayout(filters);
    layout->addWidget(splitter_, 1);
    layout->addLayout(buttons);

    checksTimer_ = named<QTimer>("checksTimer", this);
    checksTimer_->setSingleShot(true);
    checksTimer_->setInterval(0);
    searchTimer_ = named<QTimer>("searchTimer", this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(250);

    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &QuestionListWindow::rowSelected);
    connect(table, &QAbstractItemView::doubleClicked, this, &QuestionListWindow::rowDoubleClicked);
    connect(table, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { tableMenu->popup(table->viewport()->mapToGlobal(pos)); });
    connect(changeAction, &QAction::triggered, this, &QuestionListWindow::changeQuestion);
    connect(deleteAction, &QAction::triggered, this, &QuestionListWindow::deleteFromMenu);
    connect(tagAction, &QAction::triggered, this, &QuestionListWindow::setTagsOfSelected);
    connect(exportSelectedAction, &QAction::triggered, this, &QuestionListWindow::exportSelected);
    connect(addButton, &QPushButton::clicked, this, &QuestionListWindow::addQuestion);
    connect(deleteButton, &QPushButton::clicked, this, &QuestionListWindow::deleteQuestion);
    connect(bankInfoButton, &QPushButton::clicked, this, &QuestionListWindow::showBankInfo);
    connect(tagButton, &QPushButton::clicked, this, &QuestionListWindow::setTagsOfSelected);
    connect(importButton, &QPushButton::clicked, this, &QuestionListWindow::importFile);
    connect(exportButton, &QPushButton::clicked, this, &QuestionListWindow::exportBank);
    connect(restoreButton, &QPushButton::clicked, this, &QuestionListWindow::restoreBackup);
    connect(checksTimer_, &QTimer::timeout, this, &QuestionListWindow::runChecks);
    connect(searchTimer_, &QTimer::timeout, this, &QuestionListWindow::applyFilters);
    connect(searchEdit, &QLineEdit::textEdited, searchTimer_, qOverload<>(&QTimer::start));
    connect(searchEdit, &QLineEdit::returnPressed, this, &QuestionListWindow::applyFilters);
    for (QComboBox *c : {kindFilter, chapterFilter, topicFilter})
        connect(c, &QComboBox::activated, this, &QuestionListWindow::applyFilters);
    connect(problemsOnlyBox, &QCheckBox::toggled, this, &QuestionListWindow::applyFilters);

    initialise(chooser);
}

QuestionListWindow::~QuestionListWindow()
{
    bank_.close();
}

void QuestionListWindow::buildFilters()
{
    searchEdit = named<QLineEdit>("searchEdit", this);
    searchEdit->setPlaceholderText(QStringLiteral("搜索题目和解析"));
    searchEdit->setAccessibleName(searchEdit->placeholderText());
    searchEdit->setClearButtonEnabled(true);
    kindFilter = named<QComboBox>("kindFilter", this);
    kindFilter->addItem(QStringLiteral("全部题型"), 0);
    kindFilter->addItem(QStringLiteral("选择题"), 1);
    kindFilter->addItem(QStringLiteral("判断题"), 2);
    kindFilter->addItem(QStringLiteral("多选题"), 3);
    chapterFilter = named<QComboBox>("chapterFilter", this);
    chapterFilter->addItem(QStringLiteral("全部章节"), -1);
    chapterFilter->addItem(Topics::untaggedLabel(), 0);
    for (int c = 1; c < int(Topics::chapterNames.size()); ++c)
        chapterFilter->addItem(QStringLiteral("第%1章 %2").arg(c).arg(Topics::chapterName(c)), c);
    chapterFilter->setMinimumContentsLength(8);
    chapterFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    topicFilter = named<QComboBox>("topicFilter", this);
    fillTopicFilter();
    problemsOnlyBox = named<QCheckBox>("problemsOnlyBox", QStringLiteral("只看有问题的"), this);
    countLabel = named<QLabel>("countLabel", this);
}

void QuestionListWindow::fillTopicFilter()
{
    topicFilter->addItem(QStringLiteral("全部专题"), QString());
    topicFilter->addItem(Topics::untaggedLabel(), QStringLiteral("-"));
    for (const QString &topic : Topics::allTopics())
        topicFilter->addItem(topic, topic);
}

void QuestionListWindow::initialise(const ChooseBank &chooser)
{
    // Changes before the bank is open (what the clipboard holds at start) are ignored.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QuestionListWindow::clipboardChanged);
    clipboardTextAllowed = false;

    bankPath_ = chooser ? chooser(this, &exitCode_) : BankChooser::choose(this, &exitCode_);
    if (!exitCode_)
        openBank();
    info_ = new BankInfoDialog(this);
}

void QuestionListWindow::openBank()
{
    bank_.setFailureReporter(MessageBox::reporter());
    const QuestionBank::Opening opening = bank_.open(bankPath_);
    MessageBox::show(opening.failures);
    if (!opening) {
        if (!opening.gaveUp)
            MessageBox::information(bankPath_);
        exitCode_ = 0;
        return;
    }
    try {
        // The first screen needs the IDs and one block of rows; the checks follow at once,
        // after the window has shown.
        readAllIds();
        model->setIds(allIds_);
        selectedRow_ = -1;
        setWindowTitle(bank_.getFolder() + QStringLiteral("题库作者是：") + bank_.getAuthor() + QStringLiteral("----")
                       + bank_.getLink());
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        exitCode_ = 0;
        return;
    }
    countLabel->setText(QStringLiteral("共%1题").arg(allIds_.size()));
    bankOpen_ = true;
    clipboardTextAllowed = true;
    // A copy of the bank as this session found it, before anything can change it, once the
    // window is up.
    QTimer::singleShot(0, this, &QuestionListWindow::backUpSession);
    scheduleChecks();
}

void QuestionListWindow::backUpSession()
{
    const Backups::Outcome backup = Backups::make(bankPath_, Backups::Reason::Session);
    if (!backup.ok())
        MessageBox::information(QStringLiteral("无法备份题库：") + backup.error);
    // After the copy: the word index is made on a worker while the first searches scan.
    bank_.prepareWordIndex();
}

void QuestionListWindow::reloadBank()
{
    bank_.close();
    if (!bank_.open(bankPath_) || bank_.path() != bankPath_) {
        MessageBox::information(QStringLiteral("无法重新打开题库：") + bankPath_);
        return;
    }
    try {
        readAllIds();
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    applyFilters();
    runChecks();
}

void QuestionListWindow::restoreBackup()
{
    // The bank's connection is closed while the copy takes its place, and opened again after.
    BackupsDialog dialog(
        bankPath_, QStringLiteral("题库"),
        [this](const Backups::Copy &copy) {
            bank_.close();
            const Backups::Outcome outcome = Backups::restore(bankPath_, copy);
            reloadBank();
            return outcome.error;
        },
        this);
    dialog.exec();
}

void QuestionListWindow::readAllIds()
{
    bank_.runQuery(QStringLiteral("SELECT ID FROM tiku ORDER BY ID"));
    allIds_.clear();
    for (bank_.readRow(); !bank_.atEnd(); bank_.nextRow())
        allIds_.push_back(bank_.row.id);
}

QuestionEditor *QuestionListWindow::editWindow() const
{
    return editWindow_;
}

void QuestionListWindow::closeEvent(QCloseEvent *event)
{
    bank_.close();
    bankOpen_ = false;
    QWidget::closeEvent(event);
}

// --- checks, search and filters --------------------------------------------------------

void QuestionListWindow::scheduleChecks()
{
    checksCurrent_ = false;
    checksTimer_->start();
}

void QuestionListWindow::runChecks()
{
    checksTimer_->stop();
    try {
        checks_ = BankChecks::run(bank_);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    checkOf_.clear();
    int withProblems = 0;
    for (size_t i = 0; i < checks_.size(); ++i) {
        checkOf_.insert(checks_[i].id, i);
        withProblems += checks_[i].problems.isEmpty() ? 0 : 1;
    }
    checksCurrent_ = true;
    model->setChecks(checks_);
    problemsOnlyBox->setText(QStringLiteral("只看有问题的（%1）").arg(withProblems));
    if (problemsOnlyBox->isChecked() || kindFilter->currentIndex() > 0 || chapterFilter->currentIndex() > 0
        || topicFilter->currentIndex() > 0)
        applyFilters();
}

void QuestionListWindow::applyFilters()
{
    searchTimer_->stop();
    const int kind = kindFilter->currentData().toInt();
    const int chapter = chapterFilter->currentData().toInt();
    const QString topic = topicFilter->currentData().toString();
    const bool onlyProblems = problemsOnlyBox->isChecked();
    const bool filtered = kind != 0 || chapter >= 0 || !topic.isEmpty() || onlyProblems;
    if (filtered && !checksCurrent_)
        runChecks();
    std::vector<int> ids;
    try {
        ids = searchEdit->text().isEmpty() ? allIds_ : QuestionSearch::textOrExplanation(bank_, searchEdit->text());
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    if (filtered) {
        const auto keep = [&](int id) {
            const auto at = checkOf_.constFind(id);
            if (at == checkOf_.constEnd())
                return false;
            const BankChecks::Entry &e = checks_[at.value()];
            if (kind != 0 && e.kind != kind)
                return false;
            if (chapter >= 0 && e.chapter != chapter)
                return false;
            if (topic == QLatin1String("-") ? !e.topics.isEmpty() : (!topic.isEmpty() && !e.topics.contains(topic)))
                return false;
            return !onlyProblems || !e.problems.isEmpty();
        };
        ids.erase(std::remove_if(ids.begin(), ids.end(), [&](int id) { return !keep(id); }), ids.end());
    }
    const bool all = ids.size() == allIds_.size();
    model->setIds(std::move(ids));
    selectedRow_ = -1;
    if (preview)
        preview->clear(); // the question shown may no longer be in the list
    countLabel->setText(all ? QStringLiteral("共%1题").arg(allIds_.size())
                            : QStringLiteral("%1 / %2题").arg(model->rowCount()).arg(allIds_.size()));
}

// --- table ----------------------------------------------------------------------------

std::vector<int> QuestionListWindow::selectedIds() const
{
    std::vector<int> ids;
    QModelIndexList rows = table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : rows)
        ids.push_back(model->idAt(index.row()));
    return ids;
}

void QuestionListWindow::rowSelected()
{
    // Clearing the selection keeps the row chosen last.
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const QModelIndex current = table->selectionModel()->currentIndex();
    selectedRow_ = current.isValid() && table->selectionModel()->isRowSelected(current.row()) ? current.row()
                                                                                              : rows.first().row();
    showSelected();
}

void QuestionListWindow::showSelected()
{
    if (selectedRow_ < 0 || selectedRow_ >= model->rowCount())
        return;
    if (!preview) {
        preview = new QuestionPreview(this);
        splitter_->addWidget(preview);
        splitter_->setStretchFactor(1, 2);
        splitter_->setSizes({width() * 3 / 5, width() * 2 / 5});
    }
    try {
        bank_.selectById(QString::number(model->idAt(selectedRow_)));
        if (!bank_.atEnd())
            preview->showQuestion(bank_.row, bank_.getKey(QStringLiteral("mulu")));
    } catch (const BankError &) {
        preview->clear(); // a bank that cannot be read now shows no question, not a message per click
    }
}

void QuestionListWindow::rowDoubleClicked()
{
    changeQuestion();
}

void QuestionListWindow::changeQuestion()
{
    if (selectedRow_ < 0 || selectedRow_ >= model->rowCount())
        return;
    openEditWindow(true, QString::number(model->idAt(selectedRow_)));
}

void QuestionListWindow::deleteFromMenu()
{
    deleteQuestion();
}

void QuestionListWindow::deleteQuestion()
{
    if (selectedRow_ < 0 || selectedRow_ >= model->rowCount()) {
        MessageBox::information(QStringLiteral("请选择一道题"));
        selectedRow_ = -1;
        return;
    }
    std::vector<int> ids = selectedIds();
    if (ids.empty())
        ids.push_back(model->idAt(selectedRow_));
    const QString question = ids.size() == 1
                                 ? QStringLiteral("确定要删除第%1题吗？删除后无法恢复。").arg(ids.front())
                                 : QStringLiteral("确定要删除选中的%1道题吗？删除后无法恢复。").arg(ids.size());
    if (!MessageBox::question(question))
        return;
    selectedRow_ = -1;
    // The rows go only when the bank let the questions go, their chapters and topics with them.
    try {
        bank_.runTransaction([&] {
            const QHash<int, QuestionBank::Tags> tags = bank_.readTags();
            for (const int id : ids) {
                bank_.deleteRow(QString::number(id));
                if (tags.contains(id))
                    bank_.writeTags(id, 0, QString());
            }
        });
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    allIds_.erase(std::remove_if(allIds_.begin(), allIds_.end(),
                                 [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }),
                  allIds_.end());
    model->removeIds(ids);
    table->clearSelection();
    selectedRow_ = -1;
    scheduleChecks();
}

void QuestionListWindow::addQuestion()
{
    openEditWindow(false, QString());
}

void QuestionListWindow::showBankInfo()
{
    info_->showFor(bank_);
}

void QuestionListWindow::setTagsOfSelected()
{
    const std::vector<int> ids = selectedIds();
    if (ids.empty()) {
        MessageBox::information(QStringLiteral("请先选择题目（可以按住Ctrl或Shift选择多道题）"));
        return;
    }
    BulkTagsDialog dialog(int(ids.size()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        dialog.apply(bank_, ids);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    runChecks();
}

// --- import and export ------------------------------------------------------------------

void QuestionListWindow::importFile()
{
    const QString file = FileDialog::getOpenFileName(
        this, QStringLiteral("导入题目"), QString(),
        QStringLiteral("题目表格 (*.csv *.xlsx *.json);;CSV 文件 (*.csv);;Excel 工作簿 (*.xlsx);;JSON 文件 (*.json)"));
    if (file.isEmpty())
        return;
    BankImport::Preview preview;
    try {
        preview = BankImport::preview(file, bank_);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    if (!preview.error.isEmpty()) {
        MessageBox::information(QStringLiteral("无法导入：") + preview.error);
        return;
    }
    if (preview.rows.isEmpty()) {
        MessageBox::information(QStringLiteral("文件里没有题目。"));
        return;
    }
    ImportDialog dialog(preview, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Backups::Outcome backup = Backups::make(bankPath_, Backups::Reason::Import);
    if (!backup.ok() && !MessageBox::question(QStringLiteral("无法先备份题库：%1\n仍然导入吗？").arg(backup.error)))
        return;
    BankImport::Result result;
    try {
        result = BankImport::apply(preview, bank_);
    } catch (const BankError &e) {
        MessageBox::information(QStringLiteral("导入失败，题库没有改变：") + e.message());
        return;
    }
    QString message = QStringLiteral("已导入%1道题。").arg(result.ids.size());
    if (!result.refused.isEmpty()) {
        const QString report = BankImport::reportPathFor(file);
        QString error;
        if (BankImport::writeReport(result.refused, report, &error))
            message += QStringLiteral("\n%1行没有导入，原因写在：%2").arg(result.refused.size()).arg(report);
        else
            message += QStringLiteral("\n%1行没有导入；").arg(result.refused.size()) + error;
    }
    allIds_.insert(allIds_.end(), result.ids.begin(), result.ids.end());
    applyFilters();
    runChecks();
    MessageBox::information(message);
}

void QuestionListWindow::exportBank()
{
    exportIds({});
}

void QuestionListWindow::exportSelected()
{
    const std::vector<int> ids = selectedIds();
    if (ids.empty()) {
        MessageBox::information(QStringLiteral("请先选择要导出的题目"));
        return;
    }
    exportIds(ids);
}

void QuestionListWindow::exportIds(const std::vector<int> &ids)
{
    const QString file = FileDialog::getSaveFileName(
        this, QStringLiteral("导出题目"), QString(),
        QStringLiteral("CSV 文件 (*.csv);;Excel 工作簿 (*.xlsx);;JSON 文件 (*.json)"));
    if (file.isEmpty())
        return;
    BankExport::Outcome outcome;
    try {
        outcome = BankExport::write(bank_, ids, file);
    } catch (const BankError &e) {
        outcome.error = e.message();
    }
    if (!outcome.error.isEmpty()) {
        MessageBox::information(QStringLiteral("没有导出：") + outcome.error);
        return;
    }
    QString message = QStringLiteral("已导出%1道题到：%2").arg(outcome.written).arg(file);
    if (!outcome.picturesNotCopied.isEmpty())
        message += QStringLiteral("\n有%1张图片没有复制：\n").arg(outcome.picturesNotCopied.size())
                   + outcome.picturesNotCopied.mid(0, 10).join(QLatin1Char('\n'));
    MessageBox::information(message);
}

// --- the edit window --------------------------------------------------------------------

QuestionEditor *QuestionListWindow::openEditWindow(bool editMode, const QString &id, const Pictures::Taken &picture)
{
    auto *w = new QuestionEditor(this, editMode ? QuestionEditor::Edit : QuestionEditor::Add, id);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    if (!picture.isNull())
        w->takePicture(picture);
    editWindow_ = w;
    editWindowOpen_ = true;
    connect(w, &QDialog::finished, this, [this, w] {
        if (editWindow_ == w || !editWindow_) {
            editWindowOpen_ = false;
            editWindow_ = nullptr;
        }
    });
    w->show();
    return w;
}

QString QuestionListWindow::saveNew(int kind, const QString &text, int answer, const QString &picture,
                                    const QString &explanation, const AlsoWrite &alsoWrite)
{
    // The new row and the reading of its ID are one step, whoever else writes the bank.
    QString id;
    bank_.runTransaction([&] {
        id = bank_.addQuestion(kind, text, answer, picture, explanation);
        if (alsoWrite)
            alsoWrite(id.toInt());
    });
    allIds_.push_back(id.toInt());
    model->appendId(id.toInt());
    scheduleChecks();
    return id;
}

void QuestionListWindow::saveChanged(const QString &idText, int kind, const QString &text, int answer,
                                     const QString &picture, const QString &explanation, const AlsoWrite &alsoWrite)
{
    bank_.runTransaction([&] {
        // An update of a deleted question changes nothing and must not read as saved.
        bank_.selectById(idText);
        if (bank_.atEnd())
            throw BankError(QStringLiteral("第%1题已不在题库中（可能已被删除），没有保存。").arg(idText));
        bank_.changeQuestion(idText, kind, text, answer, picture, explanation);
        if (alsoWrite)
            alsoWrite(idText.toInt());
    });
    model->refreshId(idText.toInt());
    scheduleChecks();
    if (selectedRow_ >= 0 && selectedRow_ < model->rowCount() && model->idAt(selectedRow_) == idText.toInt())
        showSelected();
}

void QuestionListWindow::handOverText(const QString &text)
{
    handedOverText_ = text;
}

QString QuestionListWindow::takeHandedOverText()
{
    return std::exchange(handedOverText_, QString());
}

// --- clipboard watch ------------------------------------------------------------------

void QuestionListWindow::clipboardChanged()
{
    if (!bankOpen_ || !watchClipboardBox->isChecked())
        return;
    // Copying inside the bank information window must not start a question over it.
    if (info_ && info_->isVisible())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            clipboardPicture(image);
        return;
    }
    if (data->hasText() && clipboardTextAllowed && !editWindowOpen_)
        clipboardText(data->text());
}

void QuestionListWindow::clipboardText(const QString &text)
{
    if (text.size() > MaxClipboardText) {
        MessageBox::information(QStringLiteral("剪贴板里的文字太长（%1字），一道题最多%2字，没有用作新题。")
                                    .arg(text.size())
                                    .arg(MaxClipboardText));
        return;
    }
    handOverText(text);
    openEditWindow(false, QString());
}

void QuestionListWindow::clipboardPicture(const QImage &image)
{
    // Held by the edit window until its question is saved: a picture copied and then
    // dropped leaves nothing behind.
    QString error;
    const Pictures::Taken picture = Pictures::takeImage(image, &error);
    if (picture.isNull()) {
        MessageBox::information(QStringLiteral("无法使用剪贴板图片：") + error);
        return;
    }
    if (editWindowOpen_ && editWindow_)
        editWindow_->takePicture(picture);
    else
        openEditWindow(false, QString(), picture);
}
