// The desktop program: installs the Qt services and runs the start sequence.
#include <QApplication>

#include "shell/MeshProgram.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setDesktopFileName("ovenna");
  TzvMeshProgram::Initialise(argc, argv);
  return TzvMeshProgram::Run(app);
}
