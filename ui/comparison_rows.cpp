#include "ui/comparison_rows.h"

#include <algorithm>
#include <cmath>

#include "ui/result_text.h"

namespace steamcalc {

namespace {

std::string regionText(int region) {
    switch (region) {
        case 1:
            return "область 1 (вода)";
        case 2:
            return "область 2 (пар)";
        case 3:
            return "область 3 (около критической точки)";
        case 4:
            return "линия насыщения";
        default:
            break;
    }
    return "область " + std::to_string(region);
}

constexpr ComparisonWindowTexts kWindow = {
    "FormCompare",
    "Сравнение с IAPWS-IF97",
    "LabelState",
    "LabelNote",
    "GridCompare",
    "Таблица сравнения с IAPWS-IF97",
    "CmdClose",
    "Закрыть",
    "Закрыть сравнение",
    {{
        {"Величина", false},
        {"Ед. изм.", false},
        {"Показано", true},
        {"IAPWS-IF97", true},
        {"Отклонение", true},
        {"Откл., %", true},
    }},
};

}  // namespace

const ComparisonWindowTexts& comparisonWindow() {
    return kWindow;
}

std::array<std::string, kComparisonColumnCount> ComparisonRow::cells() const {
    return {name, unit, shown, reference, deviation, relative};
}

std::string ComparisonTable::stateLine() const {
    if (!available) return note;
    return "Состояние по IAPWS-IF97: " + state + "; " + region + ".";
}

std::string ComparisonTable::noteLine() const {
    return available ? phaseNote : std::string();
}

ComparisonTable comparisonTable(const Form1Model& model) {
    ComparisonTable table;
    comparison::OutputTexts outputs;
    bool any = false;
    for (int i = 0; i < kOutputFieldCount; ++i) {
        outputs[i] = model.output(static_cast<OutputField>(i));
        any = any || !outputs[i].empty();
    }
    if (!any) {
        table.note = "Нет результатов расчёта: сравнивать нечего.";
        return table;
    }
    const NumberLocale& loc = model.locale();
    const comparison::Comparison c =
        comparison::compare(model.calculatedMedium(), model.calculatedCombination(), outputs, loc);
    if (!c.available) {
        table.note = "Показанное состояние лежит вне области IAPWS-IF97: сравнивать не с чем.";
        return table;
    }
    table.available = true;
    table.state = "P = " + comparison::comparisonValue(c.state.p_mpa, loc) +
                  " МПа, T = " + comparison::comparisonValue(c.state.t_c, loc) + " °C";
    if (!std::isnan(c.state.x))
        table.state += ", X = " + comparison::comparisonValue(c.state.x, loc);
    table.region = regionText(c.state.region);
    if (c.state.otherPhase) {
        table.phaseNote = "По IAPWS-IF97 это состояние лежит по другую сторону линии насыщения.";
    }
    for (const comparison::FieldDeviation& d : c.fields) {
        const NameAndUnit label = splitCaption(labelCaption(d.field));
        ComparisonRow row{
            d.field,
            label.name,
            label.unit,
            model.output(d.field),
            comparison::comparisonValue(d.if97, loc),
            comparison::comparisonDeviation(d.abs, loc),
            std::isnan(d.rel) ? "—" : comparison::comparisonDeviation(d.rel * 100, loc),
            d};
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace steamcalc
