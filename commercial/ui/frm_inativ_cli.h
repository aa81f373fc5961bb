#pragma once

// ":: Inativação de Clientes ::": inactivates the customers without movement in a period, for
// a branch and a seller, optionally replacing their payment term, after a printed preview and
// two confirmations.

#include "commercial/inativacao_clientes.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The texts of the preview's header.
struct CabecalhoInativacao {
    QString vendedor;
    QString filial;
    QString condPagto;
    QString dtIni;
    QString dtFim;
    QString dtCadIni; // empty: "Não informado"
    QString dtCadFim;
};

// "CLIENTES A SEREM INATIVADOS": the previewed customers with their count.
report::Document RelatorioClientesInativar(const CabecalhoInativacao &cabecalho,
                                           const QList<ClienteSemMovimento> &clientes);

class TfrmInativCli : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmInativCli(QWidget *parent = nullptr);
    TfrmInativCli(db::Database &db, QWidget *parent);
    ~TfrmInativCli() override;

    static QString Caption();

    void FormActivate();
    void btnProcessarClick();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QComboBox *cbbCondPagto = nullptr;
    QLineEdit *edtDtIni = nullptr;
    QLineEdit *edtDtFim = nullptr;
    QLineEdit *edtDtCadIni = nullptr;
    QLineEdit *edtDtCadFim = nullptr;
    QRadioButton *rdbSemMovimentacao = nullptr;
    QPushButton *btnProcessar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // False after showing the irregular registration dates (or the check's failure).
    bool ValidaDataCadastroClientes(int empresa);

    db::Database &db_;
};

} // namespace tarvo::commercial
