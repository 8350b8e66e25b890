// The window model as a JavaScript object (embind). The page holds one
// WebWindow, forwards each user event to it by the control's name and redraws
// from state(); message boxes are queued here and handed out by takeMessages(),
// so that the page shows them one after the other as in-page dialogs.
// runSession() runs a request through the scripted session that the
// command-line tool uses, for the differential tests against it.
//
// Nothing here decides anything about the calculation or the window's rules:
// it only translates names and copies the model's state into JavaScript values.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/chart_marker.h"
#include "ui/comparison_rows.h"
#include "ui/form1_model.h"
#include "ui/hs_chart.h"
#include "ui/names.h"
#include "ui/result_text.h"
#include "ui/session.h"

namespace steamcalc::web {

namespace {

using emscripten::val;

// The control of that name, as the page's element ids spell them.
template <class T>
T named(std::optional<T> (*lookup)(std::string_view), std::string_view name) {
    const std::optional<T> found = lookup(name);
    if (!found) throw std::invalid_argument("no control named " + std::string(name));
    return *found;
}

class QueueSink : public MessageSink {
  public:
    void showMessage(const Message& message) override { queued.push_back(message); }
    std::vector<Message> queued;
};

NumberLocale localeFor(const std::string& decimal) {
    if (decimal != "." && decimal != ",") {
        throw std::invalid_argument("decimal separator must be '.' or ','");
    }
    return NumberLocale{decimal[0]};
}

val messageList(const std::vector<Message>& messages) {
    val list = val::array();
    for (const Message& m : messages) {
        val v = val::object();
        v.set("title", m.title);
        v.set("text", m.text);
        v.set("icon", static_cast<int>(m.icon));
        list.call<void>("push", v);
    }
    return list;
}

// One request through the scripted session that steamcalc-cli and its batch
// run, in a fresh window: texts is {P: "1", T: "200"} (a missing key leaves
// the field alone). Returns {outputs: {TxtPout: ...}, messages: [...],
// calculated: whether "Расчёт" was pressed, notAccepted: the short name of
// the field that kept it from being pressed, or "", noValue: whether that
// field was left out (rather than given a text it did not take)}.
val runSession(const std::string& decimal, const std::string& medium, const std::string& given,
               const val& texts) {
    SessionRequest request;
    const std::optional<Medium> m = mediumFromName(medium);
    const std::optional<Given> g = givenFromName(given);
    if (!m || !g) throw std::invalid_argument("no medium or combination " + medium + "/" + given);
    request.medium = *m;
    request.given = *g;
    for (int i = 0; i < kInputFieldCount; ++i) {
        const auto f = static_cast<InputField>(i);
        const val text = texts[std::string(fieldName(f))];
        if (!text.isUndefined()) request.text(f) = text.as<std::string>();
    }
    const SessionResult run = runInFreshWindow(request, localeFor(decimal));
    val outputs = val::object();
    for (int i = 0; i < kOutputFieldCount; ++i) {
        const auto f = static_cast<OutputField>(i);
        outputs.set(std::string(controlName(f)), run.output(f));
    }
    val result = val::object();
    result.set("outputs", outputs);
    result.set("messages", messageList(run.boxes()));
    result.set("calculated", run.calculated);
    result.set("notAccepted", !run.calculated && run.outcome.field
                                  ? std::string(fieldName(*run.outcome.field))
                                  : std::string());
    result.set("noValue", run.outcome.kind == CalcOutcome::Kind::NoValue);
    return result;
}

}  // namespace

class WebWindow {
  public:
    explicit WebWindow(const std::string& decimal) : model_(sink_, localeFor(decimal)) {}

    void load() { model_.load(); }
    void clickOption(const std::string& name) { model_.clickOption(named(optionNamed, name)); }
    void setInputText(const std::string& name, const std::string& text) {
        model_.setInputText(named(inputNamed, name), text);
    }
    void lostFocus(const std::string& name) { model_.lostFocus(named(inputNamed, name)); }
    void clickCalculate() { model_.clickCalculate(); }
    void showAbout() { model_.showAbout(); }
    std::string decimal() const { return std::string(1, model_.locale().decimal); }

    // {options: {OptVs1: {selected, enabled}, ...}, inputs: {TxtPin: {text,
    // enabled, background}, ...}, outputs: {TxtPout: "1", ...}, resultsStale,
    // copyable}; background is the colour role's classic system colour index,
    // resultsStale says the results belong to other inputs than those on show
    // (drawn greyed, described by staleDescription()), copyable whether
    // "Копировать результаты" has anything to copy.
    val state() const {
        val options = val::object();
        for (int i = 0; i < kOptionCount; ++i) {
            const auto o = static_cast<Option>(i);
            val v = val::object();
            v.set("selected", model_.option(o).selected);
            v.set("enabled", model_.option(o).enabled);
            options.set(std::string(controlName(o)), v);
        }
        val inputs = val::object();
        for (int i = 0; i < kInputFieldCount; ++i) {
            const auto f = static_cast<InputField>(i);
            const InputState& s = model_.input(f);
            val v = val::object();
            v.set("text", s.text);
            v.set("enabled", s.enabled);
            v.set("background", static_cast<int>(s.background));
            inputs.set(std::string(controlName(f)), v);
        }
        val outputs = val::object();
        for (int i = 0; i < kOutputFieldCount; ++i) {
            const auto f = static_cast<OutputField>(i);
            outputs.set(std::string(controlName(f)), model_.output(f));
        }
        val result = val::object();
        result.set("options", options);
        result.set("inputs", inputs);
        result.set("outputs", outputs);
        result.set("resultsStale", model_.resultsStale());
        result.set("copyable", resultsCopyable(model_));
        return result;
    }

