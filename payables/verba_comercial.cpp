/*
 * Keeps a ledger per seller in VD_VBEXTRATO, where entries of type E and S add up on top of the
 * value of the seller's last F entry, the closing. The current balance is summed afresh from that
 * closing onwards. Closing takes two steps: PesquisaFechamentoVerba proposes the amounts and
 * GravaFechamentoVerba posts them, unless the ledger has grown in between. The parameters, events,
 * manual entries and deductions around the ledger are saved here too. Work handed to
 * db::runWithRetries may run more than once, so it has to be repeatable from its start.
 */
#include "payables/verba_comercial.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// NULL and 0 both stand for "no event set", and callers get a single form for it, a null QVariant.
QVariant nuloSeZero(const QVariant &v)
{
    return v.isNull() || v.toInt() == 0 ? QVariant() : v;
}

// A null value becomes 0, and a sum that comes back as 0.30000000000000004 becomes 0.30.
double centavos(const QVariant &v)
{
    return ArredondaValor(v.toDouble(), 2);
}

} // namespace

ParametrosVerba LeParametrosVerba(db::Database &db, int company)
{
    ParametrosVerba p;
    QSqlQuery q = db.exec(
        u"SELECT COD_EVTO_COMP_PEDVDA, COD_EVTO_EST_COMP_PEDVDA, COD_EVTO_COMP_DEVOL_PEDVDA,"
        " COD_EVTO_EST_COMP_DEVOL_PEDVDA, COD_EVTO_COMP_DED_TP_MOVTO, COD_EVTO_EST_DED_TP_MOVTO,"
        " COD_FECHTO_VBCOMERCIAL, VLRVENDA_VLRMINIMO, TIPO_COMP_VERBA, VB_NEG_CONTAB_CTA_VB,"
        " COD_REAB_FECHTO_VBCOMERCIAL, DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL"
        " FROM VD_VBPARAM WHERE COD_EMP = ?"_s,
        {company});
    if (!q.next())
        return p;
    p.existe = true;
    p.COD_EVTO_COMP_PEDVDA = nuloSeZero(q.value(0));
    p.COD_EVTO_EST_COMP_PEDVDA = nuloSeZero(q.value(1));
    p.COD_EVTO_COMP_DEVOL_PEDVDA = nuloSeZero(q.value(2));
    p.COD_EVTO_EST_COMP_DEVOL_PEDVDA = nuloSeZero(q.value(3));
    p.COD_EVTO_COMP_DED_TP_MOVTO = nuloSeZero(q.value(4));
    p.COD_EVTO_EST_DED_TP_MOVTO = nuloSeZero(q.value(5));
    p.COD_FECHTO_VBCOMERCIAL = nuloSeZero(q.value(6));
    p.VLRVENDA_VLRMINIMO = q.value(7).toString().trimmed();
    p.TIPO_COMP_VERBA = q.value(8).toInt();
    p.VB_NEG_CONTAB_CTA_VB = q.value(9).toString().trimmed();
    p.COD_REAB_FECHTO_VBCOMERCIAL = nuloSeZero(q.value(10));
    p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL = db::toDate(q.value(11));
    return p;
}

