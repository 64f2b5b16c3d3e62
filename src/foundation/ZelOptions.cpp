/*
 * Holds the system's settings object and the class-level registry of options-page classes. The
 * settings object ties its manager's save rule to "Save Configuration", and SaveNow saves and
 * builds the message to show. Frame classes sit in one shared vector, sorted by each class's
 * position in StandardFrames, with other classes after them in registration order.
 */
#include "foundation/ZelOptions.h"

#include <algorithm>

TzvOptionVariables::TzvOptionVariables(TzvGlobalVariableManager& globals, TzvUnitSystem& unitSystem)
    : manager_(&globals), units(TzvStartupUnits::Prepare(unitSystem)) {
  // Safe here because manager_ is declared before every variable, so it is set before their
  // initializers register with it.
  manager_->SetSaveRule(&SaveConfiguration);
}

TzvOptionVariables& TzvOptionVariables::Instance() {
  static TzvOptionVariables variables(TzvGlobalVariableManager::Global(), TzvUnitSystem::Global());
  return variables;
}

std::string TzvOptionVariables::SaveNow() {
  manager_->Save();
  std::string message = ZelTextOf("CURRENT_CONFIG_FILE_SAVED_STR", "The current configuration has been saved.");
  // The note about saving on exit is added only while that option is on.
  if (SaveConfiguration.Value())
    message += ZelTextOf("SAVE_CONFIG_OPTION_ENABLED_STR",
                         "The <Save Configuation> option is currently enabled in the Options|General "
                         "dialog. Options are therefore automatically saved on exit from the program.");
  return message;
}

// ---------------------------------------------------------------------------------------

namespace {

std::vector<TzvOptionsFrameClass>& Frames() {
  // A function-local static is built on first call, so a registration made during another file's
  // static initialization still finds the list ready.
  static std::vector<TzvOptionsFrameClass> frames;
  return frames;
}

// Position of a class in the standard tab order; past the end for other classes.
std::size_t StandardRank(std::string_view name) {
  const auto& standard = TzvOptionsFrame::StandardFrames();
  std::size_t i = 0;
  while (i < standard.size() && name != standard[i].name) ++i;
  return i;
}

}  // namespace

std::string TzvOptionsFrame::Caption() const { return ZelTextOf("UNDEFINED_STR", "Undefined"); }

void TzvOptionsFrame::RegisterFrame(TzvOptionsFrameClass frameClass) {
  auto& frames = Frames();
  // A name already listed keeps its slot and only its entry changes, whatever its standard rank.
  const int existing = IndexOfFrame(frameClass.name);
  if (existing >= 0) {
    frames[static_cast<std::size_t>(existing)] = std::move(frameClass);
    return;
  }
  // Example: with General, View and a custom class, Report (rank 2) goes before the custom class.
  // A non-standard class gets rank 9, finds no higher rank and is appended.
  const std::size_t rank = StandardRank(frameClass.name);
  const auto before = std::find_if(frames.begin(), frames.end(), [&](const TzvOptionsFrameClass& other) {
    return StandardRank(other.name) > rank;
  });
  frames.insert(before, std::move(frameClass));
}

int TzvOptionsFrame::FrameCount() { return static_cast<int>(Frames().size()); }

const TzvOptionsFrameClass& TzvOptionsFrame::FrameClass(int index) {
  // at() throws std::out_of_range on a bad index; a negative index becomes a huge size_t and
  // throws as well.
  return Frames().at(static_cast<std::size_t>(index));
}

int TzvOptionsFrame::IndexOfFrame(std::string_view name) {
  const auto& frames = Frames();
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].name == name) return static_cast<int>(i);
  return -1;
}

void TzvOptionsFrame::ClearFrames() { Frames().clear(); }

const std::vector<TzvOptionsFrame::StandardFrame>& TzvOptionsFrame::StandardFrames() {
  static const std::vector<StandardFrame> frames = {
      {"TzvGeneralOptionsFrame", "GENERAL_STR", "General"},
      {"TzvViewOptionsFrame", "VIEW_STR", "View"},
      {"TzvReportOptionsFrame", "REPORT_STR", "Report"},
      {"TzvDXFOutputOptionsFrame", "DXF_OUTPUT_STR", "DXF Output"},
      {"TzvLayoutOptionsFrame", "LAYOUT_STR", "Layout"},
      {"TzvPrintingOptionsFrame", "PRINTING_STR", "Printing"},
      {"TzvSolidOptionsFrame", "SOLID_STR", "Solid"},
      {"TzvMeshImportOptionsFrame", "MESH_IMPORT_STR", "Import"},
      {"TzvLinesOptionsFrame", "LINES_STR", "Lines"},
  };
  return frames;
}
