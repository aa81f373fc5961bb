#pragma once

// ":: Relatório Mensal - Vendedor ::": the rows of SP_ERP_CONS_META_VENDEDOR grouped by branch,
// year and month, each footer with the sums of goal, sold, daily objective and trend and the
// group's "% Faturado" (its sold total over its goal total).

#include "commissions/metas_vendas.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::commissions {

struct CabecalhoMetaMensal {
    QString periodo;  // "dd/mm/yyyy à dd/mm/yyyy"
    int meta = 0;     // 0 R$, 1 quantity, 2 orders, 3 buying customers
    QDateTime emissao;
};

// The "Análise em" text, the goal and the sold captions of the analysis.
QString AnaliseMetaMensal(int meta);

report::Document RelatorioMetaMensalVendedor(const db::RowSet &linhas,
                                             const CabecalhoMetaMensal &cabecalho);

// The monthly reports per seller and maker, class or product (the rows of
// commissions/metas_relatorios.h): grouped by branch, year and month, then by the dimension
// ("por" the maker, class or product: `porDimensao`) or by the seller, with the merchandise
// group as a further level for the merchandise routines' rows; each group footer sums sold,
// net weight and goal.
struct CabecalhoMetaMensalDimensao {
    TipoMetaVenda tipo = TipoMetaVenda::Fabricante;
    bool porDimensao = false;
    bool porMercadoria = false;
    int analise = 1; // 0 R$, 1 quantity
    QString filtro;  // the maker's or class's item text beside "Fabricante :" / "Classe :"
    QString periodo;
    QDateTime emissao;
};
// The report's title, as the Part names the ten layouts.
QString TituloMetaMensalDimensao(const CabecalhoMetaMensalDimensao &c);
report::Document RelatorioMetaMensalDimensao(db::RowSet linhas,
                                             const CabecalhoMetaMensalDimensao &cabecalho);

} // namespace tarvo::commissions
