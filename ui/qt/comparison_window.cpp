#include "ui/qt/comparison_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace steamcalc {

namespace {

constexpr int kWidth = 585;
constexpr int kHeight = 345;

struct Column {
    const char* caption;
    int width;
    Qt::Alignment align;
};
// Names and units left, numbers right so that their digits line up.
// The shown value takes up to fifteen digits.
constexpr Column kColumns[] = {
    {"Величина", 105, Qt::AlignLeft | Qt::AlignVCenter},
    {"Ед. изм.", 72, Qt::AlignLeft | Qt::AlignVCenter},
    {"Показано", 118, Qt::AlignRight | Qt::AlignVCenter},
    {"IAPWS-IF97", 98, Qt::AlignRight | Qt::AlignVCenter},
    {"Отклонение", 88, Qt::AlignRight | Qt::AlignVCenter},
    {"Откл., %", 76, Qt::AlignRight | Qt::AlignVCenter},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr int kMaxRows = 11;  // wet steam: T or P, h, s, v and seven of the saturation line

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

ComparisonWindow::ComparisonWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCompare"));
    setWindowTitle(QStringLiteral("Сравнение с IAPWS-IF97"));
    setAccessibleName(windowTitle());
    setModal(false);
    setFixedSize(kWidth, kHeight);
    if (parent != nullptr) setFont(parent->font());

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("LabelState"));
    state_->setGeometry(8, 8, kWidth - 16, 34);
    state_->setWordWrap(true);
    state_->setTextFormat(Qt::PlainText);
    state_->setAccessibleName(QStringLiteral("Состояние для сравнения"));

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LabelNote"));
    note_->setGeometry(8, 42, kWidth - 16, 17);
    note_->setTextFormat(Qt::PlainText);
    note_->setAccessibleName(QStringLiteral("Примечание к сравнению"));

    grid_ = new QTableWidget(0, kColumnCount, this);
    grid_->setObjectName(QStringLiteral("GridCompare"));
    grid_->setAccessibleName(QStringLiteral("Таблица сравнения с IAPWS-IF97"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Digits are cut at the end, never in the middle of a number.
    grid_->setTextElideMode(Qt::ElideRight);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(19);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    int tableWidth = 2 * grid_->frameWidth();
    for (int c = 0; c < kColumnCount; ++c) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kColumns[c].caption));
        header->setTextAlignment(kColumns[c].align);
        grid_->setHorizontalHeaderItem(c, header);
        grid_->setColumnWidth(c, kColumns[c].width);
        tableWidth += kColumns[c].width;
    }
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int tableHeight = 2 * grid_->frameWidth() + 22 + kMaxRows * 19;
    grid_->setGeometry(8, 64, tableWidth, tableHeight);
    grid_->horizontalHeader()->setFixedHeight(22);

    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("CmdClose"));
    close_->setAccessibleName(QStringLiteral("Закрыть сравнение"));
    close_->setGeometry(kWidth - 8 - 75, kHeight - 8 - 25, 75, 25);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void ComparisonWindow::showTable(const ComparisonTable& table) {
    grid_->setRowCount(0);
    grid_->setEnabled(table.available);
    if (!table.available) {
        state_->setText(qs(table.note));
        note_->clear();
        return;
    }
    state_->setText(QStringLiteral("Состояние по IAPWS-IF97: ") + qs(table.state) +
                    QStringLiteral("; ") + qs(table.region) + QLatin1Char('.'));
    note_->setText(qs(table.phaseNote));
    grid_->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const ComparisonRow& row = table.rows[static_cast<std::size_t>(r)];
        const std::string* cells[kColumnCount] = {&row.name,      &row.unit,      &row.shown,
                                                  &row.reference, &row.deviation, &row.relative};
        for (int c = 0; c < kColumnCount; ++c) {
            auto* item = new QTableWidgetItem(qs(*cells[c]));
            item->setTextAlignment(kColumns[c].align);
            item->setToolTip(item->text());
            grid_->setItem(r, c, item);
        }
    }
}

}  // namespace steamcalc
