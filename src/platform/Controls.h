#pragma once
// Stand-ins for the window controls the program places in twips: geometry read and written in twips
// (kept exactly as written, since layout formulas read back what they set), and an image control that
// holds a picture and reports clicks.
#include "platform/Picture.h"

#include <QLabel>
#include <QWidget>

namespace platform {

/// A control's place and size in twips; values written are kept exactly and read back unchanged.
double Left(const QWidget* w);
double Top(const QWidget* w);
double Width(const QWidget* w);
double Height(const QWidget* w);
void setLeft(QWidget* w, double twips);
void setTop(QWidget* w, double twips);
void setWidth(QWidget* w, double twips);
void setHeight(QWidget* w, double twips);
/// Move(left, top, width, height) in one step.
void Move(QWidget* w, double left, double top, double width, double height);

/// A control's back colour as the window system gives it, 0x00BBGGRR (red in the low byte).
void setBackColor(QWidget* w, quint32 bgr);
quint32 BackColor(const QWidget* w);

/// An image control: shows its picture (stretched to the control when Stretch is on, else at the
/// picture's own size from the top-left corner) and emits clicked().
class ImageBox : public QLabel {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& pic);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Picture picture_;
    bool stretch_ = false;
};

/// A label that reports clicks (caption labels that forward to a handler).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace platform
