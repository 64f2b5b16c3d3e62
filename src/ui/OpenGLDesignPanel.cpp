// The shaded solid view: OpenGL surface, its host page and the solid drawing of a design.

#include "ui/OpenGLDesignPanel.h"

#include "design/MeshPart.h"
#include "design/Part.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPalette>

#include <cmath>
#include <vector>

namespace {

// Lit faces. The light is directional along -Z in eye space (it comes from the viewer); with
// colour material the face colour serves as ambient and diffuse colour, without it the default
// material (ambient 0.2, diffuse 0.8) applies. Ambient light: the scene's 0.2 plus the light's
// 0.2. Specular is off because neither material has a specular colour.
constexpr const char* kShadedVertex = R"(
attribute highp vec3 aPosition;
attribute highp vec3 aNormal;
uniform highp mat4 uModel;
uniform highp mat3 uNormalMatrix;
uniform highp mat4 uProjection;
uniform lowp vec4 uColor;
uniform lowp float uColorMaterial;
varying lowp vec4 vColor;
void main() {
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, vec3(0.0, 0.0, 1.0)), 0.0);
  vec4 ambientColor = mix(vec4(0.2, 0.2, 0.2, 1.0), uColor, uColorMaterial);
  vec4 diffuseColor = mix(vec4(0.8, 0.8, 0.8, 1.0), uColor, uColorMaterial);
  vec3 rgb = 0.4 * ambientColor.rgb + diffuse * diffuseColor.rgb;
  vColor = vec4(min(rgb, vec3(1.0)), diffuseColor.a);
  gl_Position = uProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Each pixel takes the colour lit at the vertices, interpolated across the face.
constexpr const char* kShadedFragment = R"(
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

// The arc ball guide: flat lines in panel space.
constexpr const char* kGuideVertex = R"(
attribute highp vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

// One flat colour for the whole guide, set on each draw.
constexpr const char* kGuideFragment = R"(
uniform lowp vec4 uColor;
void main() { gl_FragColor = uColor; }
)";

// Each timeout advances the arc ball one spin step, ten steps a second.
constexpr int kSpinInterval = 100;  // milliseconds per spin step
// The guide circle has this many points, two floats each (128 floats), drawn as a closed loop.
constexpr int kGuideSegments = 64;

// The row-vector transform as the column-major matrix OpenGL takes: the same 16 numbers.
QMatrix4x4 ToMatrix(const TmvTransform& t) {
  // QMatrix4x4 reads the array row by row. For a row-vector transform that puts the translation in
  // the bottom row; the transpose moves it to the last column, where the shader's column-vector
  // product expects it.
  float v[16];
  for (int i = 0; i < 16; ++i) v[i] = static_cast<float>(t.m[i]);
  return QMatrix4x4(v).transposed();
}

