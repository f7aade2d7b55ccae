// The settings dialog: controls, opening, key capture and confirming.
#include "trainer/SettingsDialog.h"

#include "core/QuestionBank.h"

#include "trainer/WelcomePanel.h"
#include "platform/AppConfig.h"
#include "gui/Desktop.h"
#include "core/BankFolder.h"
#include "core/ProgressStore.h"
#include "platform/Gbk.h"
#include "platform/LearnerOptions.h"
#include "gui/MessageBox.h"
#include "platform/ReadingOptions.h"
#include "gui/BackupsDialog.h"
#include "gui/VirtualKey.h"
#include "core/SysRecord.h"
#include "core/SkinTable.h"
#include "gui/SkinLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <algorithm>

namespace {

const int MaxPaperSize = 100; // the paper draw holds at most 100 questions

QString contactLine()
{
    // The about text has its own "联系方式：" head; drop the head the contact text may carry.
    QString text = AppConfig::instance().contactText;
    const int colon = text.indexOf(QStringLiteral("："));
    if (colon >= 0 && colon <= 6)
        text = text.mid(colon + 1);
    return QStringLiteral("联系方式：") + text;
}

// CJK fonts bring a tall line gap; the designed layout has lines about 13 pixels apart.
QString tightLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << line.toHtmlEscaped();
    return QStringLiteral("<p style=\"margin:0; line-height:75%\">%1</p>").arg(lines.join(QStringLiteral("<br>")));
}

} // namespace

QString SettingsDialog::aboutText()
{
    return QStringList{
        QStringLiteral("明途学驾13.0"),
        QStringLiteral("发布日期：2013年7月3日 18:08"),
        QStringLiteral("作者：青岚"),
        contactLine(),
        QStringLiteral("网站开发，软件开发。专职威客，全天候服务。 "),
    }
        .join(QLatin1Char('\n'));
}

namespace {

// The maker's picture: a road running into the hills under the program's name.
QPixmap makerPicture()
{
    QPixmap pix(295, 220);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(0xe8, 0xf6, 0xf3));
    sky.setColorAt(1, QColor(0xb9, 0xe2, 0xda));
    p.setPen(QPen(QColor(0x2f, 0x8f, 0x83), 2));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(1, 6, 293, 213), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3f, 0xa9, 0x9b));
    p.drawPolygon(
        QPolygonF({QPointF(2, 150), QPointF(80, 80), QPointF(130, 125), QPointF(200, 60), QPointF(293, 150)}));
    p.setBrush(QColor(0x55, 0x5f, 0x66));
    p.drawPolygon(QPolygonF({QPointF(100, 218), QPointF(195, 218), QPointF(152, 150), QPointF(143, 150)}));
    p.setPen(QPen(QColor(0xff, 0xe0, 0x82), 3, Qt::DashLine));
    p.drawLine(QPointF(147.5, 216), QPointF(147.5, 154));
    p.setPen(QColor(0x1d, 0x5e, 0x56));
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 16, 295, 40), Qt::AlignCenter, QStringLiteral("明途学驾"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(0, 54, 295, 20), Qt::AlignCenter, QStringLiteral("科目一理论考试 · 练习与模拟"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 168, 90, 40), Qt::AlignCenter, QStringLiteral("青岚 出品"));
    return pix;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, const QString &style = QString())
{
    auto *l = new QLabel(text, parent);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    l->move(x, y);
    l->adjustSize(); // after the style, which may change the font
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    return e;
}

// Name of a number box for the messages.
QString boxName(const QLineEdit *box)
{
    return box->property("boxName").toString();
}

// The decimal value of the whole text of a box, or a message naming the bad text.
bool readInt(QLineEdit *box, const std::function<void(int)> &store, QWidget *dialog)
{
    bool ok = false;
    const QString text = box->text();
    const int32_t read = text.toInt(&ok, 10);
    if (ok) {
        store(read);
        return true;
    }
    MessageBox::information(text.isEmpty()
                                ? QStringLiteral("请填写%1，它不能为空，要填一个整数。").arg(boxName(box))
                                : QStringLiteral("“%1”不是有效的整数，请重新填写%2。").arg(text, boxName(box)),
                            QString(), dialog);
    box->setFocus();
    box->selectAll();
    return false;
}

