#pragma once
// What the calculator window looks like, as plain data: every control's name,
// kind, place, caption, tooltip, accessible name, font and colours, the menus,
// the focus order and the output quantities with their units. A view builds
// its widgets (or a page its elements) from this and keeps no text, position
// or size of its own; the command-line tool and the accuracy report take the
// output labels from here too.
//
// Positions are in pixels, relative to the client area below the menu bar
// for top-level controls and to the outer top-left corner of the containing
// frame for controls inside one (a frame draws its caption in its top border).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/window_port.h"
#include "ui/form1_model.h"

namespace steamcalc::layout {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class ControlKind {
    Frame,         // a group frame with its caption in the top border
    Picture,       // the h-s chart
    OptionButton,  // one of a group, exactly one of which is selected
    InputField,    // a single-line field the user types into
    OutputField,   // a single-line field showing a result; selectable, not editable
    PushButton,
    Label,  // plain text; a label with a buddy names that field
};

// Fonts by what they are for. The window font is a sans-serif of about 8
// points with Cyrillic; the three bottom labels have their own.
enum class FontRole {
    Window,
    SignatureSerif,  // serif, bold italic
    BannerSans,      // sans-serif
    NoticeSerif,     // serif, regular
};

enum class GenericFamily { SansSerif, Serif };

struct FontSpec {
    // Preferred families, the first installed one wins.
    std::span<const char* const> families;
    GenericFamily generic = GenericFamily::SansSerif;
    double points = 8.0;
    bool bold = false;
    bool italic = false;
};

const FontSpec& font(FontRole role);

enum class TextAlign { Left, Centre };

struct Control {
    const char* name;  // the object name; a web page's element id
    ControlKind kind;
    const char* parent;  // the containing frame's name; nullptr: the client area
    Rect geometry;
    const char* caption;         // "" when the control has none
    const char* accessibleName;  // "" when the caption says it (labels, frames)
    const char* toolTip;         // "" when none
    const char* buddy;           // a label's field; nullptr otherwise
    FontRole font = FontRole::Window;
    TextAlign align = TextAlign::Left;
    std::optional<Rgb> textColor{};         // none: the kind's default
    std::optional<ColorRole> background{};  // none: the kind's default
    // What a screen reader says after the name, where the name is short
    // ("P,T": "Заданы давление и температура"); "" when none.
    const char* accessibleDescription = "";
};

// Every control of the client area, each frame before the controls inside it.
std::span<const Control> controls();
// The control of that name; nullptr when there is none.
const Control* control(std::string_view name);

const Control& optionControl(Option option);
const Control& inputControl(InputField field);
const Control& outputControl(OutputField field);
// The label that names a field (its buddy); nullptr when there is none.
const Control* labelFor(std::string_view fieldName);

inline constexpr const char* kPictureName = "Image1";
inline constexpr const char* kCalculateName = "Cmd1";
inline constexpr const char* kExitName = "CmdExit";

// The window itself: fixed size, no maximise button, centred on the screen.
struct WindowLayout {
    const char* name;
    const char* caption;
    int clientWidth;
    int clientHeight;
    ColorRole background;
    const char* initialFocus;  // the control that has the focus at start
};
const WindowLayout& window();

// What a menu item does.
enum class MenuCommand {
    Exit,
    About,
    CopyResults,      // the given values and results to the clipboard
    CompareWithIF97,  // the comparison window
};

struct MenuItem {
    const char* name;
    const char* caption;  // '&' marks the access key
    MenuCommand command;
    const char* shortcut = nullptr;  // "Ctrl+Shift+C"; nullptr when none
};

struct Menu {
    const char* name;
    const char* caption;  // '&' marks the access key
    std::span<const MenuItem> items;
};

std::span<const Menu> menus();

// A caption without its '&' marker, and the character the marker points at
// (one UTF-8 sequence; empty when there is no marker).
std::string plainCaption(std::string_view caption);
std::string accessKey(std::string_view caption);

// The Tab path, by control name. Of each option group only the selected
// button takes the focus from the keyboard; disabled controls are skipped.
std::span<const char* const> tabOrder();

// An output quantity: its symbol and unit, in the window's Russian and in the
// plain spelling of English documents. A dimensionless quantity has no unit.
struct Quantity {
    OutputField field;
    const char* symbol;       // "P", "h'", "X"
    const char* unit;         // "МПа", "°C", "" for X
    const char* unitEnglish;  // "MPa", "°C", "" for X
};

// The thirteen outputs in the order in which a result is read: the state of
// steam or water, then the saturation line and the dryness.
std::span<const Quantity> quantities();
const Quantity& quantity(OutputField field);
// "P, МПа"; "X" for a quantity without unit.
std::string outputLabel(OutputField field);
// "P, MPa"; "X" for a quantity without unit.
std::string outputLabelEnglish(OutputField field);

}  // namespace steamcalc::layout