// Only red, green and blue are taken; the QColor stays opaque.
QColor OptionColor(TzvColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Draw panel

TzvOpenGLDrawPanel::TzvOpenGLDrawPanel(QWidget* parent) : QOpenGLWidget(parent) {
  // Starts from the application's default format so its other settings stay; the depth buffer is
  // what GL_DEPTH_TEST needs.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  setFormat(format);
  FSpinTimer.setInterval(kSpinInterval);
  // The timer runs only after a Control-release in mouseReleaseEvent; the next press calls
  // StopSpin.
  connect(&FSpinTimer, &QTimer::timeout, this, &TzvOpenGLDrawPanel::Spin);
}

TzvOpenGLDrawPanel::~TzvOpenGLDrawPanel() {
  // Only a panel that got a context has GL objects, and releasing them needs that context current.
  if (context()) {
    // The base destructor destroys the context after this panel's members are gone; its
    // aboutToBeDestroyed must not reach the release below a second time.
    disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  }
}

// Back to the state before initializeGL: programs and buffers gone, nothing uploaded. The
// triangles are marked for upload, so a new context refills its buffer on its first paint.
void TzvOpenGLDrawPanel::ReleaseGL() {
  FShaded.reset();
  FGuide.reset();
  if (FBuffer.isCreated()) FBuffer.destroy();
  if (FGuideBuffer.isCreated()) FGuideBuffer.destroy();
  FUploadedVertices = 0;
  FTrianglesDirty = true;
}

void TzvOpenGLDrawPanel::SetPlainColors(bool b) {
  // Only the paint changes (black background, default material); the triangles stay as they are.
  FPlainColors = b;
  update();
}

void TzvOpenGLDrawPanel::SetDoubleSided(bool b) {
  // The drawing is replayed so FSolid makes its triangles again with the new setting; a repaint
  // alone would keep the old ones.
  FSolid.SetDoubleSided(b);
  RebuildTriangles();
}

void TzvOpenGLDrawPanel::SetDrawFunction(TzvDrawFunction draw) {
  FDraw = std::move(draw);
  Fit();
}

void TzvOpenGLDrawPanel::Fit() {
  // With no draw function only the rebuild runs, and it leaves FSolid empty.
  if (FDraw) FitScaledStream(FScaled, FDraw);
  RebuildTriangles();
}

void TzvOpenGLDrawPanel::RebuildTriangles() {
  // FSolid is cleared and the drawing replayed through FScaled. The GPU buffer is refilled only in
  // the next paintGL, where the context is current.
  FSolid.Clear();
  if (FDraw) FDraw(FScaled);
  FTrianglesDirty = true;
  update();
}

void TzvOpenGLDrawPanel::SetModelMatrix(const TmvTransform& t) {
  FArcBall.SetMatrix(t);
  update();
}

void TzvOpenGLDrawPanel::Spin() {
  FArcBall.SpinStep();
  update();
}

void TzvOpenGLDrawPanel::Fail(const QString& reason) {
  // Only the first reason is kept and announced, so Failed is emitted at most once per panel.
  if (!FFailure.isEmpty()) return;
  FFailure = reason;
  emit Failed(reason);
}

void TzvOpenGLDrawPanel::initializeGL() {
  // A context lost with its window (re-parenting, a new screen) takes its objects along.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    // The release destroys GL objects, which must happen with their own context current.
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  });
  initializeOpenGLFunctions();
  // Compiles and links one program. On any failure the log goes to Fail and no program is
  // returned.
  auto build = [this](const char* vertex, const char* fragment) -> std::unique_ptr<QOpenGLShaderProgram> {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
      Fail(program->log().trimmed());
      return nullptr;
    }
    return program;
  };
  FShaded = build(kShadedVertex, kShadedFragment);
  FGuide = build(kGuideVertex, kGuideFragment);
  // Without both programs paintGL only clears the background.
  if (!FShaded || !FGuide) return;
  if (!FBuffer.create() || !FGuideBuffer.create()) {
    Fail(QStringLiteral("OpenGL vertex buffers could not be created"));
    return;
  }
  // The guide circle: the arc ball's rim.
  std::vector<float> circle;
  for (int i = 0; i < kGuideSegments; ++i) {
    // One point every 2π/64 on the unit circle; in clip space it touches the middle of each edge
    // of the square panel.
    const double a = 2.0 * kPi * i / kGuideSegments;
    circle.push_back(static_cast<float>(std::cos(a)));
    circle.push_back(static_cast<float>(std::sin(a)));
  }
  FGuideBuffer.bind();
  FGuideBuffer.allocate(circle.data(), static_cast<int>(circle.size() * sizeof(float)));
  FGuideBuffer.release();
  glEnable(GL_DEPTH_TEST);
  FTrianglesDirty = true;
}

void TzvOpenGLDrawPanel::resizeGL(int w, int h) { FArcBall.SetBounds(w, h); }

void TzvOpenGLDrawPanel::UploadTriangles() {
  const std::vector<float>& v = FSolid.Vertices();
  FBuffer.bind();
  FBuffer.allocate(v.data(), static_cast<int>(v.size() * sizeof(float)));
  FBuffer.release();
  FUploadedVertices = static_cast<int>(v.size() / TzvOpenGLCADStream::kFloatsPerVertex);
  FTrianglesDirty = false;
}

