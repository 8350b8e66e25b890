// steamcalc._core: the calculator for Python. A thin layer: it converts
// Python values into the texts a person types and calls the session of the
// window (ui/session.h) for one state, the batch's row code
// (cli/batch_rows.h) for arrays and tables, and the comparison with
// IAPWS-IF97. The public names, their arguments and their docstrings are in
// the package steamcalc (steamcalc/__init__.py), which calls these.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "cli/args.h"
#include "cli/batch_writers.h"
#include "cli/single_run.h"
#include "comparison/compare.h"
#include "platform/number_locale.h"
#include "python/columns.h"
#include "python/combinations.h"
#include "python/rows.h"
#include "reference/if97.h"
#include "ui/session.h"

namespace py = pybind11;

namespace steamcalc::python {

namespace {

constexpr InputField kFields[] = {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin,
                                  InputField::TxtXin};

NumberLocale localeOf(const std::string& decimal) {
    if (decimal != "." && decimal != ",") {
        throw py::value_error("decimal: expected '.' or ','");
    }
    return NumberLocale{decimal[0]};
}

double shownValue(const std::string& text, const NumberLocale& locale) {
    if (text.empty()) return std::numeric_limits<double>::quiet_NaN();
    const ParsedFloat64 parsed = parseFloat64(text, locale);
    return parsed.status == ParseStatus::Ok ? parsed.value
                                            : std::numeric_limits<double>::quiet_NaN();
}

py::tuple boxTuple(const Message& m) {
    return py::make_tuple(m.title, m.text, static_cast<int>(m.icon));
}

std::string expected(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

Medium mediumArgument(const std::string& name) {
    const std::optional<Medium> medium = mediumFromName(name);
    if (!medium) {
        throw py::value_error("medium: unknown medium " + cli::quoteValue(name) + " (expected " +
                              expected(mediumNames()) + ")");
    }
    return *medium;
}

Given givenArgument(const std::string& name, Medium medium) {
    const std::optional<Given> given = givenFromName(name);
    if (!given) {
        throw py::value_error("given: unknown combination " + cli::quoteValue(name) +
                              " (expected " + expected(givenNames()) + ")");
    }
    if (!combination(medium, *given).offered) {
        std::string offered;
        for (Given g : offeredCombinations(medium)) {
            offered += offered.empty() ? "" : ", ";
            offered += givenName(g);
        }
        throw py::value_error("given: the combination " + name + " is not offered for " +
                              std::string(mediumName(medium)) + " (offered: " + offered + ")");
    }
    return *given;
}

// One state, as a person calculates it in a freshly started window. Returns
// (outcome, field, box, boxes, texts, values, typed).
py::tuple calculateOne(const std::string& mediumText, const std::string& givenText,
                       const py::object& p, const py::object& t, const py::object& h,
                       const py::object& x, const std::string& decimal, const py::object& na) {
    const NumberLocale locale = localeOf(decimal);
    SessionRequest request;
    request.medium = mediumArgument(mediumText);
    request.given = givenArgument(givenText, request.medium);
    const Combination& c = combination(request.medium, request.given);
    const py::object* values[] = {&p, &t, &h, &x};
    py::dict typed;
    for (int f = 0; f < kInputFieldCount; ++f) {
        const std::string name(fieldName(kFields[f]));
        std::string text;
        bool given = false;
        PyObject* value = values[f]->ptr();
        if (PyUnicode_Check(value)) {
            // A text as typed, the empty text included.
            Py_ssize_t size = 0;
            const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
            if (utf8 == nullptr) throw py::error_already_set();
            text.assign(utf8, static_cast<std::size_t>(size));
            given = true;
        } else {
            try {
                given = appendValueText(value, text, locale.decimal, na.ptr());
            } catch (const CellTypeError& e) {
                throw py::type_error(name + ": " + e.message);
            }
        }
        if (given && !c.uses[f]) {
            throw py::value_error(name + ": " + name + " is not used by the combination " +
                                  givenText + " (leave it out)");
        }
        if (!given && c.uses[f]) {
            throw py::value_error(name + ": the combination " + givenText + " uses " + name +
                                  "; give it a value");
        }
        if (given) {
            typed[py::str(name)] = text;
            request.text(kFields[f]) = std::move(text);
        }
    }

    SessionResult run;
    {
        py::gil_scoped_release released;
        run = runInFreshWindow(request, locale);
    }
    const CalcOutcome& outcome = run.outcome;
    OutcomeCode code = OutcomeCode::NothingSelected;
    switch (outcome.kind) {
        case CalcOutcome::Kind::Shown:
            code = OutcomeCode::Shown;
            break;
        case CalcOutcome::Kind::Refused:
            code = OutcomeCode::Refused;
            break;
        case CalcOutcome::Kind::TextNotAccepted:
            code = OutcomeCode::TextNotAccepted;
            break;
        case CalcOutcome::Kind::NoValue:
            code = OutcomeCode::NoValue;
            break;
        case CalcOutcome::Kind::NothingSelected:
            break;
    }
    py::object field = py::none();
    if (outcome.field) field = py::str(std::string(fieldName(*outcome.field)));
    py::object box = py::none();
    if (outcome.box) box = boxTuple(*outcome.box);
    py::list boxes;
    for (const Message& m : run.boxes()) boxes.append(boxTuple(m));
    py::list texts;
    py::list numbers;
    for (const cli::OutputColumn& col : cli::kOutputColumns) {
        const std::string& text = run.output(col.field);
        texts.append(text);
        numbers.append(shownValue(text, locale));
    }
    return py::make_tuple(static_cast<int>(code), field, box, boxes, texts, numbers, typed);
}

// An output array handed in by the package: one dimension of `rows`
// cells of the given dtype, contiguous and writeable.
template <class T>
T* outputArray(const py::dict& outputs, const char* key, std::size_t rows, char kind,
               std::size_t itemsize) {
    if (!outputs.contains(key)) return nullptr;
    const py::object value = outputs[key];
    if (value.is_none()) return nullptr;
    py::array a = py::reinterpret_borrow<py::array>(value);
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != rows || a.dtype().kind() != kind ||
        static_cast<std::size_t>(a.itemsize()) != itemsize ||
        (rows > 1 && a.strides(0) != static_cast<py::ssize_t>(itemsize)) || !a.writeable()) {
        throw std::invalid_argument(std::string("output array ") + key + " has the wrong form");
    }
    return static_cast<T*>(a.mutable_data());
}

template <class T, std::size_t N>
void outputArrays(const py::dict& outputs, const char* key, std::size_t rows, char kind,
                  std::size_t itemsize, std::array<T*, N>& into) {
    if (!outputs.contains(key) || py::object(outputs[key]).is_none()) return;
    const py::list list = outputs[key];
    if (list.size() != N) throw std::invalid_argument(std::string("output list ") + key);
    for (std::size_t i = 0; i < N; ++i) {
        py::dict one;
        one["a"] = list[i];
        into[i] = outputArray<T>(one, "a", rows, kind, itemsize);
    }
}

// Rows from six columns (None or one-dimensional arrays of `rows` cells)
// into the arrays of `outputs`. Returns the boxes that outcomes rest on.
py::list runMany(const py::object& medium, const py::object& given, const py::object& p,
                 const py::object& t, const py::object& h, const py::object& x, std::size_t rows,
                 const std::string& decimal, unsigned jobs, std::int64_t firstLine, bool strict,
                 const py::object& na, const py::dict& outputs) {
    if (jobs == 0) throw py::value_error("jobs: expected at least 1");
    const Column columns[kCellCount] = {
        Column("medium", medium, rows, true), Column("given", given, rows, true),
        Column("P", p, rows, false),          Column("T", t, rows, false),
        Column("h", h, rows, false),          Column("X", x, rows, false),
    };
    RowOptions options;
    options.locale = localeOf(decimal);
    options.jobs = jobs;
    options.firstLine = firstLine;
    options.strict = strict;
    options.na = na.ptr();

    RowOutputs out;
    outputArrays<double>(outputs, "values", rows, 'f', sizeof(double), out.values);
    out.outcome = outputArray<std::int8_t>(outputs, "outcome", rows, 'i', 1);
    out.field = outputArray<std::int8_t>(outputs, "field", rows, 'i', 1);
    out.box = outputArray<std::int16_t>(outputs, "box", rows, 'i', 2);
    outputArrays<PyObject*>(outputs, "texts", rows, 'O', sizeof(PyObject*), out.texts);
    out.outcomeText = outputArray<PyObject*>(outputs, "outcome_text", rows, 'O', sizeof(PyObject*));
    out.messages = outputArray<PyObject*>(outputs, "messages", rows, 'O', sizeof(PyObject*));
    outputArrays<PyObject*>(outputs, "typed", rows, 'O', sizeof(PyObject*), out.typed);
    out.line = outputArray<std::int64_t>(outputs, "line", rows, 'i', 8);

    const std::array<const Column*, kCellCount> pointers = {&columns[0], &columns[1], &columns[2],
                                                            &columns[3], &columns[4], &columns[5]};
    const RowSummary summary = runRows(pointers, rows, options, out);
    py::list boxes;
    for (const Message& m : summary.boxes) boxes.append(boxTuple(m));
    return boxes;
}

py::dict comparisonOf(const std::string& mediumText, const std::string& givenText,
                      const std::vector<std::string>& texts, const std::string& decimal) {
    const Medium medium = mediumArgument(mediumText);
    const Given given = givenArgument(givenText, medium);
    if (texts.size() != cli::kOutputColumns.size()) {
        throw py::value_error("texts: expected the thirteen output texts");
    }
    comparison::OutputTexts outputs;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        outputs[static_cast<int>(cli::kOutputColumns[k].field)] = texts[k];
    }
    const comparison::Comparison c =
        comparison::compare(optionOf(medium), optionOf(given), outputs, localeOf(decimal));
    py::dict result;
    result["available"] = c.available;
    result["note"] = c.note;
    result["state"] =
        py::make_tuple(c.state.p_mpa, c.state.t_c, c.state.x, c.state.region, c.state.otherPhase);
    py::list fields;
    for (const comparison::FieldDeviation& d : c.fields) {
        const char* key = "";
        for (const cli::OutputColumn& col : cli::kOutputColumns) {
            if (col.field == d.field) key = col.jsonKey;
        }
        fields.append(py::make_tuple(key, d.shown, d.if97, d.abs, d.rel));
    }
    result["fields"] = fields;
    return result;
}

template <class F>
auto reference(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::domain_error& e) {
        throw py::value_error(e.what());
    }
}

