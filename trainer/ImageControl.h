// An image of the main window: shows a picture and reports the mouse as the image handlers need;
// one made a button also takes the focus by Tab and is pressed by Enter or Space.
#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;

class ImageControl : public QWidget
{
    Q_OBJECT
public:
    // Natural: the picture at its size from the top left; Fit: scaled down to fit, centred.
    enum Scaling { Natural, Fit };

    explicit ImageControl(QWidget *parent = nullptr, Scaling scaling = Natural);

    void setPicture(const QPixmap &picture, const QString &file);
    void clearPicture();
    QPixmap picture() const { return picture_; }
    // The file the picture came from (for tests and diagnostics).
    QString pictureFile() const { return file_; }
    // Text shown while there is no picture, so a control without its skin can still be found.
    void setFallbackText(const QString &text);
    QString fallbackText() const { return fallback_; }
    // A button to the keyboard and to a screen reader: Tab stops on it (a click leaves the
    // focus where it is), a ring shows the focus, and it is announced as name.
    void makeButton(const QString &name);
    bool isButton() const { return button_; }
    // What Enter, Space and a screen reader's press do: the click a mouse would make.
    void click();

signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();
    void mouseLeft();
    void mousePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paintFocusRing(QPainter &p) const;

    QPixmap picture_;
    QString file_;
    QString fallback_;
    Scaling scaling_;
    bool pressed_ = false;
    bool button_ = false;
};
