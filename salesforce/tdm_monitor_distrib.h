#pragma once

// The distribution data module: the writers of the Palm tables a Palm handheld receives, each
// filling its table from a source's rows (salesforce/distribution/fontes_palm.h) and writing
// the file whole into the Palm folder. The program makes it once, on the main thread, after the
// main data module. The generation run sets the folder and calls the writers per handheld.
//
// The configuration table holds the device login and the transfer credentials: it is written
// owner-only inside the program's home folder, the sealed passwords opened only for the write.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QObject;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::sales {
class VerbaComercialVendedor;
} // namespace tarvo::sales

namespace tarvo::salesforce {

// The products a handheld receives of the source's rows, in order: with SINC_PROD_NEGZERADO
// 'N' none whose ESTOQUE is not above zero, and of consecutive rows of one product only the
// first.
QList<qsizetype> LinhasProdutosDistribuidas(const db::RowSet &fonte,
                                            const QString &sincProdNegZerado);
// CRED_CLI's records, one per customer in the order first met: each column the last non-null
// value the source gave (0 when none), CTRL_CRED the last row's or "N" when it is null.
QList<QVariantList> CreditoPorCliente(const db::RowSet &fonte);
// A quantity range's minimum as the handheld takes it: in thousandths when
// DESAB_CONF_PROM_CRIT_QTD is 'S'.
double QuantidadeMinimaPromocao(const QVariant &qtdMin, const QString &desabConfPromCritQtd);

class TdmMonitorDistrib {
    db::Database *db_;
    QString pasta_;
    QList<QByteArray> pedidos_;
    QList<QByteArray> itens_;
    bool historicoAberto_ = false;
    int itensHistorico_ = 0;

public:
    // The module on the program's connection (not owned).
    explicit TdmMonitorDistrib(db::Database &connection);
    TdmMonitorDistrib(const TdmMonitorDistrib &) = delete;
    TdmMonitorDistrib &operator=(const TdmMonitorDistrib &) = delete;

    db::Database &Connection() const { return *db_; }

    // The folder the tables are written into (DefineDiretorioPdbDistribuicao's).
    void DefinePasta(const QString &pasta) { pasta_ = pasta; }
    const QString &Pasta() const { return pasta_; }
    // The path of a table file in the folder.
    QString CaminhoTabela(const QString &arquivo) const;

    void GravaClasses(const db::RowSet &fonte);
    void GravaCidades(const db::RowSet &fonte);
    void GravaCondPagto(const db::RowSet &fonte);
    // `habVlrCompra`: the handheld's HABVLRCOMPRA; other than 'S' sends 0 as purchase value.
    void GravaProdutos(const db::RowSet &fonte, const QString &sincProdNegZerado,
                       const QString &habVlrCompra);
    void GravaAliquotas(const db::RowSet &fonte);
    void GravaTratamentoFiscal(const db::RowSet &fonte);
    void GravaClientes(const db::RowSet &fonte);
    void GravaRoteiroVisita(const db::RowSet &fonte);
    void GravaListaPrecoProdutos(const db::RowSet &fonte);
    void GravaPrecoPorQuantidade(const db::RowSet &fonte, const QString &desabConfPromCritQtd);
    void GravaCreditoClientes(const db::RowSet &fonte);
    // The statement rows with the running balance `verba` adds up; no row when
    // `tipoCompVerba` is not 0 and CONSIDERA_VERBA_COMERCIAL_AFV is other than "N".
    void GravaVerbaComercial(const db::RowSet &extrato, sales::VerbaComercialVendedor &verba,
                             int tipoCompVerba, const QString &consideraVerbaComercialAfv);
    void GravaPosicaoFinanceira(const db::RowSet &fonte);
    void GravaSincAuto(const db::RowSet &fonte);
    // The handheld's one configuration record; owner-only.
    void GravaConfig(const db::RowSet &fonte);

    // The order history: both tables emptied once, the orders of each customer added with
    // their items (one read for a customer's orders), both files written when it is closed.
    void AbreHistoricoPedidos();
    void GravaPedidos(const db::RowSet &pedidos);
    void GravaItensPedido(const db::RowSet &itens);
    void FechaHistoricoPedidos();
    // Items added since the history was opened.
    int ItensHistorico() const { return itensHistorico_; }
};

TdmMonitorDistrib &CriaDmMonitorDistrib(db::Database &connection, QObject &owner);
TdmMonitorDistrib *dmMonitorDistrib(const QObject &owner);

} // namespace tarvo::salesforce
