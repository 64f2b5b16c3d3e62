// The layout window of the pattern tool bar frame: opened from an unfold in the "XY" view with
// its page grid arranged over the layout, and its pattern exports read back by an independent
// DXF reader (ezdxf).

#include "shell/PatternToolbar.h"

#include "design/MeshDesignImporter.h"
#include "design/UnfoldDesign.h"
#include "layout/LayoutPart.h"
#include "shell/DesignChildwin.h"
#include "ui/DesignPanel.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../ui/QtTestApplication.h"
#include "LayoutTestSupport.h"
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs a Python snippet with Debian's interpreter (where python3-ezdxf lives).
std::optional<QString> Python(const QString& code, const QStringList& arguments) {
  const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  QProcess process;
  process.start(python, QStringList{"-c", code} + arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << process.readAllStandardError().toStdString();
    return std::nullopt;
  }
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool HasEzdxf() {
  QProcess process;
  process.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", "import ezdxf"});
  return process.waitForFinished(60000) && process.exitCode() == 0;
}

// The number of outline entities and the box of their points, as ezdxf reads them.
constexpr const char* kReadDxf = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
xs, ys, n = [], [], 0
for e in doc.modelspace():
    if e.dxftype() == 'LWPOLYLINE':
        n += 1
        for p in e.get_points('xy'):
            xs.append(p[0]); ys.append(p[1])
    elif e.dxftype() == 'POLYLINE':
        n += 1
        for v in e.vertices:
            xs.append(v.dxf.location[0]); ys.append(v.dxf.location[1])
    elif e.dxftype() == 'LINE':
        n += 1
        for p in (e.dxf.start, e.dxf.end):
            xs.append(p[0]); ys.append(p[1])
print(n, round(min(xs), 3), round(min(ys), 3), round(max(xs), 3), round(max(ys), 3))
)";

}  // namespace

TEST(LayoutWindowTest, UnfoldOpensALayoutWindowInTheXYViewWithItsPagesArranged) {
  TestApplication();
  TPatternToolBarFrame frame;
  auto layout = UnfoldedLayout();
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->Count(), 2);
  const TzvExtents extents = layout->Extents();
  TMDILayoutChild* window = frame.OpenLayoutDesign(std::move(layout));
  ASSERT_NE(window, nullptr);
  std::unique_ptr<TMDILayoutChild> owned(window);
  EXPECT_TRUE(window->windowTitle().startsWith("Layout")) << window->windowTitle().toStdString();
  EXPECT_TRUE(window->Panel()->CADSystem().IsStandardView(TzvViewManager::XY));
  TzvPrintPagesIcon* pages = frame.PagesIcon(window);
  ASSERT_NE(pages, nullptr);
  // High and Wide cover the layout: trunc(extent / page) + 1 each way.
  const TmvVector size = extents.Size();
  EXPECT_EQ(pages->High(), static_cast<int>(size.x / pages->PageHeight()) + 1);
  EXPECT_EQ(pages->Wide(), static_cast<int>(size.y / pages->PageWidth()) + 1);
  EXPECT_GE(pages->TotalHeight(), size.x);
  EXPECT_GE(pages->TotalWidth(), size.y);
  // The union of grid and design is what "Zoom Pages" shows.
  const TzvExtents box = frame.PagesAndDesignExtents(*window);
  EXPECT_NEAR(box.Max.x, std::max(pages->TotalHeight(), extents.Max.x), 1e-9);
  EXPECT_NEAR(box.Max.y, std::max(pages->TotalWidth(), extents.Max.y), 1e-9);

  // Closing the window forgets its grid.
  owned.reset();
  EXPECT_EQ(frame.PagesIcon(window), nullptr);
}

TEST(LayoutWindowTest, PatternExportsAreReadByAnIndependentDxfReader) {
  TestApplication();
  if (!HasEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed; scripts/setup.sh installs it";
  TPatternToolBarFrame frame;
  auto layout = UnfoldedLayout();
  ASSERT_TRUE(layout);
  std::unique_ptr<TMDILayoutChild> window(frame.OpenLayoutDesign(std::move(layout)));
  QTemporaryDir dir;
  const std::string all = dir.filePath("all.dxf").toStdString();
  const std::string selected = dir.filePath("selected.dxf").toStdString();
  std::string error;
  ASSERT_TRUE(frame.ExportDXF(*window, false, all, error)) << error;
  window->PanelDesign()->SetSelection({window->Design()->Part(1)});
  ASSERT_TRUE(frame.ExportDXF(*window, true, selected, error)) << error;

  const std::optional<QString> allRead = Python(kReadDxf, {QString::fromStdString(all)});
  const std::optional<QString> selectedRead = Python(kReadDxf, {QString::fromStdString(selected)});
  ASSERT_TRUE(allRead && selectedRead);
  const QStringList a = allRead->split(' ');
  const QStringList s = selectedRead->split(' ');
  ASSERT_EQ(a.size(), 5);
  ASSERT_EQ(s.size(), 5);
  EXPECT_GT(a[0].toInt(), s[0].toInt()) << "all: " << allRead->toStdString() << " selected: " << selectedRead->toStdString();
  // The selected 100 x 100 square alone: its box is 100 by 100.
  EXPECT_NEAR(s[3].toDouble() - s[1].toDouble(), 100.0, 1e-3);
  EXPECT_NEAR(s[4].toDouble() - s[2].toDouble(), 100.0, 1e-3);
  // Both patterns: the row is longer than the square alone.
  EXPECT_GT(a[3].toDouble() - a[1].toDouble(), 300.0);

  // The XY text export writes coordinates of the selected square.
  const std::string xy = dir.filePath("square.txt").toStdString();
  ASSERT_TRUE(frame.ExportXY(*window, true, xy, error)) << error;
  QFile file(QString::fromStdString(xy));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("100")) << "no coordinate of the square's far corner";
}
