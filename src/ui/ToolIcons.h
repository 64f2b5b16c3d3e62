#pragma once
// Icons of the tool buttons, drawn in code: a short glyph on a rounded tile, so every button
// is recognisable without image files.
#include <QIcon>
#include <QString>

QIcon ToolIcon(const QString& glyph, const QColor& tile = QColor(70, 90, 120));
