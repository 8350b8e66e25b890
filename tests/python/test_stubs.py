"""The type stubs (.pyi) and docstrings say what the modules hold: every public
name, each function's parameters, each class's fields."""

import ast
import dataclasses
import enum
import inspect
import re
from pathlib import Path

import pytest

import steamcalc
import steamcalc.dask
import steamcalc.reference

MODULES = [steamcalc, steamcalc.reference, steamcalc.dask]


def stub_names(module) -> dict:
    tree = ast.parse(Path(module.__file__).with_suffix(".pyi").read_text(encoding="utf-8"))
    names = {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            names[node.target.id] = node
        elif isinstance(node, ast.Assign):
            for target in node.targets:
                names[target.id] = node
        elif isinstance(node, ast.ImportFrom):
            for alias in node.names:
                if alias.asname == alias.name:  # a re-export
                    names[alias.name] = node
    return {n: node for n, node in names.items() if not n.startswith("_")}


def stub_parameters(node: ast.FunctionDef) -> list:
    a = node.args
    positional = a.posonlyargs + a.args
    defaults = [False] * (len(positional) - len(a.defaults)) + [True] * len(a.defaults)
    params = [(p.arg, "positional", d) for p, d in zip(positional, defaults)]
    params += [(p.arg, "keyword", d is not None) for p, d in zip(a.kwonlyargs, a.kw_defaults)]
    return [p for p in params if p[0] != "self"]


def runtime_parameters(function) -> list:
    kinds = {inspect.Parameter.KEYWORD_ONLY: "keyword"}
    return [(p.name, kinds.get(p.kind, "positional"), p.default is not inspect.Parameter.empty)
            for p in inspect.signature(function).parameters.values() if p.name != "self"]


def stub_fields(node: ast.ClassDef) -> list:
    fields = []
    for item in node.body:
        if isinstance(item, ast.AnnAssign):
            fields.append(item.target.id)
        elif isinstance(item, ast.Assign):
            fields += [t.id for t in item.targets]
    return fields


@pytest.mark.parametrize("module", MODULES, ids=lambda m: m.__name__)
def test_stub_declares_every_public_name_as_the_module_defines_it(module):
    declared = stub_names(module)
    assert set(declared) == set(module.__all__)
    for name in module.__all__:
        value, node = getattr(module, name), declared[name]
        if isinstance(node, ast.FunctionDef):
            assert stub_parameters(node) == runtime_parameters(value), name
        elif isinstance(node, ast.ClassDef):
            if dataclasses.is_dataclass(value):
                expected = [f.name for f in dataclasses.fields(value)]
                init = next(i for i in node.body if isinstance(i, ast.FunctionDef)
                            and i.name == "__init__")
                assert stub_parameters(init) == runtime_parameters(value), name
            elif issubclass(value, enum.Enum):
                expected = [m.name for m in value]
            else:
                expected = list(value._fields)
            assert stub_fields(node) == expected, name


PUBLIC_FUNCTIONS = [steamcalc.calculate, steamcalc.calculate_many, steamcalc.frame,
                    steamcalc.dask.frame, steamcalc.reference.state,
                    steamcalc.reference.saturation, steamcalc.reference.compare]


@pytest.mark.parametrize("function", PUBLIC_FUNCTIONS, ids=lambda f: f.__qualname__)
def test_docstring_explains_every_argument(function):
    doc = inspect.getdoc(function)
    assert doc
    for name in inspect.signature(function).parameters:
        assert re.search(rf"(^|[\s(]){re.escape(name)}\b", doc), name
