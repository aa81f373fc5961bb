#pragma once

// The tax calculator report: for the products of chosen price lists, the taxes one unit bears
// when sold from a branch under one CFOP, state and treatment, as the tax calculator works them
// out.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV = QStringLiteral("0"); // the branch as text, "0" every one
    QString PCOD_LSTPRC;                    // "('1','2')"; "()" every active list
    QString PCOD_TRAT_FISC;                 // the treatment's code
    QString PCFOP;
    QString PUF;
};
// A row per active item (ATIVO not 'N') of the company's listed active price lists whose
// product has a fiscal line (CE_PRODUTOS_TRIB) for the CFOP and state: COD_LSTPRC,
// DESCRICAO_LISTA, COD_PROD (the display code), PRODUTO, UNID, CFOP, UF, VR_VENDA (the list's
// price), VR_COMPRA (the product's), ICMS_ST_VR_COMPRA (the treatment's), COD_EMP, COD_DIV,
// COD_TRAT_FISC, and the tax columns at 0 (VR_BCICMS, VR_ICMS, VR_BCST, VR_ST, VR_BCIPI, VR_IPI,
// VR_COFINS, VR_PIS, VR_FCP, VR_TOTAL); the rows of one list together, by list and description.
// The internal product code travels in COD_PROD_INTERNO. Every value is bound.
db::RowSet PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS(
    db::Database &db, const PRC_ERP_RELATORIO_CALCULADORA_IMPOSTOS_Args &a);

// Fills each row's tax columns by the tax calculator (invoicing::LeDadosCalculadoraImp and
// CalculaTributosCalculadora, the tax engine's calculator profile): one unit of the row's
// product from `filial` (0: none), on VR_COMPRA when the treatment says ICMS_ST_VR_COMPRA "S",
// else on VR_VENDA, the list price as the sale value. A product's tax data is read once, however
// many lists hold it. tipoCliente: 0 natural person, 1 legal; contribuinte: 0 yes, 1 no.
void PreencheTributosCalculadora(db::Database &db, db::RowSet &rows, int filial, int tipoCliente,
                                 int contribuinte);

struct CfopCalculadora {
    QString cfop, descricao, uf;
};
// The distinct CFOP and state of the company's fiscal lines with the CFOP's description, by CFOP.
QList<CfopCalculadora> CfopsCalculadora(db::Database &db, int empresa);

struct TratamentoCalculadora {
    int codigo = 0;
    QString descricao, icmsStVrCompra;
};
// The company's active treatments of the CFOP, by code.
QList<TratamentoCalculadora> TratamentosCalculadora(db::Database &db, int empresa,
                                                    const QString &cfop);

struct CabecalhoCalculadora {
    QString filial, cliente, tratamento, contribuinte, cfop;
    QDateTime emissao;
};

report::Document DesenhaCalculadoraImpostos(const db::RowSet &rows,
                                            const CabecalhoCalculadora &cab);

} // namespace tarvo::reports
