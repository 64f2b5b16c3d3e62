/*
 * Connects a flattening progresser to its progress dialog. Captions and positions are stored in
 * the dialog, which repaints through its hooks. The two objects point at each other, and whichever
 * goes first clears the other's link. That way the dialog is not freed twice and does not call
 * back into a progresser that is gone.
 */
#include "flatten/MeshFormProgresser.h"

TzvMeshProgressDialog::~TzvMeshProgressDialog() {
  // Lets the progresser release its owning pointer instead of freeing this dialog a second time.
  if (Progresser) Progresser->DialogDestroyed();
}

void TzvMeshProgressDialog::SetSubCaption(const std::string& text) {
  fSubCaption = text;
  // Example: base "Mesh Flattening Progress" and text "step" give "Mesh Flattening Progress
  // [step]".
  fCaption = fBaseCaption + " [" + text + "]";
  StateChanged();
}

void TzvMeshProgressDialog::SetMax(int n) {
  fMax = n;
  fIndependent = 0;
  fRelative = 0;
  StateChanged();
}

void TzvMeshProgressDialog::SetIndependentPosition(int n) {
  fIndependent = n;
  StateChanged();
}

void TzvMeshProgressDialog::SetRelativePosition(int n) {
  fRelative = n;
  StateChanged();
}

void TzvMeshProgressDialog::CancelButtonClick() {
  if (Progresser) Progresser->Cancel();
}

TzvMeshFormProgresser::TzvMeshFormProgresser(std::unique_ptr<TzvMeshProgressDialog> dialog)
    : fDialog(std::move(dialog)) {
  if (fDialog) fDialog->Progresser = this;
}

TzvMeshFormProgresser::~TzvMeshFormProgresser() {
  // The link is cleared before the member pointer destroys the dialog, so the dialog's destructor
  // does not call DialogDestroyed on this half-destroyed object.
  if (fDialog) fDialog->Progresser = nullptr;
}

void TzvMeshFormProgresser::DialogDestroyed() {
  (void)fDialog.release();  // the window is gone already: not ours to free
}

void TzvMeshFormProgresser::Refresh() {
  if (fDialog) fDialog->Refresh();
}

std::string TzvMeshFormProgresser::Caption() { return fDialog ? fDialog->SubCaption() : std::string(); }

void TzvMeshFormProgresser::SetCaption(const std::string& text) {
  if (fDialog) fDialog->SetSubCaption(text);
}

int TzvMeshFormProgresser::Max() { return fDialog ? fDialog->Max() : 0; }

void TzvMeshFormProgresser::SetMax(int n) {
  if (fDialog) fDialog->SetMax(n);
}

int TzvMeshFormProgresser::Phase1Position() { return fDialog ? fDialog->IndependentPosition() : 0; }

void TzvMeshFormProgresser::SetPhase1Position(int n) {
  // Without a dialog nothing is stored, so the position reads back as 0.
  if (!fDialog) return;
  fDialog->SetIndependentPosition(n);
  Refresh();
}

int TzvMeshFormProgresser::Phase2Position() { return fDialog ? fDialog->RelativePosition() : 0; }

void TzvMeshFormProgresser::SetPhase2Position(int n) {
  if (!fDialog) return;
  fDialog->SetRelativePosition(n);
  Refresh();
}

void TzvMeshFormProgresser::SetCounter3(int) { Refresh(); }

void TzvMeshFormProgresser::SetCounter4(int) { Refresh(); }

void TzvMeshFormProgresser::Idle() { Refresh(); }

void TzvMeshFormProgresser::Begin(int n) {
  // Unlike the base, the cancelled flag is left alone (the flattener's Reset cleared it).
  SetMax(n);
  SetCounter4(0);
  if (fDialog) fDialog->Show();
  Refresh();
}

void TzvMeshFormProgresser::End() {
  // Only closes the window; the dialog stays owned, and the next Begin shows it again.
  if (fDialog) fDialog->Close();
}
