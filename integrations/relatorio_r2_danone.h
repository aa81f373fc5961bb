#pragma once

// The Danone R2 report: per product class, a seller's (or every seller's) goal of the month
// (VD_METAS_DANONE) against what the branch's finalised orders of the period realised, with
// the month's projection, the daily value still needed and the day counts; printed or written
// as a workbook of one sheet for all sellers and one per seller.

#include "framework/core/xlsx_writer.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct LinhaR2Danone {
    int codClasses = 0;
    QString classe;
    double metaRs = 0;
    double realizado = 0;
    double percAtingido = 0;
    double rsTendencia = 0;
    double percTendencia = 0;
    double rafDiario = 0;
    // The same on every row.
    double velocidade = 0;
    int diasDecorridos = 0;
    int diasUteis = 0;
    int diasRestantes = 0;
    QString nomeVend;
};

struct PRC_ERP_R2_DANONE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PVENDEDOR = 0; // 0: every seller
    QDate PDT_INI;
    QDate PDT_FIM;
    int PDCORRIDOS = 0; // the elapsed working days
};

// The classes with a goal or a sale, by code. Working days are Monday to Friday of the end
// date's month; the speed is the elapsed share of them in percent; the projection is the
// realised value over the elapsed days times the working days; the daily need is what is left
// of the goal over the remaining days (0 when reached or no day remains). A goal of 0 gives 0 %.
QList<LinhaR2Danone> PRC_ERP_R2_DANONE(db::Database &db, const PRC_ERP_R2_DANONE_Args &a);

struct TotalR2Danone {
    double metaRs = 0;
    double realizado = 0;
    double percAtingido = 0; // sum realised / (sum goal / 100); 0 without a goal
    double rsTendencia = 0;
    double percTendencia = 0; // sum projection / (sum goal / 100)
    double rafDiario = 0;
};
TotalR2Danone TotalR2(const QList<LinhaR2Danone> &linhas);

// The filters' checks: "Data final menor que inicial", "Selecione pelo menos uma Filial!",
// "Informe os dias corridos."; nullopt when they pass.
std::optional<QString> ConfereR2Danone(const QDate &inicio, const QDate &fim,
                                       std::optional<int> filial, const QString &diasCorridos);

struct CabecalhoR2Danone {
    QString distribuidor; // the company's name
    QDate hoje;           // the database server's day
};

// The sheets: "Relatório R2 - Total Geral" for every seller, then "Relatório R2 - " + the
// seller's name for each active seller with orders in the period whose result has rows.
QList<XlsxWriter> PlanilhasR2Danone(db::Database &db, const PRC_ERP_R2_DANONE_Args &a,
                                    const CabecalhoR2Danone &cabecalho);

struct CabecalhoImpressaoR2 {
    QString empresa;
    QDate inicio;
    QDate fim;
    QDateTime emissao;
};

// The printed report: A4 portrait, the standard header with the period, speed and day counts,
// a line per class and the totals, whose percentages come from the sums as in the workbook.
report::Document DesenhaR2Danone(const QList<LinhaR2Danone> &linhas,
                                 const CabecalhoImpressaoR2 &cabecalho);

} // namespace tarvo::integrations