void TzvOpenGLDrawPanel::paintGL() {
  // Plain colours ignore the background option and clear to black.
  const QColor background =
      FPlainColors ? QColor(Qt::black) : OptionColor(Options().OpenGLSolidBackgroundColor.Value());
  glClearColor(background.redF(), background.greenF(), background.blueF(), 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!FShaded || !FGuide) return;
  // The upload waits for a paint, where the context is current; several rebuilds between paints
  // cost one upload.
  if (FTrianglesDirty) UploadTriangles();

  glEnable(GL_DEPTH_TEST);
  // The viewer looks along -Z: nearer points have larger z, and clip depth runs the other way.
  QMatrix4x4 projection;
  // Flipping z is the whole projection, with no perspective: points outside -1..1 after the model
  // matrix are clipped.
  projection.scale(1.0f, 1.0f, -1.0f);
  const QColor solid = OptionColor(Options().OpenGLSolidColor.Value());
  FShaded->bind();
  const QMatrix4x4 model = ToMatrix(FArcBall.Matrix());
  FShaded->setUniformValue("uModel", model);
  // normalMatrix is the inverse transpose of the upper 3×3, so normals stay perpendicular to faces
  // under scaling.
  FShaded->setUniformValue("uNormalMatrix", model.normalMatrix());
  FShaded->setUniformValue("uProjection", projection);
  FShaded->setUniformValue("uColor", solid);
  // 1 lights the faces in the option's solid colour, 0 with the shader's default grey material.
  FShaded->setUniformValue("uColorMaterial", FPlainColors ? 0.0f : 1.0f);
  FBuffer.bind();
  // Interleaved vertices: the position at float 0, the normal at float 3, each vertex
  // kFloatsPerVertex floats apart.
  constexpr int stride = TzvOpenGLCADStream::kFloatsPerVertex * sizeof(float);
  FShaded->enableAttributeArray("aPosition");
  FShaded->enableAttributeArray("aNormal");
  FShaded->setAttributeBuffer("aPosition", GL_FLOAT, 0, 3, stride);
  FShaded->setAttributeBuffer("aNormal", GL_FLOAT, 3 * sizeof(float), 3, stride);
  // An empty drawing still clears the view; drawing zero vertices is skipped.
  if (FUploadedVertices > 0) glDrawArrays(GL_TRIANGLES, 0, FUploadedVertices);
  FShaded->disableAttributeArray("aPosition");
  FShaded->disableAttributeArray("aNormal");
  FBuffer.release();
  FShaded->release();

  // The guide is drawn over the solid only while a drag is on.
  if (FArcBall.Dragging()) DrawGuide();
}

void TzvOpenGLDrawPanel::DrawGuide() {
  // With depth test off the circle is never hidden by the solid; it is turned back on for the next
  // paint.
  glDisable(GL_DEPTH_TEST);
  FGuide->bind();
  FGuide->setUniformValue("uColor", QColor(128, 128, 128));
  FGuideBuffer.bind();
  FGuide->enableAttributeArray("aPosition");
  // Stride 0: the points are tightly packed pairs.
  FGuide->setAttributeBuffer("aPosition", GL_FLOAT, 0, 2, 0);
  glDrawArrays(GL_LINE_LOOP, 0, kGuideSegments);
  FGuide->disableAttributeArray("aPosition");
  FGuideBuffer.release();
  FGuide->release();
  glEnable(GL_DEPTH_TEST);
}

void TzvOpenGLDrawPanel::mousePressEvent(QMouseEvent* event) {
  // Only the left and middle buttons drag; any other press is ignored.
  if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
  StopSpin();
  FArcBall.SetBounds(width(), height());
  FArcBall.BeginDrag(event->position().x(), event->position().y());
  update();
}

void TzvOpenGLDrawPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!FArcBall.Dragging()) return;
  FArcBall.Drag(event->position().x(), event->position().y());
  update();
}

void TzvOpenGLDrawPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (!FArcBall.Dragging()) return;
  FArcBall.EndDrag();
  update();
  // A release with Control held keeps the solid turning: each timer tick repeats the arc ball's
  // spin step.
  if (event->modifiers() & Qt::ControlModifier) FSpinTimer.start();
}

// ---------------------------------------------------------------------------------------------
// Host page

TzvOpenGLDesignPanel::TzvOpenGLDesignPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // After a failed probe no draw panel is created at all; only the message label is shown.
  const QString reason = ProbeOpenGL();
  if (!reason.isEmpty()) {
    ShowFailure(reason);
  } else {
    FDrawPanel = new TzvOpenGLDrawPanel(this);
    // A failure inside the panel later (shaders or buffers) is shown the same way.
    connect(FDrawPanel, &TzvOpenGLDrawPanel::Failed, this, &TzvOpenGLDesignPanel::ShowFailure);
  }
  // Both colour options call OnColorChanged, which sets the page background and repaints the
  // panel; the destructor disconnects the same pairs.
  Options().OpenGLSolidBackgroundColor.Connect(this, &TzvOpenGLDesignPanel::OnColorChanged,
                                               TzvGlobalVariable::SignalValueChanged);
  Options().OpenGLSolidColor.Connect(this, &TzvOpenGLDesignPanel::OnColorChanged,
                                     TzvGlobalVariable::SignalValueChanged);
  BackgroundChanged();
}

TzvOpenGLDesignPanel::~TzvOpenGLDesignPanel() {
  Options().OpenGLSolidBackgroundColor.Disconnect(this, &TzvOpenGLDesignPanel::OnColorChanged,
                                                  TzvGlobalVariable::SignalValueChanged);
  Options().OpenGLSolidColor.Disconnect(this, &TzvOpenGLDesignPanel::OnColorChanged,
                                        TzvGlobalVariable::SignalValueChanged);
}

namespace {

// A reason the shaded view cannot start, in the chosen language.
QString Reason(const char* key, const char* text) {
  return QString::fromStdString(TzvGlobalText::Register(key, text).CurrentText());
}

}  // namespace

QString TzvOpenGLDesignPanel::ProbeOpenGL() {
  // A throwaway context and offscreen surface test the three steps the panel needs. Each failure
  // returns its own reason; success returns an empty string.
  QOpenGLContext context;
  context.setFormat(QSurfaceFormat::defaultFormat());
  if (!context.create())
    return Reason("OPENGL_NO_CONTEXT_STR", "no OpenGL context can be created on this display");
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid())
    return Reason("OPENGL_NO_SURFACE_STR", "no OpenGL drawing surface can be created on this display");
  if (!context.makeCurrent(&surface))
    return Reason("OPENGL_NOT_CURRENT_STR", "the OpenGL context cannot be made current");
  context.doneCurrent();
  return {};
}

void TzvOpenGLDesignPanel::ShowFailure(const QString& reason) {
  // The panel is deleted later because ShowFailure can run inside the panel's own Failed signal,
  // which is emitted from its initializeGL.
  if (FDrawPanel) {
    FDrawPanel->hide();
    FDrawPanel->deleteLater();
    FDrawPanel = nullptr;
  }
  // The label is made once; a later failure only changes its text.
  if (!FFailure) {
    FFailure = new QLabel(this);
    FFailure->setAlignment(Qt::AlignCenter);
    FFailure->setWordWrap(true);
    FFailure->setAutoFillBackground(true);
  }
  // A text of this page, registered with the translation manager on first use.
  static TzvGlobalText& unavailable =
      TzvGlobalText::Register("OPENGL_NOT_AVAILABLE_STR", "The shaded view is not available: %s1");
  // The reason fills %s1: "The shaded view is not available: the OpenGL context cannot be made
  // current".
  const std::string text = SubstituteText(unavailable.CurrentText(), {reason.toStdString()});
  FFailure->setText(QString::fromStdString(text));
  // Covers the whole page; PlaceDrawPanel keeps it so on resize.
  FFailure->setGeometry(rect());
  FFailure->show();
}

