// The question edit window.
#include "editor/QuestionEditor.h"
#include "editor/TopicTagsBox.h"

#include "core/QuestionBank.h"
#include "core/Answer.h"
#include "core/BankFolder.h"
#include "core/PictureFiles.h"
#include "core/QuestionChecks.h"
#include "editor/BankInfoDialog.h"
#include "editor/QuestionListWindow.h"
#include "editor/InsertPage.h"
#include "editor/Named.h"
#include "editor/Pictures.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWebEngineView>

namespace {

// The boxes keep their light green in every skin, so their text stays dark.
const QString memoStyle = QStringLiteral("background-color: rgb(204, 232, 207); color: black;");
const QSize pictureSize(337, 180);

// The bank keeps CR LF line breaks; the text boxes work with LF.
QString toMemo(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString toStored(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace

QuestionEditor::QuestionEditor(QuestionListWindow *owner, Mode mode, const QString &id)
    : QDialog(owner, Qt::Window)
    , owner_(owner)
    , mode_(mode)
    , id_(mode == Edit ? id : QString())
{
    initialise();
}

QuestionEditor::~QuestionEditor() = default;

QuestionBank &QuestionEditor::bank()
{
    return owner_->bank();
}

void QuestionEditor::initialise()
{
    setObjectName(QStringLiteral("Tianjia"));
    setWindowTitle(mode_ == Edit ? QStringLiteral("修改") : QStringLiteral("添加"));
    resize(719, 530);
    tagsBox = new TopicTagsBox(this);
    tagsBox->setAccessibleName(QStringLiteral("章节和专题"));
    tagsBox->setObjectName(QStringLiteral("tagsBox"));
    tagsBox->setGeometry(16, 428, 690, 100);
    setAcceptDrops(true);

    // Left: the question, its type and answer, the explanation.
    idLabel = named<QLabel>("idLabel", QStringLiteral("本题ID:"), this);
    idLabel->setGeometry(16, 6, 200, 22);
    textLabel = named<QLabel>("textLabel", QStringLiteral("题内容："), this);
    textLabel->setGeometry(16, 30, 80, 22);
    textEdit = named<QPlainTextEdit>("textEdit", this);
    textEdit->setAccessibleName(QStringLiteral("题内容"));
    textEdit->setGeometry(16, 52, 340, 150);
    textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textEdit->setStyleSheet(memoStyle);

    answerLabel = named<QLabel>("answerLabel", QStringLiteral("答案："), this);
    answerLabel->setGeometry(16, 212, 44, 26);
    typeCombo = named<QComboBox>("typeCombo", this);
    typeCombo->setAccessibleName(QStringLiteral("题型"));
    typeCombo->addItems({QStringLiteral("选择题"), QStringLiteral("判断题"), QStringLiteral("多选题")});
    typeCombo->setEditable(false);
    typeCombo->setGeometry(60, 212, 100, 26);
    insertHtmlButton = named<QPushButton>("insertHtmlButton", QStringLiteral("插入HTML元素"), this);
    insertHtmlButton->setGeometry(206, 211, 150, 28);

    const QRect answerPlace(16, 244, 340, 30);
    choicePanel = named<QFrame>("choicePanel", this);
    choicePanel->setAccessibleName(QStringLiteral("答案"));
    choicePanel->setGeometry(answerPlace);
    const auto radio = [](const char *name, const QString &text, QWidget *parent, int x) {
        auto *b = named<QRadioButton>(name, text, parent);
        b->setGeometry(x, 3, 56, 24);
        return b;
    };
    choiceA = radio("choiceA", QStringLiteral("A"), choicePanel, 4);
    choiceB = radio("choiceB", QStringLiteral("B"), choicePanel, 64);
    choiceC = radio("choiceC", QStringLiteral("C"), choicePanel, 124);
    choiceD = radio("choiceD", QStringLiteral("D"), choicePanel, 184);
    choiceA->setChecked(true);
    trueFalsePanel = named<QFrame>("trueFalsePanel", this);
    trueFalsePanel->setAccessibleName(QStringLiteral("答案"));
    trueFalsePanel->setGeometry(answerPlace);
    trueButton = radio("trueButton", QStringLiteral("对"), trueFalsePanel, 4);
    falseButton = radio("falseButton", QStringLiteral("错"), trueFalsePanel, 64);
    trueButton->setChecked(true);
    multiPanel = named<QFrame>("multiPanel", this);
    multiPanel->setAccessibleName(QStringLiteral("答案"));
    multiPanel->setGeometry(answerPlace);
    QCheckBox **boxes[] = {&chkA, &chkB, &chkC, &chkD, &chkE, &chkF, &chkG, &chkH};
    for (int i = 0; i < 8; ++i) {
        const QString letter(QChar(u'A' + i));
        *boxes[i] = named<QCheckBox>(qPrintable(QStringLiteral("chk") + letter), letter, multiPanel);
        (*boxes[i])->setGeometry(4 + i * 42, 3, 40, 24);
    }
    trueFalsePanel->hide();
    multiPanel->hide();

    insertHint = named<QLabel>("insertHint", QStringLiteral("可以使用这个办法插入上下标，各种公式等"), this);
    insertHint->setGeometry(16, 278, 340, 20);
    insertHint->setStyleSheet(QStringLiteral("color: purple;"));
    explanationLabel = named<QLabel>("explanationLabel", QStringLiteral("解析:"), this);
    explanationLabel->setGeometry(16, 300, 80, 20);
    explanationEdit = named<QPlainTextEdit>("explanationEdit", this);
    explanationEdit->setAccessibleName(QStringLiteral("解析"));
    explanationEdit->setGeometry(16, 320, 340, 100);
    explanationEdit->setStyleSheet(memoStyle);

    // Right: the clipboard box, the picture, stepping and saving.
    watchClipboardBox = named<QCheckBox>("watchClipboardBox", QStringLiteral("是否监视剪贴板，提高添加题库的效率"),
                                         this);
    watchClipboardBox->setGeometry(366, 6, 337, 24);
    pictureLabel = named<QLabel>("pictureLabel", QStringLiteral("图片："), this);
    pictureLabel->setGeometry(366, 38, 44, 26);
    pictureEdit = named<QLineEdit>("pictureEdit", this);
    pictureEdit->setAccessibleName(QStringLiteral("图片"));
    pictureEdit->setGeometry(410, 38, 200, 26);
    pictureEdit->setStyleSheet(memoStyle);
    browseButton = named<QPushButton>("browseButton", QStringLiteral("浏览……"), this);
    browseButton->setGeometry(616, 37, 87, 28);
    dropTarget = named<QLabel>("dropTarget", this);
    dropTarget->setGeometry(QRect(QPoint(366, 72), pictureSize));
    dropTarget->setPixmap(Pictures::placeholder(pictureSize, QStringLiteral("暂无图片")));
    pictureView = named<QLabel>("pictureView", this);
    pictureView->setAccessibleName(QStringLiteral("图片预览"));
    pictureView->setGeometry(QRect(QPoint(366, 72), pictureSize));
    pictureView->setAlignment(Qt::AlignCenter);
    pictureView->setStyleSheet(QStringLiteral("background-color: white;"));
    pictureView->hide();

    previousButton = named<QPushButton>("previousButton", QStringLiteral("上一条"), this);
    previousButton->setGeometry(366, 262, 90, 30);
    nextButton = named<QPushButton>("nextButton", QStringLiteral("下一条"), this);
    nextButton->setGeometry(464, 262, 90, 30);
    savedLabel = named<QLabel>("savedLabel", QStringLiteral("保存成功！"), this);
    savedLabel->setGeometry(366, 306, 337, 50);
    savedLabel->setStyleSheet(QStringLiteral("color: red; font-size: 28px; font-weight: bold;"));
    savedLabel->hide();
    savedTimer = named<QTimer>("savedTimer", this);
    savedTimer->setInterval(1000);
    saveButton = named<QPushButton>("saveButton", QStringLiteral("保存"), this);
    saveButton->setGeometry(366, 380, 120, 36);
    saveButton->setStyleSheet(QStringLiteral("color: blue;"));
    saveAndCloseButton = named<QPushButton>("saveAndCloseButton", QStringLiteral("保存并退出"), this);
    saveAndCloseButton->setGeometry(496, 380, 140, 36);

    // The HTML insert panel covers the window while it is open.
    insertPanel = named<QFrame>("insertPanel", this);
    insertPanel->setAccessibleName(QStringLiteral("插入HTML元素"));
    insertPanel->setFrameShape(QFrame::StyledPanel);
    insertPanel->setAutoFillBackground(true);
    insertOkButton = named<QPushButton>("insertOkButton", QStringLiteral("确定"), insertPanel);
    insertCancelButton = named<QPushButton>("insertCancelButton", QStringLiteral("取消"), insertPanel);
    insertPanel->hide();

    for (QPushButton *b : {insertHtmlButton, browseButton, previousButton, nextButton, saveButton, saveAndCloseButton,
                           insertOkButton, insertCancelButton})
        b->setAutoDefault(false);

    connect(typeCombo, &QComboBox::activated, this, &QuestionEditor::typeChanged);
    connect(saveButton, &QPushButton::clicked, this, &QuestionEditor::saveClicked);
    connect(saveAndCloseButton, &QPushButton::clicked, this, &QuestionEditor::saveAndClose);
    connect(previousButton, &QPushButton::clicked, this, &QuestionEditor::previousQuestion);
    connect(nextButton, &QPushButton::clicked, this, &QuestionEditor::nextQuestion);
    connect(browseButton, &QPushButton::clicked, this, &QuestionEditor::choosePicture);
    connect(insertHtmlButton, &QPushButton::clicked, this, &QuestionEditor::openInsertPanel);
    connect(insertOkButton, &QPushButton::clicked, this, &QuestionEditor::insertFragment);
    connect(insertCancelButton, &QPushButton::clicked, this, &QuestionEditor::closeInsertPanel);
    connect(savedTimer, &QTimer::timeout, this, &QuestionEditor::hideSavedLabel);
    connect(watchClipboardBox, &QCheckBox::clicked, this, &QuestionEditor::watchClipboardToggled);
    layoutControls();
}

// --- showing and refreshing ------------------------------------------------------------

void QuestionEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        firstShow();
    }
}

void QuestionEditor::firstShow()
{
    // The client area goes back where it was: a frame position given before the window
    // manager has framed the window would land on the client and creep up by a title bar
    // at each opening.
    if (!owner_->lastEditPosition.isNull())
        setGeometry(QRect(owner_->lastEditPosition, size()));
    refresh();
}

void QuestionEditor::refresh()
{
    watchClipboardBox->setChecked(owner_->watchClipboardBox->isChecked());
    idLabel->setText(QStringLiteral("本题ID:") + id_);
    owner_->clipboardTextAllowed = false;
    if (mode_ == Edit) {
        try {
            bank().selectById(id_);
        } catch (const BankError &e) {
            MessageBox::information(e.message());
            return;
        }
        const Question &r = bank().row;
        textEdit->setPlainText(toMemo(r.text));
        explanationEdit->setPlainText(toMemo(r.explanation));
        pictureEdit->setText(r.picture);
        pictureName_ = r.picture;
        taken_ = {};
        setAnswerControls(r.kind, r.rightAnswer);
        showPicture();
        tagsBox->load(bank(), id_.toInt());
    } else {
        // A new question starts empty, or with the text copied to the clipboard.
        tagsBox->load(bank(), 0);
        textEdit->setPlainText(toMemo(owner_->takeHandedOverText()));
        explanationEdit->clear();
        typeCombo->setCurrentIndex(qBound(0, owner_->lastQuestionType, 2));
    }
    typeChanged();
    savedState_ = editState();
}

void QuestionEditor::setAnswerControls(int kind, int answer)
{
    if (kind == Answer::MultipleChoice) {
        typeCombo->setCurrentIndex(2);
        QCheckBox *const boxes[] = {chkA, chkB, chkC, chkD, chkE, chkF, chkG, chkH};
        for (int i = 0; i < 8; ++i)
            boxes[i]->setChecked(answer & Answer::optionBit(i));
    } else if (kind == Answer::SingleChoice) {
        QRadioButton *const choices[] = {choiceA, choiceB, choiceC, choiceD};
        if (answer >= Answer::A && answer <= Answer::D) {
            typeCombo->setCurrentIndex(0);
            choices[answer - 1]->setChecked(true);
        } else if (answer == Answer::True || answer == Answer::False) {
            typeCombo->setCurrentIndex(1);
            (answer == Answer::True ? trueButton : falseButton)->setChecked(true);
        }
    } else if (kind == Answer::TrueFalse) {
        typeCombo->setCurrentIndex(1);
        if (answer == Answer::True)
            trueButton->setChecked(true);
        else if (answer == Answer::False)
            falseButton->setChecked(true);
    }
}

void QuestionEditor::typeChanged()
{
    choicePanel->hide();
    trueFalsePanel->hide();
    multiPanel->hide();
    const int index = typeCombo->currentIndex();
    switch (index) {
    case 0:
        choicePanel->show();
        type_ = Answer::SingleChoice;
        break;
    case 1:
        trueFalsePanel->show();
        type_ = Answer::TrueFalse;
        break;
    case 2:
        multiPanel->show();
        type_ = Answer::MultipleChoice;
        break;
    default: return;
    }
    owner_->lastQuestionType = index;
}

// --- pictures -------------------------------------------------------------------------

QString QuestionEditor::pictureFolder()
{
    // An empty mulu reads as "mingtudata"; one leading elsewhere is refused, so no picture is
    // ever written outside the program folder's own folders.
    try {
        const QString folder = BankFolder::folderOf(bank().getFolder());
        if (folder.isEmpty())
            MessageBox::information(BankInfoDialog::FolderRule);
        return folder;
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return QString();
    }
}

void QuestionEditor::setPicture(const QString &name)
{
    pictureName_ = name;
    taken_ = {};
    showPicture();
}

void QuestionEditor::takePicture(const Pictures::Taken &picture)
{
    taken_ = picture;
    pictureName_ = picture.name;
    showPicture();
}

void QuestionEditor::showPicture()
{
    if (pictureName_.trimmed().isEmpty()) {
        pictureView->hide();
        return;
    }
    const bool waiting = !taken_.isNull() && taken_.name == pictureName_;
    QString path;
    QImage image;
    if (waiting) {
        image = Pictures::readScaled(taken_.bytes, pictureSize);
    } else {
        const QString folder = pictureFolder();
        if (folder.isEmpty())
            return;
        path = Pictures::pathIn(folder, pictureName_);
        image = Pictures::readScaled(path, pictureSize);
    }
    if (image.isNull()) {
        MessageBox::information(QStringLiteral("error404"));
        pictureView->hide();
        return;
    }
    pictureView->clear();
    delete movie_;
    movie_ = nullptr;
    delete movieBytes_;
    movieBytes_ = nullptr;
    const QSize shown = image.size().scaled(pictureSize, Qt::KeepAspectRatio).boundedTo(image.size());
    if (Pictures::isAnimated(pictureName_)) {
        if (waiting) {
            movieBytes_ = new QBuffer(this);
            movieBytes_->setData(taken_.bytes);
            movie_ = new QMovie(movieBytes_, QByteArray(), this);
        } else {
            movie_ = new QMovie(path, QByteArray(), this);
        }
        movie_->setScaledSize(shown);
        pictureView->setMovie(movie_);
        movie_->start();
    } else {
        pictureView->setPixmap(QPixmap::fromImage(image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    pictureView->show();
    pictureView->raise();
    pictureEdit->setText(pictureName_);
    // A picture copied in another program is seen at once.
    raise();
    activateWindow();
}

void QuestionEditor::choosePicture()
{
    const QString file = FileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("图片文件(*.jpg,*.bmp,*.png) (*.jpg *.bmp *.png *.gif)"));
    if (file.isEmpty())
        return;
    if (pictureFolder().isEmpty())
        return;
    QString error;
    const Pictures::Taken picture = Pictures::takeFile(file, &error);
    if (picture.isNull()) {
        MessageBox::information(error);
        return;
    }
    takePicture(picture);
}

void QuestionEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void QuestionEditor::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    dropFiles(files);
}

void QuestionEditor::dropFiles(const QStringList &files)
{
    if (pictureFolder().isEmpty())
        return;
    QStringList refused;
    Pictures::Taken first;
    for (const QString &file : files) {
        QString error;
        const Pictures::Taken picture = Pictures::takeFile(file, &error);
        if (picture.isNull())
            refused << error;
        else if (first.isNull())
            first = picture;
    }
    if (!first.isNull())
        takePicture(first);
    if (files.size() > 1 && !first.isNull())
        refused << QStringLiteral("一道题只有一张图片，用了第一张。");
    if (!refused.isEmpty())
        MessageBox::information(refused.join(QLatin1Char('\n')));
}

// --- saving and stepping --------------------------------------------------------------

int QuestionEditor::encodedAnswer() const
{
    switch (type_) {
    case Answer::SingleChoice: {
        const QRadioButton *const choices[] = {choiceA, choiceB, choiceC, choiceD};
        for (int i = 0; i < 4; ++i) {
            if (choices[i]->isChecked())
                return Answer::A + i;
        }
        return 0;
    }
    case Answer::TrueFalse: return trueButton->isChecked() ? Answer::True : Answer::False;
    case Answer::MultipleChoice: {
        const QCheckBox *const boxes[] = {chkA, chkB, chkC, chkD, chkE, chkF, chkG, chkH};
        int sum = 0;
        for (int i = 0; i < 8; ++i) {
            if (boxes[i]->isChecked())
                sum += Answer::optionBit(i);
        }
        return sum;
    }
    default: return 0;
    }
}

bool QuestionEditor::save()
{
    const int answer = encodedAnswer();
    const QString text = toStored(textEdit->toPlainText());
    const QString explanation = toStored(explanationEdit->toPlainText());
    const QList<QuestionChecks::Finding> problems = QuestionChecks::checkContent(type_, text, answer);
    if (!problems.isEmpty()) {
        MessageBox::information(QStringLiteral("没有保存：") + QuestionChecks::describe(problems)
                                + QStringLiteral("。"));
        return false;
    }
    const QString picture = pictureEdit->text();
    // A picture taken in is written only now, and the question only once it is there.
    if (!taken_.isNull() && picture == taken_.name) {
        const QString folder = pictureFolder();
        if (folder.isEmpty())
            return false;
        QString error;
        if (!PictureFiles::store(folder, taken_.name, taken_.bytes, &error)) {
            MessageBox::information(QStringLiteral("没有保存：") + error);
            return false;
        }
    }
    const auto writeTags = [this](int id) { tagsBox->save(bank(), id); };
    try {
        if (mode_ == Edit)
            owner_->saveChanged(id_, type_, text, answer, picture, explanation, writeTags);
        else
            becomeEditorOf(owner_->saveNew(type_, text, answer, picture, explanation, writeTags));
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return false;
    }
    taken_ = {};
    savedState_ = editState();
    return true;
}

void QuestionEditor::becomeEditorOf(const QString &id)
{
    // A second 保存 changes the question the first one added.
    mode_ = Edit;
    id_ = id;
    setWindowTitle(QStringLiteral("修改"));
    idLabel->setText(QStringLiteral("本题ID:") + id_);
}

QString QuestionEditor::editState() const
{
    QStringList tags;
    tags << tagsBox->chapterCombo->currentText();
    for (const QCheckBox *box : tagsBox->topicBoxes)
        tags << (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return QStringList{QString::number(type_),  QString::number(encodedAnswer()),
                       textEdit->toPlainText(), explanationEdit->toPlainText(),
                       pictureEdit->text(),     tags.join(QLatin1Char(','))}
        .join(QChar(0));
}

bool QuestionEditor::hasUnsavedEdits() const
{
    if (editState() == savedState_)
        return false;
    // A new question with neither text nor picture has nothing to lose.
    return mode_ == Edit || !textEdit->toPlainText().trimmed().isEmpty() || !pictureEdit->text().isEmpty();
}

bool QuestionEditor::settleEdits()
{
    if (!hasUnsavedEdits())
        return true;
    if (!MessageBox::question(QStringLiteral("本题已修改，是否保存？"), QString(), this)) {
        taken_ = {};
        return true;
    }
    return save();
}

void QuestionEditor::saveClicked()
{
    if (!save())
        return;
    savedLabel->show();
    savedLabel->raise();
    savedTimer->start();
}

void QuestionEditor::hideSavedLabel()
{
    savedLabel->hide();
    savedTimer->stop();
}

void QuestionEditor::saveAndClose()
{
    if (save())
        close();
}

void QuestionEditor::step(int delta)
{
    bool ok = false;
    const int id = id_.trimmed().toInt(&ok);
    if (!ok) {
        MessageBox::information(QStringLiteral("'%1' 不是有效的整数值").arg(id_));
        return;
    }
    if (!settleEdits())
        return;
    // The neighbour the bank holds, past any deleted IDs.
    int neighbour = 0;
    try {
        bank().runQuery(delta < 0 ? QStringLiteral("SELECT tiku.* FROM tiku WHERE ID<? ORDER BY ID DESC LIMIT 1")
                                  : QStringLiteral("SELECT tiku.* FROM tiku WHERE ID>? ORDER BY ID LIMIT 1"),
                        {id});
        bank().readRow();
        neighbour = bank().atEnd() ? 0 : bank().row.id;
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    if (neighbour == 0) {
        MessageBox::information(delta < 0 ? QStringLiteral("已经是第一题了") : QStringLiteral("已经是最后一题了"));
        return;
    }
    id_ = QString::number(neighbour);
    refresh();
}

void QuestionEditor::previousQuestion()
{
    step(-1);
}

void QuestionEditor::nextQuestion()
{
    step(+1);
}

void QuestionEditor::watchClipboardToggled()
{
    owner_->watchClipboardBox->setChecked(watchClipboardBox->isChecked());
}

// --- the HTML insert panel ------------------------------------------------------------

void QuestionEditor::openInsertPanel()
{
    const QUrl page = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/h.html")));
    if (!insertView) {
        insertView = named<QWebEngineView>("insertView", insertPanel);
        insertView->setPage(new InsertPage(page, insertView));
        layoutControls();
    }
    insertPanel->show();
    insertPanel->raise();
    waitingForPage_ = false;
    insertView->setUrl(page);
}

void QuestionEditor::insertFragment()
{
    if (!insertView)
        return;
    waitingForPage_ = true;
    QPointer<QuestionEditor> self(this);
    insertView->page()->runJavaScript(QString::fromLatin1(InsertPage::CollectScript), [self](const QVariant &value) {
        if (self)
            self->insertPageChanged(value);
    });
}

void QuestionEditor::insertPageChanged(const QVariant &fragment)
{
    if (!waitingForPage_)
        return;
    waitingForPage_ = false;
    const QString text = fragment.toString();
    QTextCursor end = textEdit->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(toMemo(text));
    textEdit->setTextCursor(end);
    insertPanel->hide();
}

void QuestionEditor::closeInsertPanel()
{
    waitingForPage_ = false;
    insertPanel->hide();
}

// --- layout and closing ---------------------------------------------------------------

void QuestionEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void QuestionEditor::layoutControls()
{
    // Sized like the outer window less 63 (the outer height being the client's plus a
    // standard 39-pixel frame), so the panel leaves a strip of the window below it.
    const int windowHeight = height() + 39;
    int panelHeight = insertPanel->height();
    if (windowHeight > 404)
        panelHeight = windowHeight - 63;
    panelHeight = qBound(120, panelHeight, height());
    insertPanel->setGeometry(0, 0, width(), panelHeight);
    insertOkButton->setGeometry(width() - 220, panelHeight - 40, 100, 32);
    insertCancelButton->setGeometry(width() - 112, panelHeight - 40, 100, 32);
    if (insertView)
        insertView->setGeometry(4, 4, width() - 8, panelHeight - 52);
}

void QuestionEditor::reject()
{
    // Closing by the title bar or Escape: nothing typed is lost without asking.
    if (!settleEdits())
        return;
    QDialog::reject();
}

void QuestionEditor::done(int result)
{
    closing();
    QDialog::done(result);
}

void QuestionEditor::closing()
{
    owner_->clipboardTextAllowed = true;
    owner_->lastEditPosition = geometry().topLeft();
}
