// What the practice page says about the entry on show: remark, answer text, verdict picture.
#pragma once

#include <QString>

struct STR_TK;

namespace Verdict {

enum class Picture { Hide, Keep, Right, Exclamation, Wrong };

struct View
{
    QString remark;         // Label7
    bool switchVisible = false; // CheckBox1 "是否显示答案"
    bool labelVisible = false;  // Label4
    QString label;          // Label4's text (CR LF line breaks)
    Picture picture = Picture::Hide;
    QString warning;        // a message box to show, empty for none
};

// practice: answers are judged at once; showAnswer: "是否显示答案" is ticked.
View of(const STR_TK &e, bool practice, bool showAnswer);

// The verdict picture's file, relative to the program folder ("" for Hide and Keep).
QString pictureFile(Picture picture);

// Label5 and Label6 of the practice tally.
QString scoreText(int right);
QString accuracyText(int right, int answered);

} // namespace Verdict
