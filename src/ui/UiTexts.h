#pragma once
// The desktop layer's own texts (the buttons and labels of the toolkit's dialogs, the about box,
// the options window's help): text keys with their English texts, registered with the
// translation manager before the start collects every text, so a language file translates them
// like the program's keys.
#include <QString>
#include <QStringList>
#include <initializer_list>

class QMdiSubWindow;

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
// The menu the toolkit gives every window inside the main window.
inline constexpr TzvUiText WindowRestore{"WINDOW_MENU_RESTORE_STR", "&Restore"};
inline constexpr TzvUiText WindowMove{"WINDOW_MENU_MOVE_STR", "&Move"};
inline constexpr TzvUiText WindowSize{"WINDOW_MENU_SIZE_STR", "&Size"};
inline constexpr TzvUiText WindowMinimize{"WINDOW_MENU_MINIMIZE_STR", "Mi&nimize"};
inline constexpr TzvUiText WindowMaximize{"WINDOW_MENU_MAXIMIZE_STR", "Ma&ximize"};
inline constexpr TzvUiText WindowStayOnTop{"WINDOW_MENU_STAY_ON_TOP_STR", "Stay on &Top"};
inline constexpr TzvUiText WindowClose{"WINDOW_MENU_CLOSE_STR", "&Close"};
// File dialog titles and the kinds of file they list.
inline constexpr TzvUiText SaveAsTitle{"SAVE_AS_TITLE_STR", "Save As"};
inline constexpr TzvUiText DxfFiles{"DXF_FILES_FILTER_STR", "Data Interchange Files"};
inline constexpr TzvUiText TextFiles{"TEXT_FILES_FILTER_STR", "Text Files"};
inline constexpr TzvUiText AnyFiles{"ANY_FILES_FILTER_STR", "Any Files"};
inline constexpr TzvUiText ModelFiles{"MODEL_FILES_FILTER_STR", "3D Files"};
inline constexpr TzvUiText DxfModelFiles{"DXF_MODEL_FILES_FILTER_STR", "DXF Files"};
inline constexpr TzvUiText StlModelFiles{"STL_MODEL_FILES_FILTER_STR", "STL Files"};
inline constexpr TzvUiText ThreeDsModelFiles{"THREE_DS_MODEL_FILES_FILTER_STR", "3DS Files"};
inline constexpr TzvUiText ObjModelFiles{"OBJ_MODEL_FILES_FILTER_STR", "OBJ Files"};
// The entries of the options window's choices.
inline constexpr TzvUiText AccuracyDraft{"SOLID_ACCURACY_DRAFT_STR", "Draft"};
inline constexpr TzvUiText AccuracyOutput{"SOLID_ACCURACY_OUTPUT_STR", "Output"};
inline constexpr TzvUiText IsoView{"ISO_VIEW_CHOICE_STR", "ISO View"};
inline constexpr TzvUiText XYView{"XY_VIEW_CHOICE_STR", "XY View"};
inline constexpr TzvUiText XZView{"XZ_VIEW_CHOICE_STR", "XZ View"};
inline constexpr TzvUiText YZView{"YZ_VIEW_CHOICE_STR", "YZ View"};
inline constexpr TzvUiText XAxisChoice{"X_AXIS_CHOICE_STR", "X-Axis"};
inline constexpr TzvUiText YAxisChoice{"Y_AXIS_CHOICE_STR", "Y-Axis"};
inline constexpr TzvUiText ZAxisChoice{"Z_AXIS_CHOICE_STR", "Z-Axis"};
inline constexpr TzvUiText CustomAxis{"CUSTOM_AXIS_CHOICE_STR", "Custom"};
inline constexpr TzvUiText FreeRotation{"FREE_ROTATION_CHOICE_STR", "Free"};
inline constexpr TzvUiText StepRotation{"STEP_ROTATION_CHOICE_STR", "Steps"};
inline constexpr TzvUiText GrainRotation{"GRAIN_ROTATION_CHOICE_STR", "Grain Only"};
inline constexpr TzvUiText MitredCorners{"MITRED_CORNERS_CHOICE_STR", "Mitred"};
inline constexpr TzvUiText RoundCorners{"ROUND_CORNERS_CHOICE_STR", "Round"};
inline constexpr TzvUiText NoNotches{"NO_NOTCHES_CHOICE_STR", "None"};
inline constexpr TzvUiText SlitNotches{"SLIT_NOTCHES_CHOICE_STR", "Slit"};
inline constexpr TzvUiText VNotches{"V_NOTCHES_CHOICE_STR", "V"};
}  // namespace zvUiTexts

/// The current text of a desktop text (its translation when one is loaded).
QString UiText(const TzvUiText& text);
/// The current texts of several desktop texts, in order (a choice's entries, say).
QStringList UiTexts(std::initializer_list<TzvUiText> texts);
/// Gives the toolkit's menu of a window inside the main window (Restore, Move, ... Close) the
/// program's texts.
void TranslateWindowMenu(QMdiSubWindow& window);
/// Registers every desktop text (before the translation manager's start).
void RegisterUiTexts();
