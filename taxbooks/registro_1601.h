#pragma once

// Record 1601 of the SPED Fiscal (sales received through electronic payment instruments): the
// card parcels settled in a period, the month's totals per payment institution and
// intermediary, and their store in NF_1601 with the parcels appended to NF_1601_DET as the
// run's audit trail. The window TfrmProcessamento1601 edits the totals between the two.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// Participant codes of record 1601: "F" + the institution's ID, "I" + the intermediary's.
QString CodigoParticipanteInstituicao(int id);
QString CodigoParticipanteIntermediario(int id);

// "mm/yyyy" of the period's start: the month every row of a run is stored under.
QString MesAno1601(const QDate &inicio);
// Throws Error "O período deve estar contido em um único mês" when the two dates fall in
// different months (or the end comes before the start).
void ExigeMesUnico1601(const QDate &inicio, const QDate &fim);

// Who runs the processing.
struct Operador1601 {
    int empresa = 0;
    int usuario = 0; // COD_USER, kept in the audit rows
    QString apelido; // APELIDO, kept in the stored rows
};

// A row of the working set: what NF_1601 holds. Totals are null while empty.
struct Linha1601 {
    int codEmp = 0;
    int codDiv = 0;
    QString mesAno;
    QString codPartIp;
    QString codPartIt;
    QVariant totVs, totIss, totOutros;
    QString usuarioProc;
    QDateTime dtHrProd;
    QString editado = QStringLiteral("N");
    QString codPartIpOrig;
    QString codPartItOrig;
    QVariant totVsOrig, totIssOrig, totOutrosOrig;
};

// The lookup lists of the window's cells: ID and RAZAO_SOCIAL, in ID order.
struct Participante1601 {
    int id = 0;
    QString razaoSocial;
};
QList<Participante1601> InstituicoesFinanceiras1601(db::Database &db);
QList<Participante1601> Intermediarios1601(db::Database &db);

// The settled card parcels of the period ('F', paid between the dates, through a payment form
// with an institution), of one branch (the receipt branch) or all (0), ordered by the title's
// date and the payment date. Columns: INSTITUICAO, INST, INTERMEDIARIO, INTER, COD_FIL, TITULO,
// SERIE, TIPO, VR_PAR, VR_PAGO, DT_VECTO, DATA, DT_PAGTO, COD_FPG, then PARCELA and
// DATA_PAGTO_LOTE. Throws Error "ERRO ao pesquisar Parcelas para Registro 1601!…" on failure.
db::RowSet PesquisaParcelas1601(db::Database &db, int empresa, int filial, const QDate &inicio,
                                const QDate &fim);

// The sum of the parcels' paid values (lbltot).
double TotalPagoParcelas1601(const db::RowSet &parcelas);

// The server's totals (PRC_ERP_CONS_1601) as working rows stamped with the operator and time.
// Throws Error "ERRO na pesquisa do Registro 1601!…" on failure.
QList<Linha1601> ConsultaTotais1601(db::Database &db, const Operador1601 &operador, int filial,
                                    const QDate &inicio, const QDate &fim, const QDateTime &agora);

// A row added by hand for the branch.
Linha1601 NovaLinha1601(const Operador1601 &operador, int filial, const QDate &inicio,
                        const QDateTime &agora);

// Leaving a cell of the working row: the institution and the intermediary get their prefix
// once and mark the row edited; a total differing from its original (as text) marks it.
void SaiInstituicao1601(Linha1601 &linha);
void SaiIntermediario1601(Linha1601 &linha);
enum class Total1601 { Vendas, Iss, Outros };
void SaiTotal1601(Linha1601 &linha, Total1601 total);

// Replaces the company's rows of the month (the branch's, or every branch's when 0) with the
// working rows and appends the parcels to NF_1601_DET, in one transaction. Requires the alter
// right of "Processamento"; refuses a period across months and two rows of one branch with
// the same institution and intermediary (naming them). Throws Error with the message to show
// ("Não foi possível excluir os dados processados! …", "ERRO ao gravar os registros!…").
void GravaDadosRegistro1601(db::Database &db, const Operador1601 &operador, int filial,
                            const QDate &inicio, const QDate &fim, const QList<Linha1601> &linhas,
                            const db::RowSet &parcelas);

// Per branch, institution and intermediary, the paid values of the company's invoice titles
// in the period as sales (TOTAL_VENDA) and of other titles as other operations (TOTAL_OUTROS);
// no ISS (TOTAL_ISS 0).
db::RowSet PRC_ERP_CONS_1601(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                             const QDate &PDT_FIM);

} // namespace tarvo::taxbooks
