#pragma once

#include <QtGlobal>

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

namespace kansu {

class Form1;

// Prints (EraseColumn = 0) or erases (otherwise) the table column of the chi
// shown in Text1, when that chi is whole.
void DrawTable(Form1& form, qint16 EraseColumn);

// The table in words: the numbers of its two rows, left to right. A y of a
// column that `covered` names is said as covered, never as its value.
QString describeTable(const Form1& form, const std::function<bool(int chi)>& covered = {});

// The whole chi whose columns the table shows now, left to right.
std::vector<int> printedTableColumns(const Form1& form);

// Where the y of a column stands, in the panel's pixels: the y row under
// its chi, wide enough for a value shifted left or right.
QRectF tableValueArea(int chi);

// Shows or hides the table panel with the "表" box.
void Check3_Click(Form1& form);

} // namespace kansu