void GravaParametrosVerba(db::Database &db, int company, const ParametrosVerba &p)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The row is locked before TIPO_COMP_VERBA is read, so another save cannot change it
        // between this read and the write.
        QSqlQuery atual = db::lockRows(
            db, u"SELECT TIPO_COMP_VERBA FROM VD_VBPARAM WHERE COD_EMP = ?"_s, {company});
        const bool existe = atual.next();
        // Entries already split into accounts cannot be read again as one total.
        const int tipo = existe && atual.value(0).toInt() == 1 ? 1 : p.TIPO_COMP_VERBA;
        // Both statements below bind this one list, so their columns must stay in this order. The
        // company is last because it is the WHERE value of the UPDATE and the last column of the
        // INSERT. A stored type 1 wins over whatever p brings, and VB_NEG_CONTAB_CTA_VB can be 'S'
        // only with type 1.
        const QVariantList valores{
            p.COD_EVTO_COMP_PEDVDA,
            p.COD_EVTO_EST_COMP_PEDVDA,
            p.COD_EVTO_COMP_DEVOL_PEDVDA,
            p.COD_EVTO_EST_COMP_DEVOL_PEDVDA,
            p.COD_EVTO_COMP_DED_TP_MOVTO,
            p.COD_EVTO_EST_DED_TP_MOVTO,
            p.COD_FECHTO_VBCOMERCIAL,
            p.COD_REAB_FECHTO_VBCOMERCIAL,
            p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL.isValid()
                ? QVariant(p.DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL)
                : QVariant(),
            p.VLRVENDA_VLRMINIMO.isEmpty() ? u"0"_s : p.VLRVENDA_VLRMINIMO.left(1),
            tipo,
            tipo == 1 && p.VB_NEG_CONTAB_CTA_VB == u"S"_s ? u"S"_s : u"N"_s,
            company};
        db.exec(existe ? u"UPDATE VD_VBPARAM SET COD_EVTO_COMP_PEDVDA = ?,"
                         " COD_EVTO_EST_COMP_PEDVDA = ?, COD_EVTO_COMP_DEVOL_PEDVDA = ?,"
                         " COD_EVTO_EST_COMP_DEVOL_PEDVDA = ?, COD_EVTO_COMP_DED_TP_MOVTO = ?,"
                         " COD_EVTO_EST_DED_TP_MOVTO = ?, COD_FECHTO_VBCOMERCIAL = ?,"
                         " COD_REAB_FECHTO_VBCOMERCIAL = ?, DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL = ?,"
                         " VLRVENDA_VLRMINIMO = ?, TIPO_COMP_VERBA = ?, VB_NEG_CONTAB_CTA_VB = ?"
                         " WHERE COD_EMP = ?"_s
                       : u"INSERT INTO VD_VBPARAM (COD_EVTO_COMP_PEDVDA, COD_EVTO_EST_COMP_PEDVDA,"
                         " COD_EVTO_COMP_DEVOL_PEDVDA, COD_EVTO_EST_COMP_DEVOL_PEDVDA,"
                         " COD_EVTO_COMP_DED_TP_MOVTO, COD_EVTO_EST_DED_TP_MOVTO,"
                         " COD_FECHTO_VBCOMERCIAL, COD_REAB_FECHTO_VBCOMERCIAL,"
                         " DT_ULT_FECHTO_GLOBAL_VBCOMERCIAL, VLRVENDA_VLRMINIMO, TIPO_COMP_VERBA,"
                         " VB_NEG_CONTAB_CTA_VB, COD_EMP)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                valores);
        tx.commit();
    });
}

// Acts only for a company that has neither an event nor a parameter row; either one makes the call
// do nothing, so a setup already begun is not overwritten.
void CadastraVerbaBasica(db::Database &db, int company)
{
    const bool temEventos =
        !db.scalar(u"SELECT 1 FROM VD_VBEVENTO WHERE COD_EMP = ? LIMIT 1"_s, {company}).isNull();
    if (temEventos || LeParametrosVerba(db, company).existe)
        return;
    const int credito = GravaEventoVerba(
        db, company, {.descricao = u"CRÉDITO DE VERBA"_s, .tipo = u"E"_s,
                      .historico = u"CRÉDITO NA VERBA COMERCIAL"_s});
    const int debito = GravaEventoVerba(
        db, company, {.descricao = u"DÉBITO DE VERBA"_s, .tipo = u"S"_s,
                      .historico = u"DÉBITO NA VERBA COMERCIAL"_s});
    const int fechamento = GravaEventoVerba(
        db, company, {.descricao = u"FECHAMENTO DE VERBA"_s, .tipo = u"F"_s,
                      .historico = u"FECHAMENTO DA VERBA COMERCIAL"_s});
    ParametrosVerba p;
    // The parameters come in pairs with opposite events: COD_EVTO_COMP_PEDVDA takes the credit and
    // COD_EVTO_EST_COMP_PEDVDA the debit, while in the DEVOL and DED pairs the EST one takes the
    // credit.
    p.COD_EVTO_COMP_PEDVDA = p.COD_EVTO_EST_COMP_DEVOL_PEDVDA = p.COD_EVTO_EST_DED_TP_MOVTO =
        credito;
    p.COD_EVTO_EST_COMP_PEDVDA = p.COD_EVTO_COMP_DEVOL_PEDVDA = p.COD_EVTO_COMP_DED_TP_MOVTO =
        debito;
    p.COD_FECHTO_VBCOMERCIAL = fechamento;
    p.VLRVENDA_VLRMINIMO = u"0"_s;
    GravaParametrosVerba(db, company, p);
}

// An empty result means that the company has no such event, and the methods that post entries
// raise an error on it. Trimming lets callers compare with a single letter.
QString TipoEventoVerba(db::Database &db, int company, int event)
{
    return db
        .scalar(u"SELECT TIPO FROM VD_VBEVENTO WHERE COD_EMP = ? AND COD_EVTO = ?"_s,
                {company, event})
        .toString()
        .trimmed();
}

