// A label that reports the mouse pressing, moving over and clicking it,
// for the About box's web links and logo.
#pragma once

#include <QLabel>

namespace kolt {

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void SetTextColour(const QColor& colour);
    QColor TextColour() const;

signals:
    void pressed();
    void released();
    void moved();
    // A press and a release, both over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressedInside_ = false;
};

}  // namespace kolt
