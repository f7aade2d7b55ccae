// Reading and writing mingtudata/options.ini.
#include "platform/LearnerOptions.h"

#include <QSettings>

#include <algorithm>
#include <optional>

namespace LearnerOptions {

namespace {
const QString File = QStringLiteral("mingtudata/options.ini");
const QString OfficialKey = QStringLiteral("exam/officialRules");
const QString ExamDateKey = QStringLiteral("exam/date");
const QString TargetKey = QStringLiteral("exam/targetRecall");
const QString SkinKey = QStringLiteral("display/skin");
const QString PlaceGroup = QStringLiteral("sequential/");
// Choices the file refused, so the program still follows them while it runs.
std::optional<bool> unsaved;
std::optional<QDate> unsavedDate;
std::optional<int> unsavedTarget;
std::optional<QString> unsavedSkin;

// QSettings replaces the file through a temporary one, so a crash keeps the old file.
bool store(const QString &key, const QVariant &value)
{
    QSettings ini(File, QSettings::IniFormat);
    if (value.isValid())
        ini.setValue(key, value);
    else
        ini.remove(key);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QVariant stored(const QString &key)
{
    // Read each time: tests and the settings dialog change it while the program runs.
    return QSettings(File, QSettings::IniFormat).value(key);
}
} // namespace

bool officialRules()
{
    if (unsaved)
        return *unsaved;
    return stored(OfficialKey).toBool();
}

bool setOfficialRules(bool on)
{
    const bool saved = store(OfficialKey, on);
    unsaved = saved ? std::nullopt : std::optional<bool>(on);
    return saved;
}

QDate examDate()
{
    if (unsavedDate)
        return *unsavedDate;
    // Written as ISO text, so a learner can read and mend the file by hand.
    return QDate::fromString(stored(ExamDateKey).toString(), Qt::ISODate);
}

bool setExamDate(const QDate &day)
{
    const bool saved = store(ExamDateKey, day.isValid() ? QVariant(day.toString(Qt::ISODate)) : QVariant());
    unsavedDate = saved ? std::nullopt : std::optional<QDate>(day);
    return saved;
}

int targetRecall()
{
    if (unsavedTarget)
        return *unsavedTarget;
    bool ok = false;
    const int percent = stored(TargetKey).toInt(&ok);
    return ok ? std::clamp(percent, MinTargetRecall, MaxTargetRecall) : DefaultTargetRecall;
}

bool setTargetRecall(int percent)
{
    const int kept = std::clamp(percent, MinTargetRecall, MaxTargetRecall);
    const bool saved = store(TargetKey, kept);
    unsavedTarget = saved ? std::nullopt : std::optional<int>(kept);
    return saved;
}

QString skin()
{
    if (unsavedSkin)
        return *unsavedSkin;
    return stored(SkinKey).toString();
}

bool setSkin(const QString &name)
{
    const bool saved = store(SkinKey, name.isEmpty() ? QVariant() : QVariant(name));
    unsavedSkin = saved ? std::nullopt : std::optional<QString>(name);
    return saved;
}

namespace {
// A bank's name as one key: "/" would open a group, and the file keeps keys in Latin-1.
QString placeKey(const QString &bank)
{
    return PlaceGroup + QString::fromLatin1(bank.toUtf8().toPercentEncoding());
}
} // namespace

int sequentialPlace(const QString &bank)
{
    bool ok = false;
    const int id = stored(placeKey(bank)).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

bool setSequentialPlace(const QString &bank, int id)
{
    return store(placeKey(bank), id > 0 ? QVariant(id) : QVariant());
}

} // namespace LearnerOptions