    // The field the last action sends the focus to once its boxes are
    // closed (a field without a value of its text, after "Расчёт"), or "".
    std::string focusRequest() const {
        const std::optional<InputField> f = model_.focusRequest();
        return f ? std::string(controlName(*f)) : std::string();
    }

    static std::string staleDescription() { return Form1Model::staleResultDescription(); }

    // The boxes shown since the last call, in order: [{title, text, icon}];
    // icon is the box style value (16 stop, 64 information).
    val takeMessages() {
        val list = messageList(sink_.queued);
        sink_.queued.clear();
        return list;
    }

    static std::string aboutText() { return Form1Model::aboutText(); }

    // An arrow key on an option button: the button the model moves to (the
    // focus goes there), or "" when it stays.
    std::string arrowKey(const std::string& name, int step) {
        const std::optional<Option> to = model_.arrowKey(named(optionNamed, name), step);
        return to ? std::string(controlName(*to)) : std::string();
    }

    // The comparison table of the results shown with IAPWS-IF97, as the
    // desktop's comparison window shows it: {available, stateLine, noteLine,
    // rows: [{field, cells: [...]}]}, the cells in the order of the window's
    // columns.
    val comparison() const {
        const ComparisonTable t = comparisonTable(model_);
        val rows = val::array();
        for (const ComparisonRow& r : t.rows) {
            val cells = val::array();
            for (const std::string& text : r.cells()) cells.call<void>("push", text);
            val v = val::object();
            v.set("field", std::string(controlName(r.field)));
            v.set("cells", cells);
            rows.call<void>("push", v);
        }
        val result = val::object();
        result.set("available", t.available);
        result.set("stateLine", t.stateLine());
        result.set("noteLine", t.noteLine());
        result.set("rows", rows);
        return result;
    }

    // The given values and results as the window copies them; "" when there
    // is nothing to copy.
    std::string clipboardText() const { return steamcalc::clipboardText(model_); }

    // The chart's mark of the results shown, in picture pixels: {state,
    // liquidEnd, vapourEnd: {x, y, beyond, arrow: [{x, y} x 3]} or null,
    // description, stale}; a state beyond the axes is drawn as its arrow.
    val marker() const {
        const ChartMark m = chartMark(model_, hsChart().scale);
        const auto point = [](const std::optional<MarkPoint>& p) {
            if (!p) return val::null();
            val v = val::object();
            v.set("x", p->onChart.x);
            v.set("y", p->onChart.y);
            v.set("beyond", p->beyond);
            val arrow = val::array();
            for (const ChartPoint& a : p->arrow) {
                val av = val::object();
                av.set("x", a.x);
                av.set("y", a.y);
                arrow.call<void>("push", av);
            }
            v.set("arrow", arrow);
            return v;
        };
        val result = val::object();
        result.set("state", point(m.state));
        result.set("liquidEnd", point(m.liquidEnd));
        result.set("vapourEnd", point(m.vapourEnd));
        result.set("description", m.description);
        result.set("stale", m.stale);
        return result;
    }

  private:
    QueueSink sink_;
    Form1Model model_;
};

EMSCRIPTEN_BINDINGS(steamcalc) {
    emscripten::class_<WebWindow>("WebWindow")
        .constructor<const std::string&>()
        .function("load", &WebWindow::load)
        .function("clickOption", &WebWindow::clickOption)
        .function("setInputText", &WebWindow::setInputText)
        .function("lostFocus", &WebWindow::lostFocus)
        .function("clickCalculate", &WebWindow::clickCalculate)
        .function("showAbout", &WebWindow::showAbout)
        .function("decimal", &WebWindow::decimal)
        .function("state", &WebWindow::state)
        .function("takeMessages", &WebWindow::takeMessages)
        .function("arrowKey", &WebWindow::arrowKey)
        .function("marker", &WebWindow::marker)
        .function("comparison", &WebWindow::comparison)
        .function("clipboardText", &WebWindow::clipboardText)
        .function("focusRequest", &WebWindow::focusRequest)
        .class_function("aboutText", &WebWindow::aboutText)
        .class_function("staleDescription", &WebWindow::staleDescription);
    emscripten::function("runSession", &runSession);
}

}  // namespace steamcalc::web
