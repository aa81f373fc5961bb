#pragma once

// The plain window template of the sales-force monitors: a body for the descendant, a close
// button "Fecha&r" and a two-panel status bar (messages; the descendant's unit name).

#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;

namespace tarvo {

class TfrmModeloFormPadrao : public QWidget {
    Q_OBJECT
public:
    explicit TfrmModeloFormPadrao(QWidget *parent = nullptr);
    ~TfrmModeloFormPadrao() override;

    QStatusBar *stbModeloFormPadrao = nullptr;
    QLabel *stbPainel0 = nullptr; // messages
    QLabel *stbPainel1 = nullptr; // the unit name, set by the descendant
    QPushButton *btnFechar = nullptr;

protected:
    QWidget *body() const { return body_; }
    // The width of the message panel (the descendants differ).
    void larguraPainelMensagens(int largura);

private:
    QWidget *body_ = nullptr;
};

} // namespace tarvo
