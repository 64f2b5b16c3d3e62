/*
 * Builds the two mesh mode dialogs. Each one passes its caption to the form model and routes its
 * buttons' changes, including face mode's Delete, into the form's change notice.
 */
#include "commands/MeshSelectForms.h"

#include "foundation/ZelLangbase.h"

TzvMeshSelectForm::TzvMeshSelectForm(std::string caption) : TzvFormModel(std::move(caption)) {
  Watch(ClearButton);
  Watch(CloseButton);
}

TzvMeshNodeSelectForm::TzvMeshNodeSelectForm() : TzvMeshSelectForm(ZelText(TzvTextKey::SELECT_NODE_STR)) {}

TzvMeshFaceSelectForm::TzvMeshFaceSelectForm() : TzvMeshSelectForm(ZelText(TzvTextKey::SELECT_NODE_STR)) {
  Watch(DeleteButton);
}
