// The six-column question list of the error collection and the bank browser.
#pragma once

#include <QTreeWidget>

struct STR_TK;
struct STRUCT_TK_CHAR2;

namespace QuestionRows {

// A report-style list with the columns ID, 内容, 答案, 正确次数, 错误次数, 答题次数.
void setUp(QTreeWidget *list);
// One row; the text is shown as plain text, whatever markup a bank holds.
void add(QTreeWidget *list, int id, const QString &text, int answer, int kind, int dui, int cuo, int gong);
void add(QTreeWidget *list, const STR_TK &entry);
void add(QTreeWidget *list, const STRUCT_TK_CHAR2 &row);

enum Column { Id, Text, AnswerColumn, Right, Wrong, Total };

} // namespace QuestionRows
