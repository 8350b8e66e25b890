// steamcalc-cli: one calculation of the calculator window from the command
// line, made as a person makes it in a freshly started window.

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/batch_command.h"
#include "cli/command_line.h"
#include "cli/locale_option.h"
#include "cli/reference.h"
#include "cli/single_run.h"
#include "steamcalc_version.h"

int main(int argc, char** argv) {
    using namespace steamcalc::cli;
    // Tables of states: a form of its own with its own options.
    if (isBatchInvocation(argc, argv)) return batchCommand(argc, argv);

    CLI::App app{
        "Properties of water and steam: chooses the medium and the given values, types them "
        "into the calculator window's fields and presses \"Расчёт\", then prints every message "
        "box shown and the thirteen output fields.",
        kProgram};
    app.set_version_flag("--version",
                         std::string(kProgram) + " " STEAMCALC_VERSION "\n" STEAMCALC_COPYRIGHT,
                         "print the version and exit");
    app.footer(
        "Fields each combination uses: PT --P --T, Ph --P --h, Th --T --h, P --P, T --T, "
        "PX --P --X, TX --T --X (P, T, PX and TX only for saturated steam, which has no PT). "
        "Each field the combination uses must be given, and only those: anything else is a "
        "usage error. --NAME=VALUE passes VALUE exactly, also when it is empty or starts with "
        "'-'.\n"
        "Exit status: 0 results shown, 1 no results (the calculation refused the input, or a "
        "field did not take its text and nothing was calculated), 2 usage error, 3 the output "
        "could not be written, 4 internal error. "
        "For a table of states: steamcalc-cli --batch FILE|- (see steamcalc-cli --batch - "
        "--help).");

    std::string medium;
    std::string given;
    std::optional<std::string> pressure;
    std::optional<std::string> temperature;
    std::optional<std::string> enthalpy;
    std::optional<std::string> dryness;
    std::string localeName;
    bool json = false;
    bool reference = false;

    app.add_option("--medium", medium, "superheated, saturated or water")
        ->required()
        ->check(CLI::IsMember(mediumNames()));
    app.add_option("--given", given, "the given values: PT, Ph, Th, P, T, PX or TX")
        ->required()
        ->check(CLI::IsMember(givenNames()));
    app.add_option("--P", pressure, "pressure, MPa, as typed into the window");
    app.add_option("--T", temperature, "temperature, °C, as typed into the window");
    app.add_option("--h", enthalpy, "specific enthalpy, kJ/kg, as typed into the window");
    app.add_option("--X", dryness, "dryness, as typed into the window");
    app.add_option("--locale", localeName,
                   "locale whose number rules (decimal separator) the input and output use: "
                   "ru_RU.UTF-8, de_CH, C, ..., installed or not; a name no locale data knows "
                   "is a usage error. Default: the environment's (LC_ALL, LC_NUMERIC, LANG)");
    app.add_flag("--json", json, "print one JSON object instead of text");
    app.add_flag("--reference", reference,
                 "also print the IAPWS-IF97 values of the state shown (its P and T; for "
                 "saturated and wet steam its saturation point and dryness) and the deviation "
                 "of each shown value, absolute and relative (temperatures relative to kelvin); "
                 "in JSON under \"reference\"");

    if (const std::optional<int> status = parseCommandLine(app, argc, argv)) return *status;

    try {
        RunRequest request;
        request.medium = *mediumFromName(medium);
        request.given = *givenFromName(given);
        request.pressure = pressure;
        request.temperature = temperature;
        request.enthalpy = enthalpy;
        request.dryness = dryness;
        request.locale = chooseNumberLocale(localeName);

        const RunResult result = runSingle(request);
        // A field the combination uses was left out: the window would have
        // calculated with 0 there. The request is incomplete, like one with a
        // field the combination does not use.
        if (result.outcome.kind == steamcalc::CalcOutcome::Kind::NoValue) {
            return usageError("--" + std::string(steamcalc::fieldName(*result.outcome.field)) +
                              " is required by the combination " +
                              std::string(givenName(request.given)));
        }
        std::string out;
        if (reference) {
            const auto comparison = compareWithReference(request, result);
            out = json ? renderJsonWithReference(result, comparison)
                       : renderText(result) + renderReferenceText(comparison, request.locale);
        } else {
            out = json ? renderJson(result) : renderText(result);
        }
        if (!writeOutput(out)) return kExitWriteFailed;
        return result.exitStatus();
    } catch (const ArgumentError& e) {
        return usageError(e.what());
    } catch (const UsageError& e) {
        return usageError(escapedText(e.what()));
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": internal error: " << escapedText(e.what()) << '\n';
        return kExitInternal;
    }
}
