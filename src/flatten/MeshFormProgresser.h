#pragma once
// The unfold progresser of the desktop program: the "Mesh Flattening Progress" dialog with a bar
// for the local ideals ("Independent"), a bar for the placement ("Locate") and a Cancel button.
// The dialog's state lives in TzvMeshProgressDialog; the window derives from it and shows that
// state in its widgets through the hooks.

#include <memory>
#include <string>

#include "flatten/MeshProgresser.h"

class TzvMeshFormProgresser;

class TzvMeshProgressDialog {
 public:
  // baseCaption: the dialog's caption at creation ("Mesh Flattening Progress").
  explicit TzvMeshProgressDialog(std::string baseCaption) : fBaseCaption(std::move(baseCaption)), fCaption(fBaseCaption) {}
  virtual ~TzvMeshProgressDialog();
  TzvMeshProgressDialog(const TzvMeshProgressDialog&) = delete;
  TzvMeshProgressDialog& operator=(const TzvMeshProgressDialog&) = delete;

  TzvMeshFormProgresser* Progresser = nullptr;

  const std::string& Caption() const { return fCaption; }
  const std::string& SubCaption() const { return fSubCaption; }
  // The caption becomes the base caption + " [" + text + "]".
  void SetSubCaption(const std::string& text);
  int Max() const { return fMax; }
  // Both bars run from 0 to n and start at 0.
  void SetMax(int n);
  int IndependentPosition() const { return fIndependent; }
  void SetIndependentPosition(int n);
  int RelativePosition() const { return fRelative; }
  void SetRelativePosition(int n);
  // The Cancel button: the progresser's Cancel.
  void CancelButtonClick();

  // Window hooks (nothing here): show without being modal, close, bring to the front and let the
  // platform process pending window messages, and repaint the caption and bars.
  virtual void Show() {}
  virtual void Close() {}
  virtual void Refresh() {}
  virtual void StateChanged() {}

 private:
  std::string fBaseCaption;
  std::string fCaption;
  std::string fSubCaption;
  int fMax = 0;
  int fIndependent = 0;
  int fRelative = 0;
};

class TzvMeshFormProgresser : public TzvMESHProgresser {
 public:
  // Takes the dialog; a null dialog makes a progresser that only keeps its cancelled flag.
  explicit TzvMeshFormProgresser(std::unique_ptr<TzvMeshProgressDialog> dialog);
  ~TzvMeshFormProgresser() override;

  TzvMeshProgressDialog* Dialog() const { return fDialog.get(); }
  // The dialog went by other means: the progresser forgets it (without freeing it) and its
  // operations skip the dialog from now on.
  void DialogDestroyed();

  std::string Caption() override;
  void SetCaption(const std::string& text) override;
  int Max() override;
  void SetMax(int n) override;
  int Phase1Position() override;
  void SetPhase1Position(int n) override;
  int Phase2Position() override;
  void SetPhase2Position(int n) override;
  void SetCounter3(int n) override;
  void SetCounter4(int n) override;
  void Idle() override;
  void Begin(int n) override;
  void End() override;

 private:
  void Refresh();
  std::unique_ptr<TzvMeshProgressDialog> fDialog;
};
