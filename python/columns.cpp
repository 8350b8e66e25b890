#include "python/columns.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "python/typed_number.h"

namespace steamcalc::python {

namespace {

// numpy's scalar types, looked up once (with the GIL) and kept for the life of
// the interpreter.
struct NumpyScalars {
    PyObject* boolean;
    PyObject* float32;
    PyObject* floating;
    PyObject* integer;
};

const NumpyScalars& numpyScalars() {
    static const NumpyScalars types = [] {
        const py::module_ np = py::module_::import("numpy");
        const auto keep = [&](const char* name) {
            return py::object(np.attr(name)).release().ptr();
        };
        return NumpyScalars{keep("bool_"), keep("float32"), keep("floating"), keep("integer")};
    }();
    return types;
}

std::string typeName(PyObject* o) {
    return Py_TYPE(o)->tp_name;
}

bool isInstance(PyObject* o, PyObject* type) {
    const int is = PyObject_IsInstance(o, type);
    if (is < 0) PyErr_Clear();
    return is == 1;
}

// UTF-8 of one code point; surrogates and values beyond U+10FFFF are encoded
// all the same, so that the batch's check reports them as invalid UTF-8.
// A numpy integer cell of 1, 2, 4 or 8 bytes, widened to Wide (std::int64_t or
// std::uint64_t), whose signedness it shares. Cells need not be aligned.
template <typename Wide>
Wide loadInteger(const char* cell, int size) {
    using Narrow8 = std::conditional_t<std::is_signed_v<Wide>, std::int8_t, std::uint8_t>;
    using Narrow16 = std::conditional_t<std::is_signed_v<Wide>, std::int16_t, std::uint16_t>;
    using Narrow32 = std::conditional_t<std::is_signed_v<Wide>, std::int32_t, std::uint32_t>;
    switch (size) {
        case 1: {
            Narrow8 x;
            std::memcpy(&x, cell, 1);
            return x;
        }
        case 2: {
            Narrow16 x;
            std::memcpy(&x, cell, 2);
            return x;
        }
        case 4: {
            Narrow32 x;
            std::memcpy(&x, cell, 4);
            return x;
        }
        default: {
            Wide x;
            std::memcpy(&x, cell, 8);
            return x;
        }
    }
}

void appendCodePoint(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

Column::Column(std::string argument, const py::object& value, std::size_t rows, bool textsOnly)
    : argument_(std::move(argument)) {
    numpyScalars();
    if (value.is_none()) return;
    if (!py::isinstance<py::array>(value)) {
        throw py::type_error(argument_ + ": expected an array, not " + typeName(value.ptr()));
    }
    array_ = py::reinterpret_borrow<py::array>(value);
    if (array_.ndim() != 1 || static_cast<std::size_t>(array_.shape(0)) != rows) {
        throw py::value_error(argument_ + ": expected one dimension of " + std::to_string(rows) +
                              " cells");
    }
    const char kind = array_.dtype().kind();
    itemsize_ = array_.itemsize();
    data_ = static_cast<const char*>(array_.data());
    stride_ = array_.strides(0);
    const std::string dtype = py::str(array_.dtype()).cast<std::string>();
    const auto refuse = [&](const std::string& why) {
        throw py::type_error(argument_ + ": " + why + ", not an array of dtype " + dtype);
    };
    if (kind == 'U') {
        source_ = Source::Unicode;
    } else if (kind == 'O') {
        source_ = Source::Object;
    } else if (textsOnly) {
        refuse("expected texts (str)");
    } else if (kind == 'f' && itemsize_ == 8) {
        source_ = Source::Float64;
    } else if (kind == 'f' && itemsize_ == 4) {
        source_ = Source::Float32;
    } else if (kind == 'i' && itemsize_ <= 8) {
        source_ = Source::Signed;
    } else if (kind == 'u' && itemsize_ <= 8) {
        source_ = Source::Unsigned;
    } else if (kind == 'f') {
        refuse("expected float64 or float32 numbers");
    } else {
        refuse("expected numbers or texts (str)");
    }
    if (array_.dtype().byteorder() == '>') refuse("expected the machine's byte order");
}

bool Column::appendText(std::size_t row, std::string& out, char decimal, PyObject* na) const {
    const char* cell = data_ + static_cast<py::ssize_t>(row) * stride_;
    switch (source_) {
        case Source::Absent:
            return false;
        case Source::Float64: {
            double v;
            std::memcpy(&v, cell, sizeof v);
            if (std::isnan(v)) return false;
            appendTypedNumber(out, v, decimal);
            return true;
        }
        case Source::Float32: {
            float v;
            std::memcpy(&v, cell, sizeof v);
            if (std::isnan(v)) return false;
            appendTypedNumber(out, v, decimal);
            return true;
        }
        case Source::Signed:
            appendTypedInteger(out, loadInteger<std::int64_t>(cell, itemsize_));
            return true;
        case Source::Unsigned:
            appendTypedInteger(out, loadInteger<std::uint64_t>(cell, itemsize_));
            return true;
        case Source::Unicode: {
            // UCS-4, padded with NUL code points at the end.
            std::size_t n = static_cast<std::size_t>(itemsize_) / 4;
            std::uint32_t c;
            while (n > 0) {
                std::memcpy(&c, cell + 4 * (n - 1), 4);
                if (c != 0) break;
                --n;
            }
            for (std::size_t i = 0; i < n; ++i) {
                std::memcpy(&c, cell + 4 * i, 4);
                appendCodePoint(out, c);
            }
            return n > 0;
        }
        case Source::Object: {
            PyObject* object;
            std::memcpy(&object, cell, sizeof object);
            try {
                return appendValueText(object, out, decimal, na);
            } catch (CellTypeError& e) {
                e.argument = argument_;
                e.row = row;
                throw;
            }
        }
    }
    return false;
}

bool appendValueText(PyObject* cell, std::string& out, char decimal, PyObject* na) {
    if (cell == nullptr || cell == Py_None || cell == na) return false;
    const NumpyScalars& np = numpyScalars();
    const auto refuse = [&] {
        throw CellTypeError{
            "", 0, std::string("expected a number or a text (str), not ") + typeName(cell)};
    };
    if (PyUnicode_Check(cell)) {
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(cell, &size);
        if (utf8 != nullptr) {
            out.append(utf8, static_cast<std::size_t>(size));
            return size > 0;
        }
        // Lone surrogates: their bytes go on, and the batch's check reports
        // them as invalid UTF-8.
        PyErr_Clear();
        const py::object bytes = py::reinterpret_steal<py::object>(
            PyUnicode_AsEncodedString(cell, "utf-8", "surrogatepass"));
        if (!bytes) throw py::error_already_set();
        out.append(PyBytes_AS_STRING(bytes.ptr()),
                   static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.ptr())));
        return true;
    }
    if (PyBool_Check(cell) || isInstance(cell, np.boolean)) refuse();
    if (PyFloat_Check(cell)) {
        const double v = PyFloat_AS_DOUBLE(cell);
        if (std::isnan(v)) return false;
        appendTypedNumber(out, v, decimal);
        return true;
    }
    if (isInstance(cell, np.float32)) {
        const float v = static_cast<float>(PyFloat_AsDouble(cell));  // exact: a float32 widened
        if (std::isnan(v)) return false;
        appendTypedNumber(out, v, decimal);
        return true;
    }
    if (isInstance(cell, np.floating)) {
        const double v = PyFloat_AsDouble(cell);
        if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
        if (std::isnan(v)) return false;
        appendTypedNumber(out, v, decimal);
        return true;
    }
    if (PyLong_Check(cell) || isInstance(cell, np.integer)) {
        // Every digit of an integer of any size.
        const py::str digits = py::str(py::handle(cell));
        out += digits.cast<std::string>();
        return true;
    }
    refuse();
    return false;
}

}  // namespace steamcalc::python
