#pragma once

// ":: Feriados ::": the company's national, state and municipal holidays, and the copy of one
// year's holidays to another (":: Cópia de Feriado ::").

#include "commercial/ui/frm_registro_comercial.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::commercial {

class TfrmFeriados : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmFeriados(QWidget *parent = nullptr);
    TfrmFeriados(db::Database &db, QWidget *parent);
    ~TfrmFeriados() override;

    void FormShow() override;
    // "Cópia de Feriados": the copy window, modal.
    void btnCopiaFeriadosClick();
    // The open register, if any.
    static TfrmFeriados *instancia();

    QComboBox *dbrgTipo = nullptr;
    QComboBox *dblckCidade = nullptr;
    QComboBox *dblckEstado = nullptr;
    QAction *actCopiaFeriados = nullptr;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void registroMudou() override;

private:
    void tipoMudou();
    void abreListas();
};

class TfrmCopiaFeriado : public QDialog {
    Q_OBJECT
public:
    // `atualiza` refreshes the register after a copy.
    TfrmCopiaFeriado(db::Database &db, std::function<void()> atualiza, QWidget *parent = nullptr);

    void btnCopiarClick();

    QLineEdit *edtAnoDe = nullptr;
    QLineEdit *edtAnoPara = nullptr;
    QPushButton *btnCopiar = nullptr;

private:
    db::Database &db_;
    std::function<void()> atualiza_;
};

} // namespace tarvo::commercial