bool refuse(QLineEdit *box, const QString &message, QWidget *dialog)
{
    MessageBox::information(message, QString(), dialog);
    box->setFocus();
    box->selectAll();
    return false;
}

// A question count: a whole number of at least 1 (0 would give an empty practice that
// restarts itself for ever).
bool readCount(QLineEdit *box, const std::function<void(int)> &store, QWidget *dialog)
{
    int32_t count = 0;
    if (!readInt(
            box, [&count](int n) { count = n; }, dialog))
        return false;
    if (count < 1)
        return refuse(box, QStringLiteral("%1至少要1题，请重新填写。").arg(boxName(box)), dialog);
    store(count);
    return true;
}

char firstByte(const QLineEdit *box)
{
    const QByteArray bytes = Gbk::encode(box->text());
    return bytes.isEmpty() ? '\0' : bytes.at(0);
}

QString displayChar(char c)
{
    // A lone byte of a double-byte character shows nothing sensible, so nothing is shown.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f ? QString(QLatin1Char(c)) : QString();
}

} // namespace

const QStringList &SettingsDialog::stockBanks()
{
    static const QStringList names = {QStringLiteral("小车.stk"), QStringLiteral("客车.stk"),
                                      QStringLiteral("货车.stk")};
    return names;
}

SettingsDialog::SettingsDialog(SysRecord *sys, std::function<void(int)> applySettings, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , sys_(sys)
    , asOpened_(*sys)
    , applySettings_(std::move(applySettings))
{
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("设置"));
    setFixedSize(708, 527);
    move(110, 115);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    // Frames with the caption on the line, so the controls placed near their tops stay clear.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #b4b4b4; border-radius: 3px; margin-top: 7px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));
    buildControls();
    initialise();
}

