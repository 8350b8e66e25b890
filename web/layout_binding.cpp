// The window's layout contract and the h-s chart data as JavaScript values,
// for the page to build its elements from (embind). Plain copies of the data
// in ui/form1_layout and ui/hs_chart: nothing is decided here.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "ui/app_icon_shape.h"
#include "ui/comparison_rows.h"
#include "ui/form1_layout.h"
#include "ui/hs_chart.h"

namespace steamcalc::web {

namespace {

using emscripten::val;

// Texts go in as std::string, which embind decodes as UTF-8; a bare C string
// would be read byte by byte.

const char* kindName(layout::ControlKind kind) {
    switch (kind) {
        case layout::ControlKind::Frame:
            return "frame";
        case layout::ControlKind::Picture:
            return "picture";
        case layout::ControlKind::OptionButton:
            return "option";
        case layout::ControlKind::InputField:
            return "input";
        case layout::ControlKind::OutputField:
            return "output";
        case layout::ControlKind::PushButton:
            return "button";
        case layout::ControlKind::Label:
            return "label";
    }
    return "";
}

const char* commandName(layout::MenuCommand command) {
    switch (command) {
        case layout::MenuCommand::Exit:
            return "exit";
        case layout::MenuCommand::About:
            return "about";
        case layout::MenuCommand::CopyResults:
            return "copy";
        case layout::MenuCommand::CompareWithIF97:
            return "compare";
    }
    return "";
}

val rect(const layout::Rect& r) {
    val v = val::object();
    v.set("x", r.x);
    v.set("y", r.y);
    v.set("width", r.width);
    v.set("height", r.height);
    return v;
}

std::string css(const layout::Rgb& c) {
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

val fontValue(const layout::FontSpec& f) {
    val families = val::array();
    for (const char* name : f.families) families.call<void>("push", std::string(name));
    val v = val::object();
    v.set("families", families);
    v.set("generic",
          std::string(f.generic == layout::GenericFamily::Serif ? "serif" : "sans-serif"));
    v.set("points", f.points);
    v.set("bold", f.bold);
    v.set("italic", f.italic);
    return v;
}

val caption(const char* text) {
    val v = val::object();
    v.set("text", layout::plainCaption(text));
    v.set("accessKey", layout::accessKey(text));
    return v;
}

val point(const ChartPoint& p) {
    val v = val::object();
    v.set("x", p.x);
    v.set("y", p.y);
    return v;
}

val points(const std::vector<ChartPoint>& list) {
    val v = val::array();
    for (const ChartPoint& p : list) v.call<void>("push", point(p));
    return v;
}

val textStyle(const ChartText& t) {
    val families = val::array();
    for (const char* name : t.families) families.call<void>("push", std::string(name));
    val v = val::object();
    v.set("families", families);
    v.set("pixelSize", t.pixelSize);
    v.set("italic", t.italic);
    return v;
}

}  // namespace

// {window, controls: [...], menus: [...], tabOrder: [...]}; colours by their
// system colour index, fonts by role name.
val windowLayout() {
    const layout::WindowLayout& w = layout::window();
    val win = val::object();
    win.set("name", std::string(w.name));
    win.set("caption", std::string(w.caption));
    win.set("clientWidth", w.clientWidth);
    win.set("clientHeight", w.clientHeight);
    win.set("background", static_cast<int>(w.background));
    win.set("initialFocus", std::string(w.initialFocus));

    static constexpr const char* kFontNames[] = {"window", "signatureSerif", "bannerSans",
                                                 "noticeSerif"};
    val fonts = val::object();
    for (int i = 0; i < 4; ++i) {
        fonts.set(kFontNames[i], fontValue(layout::font(static_cast<layout::FontRole>(i))));
    }

    val controls = val::array();
    for (const layout::Control& c : layout::controls()) {
        val v = val::object();
        v.set("name", std::string(c.name));
        v.set("kind", std::string(kindName(c.kind)));
        v.set("parent", c.parent != nullptr ? val(std::string(c.parent)) : val::null());
        v.set("geometry", rect(c.geometry));
        v.set("caption", std::string(c.caption));
        v.set("accessibleName", std::string(c.accessibleName));
        v.set("accessibleDescription", std::string(c.accessibleDescription));
        v.set("toolTip", std::string(c.toolTip));
        v.set("buddy", c.buddy != nullptr ? val(std::string(c.buddy)) : val::null());
        v.set("font", std::string(kFontNames[static_cast<int>(c.font)]));
        v.set("align", std::string(c.align == layout::TextAlign::Centre ? "center" : "left"));
        v.set("textColor", c.textColor ? val(css(*c.textColor)) : val::null());
        v.set("background", c.background ? val(static_cast<int>(*c.background)) : val::null());
        controls.call<void>("push", v);
    }

    val menus = val::array();
    for (const layout::Menu& m : layout::menus()) {
        val items = val::array();
        for (const layout::MenuItem& item : m.items) {
            val v = caption(item.caption);
            v.set("name", std::string(item.name));
            v.set("command", std::string(commandName(item.command)));
            v.set("shortcut",
                  item.shortcut != nullptr ? val(std::string(item.shortcut)) : val::null());
            items.call<void>("push", v);
        }
        val v = caption(m.caption);
        v.set("name", std::string(m.name));
        v.set("items", items);
        menus.call<void>("push", v);
    }

    val tab = val::array();
    for (const char* name : layout::tabOrder()) tab.call<void>("push", std::string(name));

    val result = val::object();
    result.set("window", win);
    result.set("fonts", fonts);
    result.set("controls", controls);
    result.set("menus", menus);
    result.set("tabOrder", tab);
    return result;
}

// The chart in picture pixels: {width, height, background, plot: {x, y,
// width, height}, regions: [{fill, outline}], curves: [{color, width, runs}],
// axisColor, axes: [{from, to, arrow, letter, letterBox}], axisFont, caption,
// captionFont, captionCorner, captionPadX, captionPadY, captionFill}.
val chart() {
    const HsChart& c = hsChart();
    val v = val::object();
    v.set("width", kChartWidth);
    v.set("height", kChartHeight);
    v.set("background", css(c.background));
    const ChartPoint tl = c.scale.plotTopLeft(), br = c.scale.plotBottomRight();
    val plot = val::object();
    plot.set("x", tl.x);
    plot.set("y", tl.y);
    plot.set("width", br.x - tl.x);
    plot.set("height", br.y - tl.y);
    v.set("plot", plot);

    val regions = val::array();
    for (const ChartRegion& r : c.regions) {
        val rv = val::object();
        rv.set("fill", css(r.fill));
        rv.set("outline", points(r.outline));
        regions.call<void>("push", rv);
    }
    v.set("regions", regions);

    val curves = val::array();
    for (const ChartCurve& cu : c.curves) {
        val runs = val::array();
        for (const auto& run : cu.runs) runs.call<void>("push", points(run));
        val cv = val::object();
        cv.set("color", css(cu.color));
        cv.set("width", cu.width);
        cv.set("runs", runs);
        curves.call<void>("push", cv);
    }
    v.set("curves", curves);

    v.set("axisColor", css(c.axisColor));
    val axes = val::array();
    for (const ChartAxis& a : c.axes) {
        val av = val::object();
        av.set("from", point(a.from));
        av.set("to", point(a.to));
        val arrow = val::array();
        for (const ChartPoint& p : a.arrow) arrow.call<void>("push", point(p));
        av.set("arrow", arrow);
        av.set("letter", std::string(a.letter));
        av.set("letterBox", rect(a.letterBox));
        axes.call<void>("push", av);
    }
    v.set("axes", axes);
    v.set("axisFont", textStyle(c.axisFont));
    v.set("caption", std::string(c.caption));
    v.set("captionFont", textStyle(c.captionFont));
    v.set("captionCorner", point(c.captionCorner));
    v.set("captionPadX", c.captionPadX);
    v.set("captionPadY", c.captionPadY);
    v.set("captionFill", css(c.captionFill));
    return v;
}

// The comparison window's names and texts: {name, title, stateName, noteName,
// gridName, gridAccessibleName, closeName, closeCaption, closeAccessibleName,
// columns: [{caption, numeric}]}.
val comparisonWindowLayout() {
    const ComparisonWindowTexts& t = comparisonWindow();
    val v = val::object();
    v.set("name", std::string(t.name));
    v.set("title", std::string(t.title));
    v.set("stateName", std::string(t.stateName));
    v.set("noteName", std::string(t.noteName));
    v.set("gridName", std::string(t.gridName));
    v.set("gridAccessibleName", std::string(t.gridAccessibleName));
    v.set("closeName", std::string(t.closeName));
    v.set("closeCaption", std::string(t.closeCaption));
    v.set("closeAccessibleName", std::string(t.closeAccessibleName));
    val columns = val::array();
    for (const ComparisonColumn& c : t.columns) {
        val cv = val::object();
        cv.set("caption", std::string(c.caption));
        cv.set("numeric", c.numeric);
        columns.call<void>("push", cv);
    }
    v.set("columns", columns);
    return v;
}

// The program's icon at that size: [{kind: "rect" | "polygon" | "polyline",
// points: [{x, y}], fill, pen: CSS colour or null, penWidth}].
val appIcon(int size) {
    val shapes = val::array();
    for (const IconShape& shape : appIconShapes(size)) {
        val points = val::array();
        for (const IconPoint& p : shape.points) {
            val pv = val::object();
            pv.set("x", p.x);
            pv.set("y", p.y);
            points.call<void>("push", pv);
        }
        val v = val::object();
        v.set("kind", std::string(shape.kind == IconShapeKind::Rect      ? "rect"
                                  : shape.kind == IconShapeKind::Polygon ? "polygon"
                                                                         : "polyline"));
        v.set("points", points);
        v.set("fill", shape.fill ? val(css(*shape.fill)) : val::null());
        v.set("pen", shape.pen ? val(css(*shape.pen)) : val::null());
        v.set("penWidth", shape.penWidth);
        shapes.call<void>("push", v);
    }
    return shapes;
}

EMSCRIPTEN_BINDINGS(steamcalc_layout) {
    emscripten::function("appIcon", &appIcon);
    emscripten::function("windowLayout", &windowLayout);
    emscripten::function("comparisonWindowLayout", &comparisonWindowLayout);
    emscripten::function("chart", &chart);
}

}  // namespace steamcalc::web