// MAX over no rows is NULL and reads as 0. A seller never closed thus gets 0, and the condition
// SEQ > 0 takes in the ledger from its start.
int UltimoFechamentoVerba(db::Database &db, int company, int seller)
{
    return db
        .scalar(u"SELECT MAX(SEQ) FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_VEND = ? AND"
                " TIPO = 'F'"_s,
                {company, seller})
        .toInt();
}

// Counts entries of every type and status, so GravaFechamentoVerba notices any insertion by
// comparing this number with the one seen earlier.
int UltimoLancamentoVerba(db::Database &db, int company, int seller)
{
    return db
        .scalar(u"SELECT MAX(SEQ) FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                {company, seller})
        .toInt();
}

// Gives one row per day with movements after the last closing. The closing's value goes into
// VLR_SALDO of the first row only, so adding up that column counts it once: a closing of 500, then
// 120 in on one day and 70 out on the next, gives 500 / 120 / 0 and 0 / 0 / -70.
db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    const int fechamento = UltimoFechamentoVerba(db, PCOD_EMP, PCOD_VEND);
    db::RowSet result;
    result.columns << u"VLR_SALDO"_s << u"VLR_ENTRADA"_s << u"VLR_SAIDA"_s << u"DATA"_s;
    double saldoAnterior = 0;
    QDate diaFechamento;
    if (fechamento > 0) {
        // SEQ is numbered per company, not per seller, so company and SEQ are enough to find the
        // closing.
        QSqlQuery f = db.exec(u"SELECT VLR_MOVTO, DATA FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                              " SEQ = ?"_s,
                              {PCOD_EMP, fechamento});
        if (f.next()) {
            saldoAnterior = centavos(f.value(0));
            diaFechamento = db::toDate(f.value(1));
        }
    }
    // Movements only: a closing entry of the period is the one carried on the first row.
    QSqlQuery q = db.exec(
        u"SELECT DATA, COALESCE(SUM(CASE WHEN TIPO = 'E' THEN VLR_MOVTO ELSE 0 END), 0),"
        " COALESCE(SUM(CASE WHEN TIPO = 'S' THEN VLR_MOVTO ELSE 0 END), 0)"
        " FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_VEND = ? AND SEQ > ? AND"
        " COALESCE(STATUS, '0') <> 'C' AND TIPO <> 'F' GROUP BY DATA ORDER BY DATA"_s,
        {PCOD_EMP, PCOD_VEND, fechamento});
    // Entries with STATUS 'C' have been left out by the query. A NULL status is read as '0' there,
    // because NULL <> 'C' is not true and would drop the entry.
    while (q.next())
        result.rows << QVariantList{result.rows.isEmpty() ? saldoAnterior : 0.0,
                                    centavos(q.value(1)), centavos(q.value(2)),
                                    QDateTime(db::toDate(q.value(0)), QTime(0, 0))};
    // With a closing but no movement since, the balance still needs a row to travel in, dated on
    // the closing day. With neither, the set stays empty.
    if (result.rows.isEmpty() && fechamento > 0)
        result.rows << QVariantList{saldoAnterior, 0.0, 0.0,
                                    QDateTime(diaFechamento, QTime(0, 0))};
    return result;
}

// VLR_SAIDA is added, not subtracted, because an output carries its own minus sign, as
// SP_ERP_VBFECHTO_FINALIZACAO writes it: 500 + 120 + (-70) = 550. Without rows the balance is 0.
double SaldoVerbaVendedor(db::Database &db, int company, int seller)
{
    const db::RowSet rows = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, company, seller);
    double saldo = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
        saldo += rows.value(i, u"VLR_SALDO"_s).toDouble() +
                 rows.value(i, u"VLR_ENTRADA"_s).toDouble() +
                 rows.value(i, u"VLR_SAIDA"_s).toDouble();
    return ArredondaValor(saldo, 2);
}

