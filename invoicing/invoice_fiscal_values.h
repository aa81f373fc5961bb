#pragma once

// The taxes of every item of an invoice draft and the invoice's totals: expense shares, ST
// retained earlier, IPI, own ICMS with reductions and list values, deferral, ICMS-ST, effective
// and relieved ICMS, taxable quantity, FCP, the destination state's share, PIS and COFINS,
// weights and the invoice total. This is the invoice item's profile; the manual, return and
// NF-e invoices reuse it. Nothing is written to the database.

#include "invoicing/invoice_draft.h"

#include <QString>

class QSqlRecord;

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

struct ParametrosNotaFiscal;

struct OpcoesValoresFiscaisNF {
    int filialNF = 0; // the branch whose NF_CFG_P (MICRO_EMP) applies
    bool calculaFcp = false;
    bool partilhaUfDestino = false;
    bool consumidorFinal = false;
    QString foraEstado; // "S" when the sale leaves the branch's state (FCP)
    // The keyed invoice: the header's freight (TIPO_CALC_FRETE 0, each item Round2 of its share)
    // and insurance (the last item taking the remainder) are shared over the items, the header
    // keeps its insurance and VR_NF counts it with IPI_DEVOL.
    bool notaDigitada = false;
    // The header's weights as typed, when neither blank nor 0, stand: the items add nothing.
    bool mantemPesosDigitados = false;
    // The keyed invoice's items carry the incentive tag: no item shares the header's accessory
    // expenses, which become what the items carry (their incentive amounts).
    bool incentivoItens = false;
    // The keyed invoice's party state: under the simplified regime an ST item takes the rate of
    // the product's tax line of that state (AtualizaAliqICMSLinhaTributaria).
    QString ufParticipante;
    // Rows the caller has just read, so that they are not read again; null: read here. The
    // treatment counts only when it is the header's COD_TRAT_FISC.
    const ParametrosNotaFiscal *parametrosNF = nullptr;
    const QSqlRecord *tratamento = nullptr; // NF_TRAT_FISC
};

// The item's ICMS := ALIQ_ICMS of the product's tax line (CE_PRODUTOS_TRIB) of the state and
// CFOP; false, the item unchanged, when there is none.
bool AtualizaAliqICMSLinhaTributaria(db::Database &db, int company, const QString &uf,
                                     int produto, const QString &cfop, RegistroNf &item);

// ST retained earlier, summed over the items (the invoice's additional information reads it).
struct STRetidoNF {
    double base = 0;
    double valor = 0;
};

// Computes the items' taxes and the header totals of `nf` (its header's COD_TRAT_FISC, CFOP,
// COD_CLI and DESP_ACESSOR; the items' columns of NF_LANC_ITEM). Fails as the destination rate
// readers do (silent abort after their message).
STRetidoNF CalculaValoresFiscaisNF(db::Database &db, RascunhoNf &nf,
                                   const OpcoesValoresFiscaisNF &opcoes);

} // namespace tarvo::invoicing
