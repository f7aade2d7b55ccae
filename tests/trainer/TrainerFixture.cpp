// The trainer's test fixture.
#include "tests/trainer/TrainerFixture.h"

#include "trainer/SettingsDialog.h"
#include "platform/Gbk.h"
#include "gui/MessageBox.h"

#include "gui/Sound.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QEventLoop>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace TrainerFixture {

namespace {

const char *const SkinKeys[] = {
    "a.png",
    "a0.png",
    "b.png",
    "b0.png",
    "c.png",
    "c0.png",
    "d.png",
    "d0.png",
    "cuo.png",
    "cuo0.png",
    "dui.png",
    "dui0.png",
    "ima_sunxu",
    "ima_sunxu0",
    "ima_sunxuDown",
    "ima_chuji",
    "ima_chuji0",
    "ima_chujiDown",
    "ima_nanti",
    "ima_nantiMove",
    "ima_nantiDown",
    "ima_ima_monikaoshi",
    "ima_ima_monikaoshiMove",
    "ima_ima_monikaoshiDown",
    "ima_cuowuji",
    "ima_cuowuji_m",
    "ima_cuowuji_d",
    "Ima_tiku",
    "Ima_tiku_m",
    "Ima_tiku_d",
    "img_lishi",
    "img_lishi_m",
    "img_lishi_d",
    "img_shezhi",
    "img_shezhi_m",
    "img_shezhi_d",
    "imgzhuozhe",
    "imgzhuozhe_m",
    "imgzhuozhe_d",
    "close.png",
    "close0.png",
    "PIFU_shunxu",
    "PIFU_chubulianxi",
    "PIFU_nantilianxi",
    "PIFU_kaoshi",
};

void writePicture(const QString &path, const QColor &color, QSize size = QSize(8, 8))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    if (!img.save(path))
        qFatal("fixture: cannot write %s", qPrintable(path));
}

} // namespace

Folder::Folder(const QList<Fixture::SampleQuestion> &questions, const Settings &settings, bool withTemplate)
{
    Fixture::makeBank(bank(), questions);
    writePicture(QStringLiteral("pics/qinglan.jpg"), Qt::darkCyan, QSize(40, 30));
    writePicture(QStringLiteral("mingtudata/imgnull.jpg"), Qt::white);
    writePicture(QStringLiteral("mingtudata/select.png"), Qt::green);
    writePicture(QStringLiteral("mingtudata/gantan.png"), Qt::yellow);
    writePicture(QStringLiteral("mingtudata/fileclose.png"), Qt::red);
    if (withTemplate)
        copyData(QStringLiteral("mingtudata/htm.htm"));
    writeSkin();
    writeSys(bank(), settings);
}

int Folder::counter(int id, const char *column) const
{
    return Fixture::scalar(bank(), QStringLiteral("SELECT %1 FROM tiku WHERE ID=%2").arg(QLatin1String(column)).arg(id))
        .toInt();
}

void writeSkin(const QStringList &missing)
{
    QByteArray ini;
    int shade = 0;
    for (const char *key : SkinKeys) {
        const QString k = QLatin1String(key);
        const QString file = QStringLiteral("skin/%1.png").arg(QString(k).remove(QStringLiteral(".png")));
        writePicture(file, QColor::fromHsv((shade++ * 37) % 360, 120, 230));
        if (!missing.contains(k))
            ini += Gbk::encode(k + QStringLiteral("=\"") + file + QStringLiteral("\"\r\n"));
    }
    if (!missing.contains(QStringLiteral("shengyintexiao")))
        ini += "shengyintexiao=\"skin/click.wav\"\r\n";
    QFile f(QStringLiteral("皮肤.ini"));
    if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
        qFatal("fixture: cannot write the skin");
}

void writeSys(const QString &bankPath, const Settings &settings)
{
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    sys->setBankPath(bankPath);
    if (settings)
        settings(*sys);
    saveSys(sys.get());
}

bool fire(QTimer *timer)
{
    return timer && timer->isActive() && QMetaObject::invokeMethod(timer, "timeout");
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    // A real event loop: the web view's many round trips would each wait out a test sleep.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    return done();
}

bool waitRendered(MainWindow &form, int timeoutMs)
{
    QSignalSpy spy(TrainerFixture::child<QuestionView>(form, "questionView"), &QuestionView::rendered);
    // A render that is already on its way counts as well.
    return spy.wait(timeoutMs) || spy.count() > 0;
}

std::unique_ptr<MainWindow> openForm()
{
    auto form = std::make_unique<MainWindow>();
    QSignalSpy rendered(TrainerFixture::child<QuestionView>(*form, "questionView"), &QuestionView::rendered);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("fixture: the window was not exposed");
    if (!waitUntil([&] { return rendered.count() > 0 || !form->questionBank().connected; }, 60000))
        qWarning("fixture: the question page never showed a question");
    return form;
}

QVariant pageValue(MainWindow &form, const QString &script)
{
    QVariant result;
    bool done = false;
    TrainerFixture::child<QuestionView>(form, "questionView")->runIsolated(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!waitUntil([&] { return done; }, 30000))
        qWarning("fixture: the page gave no answer");
    return result;
}

QString shownKey(const QWidget *image)
{
    const auto *img = qobject_cast<const ImageControl *>(image);
    if (!img)
        return QString();
    const QString file = QFileInfo(img->pictureFile()).fileName();
    // skin/a0.png → a0.png; skin/ima_sunxu0.png → ima_sunxu0
    static const QStringList withExtension = {QStringLiteral("a"),    QStringLiteral("b"),   QStringLiteral("c"),
                                              QStringLiteral("d"),    QStringLiteral("cuo"), QStringLiteral("dui"),
                                              QStringLiteral("close")};
    QString base = file;
    base.chop(4);
    QString stem = base;
    if (stem.endsWith(QLatin1Char('0')))
        stem.chop(1);
    return withExtension.contains(stem) ? file : base;
}

void clickAnswer(MainWindow &form, int value)
{
    QWidget *images[7] = {nullptr,
                          TrainerFixture::child<ImageControl>(form, "answerA"),
                          TrainerFixture::child<ImageControl>(form, "answerB"),
                          TrainerFixture::child<ImageControl>(form, "answerC"),
                          TrainerFixture::child<ImageControl>(form, "answerD"),
                          TrainerFixture::child<ImageControl>(form, "answerFalse"),
                          TrainerFixture::child<ImageControl>(form, "answerTrue")};
    QTest::mouseClick(images[value], Qt::LeftButton);
}

void whenModal(const std::function<bool(QWidget *)> &act)
{
    auto *poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("whenModal"));
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && act(modal)) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
}

void stopWaitingForModals()
{
    for (QTimer *poll : qApp->findChildren<QTimer *>(QStringLiteral("whenModal"), Qt::FindDirectChildrenOnly)) {
        poll->stop();
        poll->deleteLater();
    }
}

void cancelSettingsDialog()
{
    whenModal([](QWidget *w) {
        auto *dialog = qobject_cast<SettingsDialog *>(w);
        if (dialog)
            dialog->cancelButton->click();
        return dialog != nullptr;
    });
}

void silenceSeams()
{
    MessageBox::startCapture();

    Sound::setHandler([](const QString &) {});
}

QCheckBox *optionBox(const QObject &window, int index)
{
    return child<QCheckBox>(window, QByteArray("chk").append(char('A' + index)).constData());
}

} // namespace TrainerFixture