// Posts one entry of a closing, dated by the server's clock. An amount of 80 is stored as -80 for
// an event of type S and as 80 for the others; with type F it becomes the opening balance of the
// next period.
void SP_ERP_VBFECHTO_FINALIZACAO(db::Database &db, int PCOD_EMP, int PCOD_EVTO, int PCOD_VEND,
                                 double PVLR_MOVTO)
{
    db::Transaction tx(db);
    const QString tipo = TipoEventoVerba(db, PCOD_EMP, PCOD_EVTO);
    if (tipo.isEmpty())
        throw Error(u"Evento %1 da verba comercial não cadastrado."_s.arg(PCOD_EVTO));
    const double valor = ArredondaValor(tipo == u"S"_s ? -PVLR_MOVTO : PVLR_MOVTO, 2);
    const QString historico =
        db.scalar(u"SELECT HISTORICO FROM VD_VBEVENTO WHERE COD_EMP = ? AND COD_EVTO = ?"_s,
                  {PCOD_EMP, PCOD_EVTO})
            .toString();
    const int seq = app::ProximoCodigoEmpresa(db, u"SEQ"_s, u"VD_VBEXTRATO"_s, PCOD_EMP);
    const QDateTime agora = db.serverDateTime();
    // ORIGEM '0' marks the entry as automatic, and RecusaLancamentoAutomatico later refuses
    // changes to it. DATA holds the day alone, so that the summary can group by it; the time goes
    // into DT_HR_INC.
    db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
            " ORIGEM, VLR_MOVTO, OBS, DT_HR_INC) VALUES (?, ?, ?, ?, ?, ?, '0', '0', ?, ?, ?)"_s,
            {PCOD_EMP, seq, PCOD_VEND, PCOD_EVTO, tipo, agora.date(), valor,
             historico.left(100), agora});
    tx.commit();
}

// The limit is SEQ >= the last closing, where the summary uses >: the closing itself is listed
// here as 'Fechto', while the summary carries it as the opening balance. Entries of the same day
// from before the closing do not appear.
db::RowSet LancamentosDiaVerba(db::Database &db, int company, int seller, const QDate &dia)
{
    QSqlQuery q = db.exec(
        u"SELECT CASE TIPO WHEN 'E' THEN 'Entrada' WHEN 'S' THEN 'Saída' ELSE 'Fechto' END"
        " AS TIPO_NAME, CASE STATUS WHEN '1' THEN 'Utilizado' ELSE 'Aberto' END AS STATUS_NAME,"
        " CASE ORIGEM WHEN '1' THEN 'Manual' ELSE 'Automático' END AS ORIGEM_NAME, VLR_MOVTO,"
        " NUM_DOC, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO, COD_MOV, ITEM, COD_PROD"
        " FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_VEND = ? AND DATA = ? AND SEQ >= ?"
        " ORDER BY SEQ"_s,
        {company, seller, dia, UltimoFechamentoVerba(db, company, seller)});
    return db::RowSet::fromQuery(q);
}

// ------------------------------------------------------------------ closing

PesquisaFechamento PesquisaFechamentoVerba(db::Database &db, int company, int seller)
{
    // The closing shares out one total balance, so it is refused for type 1, where the allowance
    // is composed by percentages per account.
    if (LeParametrosVerba(db, company).TIPO_COMP_VERBA == 1)
        throw Error(u"Fechamento não pode ser executado, quando a tipo\nde composição da verba"
                    " for Percentual por Contas!\nOperação cancelada."_s);
    PesquisaFechamento r;
    QSqlQuery q = db.exec(u"SELECT PERC_RETORNO_EMPRESA, PERC_RETORNO_VENDEDOR,"
                          " PERC_RETORNO_INADIMPL, PERC_RETORNO_VENDAS FROM VD_VENDEDOR"
                          " WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                          {company, seller});
    const bool achou = q.next();
    // The last SEQ is read before the balance. An entry arriving between the two then makes the
    // save refuse; read the other way round, it would be in the SEQ but not in the balance, and
    // the save would accept outdated amounts.
    r.ultimoSeq = UltimoLancamentoVerba(db, company, seller);
    r.dias = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, company, seller);
    r.saldoAtual = SaldoVerbaVendedor(db, company, seller);
    r.saldoAnterior = centavos(r.dias.value(0, u"VLR_SALDO"_s));
    // Column i of the SELECT fills slot i, so the column order matters. 40 % of a balance of
    // 550,00 gives 220,00. Each share is rounded by itself, so their sum can differ from the
    // balance by a cent or so. A seller not found gets 0 in each slot.
    for (int i = 0; i < kParcelasFechamento; ++i) {
        r.percentuais[i] = achou ? q.value(i).toDouble() : 0.0;
        r.valores[i] = ArredondaValor(r.percentuais[i] * r.saldoAtual / 100, 2);
    }
    return r;
}

