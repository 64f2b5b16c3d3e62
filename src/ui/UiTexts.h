#pragma once
// The desktop layer's own texts (the buttons and labels of the toolkit's dialogs, the about box,
// the options window's help): text keys with their English texts, registered with the
// translation manager before the start collects every text, so a language file translates them
// like the program's keys.
#include <QString>

struct TzvUiText {
  const char* key;
  const char* english;
};

namespace zvUiTexts {
inline constexpr TzvUiText Ok{"OK_BUTTON_STR", "OK"};
inline constexpr TzvUiText Cancel{"CANCEL_BUTTON_STR", "Cancel"};
inline constexpr TzvUiText Yes{"YES_BUTTON_STR", "Yes"};
inline constexpr TzvUiText No{"NO_BUTTON_STR", "No"};
inline constexpr TzvUiText Open{"OPEN_BUTTON_STR", "Open"};
inline constexpr TzvUiText Save{"SAVE_BUTTON_STR", "Save"};
inline constexpr TzvUiText LookIn{"FILE_DIALOG_LOOK_IN_STR", "Look in:"};
inline constexpr TzvUiText FileName{"FILE_DIALOG_FILE_NAME_STR", "File name:"};
inline constexpr TzvUiText FileType{"FILE_DIALOG_FILE_TYPE_STR", "Files of type:"};
inline constexpr TzvUiText AboutText{"ABOUT_TEXT_STR", "Unfolds 3D surface meshes into flat sheet patterns."};
inline constexpr TzvUiText OptionsHelp{
    "OPTIONS_HELP_STR",
    "Each page sets one group of options. OK keeps the changes of every page, Cancel drops them, Reset Defaults "
    "puts every option back to its default."};
}  // namespace zvUiTexts

/// The current text of a desktop text (its translation when one is loaded).
QString UiText(const TzvUiText& text);
/// Registers every desktop text (before the translation manager's start).
void RegisterUiTexts();
