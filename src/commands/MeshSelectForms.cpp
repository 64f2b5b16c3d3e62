#include "commands/MeshSelectForms.h"

#include "foundation/ZelLangbase.h"

TzvMeshNodeSelectForm::TzvMeshNodeSelectForm() : TzvMeshSelectForm(ZelText(TzvTextKey::SELECT_NODE_STR)) {}

TzvMeshFaceSelectForm::TzvMeshFaceSelectForm() : TzvMeshSelectForm(ZelText(TzvTextKey::SELECT_NODE_STR)) {}
