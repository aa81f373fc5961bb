#pragma once

// The dark translucent backdrop laid over the main window's client area behind modal windows.
// No border, black, 50/255 opaque; nothing else. The opacity is not set where the platform has
// none (offscreen).

#include <QWidget>

namespace tarvo {

class TfrmDestaca : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDestaca(QWidget *parent = nullptr);
    ~TfrmDestaca() override;

    static constexpr int alphaBlendValue = 50;
    // Covers the client area (the parent, or the available screen) and shows maximised.
    void cobreAreaCliente();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tarvo
