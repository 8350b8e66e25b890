#include "ui/qt/option_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

namespace steamcalc {

namespace {

class OptionAccessible : public QAccessibleWidget {
  public:
    explicit OptionAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString caption = button()->text();
            caption.remove(QLatin1Char('&'));
            return caption;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override {
        if (name == pressAction() && button()->isEnabled()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* optionFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QRadioButton") && object != nullptr) {
        if (auto* button = qobject_cast<QRadioButton*>(object)) return new OptionAccessible(button);
    }
    return nullptr;
}

}  // namespace

void installOptionAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(optionFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace steamcalc
