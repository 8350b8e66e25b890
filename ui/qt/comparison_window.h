#pragma once
// The modeless window that compares the results shown in Form1 with
// IAPWS-IF97: the state the reference was evaluated at and, per shown value,
// the IF97 value and the deviation. It only shows a ComparisonTable; the rows
// come from the window model.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/comparison_rows.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace steamcalc {

// Where the comparison window opens: beside the calculator, level with its
// top, on the right or, where the screen has no room there, on the left; on
// a screen too narrow for either, on the side with more room, kept on the
// screen. All rectangles are outer frames in screen coordinates; returns the
// top-left corner of the comparison window's frame.
QPoint besideWindow(const QRect& calculator, const QSize& comparison, const QRect& screen);

class ComparisonWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ComparisonWindow(QWidget* parent);

    // Shows this table in place of the one before.
    void showTable(const ComparisonTable& table);

  private:
    QLabel* state_ = nullptr;
    QLabel* note_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace steamcalc
