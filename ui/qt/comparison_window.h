#pragma once
// The modeless window that compares the results shown in Form1 with
// IAPWS-IF97: the state the reference was evaluated at and, per shown value,
// the IF97 value and the deviation. It only shows a ComparisonTable; the rows
// come from the window model.

#include <QDialog>

#include "ui/comparison_rows.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace steamcalc {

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
