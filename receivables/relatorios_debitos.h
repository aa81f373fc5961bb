#pragma once

// Three of the receivables debt reports: the debtors' ABC curve, the open loads and routes,
// and the titles by payment (analytic and synthetic), with their routines.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::receivables {

struct CabecalhoCurvaABC {
    QString empresa;
    QString filial;
    QString vendedor;
    QString dataBase;
    QDateTime emissao;
};
report::Document ImprimeCurvaABCDevedores(const db::RowSet &rows, const CabecalhoCurvaABC &cab);

// Kind of load of the open-loads report: @PTIPO.
enum class TipoRomaneio { Ambos = 0, Carga = 1, Cobranca = 2 };
struct CabecalhoRomEmAberto {
    QString empresa;
    QString periodoIni;
    QString periodoFim;
    TipoRomaneio tipo = TipoRomaneio::Ambos;
    QDateTime emissao;
};
report::Document ImprimeRomEmAberto(const db::RowSet &rows, const CabecalhoRomEmAberto &cab);

struct CabecalhoTitPorPagto {
    QString empresa;
    QString filial;
    QString vendedor;
    QString tipoDocto;
    QString periodoIni;
    QString periodoFim;
    bool sintetico = false;
    QDateTime emissao;
};
report::Document ImprimeTitPorPagto(const db::RowSet &rows, const CabecalhoTitPorPagto &cab);

void registerRelatoriosDebitosRoutines();

} // namespace tarvo::receivables
