#pragma once

// What the NF-e document writers read besides the source row: the NF-e data module (branch
// parameters, installation status, authorised downloaders), the shared NF-e values, the
// company, and the side results opened once per invoice.

#include "framework/db/row_set.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_source_row.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

namespace tarvo::nfe {

class LogEtapaNFe;
class TdmNFe;
struct ValoresNFe;

// Makes the NFE_PARAMETROS row of the branch the current row of adodts_NFEParametros (empty
// when the branch is not set up for NF-e) and reopens adodtsAutorizacao.
void CarregaParametrosNFe(TdmNFe &dm, int branch);

// The text without accents (FN_NFE_RETIRARACENTOS), without apostrophes, trimmed.
QString RetiraAcentosNFe(TdmNFe &dm, const QString &text);

class ContextoGeracaoNFe {
public:
    ContextoGeracaoNFe(TdmNFe &dm, ValoresNFe &valores, int empresa);

    TdmNFe &dm;
    ValoresNFe &valores;
    int empresa;
    LinhaNFe linha;
    QString verProc;
    // The step's log, for what a writer leaves out of a document; none outside a run.
    LogEtapaNFe *log = nullptr;

    // Opened per invoice: returned invoices (identification and ide), fiscal coupons (the run),
    // instalments (GravaDadosFaturaNFe).
    db::RowSet devolucoes;
    db::RowSet cupons;
    db::RowSet parcelas;

    // A run reads these for all the invoices of a page at once; an invoice not there is read
    // on its own.
    QMap<LeituraNotas, QHash<qint64, db::RowSet>> daPagina;
    std::optional<db::RowSet> lidaNaPagina(LeituraNotas leitura, qint64 codLanc) const;
    // The contingency state the page's identifications are recorded under; unset, it is read
    // anew for each invoice.
    std::optional<bool> contingencia;
    // While a run generates a page, each invoice's additional data and instalment texts wait
    // here and are written with the page's situations, by GravaTextosDaPaginaNFe; otherwise
    // each is written as it is made.
    struct TextosNota {
        QString adicionais;
        QString fatura;
    };
    bool textosNaPagina = false;
    QHash<qint64, TextosNota> textosDaPagina;

    // Trimmed column of the current NFE_PARAMETROS row; empty when there is none.
    QString parametro(const QString &column) const;
    QDateTime parametroDataHora(const QString &column) const;
    // Trimmed column of the NFE_STATUS row.
    QString status(const QString &column) const;

    // The server's date (DataServidor), read once per context.
    QDate dataServidor();
    // Whether the server's date is on or after the parameter date. An empty date counts as
    // the earliest when `vazioVale` is set, else as not yet reached.
    bool apartirDe(const QString &parameterColumn, bool vazioVale);
    void fixaDataServidor(const QDate &date) { dataServidor_ = date; }

    // The customer's order number from the order's note (NumeroPedidoClienteObs), read once
    // per invoice: the invoice's COD_LANC and COD_DIV with the number.
    struct PedidoDaObservacao {
        qint64 lanc = 0;
        qint64 divisao = 0;
        QString numero;
    };
    std::optional<PedidoDaObservacao> pedidoDaObservacao;
    // The medicine batches of every item of one invoice (its branch and COD_LANC), by ITEM,
    // read at the invoice's first item.
    struct LotesMedicamentoNF {
        int filial = 0;
        qint64 lanc = 0;
        QMap<qint64, db::RowSet> porItem;
    };
    std::optional<LotesMedicamentoNF> lotesMedicamento;

private:
    std::optional<QDate> dataServidor_;
};

} // namespace tarvo::nfe
