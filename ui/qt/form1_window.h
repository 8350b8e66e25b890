#pragma once
// Form1, the calculator's one window. It shows the Qt-free window model
// (Form1Model) and forwards the user's events to it; it holds no behaviour of
// its own beyond what only a real desktop has: focus, modal boxes, keys.

#include <QMainWindow>
#include <QPoint>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/form1_model.h"
#include "ui/qt/message_box_sink.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace steamcalc {

class ChartView;
class ComparisonWindow;

class Form1Window : public QMainWindow {
    Q_OBJECT

  public:
    // Messages go to real modal boxes unless a sink is given (tests record
    // them); a given sink must outlive the window. The number locale decides
    // the decimal separator of typed values and results.
    explicit Form1Window(NumberLocale locale, MessageSink* messages = nullptr,
                         QWidget* parent = nullptr);
    ~Form1Window() override;

    const Form1Model& model() const { return model_; }

    // Edit > Copy results: the given values and results as tab-separated
    // lines on the clipboard; nothing (the clipboard untouched) while there
    // are no results of the inputs on show.
    void copyResults();
    // Comparison > With IAPWS-IF97: opens (or raises) the modeless window.
    void showComparison();

  signals:
    // Emitted when the user ends the program (Esc, "Выход", File > Exit, the
    // close button), just before the window closes.
    void exitRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Counts the boxes shown, then hands each message on.
    class CountingSink : public MessageSink {
      public:
        explicit CountingSink(MessageSink& target) : target_(target) {}
        void showMessage(const Message& message) override {
            ++shown_;
            target_.showMessage(message);
        }
        int shown() const { return shown_; }

      private:
        MessageSink& target_;
        int shown_ = 0;
    };

    void buildMenus();
    void buildControls();
    void setTabOrder();
    void applyColors();
    void refresh(const Form1Snapshot& shown);
    void showQueuedBoxes();
    void exitProgram();

    void optionClicked(Option option);
    void optionArrowKey(Option from, int step);
    void inputLostFocus(InputField field, Qt::FocusReason reason, bool byUser);
    void calculateClicked();
    void aboutClicked();
    void updateComparison();
    int fieldIndex(QObject* watched) const;

    MessageBoxSink boxes_;
    CountingSink messages_;
    Form1Model model_;

    std::array<QRadioButton*, kOptionCount> options_{};
    std::array<QLineEdit*, kInputFieldCount> inputs_{};
    std::array<QLineEdit*, kOutputFieldCount> outputs_{};
    QAction* copyAction_ = nullptr;
    QPushButton* cmd1_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    // Controls drawn on a background colour of their own, by role.
    std::vector<std::pair<QWidget*, ColorRole>> backgrounds_;
    QWidget* central_ = nullptr;
    ComparisonWindow* comparison_ = nullptr;  // made when first opened
    // Where the comparison window was last placed beside the calculator;
    // once the user has moved it elsewhere, it opens where they left it.
    std::optional<QPoint> comparisonPlaced_;
    ChartView* chart_ = nullptr;

    // A model handler is running: focus changes that its message boxes cause
    // are no user's leaving of a field.
    bool busy_ = false;
    // The window is closing: no field converts on the way out.
    bool closing_ = false;
    // Boxes of the model's last action, not shown yet.
    std::vector<Message> queuedBoxes_;
    // A mouse press moved the focus out of a field whose handler then showed a
    // box; the user's release went to the box, so the press is dropped.
    bool dropPress_ = false;
    // The start-up focus has not yet been shown with its focus mark.
    bool startupMark_ = true;
};

}  // namespace steamcalc
