#pragma once
// The input columns of the Python module's vectorised calls, as one-dimensional
// numpy arrays (the Python side has broadcast them), and the texts typed from
// their cells.
//
// A cell is typed as a person types it: a text as it is, a number as its
// shortest exact decimal text (typed_number.h). An empty cell leaves the field
// alone, as in a batch table: None, NaN, pandas' NA and the empty text.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace steamcalc::python {

namespace py = pybind11;

// A cell that cannot be typed (a bool, a list...): the argument, the row and why.
struct CellTypeError {
    std::string argument;
    std::size_t row;
    std::string message;
};

// The text of one Python value typed into a field: a str as it is, a number
// as its shortest exact decimal text (numpy's scalars included). False when
// the value leaves the field alone: None, NaN, pandas' NA (`na`), the empty
// text. Throws CellTypeError (without argument and row) for anything else,
// a bool included.
bool appendValueText(PyObject* value, std::string& out, char decimal, PyObject* na);

class Column {
  public:
    enum class Source { Absent, Float64, Float32, Signed, Unsigned, Unicode, Object };

    // `value` is None (the argument was not given: every cell empty) or a
    // one-dimensional array of `rows` cells. `textsOnly`: numbers are refused
    // (the medium and the combination). Throws py::type_error naming the
    // argument for an array of another kind (bool, complex, dates, bytes).
    Column(std::string argument, const py::object& value, std::size_t rows, bool textsOnly);

    const std::string& argument() const { return argument_; }
    Source source() const { return source_; }
    // Object cells are Python objects: reading them needs the GIL.
    bool needsGil() const { return source_ == Source::Object; }

    // Appends the cell's text to `out`; false when the cell is empty (nothing
    // appended). `na` is pandas' NA (or None). Throws CellTypeError.
    bool appendText(std::size_t row, std::string& out, char decimal, PyObject* na) const;

  private:
    std::string argument_;
    Source source_ = Source::Absent;
    py::array array_;  // keeps the cells alive while threads read them
    const char* data_ = nullptr;
    py::ssize_t stride_ = 0;
    py::ssize_t itemsize_ = 0;
};

}  // namespace steamcalc::python
