#pragma once
// The names of the window model's controls and of the modes they choose, in
// one table: the control name of every option button, input and output
// field (the Qt object name, the web page's element id, what tests look
// up), and the words by which requests spell a medium, a combination and a
// given value (the command-line tool, the batch, the scripted session, the
// fuzz targets). Every view and every door takes them from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/window_port.h"

namespace steamcalc {

enum class Medium { Superheated, Saturated, Water };
enum class Given { PT, Ph, Th, P, T, PX, TX };

// "OptVs1", "TxtPin", "TxtH1out".
std::string_view controlName(Option option);
std::string_view controlName(InputField field);
std::string_view controlName(OutputField field);
// The control of that name; nothing when there is none of that kind.
std::optional<Option> optionNamed(std::string_view name);
std::optional<InputField> inputNamed(std::string_view name);
std::optional<OutputField> outputNamed(std::string_view name);

// Names as requests spell them: "superheated", "saturated", "water"; "PT",
// "Ph", "Th", "P", "T", "PX", "TX".
std::string_view mediumName(Medium medium);
std::string_view givenName(Given given);
std::optional<Medium> mediumFromName(std::string_view name);
std::optional<Given> givenFromName(std::string_view name);
std::vector<std::string> mediumNames();
std::vector<std::string> givenNames();

// The option button of a medium or a combination, and back.
Option optionOf(Medium medium);
Option optionOf(Given given);
std::optional<Medium> mediumOf(Option option);
std::optional<Given> givenOf(Option option);

// The short name of an input field's quantity: "P", "T", "h", "X".
std::string_view fieldName(InputField field);

}  // namespace steamcalc
