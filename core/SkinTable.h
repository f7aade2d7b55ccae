// SkinTable: the key/value table of the skin file "皮肤.ini" (GBK, lines of key="value").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SkinTable
{
public:
    struct Entry
    {
        QString key;
        QString value;
    };
    static constexpr int Slots = 200; // slot 0 stays empty: at most 199 keys
    static const QString FileName;    // "皮肤.ini"

    static const QString DefaultName; // "默认", the skin of "皮肤.ini"

    // The skins in the working directory: the default first, then each "皮肤_<name>.ini".
    static QStringList names();
    // The file of the named skin; the default's for an empty name or one without a file.
    static QString fileOf(const QString &name);

    // Fills the table from the skin file in the working directory (the skin chosen in 设置, or the
    // given file); a file that cannot be opened leaves the table empty.
    void load();
    void load(const QString &fileName);
    // The value of the first slot whose key matches, or "null".
    QString get(const QString &key) const;
    // Parses one line (in GBK) and stores it.
    void addLine(const QByteArray &line);

    int used() const { return used_; }

private:
    Entry entries[Slots];
    int used_ = 0;
};
