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

}  // namespace

ComparisonTable comparisonTable(const Form1Model& model) {
    ComparisonTable table;
    accuracy::OutputTexts outputs;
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
    const accuracy::Comparison c =
        accuracy::compare(model.calculatedMedium(), model.calculatedCombination(), outputs, loc);
    if (!c.available) {
        table.note = "Показанное состояние лежит вне области IAPWS-IF97: сравнивать не с чем.";
        return table;
    }
    table.available = true;
    table.state = "P = " + accuracy::comparisonValue(c.state.p_mpa, loc) +
                  " МПа, T = " + accuracy::comparisonValue(c.state.t_c, loc) + " °C";
    if (!std::isnan(c.state.x)) table.state += ", X = " + accuracy::comparisonValue(c.state.x, loc);
    table.region = regionText(c.state.region);
    if (c.state.otherPhase) {
        table.phaseNote = "По IAPWS-IF97 это состояние лежит по другую сторону линии насыщения.";
    }
    for (const accuracy::FieldDeviation& d : c.fields) {
        const NameAndUnit label = splitCaption(labelCaption(d.field));
        ComparisonRow row{d.field,
                          label.name,
                          label.unit,
                          model.output(d.field),
                          accuracy::comparisonValue(d.if97, loc),
                          accuracy::comparisonDeviation(d.abs, loc),
                          std::isnan(d.rel) ? "—" : accuracy::comparisonDeviation(d.rel * 100, loc),
                          d};
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace steamcalc