// Type F and the Verba slot belong together in both directions: an F entry marks where a new
// period starts, so no other slot may post one. An empty result means accepted.
QString ValidaOcorrenciaFechamento(ParcelaFechamento parcela, const QString &tipoEvento)
{
    const bool fechamento = tipoEvento.trimmed() == u"F"_s;
    if (parcela != ParcelaFechamento::Verba && fechamento)
        return u"Evento permitido somente para o campo Verba"_s;
    if (parcela == ParcelaFechamento::Verba && !fechamento)
        return u"O tipo do extrato não pode ser diferente do Fechamento"_s;
    return {};
}

void GravaFechamentoVerba(db::Database &db, int company, int seller, int ultimoSeq,
                          const std::array<OcorrenciaFechamento, kParcelasFechamento> &ocorrencias)
{
    // An event of 0 marks a slot that is not used. If all are 0 nothing would be posted, so that
    // is refused before a transaction is opened.
    bool alguma = false;
    for (const OcorrenciaFechamento &o : ocorrencias)
        alguma = alguma || o.evento != 0;
    if (!alguma)
        throw Error(u"É obrigatório informar a ocorrência da Verba"_s);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Postings of this seller wait here, or have committed: the last SEQ is final.
        db::lockRows(db, u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                     {company, seller});
        // If the search ended at SEQ 57 and an entry 58 has been posted since, the amounts rest on
        // an old balance. The error leaves the block without a commit, so nothing of the closing
        // is kept.
        if (UltimoLancamentoVerba(db, company, seller) != ultimoSeq)
            throw Error(u"O extrato do vendedor recebeu lançamentos depois da pesquisa."
                        " Pesquise novamente antes de salvar o fechamento."_s);
        // The array order is the posting order and so decides the SEQ: a slot after the F entry
        // counts as a movement of the new period, a slot before it belongs to the closed one.
        for (const OcorrenciaFechamento &o : ocorrencias)
            if (o.evento != 0)
                SP_ERP_VBFECHTO_FINALIZACAO(db, company, o.evento, seller, o.valor);
        tx.commit();
    });
}

// ------------------------------------------------------------------ manual entries

QString SistemaVerbaComercial()
{
    return u"Verba Comercial"_s;
}

// An empty result means that the change is allowed. Only origin '0' is refused; '1', which manual
// entries are given, passes.
QString RecusaLancamentoAutomatico(const QString &origem, bool exclusao)
{
    if (origem.trimmed() != u"0"_s)
        return {};
    return exclusao ? u"Exclusão não permitida, gerado pelo processamento Automático"_s
                    : u"Alteração não permitida, gerado pelo processamento Automático"_s;
}

namespace {

void exigeLancamento(const LancamentoManualVerba &l)
{
    // falta throws, so the checks stop at the first field that fails and the user sees one message
    // at a time.
    const auto falta = [](const QString &rotulo) {
        throw Error(rotulo + u" deve ser preenchido(a) !"_s);
    };
    if (l.evento <= 0)
        falta(u"Evento"_s);
    if (l.vendedor <= 0)
        falta(u"Vendedor"_s);
    if (!l.data.isValid())
        falta(u"Data"_s);
    if (l.status != u"0"_s && l.status != u"1"_s)
        falta(u"Status"_s);
    // Only an absent amount counts as missing; an amount of zero is accepted.
    if (!l.valor)
        falta(u"Valor do Movimento"_s);
    // The nine digits include the two decimals, so 9.999.999,99 still passes and 10.000.000,00
    // does not, with either sign.
    if (std::abs(*l.valor) >= 10000000.0)
        throw Error(u"Valor do Movimento: no máximo 9 dígitos."_s);
    if (l.obs.trimmed().size() > 100)
        throw Error(u"OBS: no máximo 100 caracteres."_s);
}

// The entry's origin, locked for the save; raises when it is gone or automatic.
void exigeManual(db::Database &db, int company, int seq, bool exclusao)
{
    // The row lock lasts until the transaction ends, so the caller must have one open; otherwise
    // the origin could change between this check and the write that follows.
    QSqlQuery q = db::lockRows(db, u"SELECT ORIGEM FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                                   " SEQ = ?"_s,
                               {company, seq});
    if (!q.next())
        throw Error(u"Lançamento %1 não encontrado."_s.arg(seq));
    const QString recusa = RecusaLancamentoAutomatico(q.value(0).toString(), exclusao);
    if (!recusa.isEmpty())
        throw Error(recusa);
}

} // namespace

