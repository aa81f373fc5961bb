#pragma once

// What the sellers sold against their goals: the monthly seller report's routine and the
// processing of the goals for the handhelds.
//
// Sold is measured per goal, from the company's orders of the goal's seller and branch that
// are not cancelled, of the movement types the goal covers, dated (by order date or delivery
// date) within the goal's month and the period asked: their value (VR_PEDIDO), their items'
// quantity, their count, or the customers they reached. Maker and class goals count only the
// items of products of that maker or class (and merchandise group, for a per-merchandise goal),
// valued by the items' VR_TOTAL. Working days left = the goal's working days minus the days
// already run (never below 0); the daily objective is what is left of the goal over the days
// left (0 when reached or none left); the trend projects what was sold over the days run onto
// the month's working days.

#include "commissions/metas_vendas.h"

#include <QDate>
#include <QList>

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::commissions {

// SP_ERP_CONS_META_VENDEDOR: rows COD_DIV, FILIAL, NOME, DIAS_RESTANTES, MES, ANO, FATURADO,
// META, PERC_FAT, OBJ_DIARIO, TEND, per seller goal (VD_META_VENDEDOR) of the company whose
// month meets the period, ordered by branch, year, month and seller name. PCOD_DIV 0 and an
// empty PCOD_VEND list mean all (the list's code 0, "000-TODOS", too). PMETA: 0 value,
// 1 quantity, 2 orders, 3 buying customers; PDATA: 0 order date, 1 delivery date. With
// PHAB_VIS_SUP "S" only the sellers of the supervisors the user PCOD_USER sees.
struct SP_ERP_CONS_META_VENDEDOR_Params {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    QList<int> PCOD_VEND;
    int PMETA = 0;
    int PDATA = 0;
    int PDIAS_CORRIDOS = 0;
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
};
db::RowSet SP_ERP_CONS_META_VENDEDOR(db::Database &db, const SP_ERP_CONS_META_VENDEDOR_Params &p);

// The "% Faturado" of sold over goal, rounded to the cent; 0 for a goal of 0.
double PercentualFaturado(double faturado, double meta);

// The processing for the handhelds. Kind 0 seller, 1 seller and class, 2 seller and maker.
struct ProcessamentoMetaPda {
    int tipo = 0;
    int filial = 0;    // 0: all
    int vendedor = 0;  // 0: all
    int dimensao = 0;  // class or maker; 0: all
    QString mercadoria = QStringLiteral("000"); // "000": all
    QString mesAno;
    std::optional<int> diasCorridos;
};

// The window's checks ("Informe o Mês e Ano para o processamento da cópia de metas.",
// "Informação de Mês incorreta.", "Informe os dias corridos.", "Não há metas cadastradas com
// estes parâmetros!", "Informe a quantidade de dias úteis no cadastro das metas antes de
// processar!"), over the company's goals of the period.
std::optional<RecusaMeta> ValidaProcessamentoMetaPda(db::Database &db, int empresa,
                                                     const ProcessamentoMetaPda &p);

// The three routines: rewrite the VD_META_PDA rows of the goals the filters select (company,
// kind, period; branch, seller, class or maker when not 0; merchandise when not "000"), in one
// transaction, the position date being the server's. Return the rows written. With a job's
// control they tell their progress and stop (rolling back) at a cancel between goals.
int SP_PDA_PROCESSA_META_VENDEDOR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                  const QString &PMES_ANO, int PCOD_VEND, int PDIAS_CORRIDOS,
                                  const QDate &PDT_INICIAL, const QDate &PDT_FINAL,
                                  jobs::JobControl *controle = nullptr);
int PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QString &PMES_ANO, int PCOD_VEND, int PCOD_FABRIC,
                                          const QString &PCOD_MERC, int PDIAS_CORRIDOS,
                                          const QDate &PDT_INICIAL, const QDate &PDT_FINAL,
                                          jobs::JobControl *controle = nullptr);
int PRC_PDA_PROCESSA_META_VENDEDOR_CLASSE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QString &PMES_ANO, int PCOD_VEND,
                                          int PCOD_CLASSE, const QString &PCOD_MERC,
                                          int PDIAS_CORRIDOS, const QDate &PDT_INICIAL,
                                          const QDate &PDT_FINAL,
                                          jobs::JobControl *controle = nullptr);

// Checks, then runs the kind's routine as a job ("Processamento de Metas", with progress and
// cancel); throws tarvo::Error with the routine's failure or "Processamento de metas
// cancelado." when cancelled.
std::optional<RecusaMeta> ProcessaMetasPda(db::Database &db, int empresa,
                                           const ProcessamentoMetaPda &p);

} // namespace tarvo::commissions
