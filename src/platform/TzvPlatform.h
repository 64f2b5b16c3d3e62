#pragma once
// The small set of services the desktop toolkit provides, as interfaces. The core calls
// these; the desktop program installs Qt implementations at start, the batch tool the
// console ones, tests the scripted ones (TzvScriptedPlatform.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/TzvTimer.h"

/// Kinds of message box: information (OK), confirmation (Yes/No or OK/Cancel), error (OK).
enum class TzvMessageKind { Information, Confirmation, Error };
/// Buttons a confirmation offers.
/// SaveDiscardCancel: the question about unsaved changes; Save answers Yes, Discard No.
enum class TzvMessageButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
/// What the user answered.
enum class TzvAnswer { Ok, Cancel, Yes, No };

/// One file filter entry of an open or save dialog: "STL files" with patterns {"*.stl"}.
struct TzvFileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

/// Message boxes, file dialogs and small input dialogs.
class TzvDialogs {
 public:
  virtual ~TzvDialogs() = default;
  virtual TzvAnswer Message(TzvMessageKind kind, const std::string& caption,
                            const std::string& text, TzvMessageButtons buttons) = 0;
  /// @return false when the user cancelled; `fileName` holds the choice otherwise.
  virtual bool OpenFileName(const std::string& caption, const std::string& initialFolder,
                            const std::vector<TzvFileFilter>& filters, std::string& fileName) = 0;
  virtual bool SaveFileName(const std::string& caption, const std::string& initialFolder,
                            const std::vector<TzvFileFilter>& filters, std::string& fileName) = 0;
  /// @return false when the user cancelled; `value` holds the edited text otherwise.
  virtual bool InputText(const std::string& caption, const std::string& prompt,
                         std::string& value) = 0;
  /// A question answered by one of `choices` (a button each) or Cancel.
  /// @return the index of the choice, -1 when cancelled. Nobody answers here: cancelled.
  virtual int Choose(const std::string& /*caption*/, const std::string& /*text*/,
                     const std::vector<std::string>& /*choices*/) {
    return -1;
  }
};

/// The message loop: long operations call ProcessEvents between steps so that progress
/// windows repaint and their Cancel buttons stay live.
class TzvEventLoop {
 public:
  virtual ~TzvEventLoop() = default;
  virtual void ProcessEvents() = 0;
  /// A new timer, disabled. The base gives one that ticks only when told (TzvTimer::Fire).
  virtual std::unique_ptr<TzvTimer> NewTimer() { return std::make_unique<TzvTimer>(); }
};

/// Clipboard, opening a file with its registered program, starting a program.
class TzvDesktop {
 public:
  virtual ~TzvDesktop() = default;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual bool OpenWithRegisteredProgram(const std::string& fileName) = 0;
  /// Starts `program` with `arguments` passed as separate arguments (never through a
  /// shell), so a file name can never change what is run.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

/// Metrics of a printer page, all in millimetres, and the page sequence of one print job.
struct TzvPrinterMetrics {
  double paperWidth = 210.0;     ///< physical sheet width
  double paperHeight = 297.0;    ///< physical sheet height
  double printableWidth = 200.0; ///< width the device can print on
  double printableHeight = 287.0;
  double offsetX = 5.0;          ///< left margin the device cannot print on
  double offsetY = 5.0;          ///< top margin the device cannot print on
  int dotsPerInchX = 600;
  int dotsPerInchY = 600;
};

/// A printer device: its metrics and the job's page sequence. Drawing on a page goes
/// through the views' canvas that the implementation hands to the printing code.
class TzvPrinterDevice {
 public:
  virtual ~TzvPrinterDevice() = default;
  virtual TzvPrinterMetrics Metrics() const = 0;
  virtual bool BeginDoc(const std::string& title) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
  virtual bool Aborted() const = 0;
};

/// The process-wide holder of the current implementations. Nothing is owned: the program
/// that installs an implementation keeps it alive while it is installed.
class TzvPlatform {
 public:
  static TzvDialogs& Dialogs();
  static TzvEventLoop& EventLoop();
  static TzvDesktop& Desktop();

  static void Install(TzvDialogs* dialogs, TzvEventLoop* eventLoop, TzvDesktop* desktop);
  /// Puts the console implementations back (the state at start).
  static void InstallConsole();
};
