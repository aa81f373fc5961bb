#pragma once

// "Log integração contábil": the company's Folhamatic runs, each one's file exported again.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QLineEdit;
class QPushButton;

namespace tarvo::taxbooks {

class TfrmLogIntegracaoContabil : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmLogIntegracaoContabil(db::Database &db, QWidget *parent = nullptr);
    ~TfrmLogIntegracaoContabil() override;

    void FormShow() override;
    void btnExportarTxtClick();

    QLineEdit *edtUsuario;
    QLineEdit *edtDataHora;
    QLineEdit *edtPeriodo;
    QLineEdit *edtTipo;
    QLineEdit *edtQtdRegistros;
    QPushButton *btnExportarTxt;

    db::Dataset adodtsLog;

protected:
    void Pesquisar() override;

private:
    void mostraDetalhe();
    void opcaoMudou();

    bool detalheLigado_ = false;
};

} // namespace tarvo::taxbooks
