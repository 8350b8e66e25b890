#pragma once
// What the calculation needs from the window, and nothing more: whether an
// option button is selected, the temperature field's text, the output texts
// and modal message boxes. The window model implements it; so do tests.

#include <string>
#include <string_view>

namespace steamcalc {

enum class Option {
    // Medium.
    OptVs1,  // "Перегретый пар", superheated steam
    OptVs2,  // "Насыщенный пар", saturated steam
    OptVs3,  // "Вода", water
    // Input combination.
    OptPT,
    OptPh,
    OptTh,
    OptP,
    OptT,
    OptPX,
    OptTX,
};
inline constexpr int kOptionCount = 10;

// The four input fields: pressure (MPa), temperature (°C), enthalpy (kJ/kg)
// and dryness.
enum class InputField { TxtPin, TxtTin, TxtHin, TxtXin };
inline constexpr int kInputFieldCount = 4;

// The thirteen output fields, in the order in which a calculation empties them.
enum class OutputField {
    TxtH1out,  // h', kJ/kg
    TxtH2out,  // h'', kJ/kg
    TxtS1out,  // s', kJ/(kg K)
    TxtS2out,  // s'', kJ/(kg K)
    TxtV1out,  // v', m3/kg
    TxtV2out,  // v'', m3/kg
    TxtRout,   // latent heat r, kJ/kg
    TxtXout,   // dryness X
    TxtPout,   // P, MPa
    TxtTout,   // T, °C
    TxtHout,   // h, kJ/kg
    TxtVout,   // v, m3/kg
    TxtSout,   // s, kJ/(kg K)
};
inline constexpr int kOutputFieldCount = 13;

// Style values of the message box icons.
enum class MessageIcon : int { Stop = 16, Information = 64 };

struct Message {
    std::string text;
    std::string title;
    MessageIcon icon;
    bool operator==(const Message&) const = default;
};

class WindowPort {
  public:
    virtual ~WindowPort() = default;
    virtual bool isSelected(Option option) const = 0;
    virtual std::string temperatureText() const = 0;  // the text of TxtTin, as typed
    virtual void setOutputText(OutputField field, std::string_view text) = 0;
    // Empties the thirteen output fields, in their order: what
    // setOutputText(f, "") does for each, in one call.
    virtual void clearOutputs() {
        for (int i = 0; i < kOutputFieldCount; ++i) setOutputText(static_cast<OutputField>(i), "");
    }
    // A modal box: returns when the user has closed it.
    virtual void showMessage(const Message& message) = 0;
};

// Titles and texts of the boxes that a calculation shows.
namespace msg {
inline constexpr const char* kInputErrorTitle = "Ошибка ввода данных";
inline constexpr const char* kConversionTitle = "Ошибка ввода";
inline constexpr const char* kCheckDigits = "Проверьте цифры и десятичный разделитель";
inline constexpr const char* kNoMedium = "Отсутствует среда с такими параметрами";
inline constexpr const char* kSatPressureLimit =
    "Давление насыщенного пара не может быть > 22.129 МПа";
inline constexpr const char* kSatTemperatureLimit =
    "Температура насыщенного пара не может быть > 374.14 град.С";
inline constexpr const char* kEnthalpyNotSaturated =
    "Введённое значение энтальпии лежит вне области насыщенного пара";
inline constexpr const char* kTemperatureInSaturated =
    "Введённое значение температуры лежит в области насыщенного пара";
inline constexpr const char* kEnthalpyInWaterOrSaturated =
    "Введённое значение энтальпии лежит в области воды или насыщенного пара";
inline constexpr const char* kEnthalpyInSuperheated =
    "Введённое значение энтальпии лежит в области перегретого пара";
inline constexpr const char* kEnthalpyInSaturatedOrSuperheated =
    "Введённое значение энтальпии лежит в области насыщенного или перегретого пара";
}  // namespace msg

// The box for a typed text that cannot be taken as a value, whether it is no
// number at all or a number beyond the range of the value it is meant for:
// either way the user has to check the digits. The input fields and the
// saturated handler both show this one.
inline Message conversionFailureBox() {
    return {msg::kCheckDigits, msg::kConversionTitle, MessageIcon::Stop};
}

}  // namespace steamcalc