// l.seq decides between changing an entry and adding one, and the SEQ is returned in both cases.
// The fields are checked once, outside the retried block, as they do not depend on the database.
int GravaLancamentoManualVerba(db::Database &db, int company, int user, const QString &userName,
                               const LancamentoManualVerba &l)
{
    exigeLancamento(l);
    int seq = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        app::exigeDireito(db, company, user, SistemaVerbaComercial(), kMenuVerbaMovimentos,
                          kItemVerbaExtrato,
                          l.seq ? app::Direito::Alterar : app::Direito::Incluir);
        // The type is taken from the event and copied into the entry, and the sums read that copy.
        // Changing an event's type later therefore does not alter the entries already posted.
        const QString tipo = TipoEventoVerba(db, company, l.evento);
        if (tipo.isEmpty())
            throw Error(u"Evento %1 da verba comercial não cadastrado."_s.arg(l.evento));
        const QDateTime agora = db.serverDateTime();
        const QVariant numDoc = l.numDoc.isNull() || l.numDoc.toString().trimmed().isEmpty()
                                    ? QVariant()
                                    : QVariant(l.numDoc.toInt());
        const QString obs = l.obs.trimmed().toUpper();
        const QVariant usuario = userName.left(60);
        if (l.seq) {
            seq = *l.seq;
            exigeManual(db, company, seq, false);
            // ORIGEM, USUARIO_INC and DT_HR_INC are not in the list, so the entry stays manual and
            // keeps the record of who added it.
            db.exec(u"UPDATE VD_VBEXTRATO SET COD_EVTO = ?, COD_VEND = ?, TIPO = ?, DATA = ?,"
                    " STATUS = ?, VLR_MOVTO = ?, NUM_DOC = ?, OBS = ?, USUARIO_ALT = ?,"
                    " DT_HR_ALT = ? WHERE COD_EMP = ? AND SEQ = ?"_s,
                    {l.evento, l.vendedor, tipo, l.data, l.status, *l.valor, numDoc,
                     obs.isEmpty() ? QVariant() : QVariant(obs), usuario, agora, company, seq});
        } else {
            // As a posting does: a closing being saved sees this entry or waits for it.
            db::lockRows(db, u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                             " COD_VEND = ?"_s,
                         {company, l.vendedor});
            // The number is drawn only after the seller's lock is held. A closing that held it has
            // ended by then, so this entry gets a higher SEQ and falls into the new period.
            seq = app::ProximoCodigoEmpresa(db, u"SEQ"_s, u"VD_VBEXTRATO"_s, company);
            db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA,"
                    " STATUS, ORIGEM, VLR_MOVTO, NUM_DOC, OBS, USUARIO_INC, DT_HR_INC)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?)"_s,
                    {company, seq, l.vendedor, l.evento, tipo, l.data, l.status, *l.valor,
                     numDoc, obs.isEmpty() ? QVariant() : QVariant(obs), usuario, agora});
        }
        tx.commit();
    });
    return seq;
}

void ExcluiLancamentoManualVerba(db::Database &db, int company, int user, int seq)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        app::exigeDireito(db, company, user, SistemaVerbaComercial(), kMenuVerbaMovimentos,
                          kItemVerbaExtrato, app::Direito::Excluir);
        // Raises when the entry is gone or automatic, and the lock it takes keeps the origin as
        // checked until the DELETE below has run.
        exigeManual(db, company, seq, true);
        db.exec(u"DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND SEQ = ?"_s, {company, seq});
        tx.commit();
    });
}

// Only builds the statement; the caller runs it. Each condition appends its marks and its values
// together, so both stay in the same order: company 1, visible sellers 3 and 9 and event 4 give
// the values 1, 3, 9, 4.
QPair<QString, QVariantList> ConsultaExtratoVerba(int company, const FiltroExtratoVerba &f)
{
    QString sql = u"SELECT SEQ, COD_EVTO, COD_VEND, TIPO, DATA, VLR_MOVTO, NUM_DOC, ITEM,"
                  " COD_PROD, COD_CONTA, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO, COD_MOV, OBS,"
                  " STATUS, ORIGEM, USUARIO_INC, DT_HR_INC, USUARIO_ALT, DT_HR_ALT"
                  " FROM VD_VBEXTRATO WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (f.vendedoresVisiveis) {
        QStringList marcas;
        for (int v : *f.vendedoresVisiveis) {
            marcas << u"?"_s;
            params << v;
        }
        // No list at all means no restriction, but an empty list means that no seller may be seen.
        // IN () is not standard SQL, so a condition that is false for each row takes its place.
        sql += marcas.isEmpty() ? u" AND 1 = 0"_s
                                : u" AND COD_VEND IN (%1)"_s.arg(marcas.join(u", "_s));
    }
    // The period applies only when both dates are valid; with one of them missing the query is not
    // limited by date.
    if (f.inicio.isValid() && f.fim.isValid()) {
        sql += u" AND DATA BETWEEN ? AND ?"_s;
        params << f.inicio << f.fim;
    }
    // Joined by AND to the visible sellers, so asking for a seller outside that list finds nothing
    // instead of widening it.
    if (f.vendedor) {
        sql += u" AND COD_VEND = ?"_s;
        params << *f.vendedor;
    }
    if (f.evento) {
        sql += u" AND COD_EVTO = ?"_s;
        params << *f.evento;
    }
    if (!f.conta.isEmpty()) {
        sql += u" AND COD_CONTA = ?"_s;
        params << f.conta;
    }
    return {sql + u" ORDER BY SEQ"_s, params};
}