void TzvOpenGLDesignPanel::SetDesign(const Assemblytyp* design) {
  FDesign = design;
  // The lambda keeps the design pointer, so the design must outlive its use here or be replaced by
  // SetDesign(nullptr).
  if (design) SetDrawFunction([design](TzvCADStream& s) { DrawDesignSolid(*design, s); });
  else SetDrawFunction({});
}

void TzvOpenGLDesignPanel::SetDrawFunction(TzvDrawFunction draw) {
  FDraw = std::move(draw);
  // With no draw panel (OpenGL unavailable) the function is only kept.
  if (FDrawPanel) FDrawPanel->SetDrawFunction(FDraw);
}

void TzvOpenGLDesignPanel::Rebuild() {
  // Handing the function over again refits the drawing and rebuilds its triangles from the design
  // as it is now.
  FChanged = false;
  if (FDrawPanel) FDrawPanel->SetDrawFunction(FDraw);
}

void TzvOpenGLDesignPanel::MarkChanged() {
  // A hidden page only notes the change; showEvent rebuilds once, however many changes came
  // meanwhile.
  if (isVisible()) Rebuild();
  else FChanged = true;
}

void TzvOpenGLDesignPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FChanged) Rebuild();
}

void TzvOpenGLDesignPanel::BackgroundChanged() {
  QPalette p = palette();
  p.setColor(QPalette::Window, OptionColor(Options().OpenGLSolidBackgroundColor.Value()));
  setPalette(p);
  if (FDrawPanel) FDrawPanel->update();
}

void TzvOpenGLDesignPanel::OnColorChanged() { BackgroundChanged(); }

void TzvOpenGLDesignPanel::PlaceDrawPanel() {
  // The draw panel is the largest centred square: on 800×600 it is 600×600 at (100, 0), so the arc
  // ball's circle stays round.
  const int side = std::min(width(), height());
  if (FDrawPanel) FDrawPanel->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
  if (FFailure) FFailure->setGeometry(rect());
}

void TzvOpenGLDesignPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceDrawPanel();
}

void TzvOpenGLDesignPanel::mousePressEvent(QMouseEvent* event) {
  if (!FDrawPanel) return;
  // A press beside the square panel starts the drag as if it were on the panel.
  const QPointF local = event->position() - QPointF(FDrawPanel->pos());
  QMouseEvent forwarded(event->type(), local, event->globalPosition(), event->button(), event->buttons(),
                        event->modifiers());
  QCoreApplication::sendEvent(FDrawPanel, &forwarded);
}

// ---------------------------------------------------------------------------------------------
// The solid drawing of a design

void DrawDesignSolid(const Assemblytyp& design, TzvCADStream& stream) {
  std::vector<TmvPoint> corners;
  // Parts are numbered from 1 to Count().
  for (int i = 1; i <= design.Count(); ++i) {
    const Partyp* part = design.Part(i);
    const auto* mesh = dynamic_cast<const MeshPartyp*>(part);
    // Parts other than mesh parts draw themselves.
    if (!mesh) {
      part->Draw(stream);
      continue;
    }
    // The transformed stream places the mesh's faces where the part lies in the design.
    TzvTransformedCADStream placed(&stream, mesh->GetTransform());
    TzvFACModel& model = mesh->FaceModel();
    for (int f = 0; f < model.FaceCount(); ++f) {
      const TzvFACFace* face = model.FaceAt(f);
      // corners is cleared, not remade, for each face; each face sends one polygon of its points
      // in order.
      corners.clear();
      for (int c = 0; c < face->PointCount(); ++c) corners.push_back(face->GetPosition(c));
      placed.Polygon(corners);
    }
  }
}
