#pragma once

#include <QList>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QRgb>
#include <QWidget>
#include <array>
#include <vector>

class QAction;

namespace kansu {

class Form1;
class ColourChooser;

// The teacher's pen on the projected lesson (ペン, P): strokes kept in the
// lesson's designed pixels on a layer of their own over the window, never in
// its surfaces, so that they keep their place and stay sharp at every zoom
// and in full screen, and stay through steps, runs, 初期画面 and panels
// shown or hidden. Nothing is stored: at quit the writing is gone. While the
// pen is out a press and drag writes and the controls under it do not
// react; the keys go on working. 1–4 choose the chalk (白, 黄, 赤, 青, in the
// colour scheme's colours), E the eraser, which takes away each stroke it
// touches, Delete wipes all; P again or Esc puts the pen away.
class WritingLayer : public QWidget {
    Q_OBJECT
  public:
    // Bounds on what a pen may keep, 16 bytes a point, 4 MB in all: a
    // longer stroke goes on as a new one, and the oldest strokes make room
    // for new ones.
    static constexpr int kMostPointsInAStroke = 4096;
    static constexpr int kMostStrokes = 2000;
    static constexpr qsizetype kMostPoints = 250000;

    struct Stroke {
        QRgb chalk; // the lesson's colour; a scheme shows it in its own
        std::vector<QPointF> points;
    };

    WritingLayer(Form1& form, const ColourChooser& colours);

    // ペン, the chalks, 消しゴム, 書いたものを消す: for the lesson's menu.
    QList<QAction*> menuActions() const;
    bool penOut() const { return penOut_; }
    bool erasing() const { return erasing_; }
    const std::vector<Stroke>& strokes() const { return strokes_; }
    void setPenOut(bool out);
    void wipe();
    // 画像を保存 (Ctrl+S): the window as it shows now, writing and all, at
    // its zoom, as 関数-YYYYMMDD-HHMMSS.png where the teacher chooses (the
    // page downloads it).
    void saveImage();
    static QByteArray windowPng(QWidget& window);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    double scale() const;
    QPointF designed(QPointF at) const { return at / scale(); }
    void addPoint(QPointF designedPoint);
    void startStroke(QRgb chalk, QPointF at);
    void addSegment(QPointF from, QPointF to);
    QPen chalkPen(QRgb chalk) const;
    void eraseAt(QPointF designedPoint);
    void chooseChalk(int chalk);
    void changed();

    Form1& form_;
    const ColourChooser& colours_;
    std::vector<Stroke> strokes_;
    qsizetype totalPoints_ = 0;
    bool penOut_ = false;
    bool erasing_ = false;
    bool drawing_ = false;
    int chalk_ = 0;
    QPixmap drawn_; // the strokes at the layer's size, made again when they change
    QAction* pen_;
    QAction* eraser_;
    QAction* wipe_;
    QAction* save_;
    std::array<QAction*, 4> chalks_{};
};

} // namespace kansu
