#pragma once
// Option buttons as screen readers should hear them. The window's option
// buttons leave the choice of the selected button to the window model, so Qt
// does not group them itself; Qt then reports them as check boxes. This gives
// them the radio-button role, with their checked state and their press action.

namespace steamcalc {

// Installs the accessibility factory for option buttons; safe to call more
// than once. Must run before a screen reader first asks for the buttons.
void installOptionAccessibility();

}  // namespace steamcalc