// ------------------------------------------------------------------ events

int GravaEventoVerba(db::Database &db, int company, const EventoVerba &e)
{
    // The texts are brought to their stored form before the checks, so the lengths count what is
    // written, and a type given as " e " passes as E.
    const QString descricao = e.descricao.trimmed().toUpper();
    const QString historico = e.historico.trimmed().toUpper();
    const QString tipo = e.tipo.trimmed().toUpper();
    if (descricao.isEmpty())
        throw Error(u"Descrição deve ser preenchido(a) !"_s);
    if (tipo != u"E"_s && tipo != u"S"_s && tipo != u"F"_s)
        throw Error(u"Tipo deve ser preenchido(a) !"_s);
    if (historico.isEmpty())
        throw Error(u"Histórico deve ser preenchido(a) !"_s);
    if (descricao.size() > 50)
        throw Error(u"Descrição: no máximo 50 caracteres."_s);
    if (historico.size() > 100)
        throw Error(u"Histórico: no máximo 100 caracteres."_s);
    int codigo = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // With a code the event is changed under it; without one it gets the next number within
        // the company. CadastraVerbaBasica uses the returned code to fill the parameters.
        if (e.codigo) {
            codigo = *e.codigo;
            db.exec(u"UPDATE VD_VBEVENTO SET DESCRICAO = ?, TIPO = ?, HISTORICO = ? WHERE"
                    " COD_EMP = ? AND COD_EVTO = ?"_s,
                    {descricao, tipo, historico, company, codigo});
        } else {
            codigo = app::ProximoCodigoEmpresa(db, u"COD_EVTO"_s, u"VD_VBEVENTO"_s, company);
            db.exec(u"INSERT INTO VD_VBEVENTO (COD_EMP, COD_EVTO, DESCRICAO, TIPO, HISTORICO)"
                    " VALUES (?, ?, ?, ?, ?)"_s,
                    {company, codigo, descricao, tipo, historico});
        }
        tx.commit();
    });
    return codigo;
}

void ExcluiEventoVerba(db::Database &db, int company, int codigo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db::lockRows(db, u"SELECT COD_EVTO FROM VD_VBEVENTO WHERE COD_EMP = ? AND COD_EVTO = ?"_s,
                     {company, codigo});
        const bool noExtrato = !db.scalar(u"SELECT 1 FROM VD_VBEXTRATO WHERE COD_EMP = ? AND"
                                          " COD_EVTO = ? LIMIT 1"_s,
                                          {company, codigo})
                                    .isNull();
        // One query tests the code against all these event columns of the company's parameter row.
        // A column that is NULL makes no match, so an unset parameter does not block the removal.
        const bool nosParametros =
            !db.scalar(u"SELECT 1 FROM VD_VBPARAM WHERE COD_EMP = ? AND ? IN"
                       " (COD_EVTO_COMP_PEDVDA, COD_EVTO_EST_COMP_PEDVDA,"
                       " COD_EVTO_COMP_DEVOL_PEDVDA, COD_EVTO_EST_COMP_DEVOL_PEDVDA,"
                       " COD_EVTO_COMP_DED_TP_MOVTO, COD_EVTO_EST_DED_TP_MOVTO,"
                       " COD_FECHTO_VBCOMERCIAL, COD_REAB_FECHTO_VBCOMERCIAL)"_s,
                       {company, codigo})
                 .isNull();
        if (noExtrato || nosParametros)
            throw Error(u"O evento %1 não pode ser excluído: é usado %2. Operação cancelada!"_s
                            .arg(codigo)
                            .arg(noExtrato ? u"no extrato da verba comercial"_s
                                           : u"nos parâmetros da verba comercial"_s));
        db.exec(u"DELETE FROM VD_VBEVENTO WHERE COD_EMP = ? AND COD_EVTO = ?"_s,
                {company, codigo});
        tx.commit();
    });
}

