#pragma once

// The receivable instalments of one customer (open, paid in a period or both), their totals,
// credit-limit figures and average delays, and the title's boleto flag toggle. Every read is
// of the current company: the lists, the paid total and the totals alike.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

enum class ModoTitulosCliente { Aberto, Liquidado, Ambos };

struct FiltroTitulosCliente {
    int empresa = 0;
    int codCli = 0;
    int codDiv = 0; // 0: every branch
    ModoTitulosCliente modo = ModoTitulosCliente::Aberto;
    QDate inicio, fim; // payment period of the paid part
};

struct LinhaTituloCliente {
    int codDiv = 0, titulo = 0, parcela = 0, bolid = 0, cpg = 0;
    int romId = 0, romIdCr = 0; // latest delivery load and collection route; 0 none
    QString tipo, serie, boleto, situacao, tipoLiq, numBolGrid;
    QDateTime data, dtVecto, dtPagto, dtVectoOrig;
    double vrPar = 0, vrPago = 0, vrSaldo = 0;
    QVariant parcTransp;
    int atraso = 0; // days late; 0 shows empty
};

// Instalments of the filter's mode, by due date; `hoje` measures the days late.
QList<LinhaTituloCliente> ConsultaTitulosCliente(db::Database &db, const FiltroTitulosCliente &f,
                                                 const QDate &hoje);

// Days from the due date to the payment date (today when unpaid); never negative.
int DiasAtraso(const QDateTime &vecto, const QDateTime &pagto, const QDate &hoje);

// Sum of VR_PAGO paid in the period (a null bound is left open).
double TotalLiquidadoCliente(db::Database &db, const FiltroTitulosCliente &f);

// The whole part of the mean of the days late over every row (rows without delay count); 0 for
// no rows.
int MediaDiasAtraso(const QList<LinhaTituloCliente> &linhas);

struct ConsCRCliente {
    int codCli = 0;
    double totalAberto = 0, totalVencidos = 0, totalNVencidos = 0;
    int qtdTitAberPerm = 0, qtdTitVencPerm = 0, qtdTitAberUtil = 0, qtdTitVencUtil = 0,
        qtdTitAberDisp = 0, qtdTitVencDisp = 0;
    double vlrLimCredPerm = 0, vlrLimCredDisp = 0;
    QString cpgDesc;
};

// Open, overdue and not-yet-due totals of the customer at `referencia` and its credit limit
// (TCLIENTES.CLIVLRLIMCRD) used by the open total; the customer's payment term (CPG).
ConsCRCliente SP_ERP_CONS_CR_CLIENTE(db::Database &db, int empresa, int codDiv,
                                     const QDate &referencia, int codCli);

struct TotAtrasoAbertoLiq {
    int aberto = 0, liquidado = 0;
};

// 'A': mean days late of the open instalments to `hoje`; 'L' and 'F': of the instalments paid
// from `inicio` to `fim` (null bounds open), to their payment dates.
TotAtrasoAbertoLiq PRC_ERP_TIT_TOT_ABERTO_LIQ(db::Database &db, int empresa, int codDiv, int codCli,
                                              const QDate &inicio, const QDate &fim, QChar situacao,
                                              const QDate &hoje);

// Toggles CR_TITULO.BOLETO ('S' ↔ 'N') of the row's title in the company, after the user's
// change right on "Titulos por cliente", with an audit row; a paid instalment is left alone.
// Returns the new flag, empty when nothing changed.
QString AlteraBoletoTitulo(db::Database &db, int empresa, int user, const QString &userName,
                           const LinhaTituloCliente &linha);

enum class CorTitulo { Preto, Azul, Vermelho };
// Unpaid: due today navy, due before now red; otherwise black.
CorTitulo CorLinhaTitulo(const LinhaTituloCliente &linha, const QDateTime &agora);

// "Data Inválida !" for a typed dd/mm/yy that is blank or no date.
QDate LeDataPeriodo(const QString &texto);

} // namespace tarvo::receivables
