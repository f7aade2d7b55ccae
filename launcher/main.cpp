// 模拟考试: starts 明途学驾 straight in the full-simulation exam and ends at once.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString Trainer = QStringLiteral("明途学驾");

bool runnable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Beside the launcher first, then the current directory, then the search path.
QString findTrainer()
{
    for (const QString &dir : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        const QString candidate = QDir(dir).absoluteFilePath(Trainer);
        if (runnable(candidate))
            return candidate;
    }
    return QStandardPaths::findExecutable(Trainer);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString trainer = findTrainer();
    // Program and argument go to the system as they are: no shell reads them. The new
    // process keeps our working directory and environment; its fate is not ours to report.
    if (!trainer.isEmpty())
        QProcess::startDetached(trainer, {QStringLiteral("KAOSHI")}, QDir::currentPath());
    return 0;
}
