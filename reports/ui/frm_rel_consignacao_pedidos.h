#pragma once

// ":: Relatório Pedidos Consignados ::": the consigned products of a period per customer and
// order, returned or not.

#include "framework/ui/frm_temp_new_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

class TOpcoesRelatorio;

class TfrmRelConsignacaoPedidos : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRelConsignacaoPedidos(QWidget *parent = nullptr);
    explicit TfrmRelConsignacaoPedidos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption();

    void FormShow();
    // A code not above 0 reads "0", "Todos os Clientes"; else the customer's trade name.
    void edtCodClienteExit();
    void actPesqCliExecute();
    // "Imprimir": false after a message.
    bool actImprimirExecute();
    // @PDEVOLVIDO of the two boxes: "S", "N", or empty for both or neither.
    QString Devolvido() const;

    QAction *actImprimir = nullptr;
    QAction *actPesqCli = nullptr;
    QComboBox *DBLkpFil = nullptr;
    QDateEdit *wdbdtDataDe = nullptr;
    QDateEdit *wdbdtDataAte = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    TOpcoesRelatorio *rdgTipoData = nullptr;
    QCheckBox *chkDevolvido = nullptr;
    QCheckBox *chkNaoDevolvido = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::reports
