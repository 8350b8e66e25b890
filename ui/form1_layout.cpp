#include "ui/form1_layout.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "ui/names.h"

namespace steamcalc::layout {

namespace {

constexpr const char* kWindowFamilies[] = {"Liberation Sans", "DejaVu Sans", "Arial"};
// Times New Roman where it is installed, else the metric-compatible free serif.
constexpr const char* kSerifFamilies[] = {"Times New Roman", "Liberation Serif", "DejaVu Serif"};
constexpr const char* kSansFamilies[] = {"Liberation Sans", "DejaVu Sans"};

const FontSpec kFonts[] = {
    {kWindowFamilies, GenericFamily::SansSerif, 8.0, false, false},
    {kSerifFamilies, GenericFamily::Serif, 9.75, true, true},
    {kSansFamilies, GenericFamily::SansSerif, 9.75, false, false},
    {kSerifFamilies, GenericFamily::Serif, 9.75, false, false},
};

constexpr WindowLayout kWindow = {"Form1", "Параметры пара и воды", 621,
                                  461,     ColorRole::ActiveBorder, "OptVs1"};

using K = ControlKind;

// A field and the label left of it.
#define FIELD(kind, name, frame, geometry, label, labelCaption, labelGeometry, accessible, tip) \
    {label, K::Label, frame, labelGeometry, labelCaption, "", "", name}, {                      \
        name, kind, frame, geometry, "", accessible, tip, nullptr                               \
    }

// An option button of the input combination, named by its caption.
#define COMBINATION(name, geometry, caption, description)                                      \
    {                                                                                          \
        name, K::OptionButton, "Frame6", geometry, caption, "", "", nullptr, FontRole::Window, \
            TextAlign::Left, std::nullopt, std::nullopt, description                           \
    }

// Captions keep their runs of blanks: they line the units up.
const Control kControls[] = {
    {kPictureName,
     K::Picture,
     nullptr,
     {8, 16, 256, 249},
     "",
     "h,s-диаграмма",
     "h,s-диаграмма воды и водяного пара",
     nullptr},
    {"Frame1", K::Frame, nullptr, {272, 16, 137, 97}, "Выбор среды", "", "", nullptr},
    {"Frame6",
     K::Frame,
     nullptr,
     {416, 16, 201, 97},
     "Комбинация вводных параметров",
     "",
     "",
     nullptr},
    {"Frame2", K::Frame, nullptr, {272, 144, 225, 121}, "Ввод параметров", "", "", nullptr},
    {"Frame3", K::Frame, nullptr, {8, 272, 609, 161}, "Результат расчёта", "", "", nullptr},
    {"Frame4", K::Frame, "Frame3", {8, 16, 249, 137}, "Для пара и воды", "", "", nullptr},
    {"Frame5", K::Frame, "Frame3", {272, 16, 329, 137}, "Для насыщенного пара", "", "", nullptr},

    // In the order of Option.
    {"OptVs1",
     K::OptionButton,
     "Frame1",
     {8, 16, 121, 25},
     "Перегретый пар",
     "Среда: перегретый пар",
     "",
     nullptr},
    {"OptVs2",
     K::OptionButton,
     "Frame1",
     {8, 40, 121, 25},
     "Насыщенный пар",
     "Среда: насыщенный пар",
     "",
     nullptr},
    {"OptVs3", K::OptionButton, "Frame1", {8, 64, 65, 25}, "Вода", "Среда: вода", "", nullptr},
    // The combinations are named by what they show; the longer text says it.
    COMBINATION("OptPT", (Rect{8, 24, 41, 13}), "P,T", "Заданы давление и температура"),
    COMBINATION("OptPh", (Rect{56, 24, 41, 13}), "P,h", "Заданы давление и энтальпия"),
    COMBINATION("OptTh", (Rect{104, 24, 41, 13}), "T,h", "Заданы температура и энтальпия"),
    COMBINATION("OptP", (Rect{8, 48, 33, 13}), "P", "Задано давление"),
    COMBINATION("OptT", (Rect{56, 48, 33, 13}), "T", "Задана температура"),
    COMBINATION("OptPX", (Rect{104, 48, 41, 13}), "P, X", "Заданы давление и степень сухости"),
    COMBINATION("OptTX", (Rect{152, 48, 41, 13}), "T, X", "Заданы температура и степень сухости"),

    // In the order of InputField. The tooltips state the ranges as the users
    // know them, all bounds with <; the model's range tests decide.
    FIELD(K::InputField, "TxtPin", "Frame2", (Rect{168, 24, 49, 19}), "Label1",
          "Давление             Р,  МПа", (Rect{8, 24, 145, 17}), "Давление, МПа (ввод)",
          "0.000611<P<30 МПа"),
    FIELD(K::InputField, "TxtTin", "Frame2", (Rect{168, 48, 49, 19}), "Label2",
          "Температура       Т,  С", (Rect{8, 48, 145, 17}), "Температура, °C (ввод)",
          "0.01<T<800 град. С"),
    FIELD(K::InputField, "TxtHin", "Frame2", (Rect{168, 72, 49, 19}), "Label3",
          "Энтальпия            h, кДж/кг", (Rect{8, 72, 145, 17}), "Энтальпия, кДж/кг (ввод)",
          "0<h<4000 кДж/кг"),
    FIELD(K::InputField, "TxtXin", "Frame2", (Rect{168, 96, 49, 19}), "Label4",
          "Степень сухости  Х", (Rect{8, 96, 145, 17}), "Степень сухости (ввод)", "0<X<1"),

    {kCalculateName, K::PushButton, nullptr, {528, 168, 65, 25}, "Расчёт", "Расчёт", "", nullptr},
    {kExitName, K::PushButton, nullptr, {528, 216, 65, 25}, "Выход", "Выход", "", nullptr},

    // In the order of OutputField.
    FIELD(K::OutputField, "TxtH1out", "Frame5", (Rect{96, 16, 57, 19}), "Label10", "h'  кДж/кг",
          (Rect{16, 16, 73, 17}), "Энтальпия кипящей воды h', кДж/кг (результат)", ""),
    FIELD(K::OutputField, "TxtH2out", "Frame5", (Rect{240, 16, 57, 19}), "Label11", "h''  кДж/кг",
          (Rect{160, 16, 73, 17}), "Энтальпия сухого насыщенного пара h'', кДж/кг (результат)", ""),
    FIELD(K::OutputField, "TxtS1out", "Frame5", (Rect{96, 40, 57, 19}), "Label12", "s'  кДж/(кг*К)",
          (Rect{16, 40, 73, 17}), "Энтропия кипящей воды s', кДж/(кг·К) (результат)", ""),
    FIELD(K::OutputField, "TxtS2out", "Frame5", (Rect{240, 40, 57, 19}), "Label13",
          "s''  кДж/(кг*К)", (Rect{160, 40, 73, 17}),
          "Энтропия сухого насыщенного пара s'', кДж/(кг·К) (результат)", ""),
    FIELD(K::OutputField, "TxtV1out", "Frame5", (Rect{96, 64, 57, 19}), "Label14", "v'  м^3/кг",
          (Rect{16, 64, 73, 17}), "Удельный объём кипящей воды v', м³/кг (результат)", ""),
    FIELD(K::OutputField, "TxtV2out", "Frame5", (Rect{240, 64, 57, 19}), "Label15", "v''  м^3/кг",
          (Rect{160, 64, 73, 17}), "Удельный объём сухого насыщенного пара v'', м³/кг (результат)",
          ""),
    FIELD(K::OutputField, "TxtRout", "Frame5", (Rect{96, 88, 57, 19}), "Label16", " r   кДж/кг",
          (Rect{16, 88, 73, 17}), "Теплота парообразования r, кДж/кг (результат)", ""),
    FIELD(K::OutputField, "TxtXout", "Frame5", (Rect{240, 88, 57, 19}), "Label17", " X -",
          (Rect{160, 88, 73, 17}), "Степень сухости X (результат)", ""),
    FIELD(K::OutputField, "TxtPout", "Frame4", (Rect{176, 16, 57, 19}), "Label5",
          "Давление         P, МПа", (Rect{16, 16, 153, 17}), "Давление, МПа (результат)", ""),
    FIELD(K::OutputField, "TxtTout", "Frame4", (Rect{176, 40, 57, 19}), "Label6",
          "Температура   Т, С", (Rect{16, 40, 145, 17}), "Температура, °C (результат)", ""),
    FIELD(K::OutputField, "TxtHout", "Frame4", (Rect{176, 64, 57, 19}), "Label7",
          "Энтальпия        h, кДж/кг", (Rect{16, 64, 145, 17}), "Энтальпия, кДж/кг (результат)",
          ""),
    FIELD(K::OutputField, "TxtVout", "Frame4", (Rect{176, 112, 57, 19}), "Label9",
          "Уд. объём        v, м^3/кг", (Rect{16, 112, 153, 17}),
          "Удельный объём, м³/кг (результат)", ""),
    FIELD(K::OutputField, "TxtSout", "Frame4", (Rect{176, 88, 57, 19}), "Label8",
          "Энтропия          s, кДж/(кг*К)", (Rect{16, 88, 145, 17}),
          "Энтропия, кДж/(кг·К) (результат)", ""),

    // The three labels at the bottom edge name the project.
    {"Label18",
     K::Label,
     nullptr,
     {8, 440, 129, 17},
     "steamcalc",
     "",
     "",
     nullptr,
     FontRole::SignatureSerif,
     TextAlign::Left,
     Rgb{0, 0, 128}},
    {"Label19",
     K::Label,
     nullptr,
     {232, 440, 153, 17},
     "свойства воды и пара",
     "",
     "",
     nullptr,
     FontRole::BannerSans,
     TextAlign::Centre,
     Rgb{0, 0, 255},
     ColorRole::MenuBackground},
    {"Label20",
     K::Label,
     nullptr,
     {512, 440, 105, 17},
     "© 2026",
     "",
     "",
     nullptr,
     FontRole::NoticeSerif},
};

#undef FIELD
#undef COMBINATION

constexpr MenuItem kFileItems[] = {{"mnuFileExit", "&Выход", MenuCommand::Exit}};
constexpr MenuItem kHelpItems[] = {{"mnuHelpAbout", "&О программе", MenuCommand::About}};
constexpr MenuItem kEditItems[] = {
    {"mnuEditCopy", "&Копировать результаты", MenuCommand::CopyResults, "Ctrl+Shift+C"}};
constexpr MenuItem kCompareItems[] = {
    {"mnuCompareIF97", "&С IAPWS-IF97…", MenuCommand::CompareWithIF97, "Ctrl+I"}};
// Help stays last, where desktop users look for it.
constexpr Menu kMenus[] = {
    {"mnuFile", "&Файл", kFileItems},
    {"mnuEdit", "&Правка", kEditItems},
    {"mnuCompare", "С&равнение", kCompareItems},
    {"mnuHelp", "&Справка", kHelpItems},
};

// The selected option of each group, the input fields, the two buttons, then
// the results: the state of steam or water first, then the saturation line
// column by column.
constexpr const char* kTabOrder[] = {
    "OptVs1",  "OptVs2",   "OptVs3",   "OptPT",    "OptPh",   "OptTh",    "OptP",     "OptT",
    "OptPX",   "OptTX",    "TxtPin",   "TxtTin",   "TxtHin",  "TxtXin",   "Cmd1",     "CmdExit",
    "TxtPout", "TxtTout",  "TxtHout",  "TxtSout",  "TxtVout", "TxtH1out", "TxtS1out", "TxtV1out",
    "TxtRout", "TxtH2out", "TxtS2out", "TxtV2out", "TxtXout",
};

using OF = OutputField;
constexpr Quantity kQuantities[] = {
    {OF::TxtPout, "P", "МПа", "MPa"},
    {OF::TxtTout, "T", "°C", "°C"},
    {OF::TxtHout, "h", "кДж/кг", "kJ/kg"},
    {OF::TxtSout, "s", "кДж/(кг*К)", "kJ/(kg K)"},
    {OF::TxtVout, "v", "м^3/кг", "m3/kg"},
    {OF::TxtH1out, "h'", "кДж/кг", "kJ/kg"},
    {OF::TxtH2out, "h''", "кДж/кг", "kJ/kg"},
    {OF::TxtS1out, "s'", "кДж/(кг*К)", "kJ/(kg K)"},
    {OF::TxtS2out, "s''", "кДж/(кг*К)", "kJ/(kg K)"},
    {OF::TxtV1out, "v'", "м^3/кг", "m3/kg"},
    {OF::TxtV2out, "v''", "м^3/кг", "m3/kg"},
    {OF::TxtRout, "r", "кДж/кг", "kJ/kg"},
    {OF::TxtXout, "X", "", ""},
};
static_assert(std::size(kQuantities) == kOutputFieldCount);

const Control& named(std::string_view name) {
    const Control* c = control(name);
    return *c;  // every name above is in kControls: the layout tests look them all up
}

std::string joinLabel(const char* symbol, const char* unit) {
    std::string s = symbol;
    if (*unit != '\0') {
        s += ", ";
        s += unit;
    }
    return s;
}

}  // namespace

const FontSpec& font(FontRole role) {
    return kFonts[static_cast<int>(role)];
}

std::span<const Control> controls() {
    return kControls;
}

const Control* control(std::string_view name) {
    for (const Control& c : kControls) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

const Control& optionControl(Option option) {
    return named(controlName(option));
}

const Control& inputControl(InputField field) {
    return named(controlName(field));
}

const Control& outputControl(OutputField field) {
    return named(controlName(field));
}

const Control* labelFor(std::string_view fieldName) {
    for (const Control& c : kControls) {
        if (c.buddy != nullptr && fieldName == c.buddy) return &c;
    }
    return nullptr;
}

const WindowLayout& window() {
    return kWindow;
}

std::span<const Menu> menus() {
    return kMenus;
}

std::string plainCaption(std::string_view caption) {
    std::string s;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" is one '&'
        s += caption[i];
    }
    return s;
}

std::string accessKey(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // One UTF-8 sequence: the lead byte and its continuation bytes.
        std::size_t end = i + 2;
        while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80) {
            ++end;
        }
        return std::string(caption.substr(i + 1, end - i - 1));
    }
    return {};
}

std::span<const char* const> tabOrder() {
    return kTabOrder;
}

std::span<const Quantity> quantities() {
    return kQuantities;
}

const Quantity& quantity(OutputField field) {
    return *std::find_if(std::begin(kQuantities), std::end(kQuantities),
                         [field](const Quantity& q) { return q.field == field; });
}

std::string outputLabel(OutputField field) {
    const Quantity& q = quantity(field);
    return joinLabel(q.symbol, q.unit);
}

std::string outputLabelEnglish(OutputField field) {
    const Quantity& q = quantity(field);
    return joinLabel(q.symbol, q.unitEnglish);
}

}  // namespace steamcalc::layout