py::tuple stateTuple(const if97::State& s) {
    return py::make_tuple(s.p_mpa, s.t_c, s.h_kjkg, s.s_kjkgK, s.v_m3kg, s.region);
}

py::tuple saturationTuple(const if97::SatState& s) {
    return py::make_tuple(s.p_mpa, s.t_c, s.h_liq, s.h_vap, s.s_liq, s.s_vap, s.v_liq, s.v_vap);
}

}  // namespace

}  // namespace steamcalc::python

PYBIND11_MODULE(_core, m) {
    using namespace steamcalc;
    using namespace steamcalc::python;
    m.doc() = "The C++ core of steamcalc; use the package steamcalc.";

    static py::exception<RowError> rowError(m, "RowError", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const RowError& e) {
            const py::tuple args = py::make_tuple(e.typeError, e.argument, e.row, e.message);
            PyErr_SetObject(rowError.ptr(), args.ptr());
        }
    });

    py::list keys;
    py::list labels;
    for (const cli::OutputColumn& c : cli::kOutputColumns) {
        keys.append(c.jsonKey);
        labels.append(c.label);
    }
    m.attr("OUTPUT_KEYS") = py::tuple(keys);
    m.attr("OUTPUT_LABELS") = py::tuple(labels);
    m.attr("MEDIA") = py::tuple(py::cast(mediumNames()));
    m.attr("COMBINATIONS") = py::tuple(py::cast(givenNames()));
    py::list fields;
    for (InputField f : kFields) fields.append(std::string(fieldName(f)));
    m.attr("FIELDS") = py::tuple(fields);
    py::list columns;
    for (const std::string& c : cli::batchCsvColumns()) columns.append(c);
    m.attr("BATCH_COLUMNS") = py::tuple(columns);

    m.def("combinations", [] {
        py::dict table;
        for (const std::string& mediumText : mediumNames()) {
            const Medium medium = *mediumFromName(mediumText);
            py::dict offered;
            for (Given given : offeredCombinations(medium)) {
                py::list used;
                for (InputField f : kFields) {
                    if (combination(medium, given).uses[static_cast<int>(f)]) {
                        used.append(std::string(fieldName(f)));
                    }
                }
                offered[py::str(std::string(givenName(given)))] = py::tuple(used);
            }
            table[py::str(mediumText)] = offered;
        }
        return table;
    });

    m.def("locale_decimal", [](const std::string& name) {
        const platform::LocaleNumbers numbers = platform::numbersOfLocale(name);
        switch (numbers.status) {
            case platform::LocaleStatus::Ok:
                return std::string(1, numbers.decimal);
            case platform::LocaleStatus::Unknown:
                throw py::value_error("locale: unknown locale " + cli::quoteValue(name) +
                                      ": no locale data knows it; use a name such as "
                                      "ru_RU.UTF-8, de_CH or C");
            case platform::LocaleStatus::Unsupported:
                break;
        }
        throw py::value_error("locale: " + cli::quoteValue(name) +
                              " writes numbers with other digits or another decimal separator "
                              "than '.' and ','; steamcalc reads only those");
    });

    m.def("calculate", &calculateOne, py::arg("medium"), py::arg("given"), py::arg("P"),
          py::arg("T"), py::arg("h"), py::arg("X"), py::arg("decimal"), py::arg("na"));
    m.def("run_rows", &runMany, py::arg("medium"), py::arg("given"), py::arg("P"), py::arg("T"),
          py::arg("h"), py::arg("X"), py::arg("rows"), py::arg("decimal"), py::arg("jobs"),
          py::arg("first_line"), py::arg("strict"), py::arg("na"), py::arg("outputs"));
    m.def("compare", &comparisonOf, py::arg("medium"), py::arg("given"), py::arg("texts"),
          py::arg("decimal"));
    m.def("if97_pt",
          [](double p, double t) { return reference([&] { return stateTuple(if97::pt(p, t)); }); });
    m.def("if97_saturation_p", [](double p) {
        return reference([&] { return saturationTuple(if97::saturation_p(p)); });
    });
    m.def("if97_saturation_t", [](double t) {
        return reference([&] { return saturationTuple(if97::saturation_T(t)); });
    });
    m.def("hardware_threads", [] { return std::max(1u, std::thread::hardware_concurrency()); });
}
