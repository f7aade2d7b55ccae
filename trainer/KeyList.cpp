// KeyList: the fixed keys, then the keys set in 设置 beside the letters and arrows they stand for.
#include "trainer/KeyList.h"

#include "core/SysRecord.h"

#include <QStringList>

namespace KeyList {

QString text(const SysRecord &sys, bool readAloud)
{
    // "key：what it does", a line each: a column after a tab wanders with the key's width.
    QStringList lines = {
        QStringLiteral("Tab / Shift+Tab：在按钮之间移动"),
        QStringLiteral("Enter / 空格：按下有焦点的按钮"),
        QStringLiteral("A B C D：选择答案（判断题 A 为正确，B 为错误）"),
        QStringLiteral("A–H，Enter：多选题勾选选项，确认答案"),
        QStringLiteral("↑ ↓：上一题、下一题"),
        QStringLiteral("S：收藏这道题"),
    };
    if (readAloud)
        lines << QStringLiteral("R：朗读这道题");
    lines << QStringLiteral("Ctrl + + / − / 0：放大、缩小、还原题目文字") << QStringLiteral("Esc：关闭面板和对话框")
          << QStringLiteral("F1：显示这张按键表");

    struct Own
    {
        SysRecord::Key key;
        int fixedCode; // the key that does it anyway
        const char *does;
    };
    const Own own[] = {{SysRecord::Key::A, 65, "A"},        {SysRecord::Key::B, 66, "B"},
                       {SysRecord::Key::C, 67, "C"},        {SysRecord::Key::D, 68, "D"},
                       {SysRecord::Key::Previous, 38, "↑"}, {SysRecord::Key::Next, 40, "↓"}};
    QStringList set;
    for (const Own &o : own) {
        const char label = sys.keyLabel(o.key);
        // A key set to nothing or to the fixed one adds nothing; one the label cannot show is left
        // out rather than shown as a box.
        const int code = sys.keyCode(o.key);
        if (code != 0 && code != o.fixedCode && label > ' ' && label < 127)
            set << QStringLiteral("%1：同 %2").arg(QString(QLatin1Char(label)), QString::fromUtf8(o.does));
    }
    if (!set.isEmpty())
        lines << QString() << QStringLiteral("在“设置”里设的键：") << set;
    return lines.join(QLatin1Char('\n'));
}

} // namespace KeyList
