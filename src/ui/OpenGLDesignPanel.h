#pragma once
// The "Solid" page of a design window: the design as a lit, shaded solid that the arc ball turns.
//
// TzvOpenGLDrawPanel is the OpenGL surface: it turns what a design draws into triangles once
// (TzvOpenGLCADStream behind a TzvScaledCADStream that fits it into the 1.75 cube), keeps them
// in a vertex buffer and draws them every frame with the arc ball's rotation, one light along
// -Z and the colours of "OPENGL_SOLID_COLOR" and "OPENGL_SOLID_BACKGROUND_COLOR".
// TzvOpenGLDesignPanel hosts it square and centred; when OpenGL cannot be set up it shows the
// reason instead, and the rest of the program goes on working.
//
//   auto* solid = new TzvOpenGLDesignPanel(parent);
//   solid->SetDesign(&assembly);          // or SetDrawFunction for anything that draws
//   solid->Rebuild();                     // after the design changed

#include "views/OpenGLPanel.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QTimer>

#include <memory>

class Assemblytyp;
class QLabel;
class TzvEventObject;

/// The OpenGL surface of the shaded view.
class TzvOpenGLDrawPanel : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT
 public:
  explicit TzvOpenGLDrawPanel(QWidget* parent = nullptr);
  ~TzvOpenGLDrawPanel() override;

  /// Plain colours: no colour material (default grey faces) on black.
  void SetPlainColors(bool b);
  bool PlainColors() const { return FPlainColors; }
  bool DoubleSided() const { return FSolid.DoubleSided(); }
  void SetDoubleSided(bool b);

  /// What the model is: the function draws it in world coordinates. Fits it and rebuilds the
  /// triangles.
  void SetDrawFunction(TzvDrawFunction draw);
  /// Measures the drawing again and centres and scales it into the 1.75 cube.
  void Fit();
  /// Turns the drawing into triangles again (after the model changed).
  void RebuildTriangles();
  int TriangleCount() const { return FSolid.TriangleCount(); }

  TmvTransform ModelMatrix() const { return FArcBall.Matrix(); }
  void SetModelMatrix(const TmvTransform& t);
  TArcBall& ArcBall() { return FArcBall; }
  bool Spinning() const { return FSpinTimer.isActive(); }
  void StopSpin() { FSpinTimer.stop(); }
  /// One tick of the spin timer: the last drag step again.
  void Spin();

  /// Why OpenGL could not be set up; empty while it works.
  const QString& FailureReason() const { return FFailure; }

 signals:
  /// OpenGL could not be set up or its shaders failed; the panel draws nothing.
  void Failed(const QString& reason);

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Fail(const QString& reason);
  void UploadTriangles();
  void ReleaseGL();
  void DrawGuide();

  TzvOpenGLCADStream FSolid;
  TzvScaledCADStream FScaled{&FSolid};
  TzvDrawFunction FDraw;
  TArcBall FArcBall;
  QTimer FSpinTimer;
  bool FPlainColors = false;
  bool FTrianglesDirty = true;
  int FUploadedVertices = 0;
  QString FFailure;
  std::unique_ptr<QOpenGLShaderProgram> FShaded;
  std::unique_ptr<QOpenGLShaderProgram> FGuide;
  QOpenGLBuffer FBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer FGuideBuffer{QOpenGLBuffer::VertexBuffer};
};

/// Host of the draw panel on a design window's "Solid" page.
class TzvOpenGLDesignPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TzvOpenGLDesignPanel(QWidget* parent = nullptr);
  ~TzvOpenGLDesignPanel() override;

  /// Shows the design's parts (mesh parts by their faces); nullptr shows nothing.
  void SetDesign(const Assemblytyp* design);
  void SetDrawFunction(TzvDrawFunction draw);
  /// Collects the design again, fits and repaints.
  void Rebuild();
  /// The design changed: rebuilt now when shown, else when next shown.
  void MarkChanged();
  /// Takes "OPENGL_SOLID_BACKGROUND_COLOR" for the host and repaints the solid.
  void BackgroundChanged();

  /// The draw panel; nullptr once OpenGL failed.
  TzvOpenGLDrawPanel* DrawPanel() const { return FDrawPanel; }
  /// The text shown instead of the solid when OpenGL failed; nullptr while it works.
  QLabel* FailureLabel() const { return FFailure; }

  /// Why OpenGL cannot be used on this display; empty when a context can be made current.
  static QString ProbeOpenGL();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowFailure(const QString& reason);
  void PlaceDrawPanel();
  void OnColorChanged();

  const Assemblytyp* FDesign = nullptr;
  TzvDrawFunction FDraw;
  TzvOpenGLDrawPanel* FDrawPanel = nullptr;
  QLabel* FFailure = nullptr;
  bool FChanged = false;
};

/// Draws a design as solids: a mesh part as the polygons of its faces (placed by its
/// transform), every other part as it draws itself.
void DrawDesignSolid(const Assemblytyp& design, TzvCADStream& stream);
