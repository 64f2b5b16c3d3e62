/*
 * Draws a rounded tile in the given colour with the glyph centred in bold white, at 16, 24 and 32
 * pixels.
 */
#include "ui/ToolIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon ToolIcon(const QString& glyph, const QColor& tile) {
  QIcon icon;
  for (int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 6.0, size / 6.0);
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Glyphs longer than two characters get a smaller font: at 32 pixels 9 px instead of 14 px.
    font.setPixelSize(glyph.size() > 2 ? size * 3 / 10 : size * 5 / 11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    icon.addPixmap(pixmap);
  }
  return icon;
}
