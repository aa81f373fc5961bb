#pragma once

// A dashboard's place on a window: its charts, or a notice while they load or when they could
// not be shown.

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace tarvo::ui {

class PainelDashboard : public QWidget {
    Q_OBJECT
public:
    explicit PainelDashboard(QWidget *parent = nullptr);

    void ExibeDashCarregando();
    void ExibeDashErro();
    // The charts are shown.
    bool Carregado() const;

protected:
    // The charts' widget, in place of the notice.
    QWidget *painel() const { return painel_; }
    void exibePainel();

private:
    QStackedWidget *pilha_ = nullptr;
    QLabel *aviso_ = nullptr;
    QWidget *painel_ = nullptr;
};

} // namespace tarvo::ui
