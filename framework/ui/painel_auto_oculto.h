#pragma once

// A side panel that hides itself: a narrow strip with its title written upwards lies at the
// window's edge, and the panel's contents open beside it while the mouse rests on the strip
// or on them (or after a click on the strip) and close again when it leaves, so the
// window's grid keeps the width.

#include <QWidget>

class QAbstractButton;
class QTimer;

namespace tarvo::ui {

class PainelAutoOculto : public QWidget {
public:
    PainelAutoOculto(const QString &titulo, QWidget *parent = nullptr);

    QWidget *conteudo() const { return conteudo_; } // put the panel's widgets in here
    QAbstractButton *faixa() const { return faixa_; }
    bool aberto() const;
    void abre();
    void fecha();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QAbstractButton *faixa_;
    QWidget *conteudo_;
    QTimer *fechamento_;
};

} // namespace tarvo::ui
