#pragma once

// ":: Ordem de Produção ::": the production order report's window. The clerk searches the order
// and prints one page per product made with its inputs; given `CodOpRelatorio` it prints that
// order instead, once.

#include "framework/ui/frm_temp_rel.h"

class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

class TrptrelPCPOrdemProducao : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelPCPOrdemProducao(QWidget *parent = nullptr);

    static QString Caption(); // ":: Ordem de Produção ::"

    bool actImprimirExecute() override;
    // The order search; the chosen order's number and description, else the order as it was.
    void PesquisaOrdem();
    // Takes the order as the search's row would give it.
    void UsaOrdem(int filial, int codOp);

    // The order printed instead of the chosen one (0: the chosen one).
    int CodOpRelatorio = 0;

    QLineEdit *edtCodOp = nullptr;
    QPushButton *btnPesqOp = nullptr;
    QLineEdit *edtDescOp = nullptr;

private:
    db::Database &db_;
};

} // namespace tarvo::production