void SettingsDialog::buildControls()
{
    // The frames come first so that the controls drawn over them stay on top.
    const struct
    {
        const char *title;
        QRect geometry;
    } frames[] = {
        {"题库选择", QRect(8, 7, 337, 134)},
        {"按键设置", QRect(351, 21, 336, 104)},
        {"出题个数设置", QRect(8, 143, 233, 177)},
        {"时间设置", QRect(8, 330, 257, 155)},
    };
    for (const auto &frame : frames)
        (new QGroupBox(QString::fromUtf8(frame.title), this))->setGeometry(frame.geometry);

    // All four radio buttons belong to the form, so they form one exclusive group.
    bankGroup_ = new QButtonGroup(this);
    const struct
    {
        QRadioButton **button;
        const char *name;
        const char *caption;
        QRect geometry;
    } radios[] = {
        {&carBankButton, "carBankButton", "小车类", QRect(24, 24, 307, 17)},
        {&truckBankButton, "truckBankButton", "货车类", QRect(24, 54, 217, 17)},
        {&busBankButton, "busBankButton", "客车类", QRect(24, 87, 303, 17)},
        {&extraBankButton, "extraBankButton", "外加题库:", QRect(24, 117, 82, 17)},
    };
    for (const auto &r : radios) {
        *r.button = new QRadioButton(QString::fromUtf8(r.caption), this);
        (*r.button)->setObjectName(QLatin1String(r.name));
        (*r.button)->setGeometry(r.geometry);
        bankGroup_->addButton(*r.button);
    }

    extraBankCombo = new QComboBox(this);
    extraBankCombo->setObjectName(QStringLiteral("extraBankCombo"));
    extraBankCombo->setAccessibleName(QStringLiteral("外加题库"));
    extraBankCombo->setEditable(true);
    extraBankCombo->setInsertPolicy(QComboBox::NoInsert);
    extraBankCombo->lineEdit()->setAccessibleName(extraBankCombo->accessibleName());
    extraBankCombo->setGeometry(112, 114, 145, 21);
    // Only the learner's own changes choose the extra bank, not the filling of the box.
    connect(extraBankCombo, &QComboBox::activated, this, &SettingsDialog::extraBankChanged);
    connect(extraBankCombo->lineEdit(), &QLineEdit::textEdited, this, &SettingsDialog::extraBankChanged);

    // Counts and times: digits only, as typed.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    const struct
    {
        QLineEdit **box;
        const char *name;
        QRect geometry;
        const char *boxName;
    } numbers[] = {
        {&initialCountEdit, "initialCountEdit", QRect(152, 156, 49, 21), "初步练习出题个数"},
        {&difficultCountEdit, "difficultCountEdit", QRect(152, 192, 49, 21), "难题练习出题个数"},
        {&sensitivityEdit, "sensitivityEdit", QRect(152, 219, 49, 21), "难题灵敏度"},
        {&paperSizeEdit, "paperSizeEdit", QRect(92, 282, 59, 21), "考试题数"},
        {&pauseEdit, "pauseEdit", QRect(26, 392, 64, 21), "答题后停顿时间"},
        {&examTimeEdit, "examTimeEdit", QRect(26, 455, 64, 21), "考试时间"},
    };
    for (const auto &n : numbers) {
        *n.box = edit(this, n.name, n.geometry);
        (*n.box)->setValidator(digits);
        (*n.box)->setProperty("boxName", QString::fromUtf8(n.boxName));
        (*n.box)->setAccessibleName(QString::fromUtf8(n.boxName));
    }
    initialCountEdit->setText(QStringLiteral("10"));
    difficultCountEdit->setText(QStringLiteral("10"));
    sensitivityEdit->setText(QStringLiteral("10"));
    paperSizeEdit->setText(QStringLiteral("100"));

    label(this, QStringLiteral("初步练习出题个数："), 25, 159);
    label(this, QStringLiteral("难题练习出题个数："), 25, 195);
    auto *sensitivityHint = label(
        this, tightLines(QStringLiteral("难题灵敏度（0~10）：\n\n0表示，只要是错过的选择\n10表示，选择错误较多的")), 25,
        222);
    sensitivityHint->setObjectName(QStringLiteral("sensitivityHint"));
    label(this, QStringLiteral("考试题数："), 25, 285);
    label(this, QStringLiteral("(1~100题)"), 157, 285, QStringLiteral("color: #666;"));
    label(this, QStringLiteral("答题后停顿时间:"), 26, 372);
    label(this, QStringLiteral("(单位是:毫秒,1000毫秒=1秒)"), 96, 395);
    label(this, QStringLiteral("考试时间："), 26, 435);
    label(this, QStringLiteral("(单位:秒)"), 96, 458);

    // Key boxes: each shows the character of the last key pressed in it.
    const struct
    {
        QLineEdit **box;
        const char *name;
        QRect geometry;
        const char *caption;
        QPoint captionAt;
    } keys[] = {
        {&previousKeyEdit, "previousKeyEdit", QRect(421, 51, 24, 21), "上一题：", QPoint(370, 54)},
        {&nextKeyEdit, "nextKeyEdit", QRect(421, 87, 24, 21), "下一题：", QPoint(370, 90)},
        {&keyAEdit, "keyAEdit", QRect(510, 52, 28, 21), "答案A/对：", QPoint(455, 55)},
        {&keyBEdit, "keyBEdit", QRect(513, 87, 25, 21), "答案B/错：", QPoint(455, 90)},
        {&keyCEdit, "keyCEdit", QRect(600, 51, 29, 21), "答案C：", QPoint(556, 54)},
        {&keyDEdit, "keyDEdit", QRect(600, 87, 30, 21), "答案D:", QPoint(556, 90)},
    };
    for (const auto &k : keys) {
        *k.box = edit(this, k.name, k.geometry);
        (*k.box)->setAlignment(Qt::AlignCenter);
        (*k.box)->setAttribute(Qt::WA_InputMethodEnabled, false);
        (*k.box)->setContextMenuPolicy(Qt::NoContextMenu);
        (*k.box)->setAcceptDrops(false);
        (*k.box)->installEventFilter(this);
        label(this, QString::fromUtf8(k.caption), k.captionAt.x(), k.captionAt.y());
        (*k.box)->setAccessibleName(QString::fromUtf8(k.caption).chopped(1) + QStringLiteral("的按键"));
    }
    label(this, QStringLiteral("点一下方框，再按下想用的键。"), 370, 107, QStringLiteral("color: #666;"));

    soundBox = new QCheckBox(QStringLiteral("使用声音特效"), this);
    soundBox->setObjectName(QStringLiteral("soundBox"));
    soundBox->move(351, 131);
    soundBox->adjustSize();
    soundBox->setChecked(true);
    officialRulesBox = new QCheckBox(QStringLiteral("官方考试规则"), this);
    officialRulesBox->setObjectName(QStringLiteral("officialRulesBox"));
    officialRulesBox->setToolTip(QStringLiteral("试卷60%单选、40%判断，答案一经选择不能修改，错题超过10%即考试不合格"));
    officialRulesBox->move(480, 131);
    officialRulesBox->adjustSize();
    autoReadBox = new QCheckBox(QStringLiteral("自动朗读"), this);
    autoReadBox->setObjectName(QStringLiteral("autoReadBox"));
    autoReadBox->setToolTip(QStringLiteral("每出一道新题就朗读出来（需要系统的语音服务）"));
    autoReadBox->move(592, 131);
    autoReadBox->adjustSize();

    // The exam date is optional: without it 错题复习 and the statistics stay as they were.
    examDateBox = new QCheckBox(QStringLiteral("考试日期："), this);
    examDateBox->setObjectName(QStringLiteral("examDateBox"));
    examDateBox->setToolTip(QStringLiteral("设定后，错题复习按“今日任务”安排每天的复习和新题，"
                                           "学习统计显示考试那天的准备度"));
    examDateBox->move(351, 155);
    examDateBox->adjustSize();
    examDateEdit = new QDateEdit(this);
    examDateEdit->setObjectName(QStringLiteral("examDateEdit"));
    examDateEdit->setAccessibleName(QStringLiteral("考试日期"));
    examDateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    examDateEdit->setCalendarPopup(true);
    examDateEdit->setGeometry(440, 153, 100, 21);
    connect(examDateBox, &QCheckBox::toggled, examDateEdit, &QWidget::setEnabled);
    label(this, QStringLiteral("目标记忆率："), 550, 157);
    targetRecallSpin = new QSpinBox(this);
    targetRecallSpin->setObjectName(QStringLiteral("targetRecallSpin"));
    targetRecallSpin->setAccessibleName(QStringLiteral("目标记忆率"));
    targetRecallSpin->setRange(LearnerOptions::MinTargetRecall, LearnerOptions::MaxTargetRecall);
    targetRecallSpin->setSuffix(QStringLiteral("%"));
    targetRecallSpin->setToolTip(QStringLiteral("考试那天，每道题预计能答对的把握（85%~95%）"));
    targetRecallSpin->setGeometry(627, 153, 56, 21);

    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(8, 491, 81, 33);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::okClicked);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(112, 491, 89, 33);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::cancelClicked);
    restoreProgressButton = new QPushButton(QStringLiteral("恢复学习记录……"), this);
    restoreProgressButton->setObjectName(QStringLiteral("restoreProgressButton"));
    restoreProgressButton->setGeometry(210, 491, 130, 33);
    restoreProgressButton->setAutoDefault(false);
    connect(restoreProgressButton, &QPushButton::clicked, this,
            [this] { BackupsDialog(ProgressStore::defaultPath(), QStringLiteral("学习记录"), {}, this).exec(); });

    // The skins the program folder holds; another takes effect on 确定, in every window.
    label(this, QStringLiteral("皮肤："), 352, 501);
    skinCombo = new QComboBox(this);
    skinCombo->setObjectName(QStringLiteral("skinCombo"));
    skinCombo->setGeometry(392, 497, 110, 23);
    skinCombo->addItems(SkinTable::names());
    skinCombo->setToolTip(QStringLiteral("夜间：暗底亮字；高对比度：白底黑字、粗边框、大字"));

    aboutLabel = label(this, tightLines(aboutText()), 269, 181);
    aboutLabel->setObjectName(QStringLiteral("aboutLabel"));

    makerImage = new QLabel(this);
    makerImage->setObjectName(QStringLiteral("makerImage"));
    makerImage->setGeometry(271, 265, 295, 220);
    makerImage->setPixmap(makerPicture());
    // A break allowed after "@" lets a long mail address wrap in the narrow column.
    contactLabel = new QLabel(
        QString(AppConfig::instance().contactText).replace(QStringLiteral("@"), QStringLiteral("@\u200b")), this);
    contactLabel->setObjectName(QStringLiteral("contactLabel"));
    contactLabel->setTextFormat(Qt::PlainText); // from config.ini
    contactLabel->setWordWrap(true);
    contactLabel->setGeometry(572, 285, 130, 120);
    contactLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    weiboLink = label(this, QStringLiteral("收听我的微薄"), 572, 456,
                      QStringLiteral("color: #ff0000; font-size: 13px;"));
    weiboLink->setObjectName(QStringLiteral("weiboLink"));
    for (QLabel *link : {makerImage, contactLabel, weiboLink}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

void SettingsDialog::initialise()
{
    // Every *.stk file of the program folder may be the extra bank, the three stock banks too.
    const QStringList files = QDir::current().entryList({QStringLiteral("*.stk")}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        extraBankCombo->addItem(name);
    if (extraBankCombo->count() > 0)
        extraBankCombo->setCurrentIndex(0);
}

void SettingsDialog::checkKind(int kind)
{
    QRadioButton *const byKind[] = {nullptr, carBankButton, busBankButton, truckBankButton, extraBankButton};
    // An unknown kind checks none: exclusivity has to be lifted to clear the group.
    bankGroup_->setExclusive(false);
    for (QAbstractButton *b : bankGroup_->buttons())
        b->setChecked(false);
    bankGroup_->setExclusive(true);
    if (kind >= 1 && kind <= 4)
        byKind[kind]->setChecked(true);
}

void SettingsDialog::showBankCounts()
{
    // The counts of the banks installed now: a bank updated since says its own number.
    const struct
    {
        QRadioButton *button;
        int bank; // in stockBanks()
        const char *caption;
    } banks[] = {
        {carBankButton, 0, "小车类：%1 (准驾车型：C1、C2、C3、C4、C5)"},
        {truckBankButton, 2, "货车类：%1(准驾车型：A2、B2)"},
        {busBankButton, 1, "客车类：%1(准驾车型：A1、A3、B1、N、P)"},
    };
    for (const auto &b : banks) {
        const int count = QuestionBank::questionCount(stockBanks().at(b.bank));
        b.button->setText(QString::fromUtf8(b.caption)
                              .arg(count >= 0 ? QStringLiteral("%1题").arg(count) : QStringLiteral("未安装")));
    }
}

void SettingsDialog::prepareSettings(int kind)
{
    showBankCounts();
    asOpened_ = SysSettings(*sys_);
    checkKind(kind);
    extraBankCombo->setEditText(kind == 4 ? sys_->bankPath() : QString());
    loadControls();
}

void SettingsDialog::openSettings(int kind)
{
    prepareSettings(kind);
    exec();
}

void SettingsDialog::loadControls()
{
    initialCountEdit->setText(QString::number(sys_->initialCount()));
    difficultCountEdit->setText(QString::number(sys_->difficultCount()));
    sensitivityEdit->setText(QString::number(sys_->difficultSensitivity()));
    pauseEdit->setText(QString::number(sys_->nextDelayMs()));
    examTimeEdit->setText(QString::number(sys_->examSeconds()));
    paperSizeEdit->setText(QString::number(sys_->paperSize()));
    for (QLineEdit *box : {previousKeyEdit, nextKeyEdit, keyAEdit, keyBEdit, keyCEdit, keyDEdit})
        box->setText(displayChar(sys_->keyLabel(*keyOf(box))));
    soundBox->setChecked(sys_->soundOn());
    officialRulesBox->setChecked(LearnerOptions::officialRules());
    autoReadBox->setChecked(ReadingOptions::autoRead());
    const QDate examDate = LearnerOptions::examDate();
    examDateBox->setChecked(examDate.isValid());
    examDateEdit->setEnabled(examDate.isValid());
    // Unset, the box offers a month from today, a usual time to prepare.
    examDateEdit->setDate(examDate.isValid() ? examDate : ProgressStore::today().addMonths(1));
    targetRecallSpin->setValue(LearnerOptions::targetRecall());
    const int skin = skinCombo->findText(LearnerOptions::skin());
    skinCombo->setCurrentIndex(std::max(0, skin));
}

std::optional<SysRecord::Key> SettingsDialog::keyOf(QLineEdit *box) const
{
    using Key = SysRecord::Key;
    if (box == previousKeyEdit)
        return Key::Previous;
    if (box == nextKeyEdit)
        return Key::Next;
    if (box == keyAEdit)
        return Key::A;
    if (box == keyBEdit)
        return Key::B;
    if (box == keyCEdit)
        return Key::C;
    if (box == keyDEdit)
        return Key::D;
    return std::nullopt;
}

bool SettingsDialog::keyBoxKeyDown(QLineEdit *box, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Focus moves and 确定 confirms, as everywhere else in the dialog.
        return false;
    default: break;
    }
    const int code = VirtualKey::fromEvent(event);
    if (code == 0)
        return true; // a key without a Windows code could never be matched later
    box->clear();
    // Takes effect at once: the main window reads the codes on every key release.
    sys_->setKeyCode(*keyOf(box), code);
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint())
        box->setText(typed);
    return true;
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box && keyOf(box))
            return keyBoxKeyDown(box, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint())) {
            if (w == makerImage)
                openMakerPage();
            else if (w == contactLabel)
                contactClicked();
            else if (w == weiboLink)
                weiboClicked();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::okClicked()
{
    // An extra bank name must reach the record whole: a cut or garbled name would name
    // another file.
    const QString extraBank = extraBankCombo->currentText();
    if (extraBankButton->isChecked()) {
        const QString problem = BankFolder::storeProblem(extraBank);
        if (!problem.isEmpty()) {
            MessageBox::information(problem, QString(), this);
            extraBankCombo->setFocus();
            return;
        }
    }

    sys_->setExtraBank(false);
    int kind = 1;
    if (carBankButton->isChecked()) {
        sys_->setBankPath(stockBanks().at(0));
        kind = 1;
    }
    if (busBankButton->isChecked()) {
        sys_->setBankPath(stockBanks().at(1));
        kind = 2;
    }
    if (truckBankButton->isChecked()) {
        sys_->setBankPath(stockBanks().at(2));
        kind = 3;
    }
    if (extraBankButton->isChecked()) {
        sys_->setExtraBank(true);
        sys_->setBankPath(extraBank);
        kind = 4;
    }

    // Each number is stored as soon as it is read; a bad one stops here with the earlier
    // ones already changed.
    SysRecord *sys = sys_;
    if (!readCount(
            initialCountEdit, [sys](int n) { sys->setInitialCount(n); }, this)
        || !readCount(
            difficultCountEdit, [sys](int n) { sys->setDifficultCount(n); }, this)
        || !readInt(
            sensitivityEdit, [sys](int n) { sys->setDifficultSensitivity(n); }, this))
        return;
    for (QLineEdit *box : {previousKeyEdit, nextKeyEdit, keyAEdit, keyBEdit, keyCEdit, keyDEdit})
        sys_->setKeyLabel(*keyOf(box), firstByte(box));
    if (!readInt(
            pauseEdit, [sys](int ms) { sys->setNextDelayMs(ms); }, this)
        || !readInt(
            examTimeEdit, [sys](int seconds) { sys->setExamSeconds(seconds); }, this))
        return;
    sys_->setBankChoice(kind);

    int32_t paperSize = 0;
    if (!readInt(
            paperSizeEdit, [&paperSize](int n) { paperSize = n; }, this))
        return;
    if (paperSize < 1 || paperSize > MaxPaperSize) {
        refuse(paperSizeEdit,
               QStringLiteral("考试题数要在1到%1题之间（一张试卷最多%1题），请重新填写。").arg(MaxPaperSize), this);
        return;
    }
    sys_->setPaperSize(paperSize);
    sys_->setSoundOn(soundBox->isChecked());

    MessageBox::show(saveSettings(sys_, asOpened_), this);
    LearnerOptions::setOfficialRules(officialRulesBox->isChecked());
    ReadingOptions::setAutoRead(autoReadBox->isChecked());
    LearnerOptions::setExamDate(examDateBox->isChecked() ? examDateEdit->date() : QDate());
    LearnerOptions::setTargetRecall(targetRecallSpin->value());
    const QString skin = skinCombo->currentIndex() > 0 ? skinCombo->currentText() : QString();
    const bool newSkin = skin != LearnerOptions::skin();
    if (newSkin) {
        LearnerOptions::setSkin(skin);
        SkinLook::apply();
    }
    if (applySettings_)
        applySettings_(kind);
    accept();
}

void SettingsDialog::cancelClicked()
{
    reject();
}

void SettingsDialog::extraBankChanged()
{
    extraBankButton->setChecked(true);
}

void SettingsDialog::openMakerPage()
{
    Desktop::openUrl(QUrl(AppConfig::instance().makerHost + QStringLiteral("/")));
}

void SettingsDialog::contactClicked()
{
    openMakerPage();
}

void SettingsDialog::weiboClicked()
{
    Desktop::openUrl(WelcomePanel::localPage(QStringLiteral("xinlangweibo.htm")));
}