// ------------------------------------------------------------------ deductions

QString ValidaPercentualDeducao(double percentual)
{
    // Rounded to five places before the limits are tested, as GravaDeducaoVerba stores it:
    // 100.000004 becomes 100 and passes, while 0.000004 becomes 0 and is refused.
    const double p = ArredondaValor(percentual, 5);
    if (p > 100)
        return u"Percentual não pode ser maior que 100!"_s;
    if (p <= 0)
        return u"Percentual não pode ser menor ou igual a 0!"_s;
    return {};
}

namespace {

// Looks up the existing deduction by branch, movement type and seller, the combination taken as
// duplicate, to name its code. It runs after the save has failed, so if that row has been removed
// meanwhile the code is left blank.
QString mensagemDeducaoDuplicada(db::Database &db, int company, const DeducaoVerba &d)
{
    const QVariant existente = db.scalar(
        u"SELECT COD_VERBAXTPMOVTO FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND"
        " COD_DIV = ? AND COD_TIPO_OP = ? AND COD_VEND = ?"_s,
        {company, d.filial, d.tipoMovto, d.vendedor});
    return u"Já existe uma dedução cadastrada com estas informações!\nCód. Dedução: %1."
           " Operação cancelada!"_s.arg(existente.toString());
}

void exigeDeducao(const DeducaoVerba &d)
{
    if (d.filial <= 0)
        throw Error(u"Informe a Filial!"_s);
    if (d.tipoMovto <= 0)
        throw Error(u"Informe o Tipo de Movimento!"_s);
    if (d.vendedor <= 0)
        throw Error(u"Informe o Vendedor!"_s);
    const QString percentual = ValidaPercentualDeducao(d.percentual);
    if (!percentual.isEmpty())
        throw Error(percentual);
    if (d.listaPrecoAfv.trimmed().size() > 10)
        throw Error(u"Lista de Preço Exclusiva AFV: no máximo 10 caracteres."_s);
}

} // namespace

int GravaDeducaoVerba(db::Database &db, int company, const DeducaoVerba &d)
{
    exigeDeducao(d);
    int codigo = 0;
    const QVariant lista =
        d.listaPrecoAfv.trimmed().isEmpty() ? QVariant() : QVariant(d.listaPrecoAfv.trimmed());
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // ProximoCodigo takes no company here, so deduction codes are numbered over the whole
            // table, unlike those of events and ledger entries.
            codigo = d.codigo ? *d.codigo
                              : app::ProximoCodigo(db, u"COD_VERBAXTPMOVTO"_s,
                                                   u"VD_PARAM_VERBAXTPMOVTO"_s);
            // Shared by both statements below: the two keys come last because the UPDATE needs
            // them in its WHERE, and the INSERT lists its columns in the same order.
            const QVariantList valores{d.filial,   d.tipoMovto,
                                       d.vendedor, ArredondaValor(d.percentual, 5),
                                       d.ativo ? u"S"_s : u"N"_s, lista,
                                       company,    codigo};
            if (d.codigo)
                db.exec(u"UPDATE VD_PARAM_VERBAXTPMOVTO SET COD_DIV = ?, COD_TIPO_OP = ?,"
                        " COD_VEND = ?, PERC_DEDUCAO = ?, ATIVO = ?, COD_LSTPRC_AFV = ?"
                        " WHERE COD_EMP = ? AND COD_VERBAXTPMOVTO = ?"_s,
                        valores);
            else
                db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_DIV, COD_TIPO_OP, COD_VEND,"
                        " PERC_DEDUCAO, ATIVO, COD_LSTPRC_AFV, COD_EMP, COD_VERBAXTPMOVTO)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        valores);
            tx.commit();
        });
    } catch (const std::exception &e) {
        // The table's unique key is the check: two desks saving the same row at once cannot
        // both pass it.
        if (db::isUniqueViolation(e) && !db.inTransaction())
            throw Error(mensagemDeducaoDuplicada(db, company, d));
        // Other errors go on unchanged. So does a duplicate inside a caller's open transaction,
        // because the failed statement may have left it unable to run the lookup that the message
        // needs.
        throw;
    }
    return codigo;
}

void ExcluiDeducaoVerba(db::Database &db, int company, int codigo)
{
    // A single statement needs no transaction of its own here. A code that the company does not
    // have removes nothing and raises no error.
    db.exec(u"DELETE FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND COD_VERBAXTPMOVTO = ?"_s,
            {company, codigo});
}

} // namespace tarvo::payables
