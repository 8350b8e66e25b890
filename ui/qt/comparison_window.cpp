#include "ui/qt/comparison_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace steamcalc {

namespace {

constexpr int kWidth = 585;
constexpr int kHeight = 345;

// The columns' widths in the order of the model's columns; the shown value
// takes up to fifteen digits.
constexpr int kColumnWidths[kComparisonColumnCount] = {105, 72, 118, 98, 88, 76};
constexpr int kColumnCount = kComparisonColumnCount;
constexpr int kMaxRows = 11;  // wet steam: T or P, h, s, v and seven of the saturation line

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

Qt::Alignment alignmentOf(int column) {
    return (comparisonWindow().columns[static_cast<std::size_t>(column)].numeric ? Qt::AlignRight
                                                                                 : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

}  // namespace

QPoint besideWindow(const QRect& calculator, const QSize& comparison, const QRect& screen) {
    constexpr int kGap = 8;
    const int right = calculator.right() + 1 + kGap;
    const int left = calculator.left() - kGap - comparison.width();
    const int spaceRight = screen.right() + 1 - right;
    const int spaceLeft = calculator.left() - kGap - screen.left();
    int x = right;
    if (comparison.width() > spaceRight) {
        x = comparison.width() <= spaceLeft || spaceLeft > spaceRight ? left : right;
    }
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - comparison.width()));
    int y = std::min(calculator.top(), screen.bottom() + 1 - comparison.height());
    y = std::max(screen.top(), y);
    return {x, y};
}

ComparisonWindow::ComparisonWindow(QWidget* parent) : QDialog(parent) {
    const ComparisonWindowTexts& texts = comparisonWindow();
    setObjectName(qs(texts.name));
    setWindowTitle(qs(texts.title));
    setAccessibleName(windowTitle());
    setModal(false);
    setFixedSize(kWidth, kHeight);
    if (parent != nullptr) setFont(parent->font());

    state_ = new QLabel(this);
    state_->setObjectName(qs(texts.stateName));
    state_->setGeometry(8, 8, kWidth - 16, 34);
    state_->setWordWrap(true);
    state_->setTextFormat(Qt::PlainText);

    note_ = new QLabel(this);
    note_->setObjectName(qs(texts.noteName));
    note_->setGeometry(8, 42, kWidth - 16, 17);
    note_->setTextFormat(Qt::PlainText);

    grid_ = new QTableWidget(0, kColumnCount, this);
    grid_->setObjectName(qs(texts.gridName));
    grid_->setAccessibleName(qs(texts.gridAccessibleName));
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
        auto* header = new QTableWidgetItem(qs(texts.columns[static_cast<std::size_t>(c)].caption));
        header->setTextAlignment(alignmentOf(c));
        grid_->setHorizontalHeaderItem(c, header);
        grid_->setColumnWidth(c, kColumnWidths[c]);
        tableWidth += kColumnWidths[c];
    }
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int tableHeight = 2 * grid_->frameWidth() + 22 + kMaxRows * 19;
    grid_->setGeometry(8, 64, tableWidth, tableHeight);
    grid_->horizontalHeader()->setFixedHeight(22);

    close_ = new QPushButton(qs(texts.closeCaption), this);
    close_->setObjectName(qs(texts.closeName));
    close_->setAccessibleName(qs(texts.closeAccessibleName));
    close_->setGeometry(kWidth - 8 - 75, kHeight - 8 - 25, 75, 25);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void ComparisonWindow::showTable(const ComparisonTable& table) {
    grid_->setRowCount(0);
    grid_->setEnabled(table.available);
    state_->setText(qs(table.stateLine()));
    note_->setText(qs(table.noteLine()));
    grid_->setRowCount(static_cast<int>(table.rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const auto cells = table.rows[static_cast<std::size_t>(r)].cells();
        for (int c = 0; c < kColumnCount; ++c) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(alignmentOf(c));
            item->setToolTip(item->text());
            grid_->setItem(r, c, item);
        }
    }
}

}  // namespace steamcalc
