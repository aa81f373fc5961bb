#pragma once

// The NF-e cancellation data module: the datasets and stored procedures with which the
// cancellation of an authorised NF-e undoes, inside its one transaction, what the invoice did to
// stock and receivables, and the three reversal routines it calls. Every dataset works on the
// NF-e data module's connection.
//
// The routines show no messages and open no transaction: statements join the caller's, and a
// failure raises to it, which rolls back (rows already written go with the rollback).

#include "framework/db/dataset.h"

#include <QString>
#include <QStringList>


class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::receivables {
class Tdm_crp;
}

namespace tarvo::nfe {

class TdmNFe;

class TUdm_CancelamentoNFe {
public:
    // On the NF-e module's connection; the sales module gives the order's own instalments and
    // the receivables module its parameters and boleto message. None is owned.
    TUdm_CancelamentoNFe(TdmNFe &nfe, sales::Tdm_venda &venda, receivables::Tdm_crp &crp);
    ~TUdm_CancelamentoNFe();
    TUdm_CancelamentoNFe(const TUdm_CancelamentoNFe &) = delete;
    TUdm_CancelamentoNFe &operator=(const TUdm_CancelamentoNFe &) = delete;

    db::Database &adoconn() const;

    // Reads the sales and receivables parameter rows (tb_VD_Param, adodts_CRParametros) once.
    void DataModuleCreate();

    // One product back into ('E') or out of ('S') stock (stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE).
    void AlteraEstoqueProdutoCancelamento(int company, int branch, int product, const QString &unit,
                                          const QString &movementType, double quantity,
                                          const QString &history, const QString &user,
                                          const QString &postingKind);

    // Re-creates the receivable forecast of the order (one PV_PEDIDO row current in `pedido`):
    // the "PD" title numbered after the order and its instalments, by the payment term's plan
    // (read into `cpg` and its detail `cpgItens`) or the order's own. The caller has opened
    // tbCliente on the order's customer.
    void RecriaTituloReceberPedido(db::Dataset &pedido, db::Dataset &cpg, db::Dataset &cpgItens);

    // Makes the commission of the title and its instalments add up to the order's: with a total
    // percentage of 100 the difference goes to that instalment; otherwise the title's commission
    // and commission base become the sums over its instalments. Nothing when the order's
    // commission is 0 or already equals the instalments'.
    void AjustaComissaoTituloCancelamento(int company, int branch, int title, int instalment,
                                          const QString &series, const QString &titleType,
                                          double orderCommission, double instalmentsCommission,
                                          double totalPercentage);

    db::Dataset tb_cfo;
    // Free queries whose SQL the code sets.
    db::Dataset s_geral;
    db::Dataset adoqrySelect;
    db::Dataset AdoQryAux;
    db::Dataset AdoQryGeral;
    db::Dataset adoqryInsertReceber;

    db::Dataset tbPedido;  // PV_PEDIDO, narrowed by the caller
    db::Dataset tb_cpg;    // TCPG
    db::Dataset tb_cpg_it; // TCPG_ITENS, detail of tb_cpg on COD_EMP;COD_PAGTO
    db::Dataset adodts_CRParametros;
    db::Dataset tb_VD_Param;
    db::Dataset tbCliente; // TCLIENTES, narrowed by the caller
    db::Dataset tbMovim;   // CE_MOVIM
    db::Dataset tbmvitem;  // CE_MOVIM_ITEM, detail of tbMovim on COD_EMP;LANC

private:
    int mainCompany() const;

    TdmNFe &nfe_;
    sales::Tdm_venda &venda_;
    receivables::Tdm_crp &crp_;
};

// Makes the program's module and keeps it with `owner` (the main window), which destroys it;
// DataModuleCreate has run. Until the receivables data module is built, the module reads the
// receivables parameters through a Tdm_crp of its own on `mainConnection`.
TUdm_CancelamentoNFe &CriaDmCancelamentoNFe(QObject &owner, TdmNFe &nfe, sales::Tdm_venda &venda,
                                            db::Database &mainConnection);
// The module kept by `owner`; nullptr before it is made.
TUdm_CancelamentoNFe *dmCancelamentoNFe(const QObject &owner);

} // namespace tarvo::nfe
