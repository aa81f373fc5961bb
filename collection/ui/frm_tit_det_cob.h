#pragma once

// ":: Detalhes Cobrança Escritural ::": the bank registration, return and liquidation data of
// the boleto of the titles per customer window's current instalment, and its second copy.
// Opened non-modally by that window's "Cob.Escritural"; it frees itself on closing.

#include "receivables/titulos_cliente.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class TfrmTitDetCob : public QWidget {
    Q_OBJECT
public:
    // `linha`: the instalment of the titles window; `nomeCliente` as that window shows it.
    TfrmTitDetCob(db::Database &db, collection::TdmCobranca *cobranca,
                  const LinhaTituloCliente &linha, int codCli, const QString &nomeCliente,
                  QWidget *parent = nullptr);
    ~TfrmTitDetCob() override;

    static QString Caption(); // ":: Detalhes Cobrança Escritural ::"

    void btnSegViaClick();

    QLineEdit *edtBanco = nullptr, *edtCarteira = nullptr;
    QLineEdit *edtDtCmpCar = nullptr, *edtOcoReg = nullptr, *edtMotivoOcoReg = nullptr,
              *edtDtOcoReg = nullptr, *edtDtGerArqRem = nullptr;
    QLineEdit *edtOcoRet = nullptr, *edtMotivoOcoRet = nullptr, *edtDtOcoRet = nullptr;
    QLineEdit *edtDtCredito = nullptr, *edtBanCob = nullptr, *edtAgenciaCob = nullptr;
    QPushButton *btnSegVia = nullptr, *btnFechar = nullptr, *btnAjuda = nullptr;

private:
    db::Database *db_;
    collection::TdmCobranca *cobranca_;
    LinhaTituloCliente linha_;
    int codCli_;
    QString nomeCliente_;
};

} // namespace tarvo::receivables
