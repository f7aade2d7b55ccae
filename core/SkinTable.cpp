// Reading the skin file into its table.
#include "core/SkinTable.h"

#include "platform/Gbk.h"
#include "platform/LearnerOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString SkinTable::FileName = QStringLiteral("皮肤.ini");
const QString SkinTable::DefaultName = QStringLiteral("默认");

namespace {
const QString Prefix = QStringLiteral("皮肤_");
const QString Suffix = QStringLiteral(".ini");
} // namespace

QStringList SkinTable::names()
{
    QStringList found = {DefaultName};
    const QStringList files = QDir().entryList({Prefix + QLatin1Char('*') + Suffix}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.mid(Prefix.size(), file.size() - Prefix.size() - Suffix.size());
        if (!name.isEmpty() && name != DefaultName)
            found << name;
    }
    return found;
}

QString SkinTable::fileOf(const QString &name)
{
    if (name.isEmpty() || name == DefaultName)
        return FileName;
    const QString file = Prefix + name + Suffix;
    return QFileInfo::exists(file) ? file : FileName;
}

void SkinTable::load()
{
    load(fileOf(LearnerOptions::skin()));
}

void SkinTable::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    // Lines are read through a 200-byte buffer: a longer line comes as several of at most 199.
    constexpr int LineBuffer = 199;
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        for (int at = 0; at < line.size(); at += LineBuffer)
            addLine(line.mid(at, LineBuffer));
    }
}

QString SkinTable::get(const QString &key) const
{
    for (int i = 0; i <= used_; ++i) {
        if (entries[i].key == key)
            return entries[i].value;
    }
    return QStringLiteral("null");
}

void SkinTable::addLine(const QByteArray &line)
{
    const int eq = line.indexOf('=');
    const QString key = Gbk::decode(eq < 0 ? QByteArray() : line.left(eq));

    QString value;
    if (eq >= 0) {
        const int open = line.indexOf('"', eq + 1);
        const int close = open < 0 ? -1 : line.indexOf('"', open + 1);
        if (close >= 0)
            value = Gbk::decode(line.mid(open + 1, close - open - 1));
    }

    if (get(key) == QLatin1String("null")) {
        if (used_ < Slots - 1) {
            ++used_;
            entries[used_].key = key;
            entries[used_].value = value;
        }
        return;
    }
    for (int i = 0; i <= used_; ++i) {
        if (entries[i].key == key)
            entries[i].value = value;
    }
}
