/*
 * Reads the cash holders, accounts and parameters, passes new movements to the cash book's writer
 * and lists or removes the movements of an integration batch. The balance query computes the
 * holder's balance once through the cash book and then shapes that result into one of several row
 * layouts chosen by PTIPO. Column lists and row values are built separately and match by position,
 * so a change to one needs the same change to the other. The holder and account readers depend in
 * the same way on the column order of their shared SELECT texts.
 */
#include "treasury/tdm_caixa_e_bancos.h"

#include "framework/core/rounding.h"
#include "treasury/livro_caixa.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::treasury {

namespace {

using namespace Qt::StringLiterals;

// Reads by position in kPortador's column order. COD_BAN stays a QVariant, so a null bank code can
// still be told from 0.
PortadorCaixa portadorDe(const QSqlQuery &q)
{
    return {q.value(0).toInt(),
            q.value(1).toInt(),
            q.value(2).toString().trimmed(),
            q.value(3),
            q.value(4).toString().trimmed(),
            q.value(5).toString().trimmed()};
}

// Same positional contract with kConta. The default history text is the one field left untrimmed.
ContaCaixa contaDe(const QSqlQuery &q)
{
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed(), q.value(3).toString()};
}

// Ends after the alias P so that callers can append their own WHERE; the user's list needs the
// alias for its subquery.
const QString kPortador = u"SELECT COD_FIL, COD_PORT, DESCRICAO, COD_BAN, AGENCIA, CC"
                          " FROM CX_PORTADOR P"_s;
// The inner join to the group means an account without a matching CX_GRUPO row is not returned.
const QString kConta = u"SELECT C.COD_CTA, C.DESCRICAO, C.DEB_CRED, C.HISTORICO_PADRAO"
                       " FROM CX_CONTAS C JOIN CX_GRUPO G ON G.COD_EMP = C.COD_EMP AND"
                       " G.COD_FIL = C.COD_FIL AND G.COD_GRUPO = C.COD_GRUPO"_s;

// The three values named by kColunasSaldo, in that order. An invalid closing date, for a holder
// without a closing, becomes a null cell.
QVariantList cabecalho(const SaldoCaixa &s)
{
    return {s.dtUltFechto.isValid() ? QVariant(s.dtUltFechto) : QVariant(), s.saldoIni,
            s.saldoFim};
}

// Appends the entry's own columns, in kColunasLancamento order.
void colunasLancamento(QVariantList &row, const SP_ERP_CONSCXMOVIMSALDO_Args &a,
                       const LinhaSaldoCaixa &l)
{
    row << a.PCOD_EMP << a.PCOD_FIL << a.PCOD_PORT << l.codCta << l.seq << l.vrMovim << l.debCred
        << l.idExtrato << l.tipoMovto << l.usuarioCad << l.dtHoraCad << l.usuarioAlt
        << l.dtHoraAlt;
}

// Must stay in step with colunasLancamento: a name moved here without its value there would label
// the cells wrongly, with no error raised.
const QStringList kColunasLancamento{u"COD_EMP"_s,     u"COD_FIL"_s,     u"COD_PORT"_s,
                                     u"COD_CTA"_s,     u"SEQ"_s,         u"VR_MOVIM"_s,
                                     u"DEB_CRED"_s,    u"ID_EXTRATO"_s,  u"TIPO_MOVTO"_s,
                                     u"USUARIO_CAD"_s, u"DT_HORA_CAD"_s, u"USUARIO_ALT"_s,
                                     u"DT_HORA_ALT"_s};
const QStringList kColunasSaldo{u"DT_ULTFECHTO"_s, u"VR_SALDOINI"_s, u"VR_SALDOFIM"_s};

// Just an exact "C" counts as positive: a credit of 50 gives 50, a debit of 50 gives -50.
double valorComSinal(const LinhaSaldoCaixa &l)
{
    return l.debCred == u"C"_s ? l.vrMovim : -l.vrMovim;
}

// One row per entry (types 0 and 2).
db::RowSet porLancamento(const SP_ERP_CONSCXMOVIMSALDO_Args &a, const SaldoCaixa &s,
                         const QDate &desde)
{
    db::RowSet r;
    r.columns << u"DATA"_s << u"HISTORICO"_s << u"VR_ENTRADA"_s << u"VR_SAIDA"_s << u"VR_SALDO"_s
              << kColunasLancamento << kColunasSaldo;
    // The holder's closing date and balances are the same for the whole result, so they are built
    // once and repeated on the rows.
    const QVariantList saldos = cabecalho(s);
    r.rows.reserve(s.linhas.size());
    for (const LinhaSaldoCaixa &l : s.linhas) {
        // An invalid desde keeps the whole list. Skipped lines are left out of the output, but the
        // balances on the kept lines are not recomputed, so they still carry the effect of what
        // came before.
        if (desde.isValid() && l.data.date() < desde)
            continue;
        QVariantList row;
        row.reserve(r.columns.size());
        row << l.data << l.historico << l.entrada << l.saida << l.saldo;
        colunasLancamento(row, a, l);
        row << saldos;
        r.rows << std::move(row);
    }
    return r;
}

// One row per day with its totals and the balance at its end (type 1).
db::RowSet porDia(const SaldoCaixa &s)
{
    db::RowSet r;
    r.columns << u"DATAEXP"_s << u"DATA"_s << u"VR_ENTRADA"_s << u"VR_SAIDA"_s << u"VR_SALDO"_s;
    for (const LinhaSaldoCaixa &l : s.linhas) {
        const QDate dia = l.data.date();
        // Compares with the last row alone, so the lines must come in date order; a day that came
        // back later would open a second row.
        if (r.rows.isEmpty() || r.rows.last().at(1).toDate() != dia) {
            r.rows << QVariantList{u"+"_s, dia, 0.0, 0.0, 0.0};
        }
        QVariantList &d = r.rows.last();
        // Entries and exits add up with rounding to cents, while the balance is overwritten, so
        // the day's last line wins. Entries of 100.00 and 20.00 with running balances 600.00 and
        // 620.00 give 120.00 in and a balance of 620.00.
        d[2] = ArredondaValor(d[2].toDouble() + l.entrada, 2);
        d[3] = ArredondaValor(d[3].toDouble() + l.saida, 2);
        d[4] = l.saldo;
    }
    return r;
}

// The holder statement (type 4).
db::RowSet extrato(const SP_ERP_CONSCXMOVIMSALDO_Args &a, const SaldoCaixa &s)
{
    db::RowSet r;
    // The statement prints the balances before and after on every page.
    r.columns << u"DATA"_s << u"DESCCONTA"_s << u"HISTORICO"_s << u"VALOR"_s << u"VR_SALDO"_s
              << kColunasLancamento << kColunasSaldo;
    const QVariantList saldos = cabecalho(s);
    r.rows.reserve(s.linhas.size());
    for (const LinhaSaldoCaixa &l : s.linhas) {
        QVariantList row;
        row.reserve(r.columns.size());
        // VALOR carries the direction in its sign, in place of the separate entry and exit columns
        // of porLancamento.
        row << l.data << l.descConta << l.historico << valorComSinal(l) << l.saldo;
        colunasLancamento(row, a, l);
        row << saldos;
        r.rows << std::move(row);
    }
    return r;
}

// The entry lists of the entry windows (type 5).
db::RowSet lancamentos(const SP_ERP_CONSCXMOVIMSALDO_Args &a, const SaldoCaixa &s)
{
    db::RowSet r;
    r.columns << u"DATA"_s << u"SEQ"_s << u"DESCCONTA"_s << u"VALOR"_s << u"VR_SALDO"_s
              << kColunasLancamento << kColunasSaldo << u"HISTORICO"_s << u"FLAG_CONCILIACAO"_s
              << u"VERIFICAR"_s << u"ID_CONC"_s << u"COD_BAIXA"_s;
    const QVariantList saldos = cabecalho(s);
    r.rows.reserve(s.linhas.size());
    for (const LinhaSaldoCaixa &l : s.linhas) {
        QVariantList row;
        row.reserve(r.columns.size());
        row << l.data << l.seq << l.descConta << valorComSinal(l) << l.saldo;
        colunasLancamento(row, a, l);
        // These follow the balance columns, as in the header above. VERIFICAR has no source in the
        // line and starts as "N" on each row.
        row << saldos << l.historico << l.flagConciliacao << u"N"_s << l.idConc << l.codBaixa;
        r.rows << std::move(row);
    }
    return r;
}

} // namespace

db::RowSet SP_ERP_CONSCXMOVIMSALDO(db::Database &db, const SP_ERP_CONSCXMOVIMSALDO_Args &args)
{
    // Type 3 asks for the holder's balances without a period or filter, so the dates and PFILTRO
    // given by the caller are ignored. The other types use the date part alone; the time of day is
    // dropped.
    const QDate inicio = args.PTIPO == 3 ? QDate() : args.PDT_INI.date();
    const QDate fim = args.PTIPO == 3 ? QDate() : args.PDT_FIM.date();
    const SaldoCaixa s = CalculaSaldoCaixa(db, args.PCOD_EMP, args.PCOD_FIL, args.PCOD_PORT, inicio,
                                           fim, args.PTIPO == 3 ? QString() : args.PFILTRO);
    switch (args.PTIPO) {
    case 0:
        return porLancamento(args, s, QDate());
    case 1:
        return porDia(s);
    case 2:
        // Same layout as type 0, with the lines dated before inicio left out.
        return porLancamento(args, s, inicio);
    case 3: {
        db::RowSet r;
        r.columns = kColunasSaldo;
        // One row comes back even when the holder has no entries.
        r.rows << cabecalho(s);
        return r;
    }
    case 4:
        return extrato(args, s);
    case 5:
        return lancamentos(args, s);
    default:
        // Reached after the balance has been computed, so an unknown type still costs that query.
        throw Error(u"Tipo de consulta de saldo inválido: %1."_s.arg(args.PTIPO));
    }
}

QString DirecaoOposta(const QString &debCred)
{
    return debCred.trimmed() == u"D"_s ? u"C"_s : u"D"_s;
}

std::optional<PortadorCaixa> TdmCaixaeBancos::Portador(int company, int codPort) const
{
    QSqlQuery q = db_.exec(kPortador + u" WHERE COD_EMP = ? AND COD_PORT = ? ORDER BY COD_FIL"_s,
                           {company, codPort});
    if (!q.next())
        return std::nullopt;
    return portadorDe(q);
}

QList<PortadorCaixa> TdmCaixaeBancos::PortadoresDoUsuario(int company, int user) const
{
    // EXISTS tests for the link without joining it, so a holder appears once however many link
    // rows match.
    QSqlQuery q = db_.exec(kPortador + u" WHERE P.COD_EMP = ? AND EXISTS (SELECT 1 FROM"
                                       " CX_PORTADOR_USUARIO U WHERE U.COD_EMP = P.COD_EMP AND"
                                       " U.COD_FIL = P.COD_FIL AND U.COD_PORT = P.COD_PORT AND"
                                       " U.COD_USER = ?) ORDER BY DESCRICAO, COD_PORT"_s,
                           {company, user});
    QList<PortadorCaixa> out;
    while (q.next())
        out << portadorDe(q);
    return out;
}

std::optional<ContaCaixa> TdmCaixaeBancos::Conta(int company, const QString &codCta) const
{
    // The same code may exist in several branches; the order makes the lowest COD_FIL the one
    // returned.
    QSqlQuery q = db_.exec(kConta + u" WHERE C.COD_EMP = ? AND C.COD_CTA = ? ORDER BY C.COD_FIL"_s,
                           {company, codCta.trimmed()});
    if (!q.next())
        return std::nullopt;
    return contaDe(q);
}

QList<ContaCaixa> TdmCaixaeBancos::ContasCredito(int company) const
{
    // There is no branch condition, so a code registered in two branches is listed twice.
    QSqlQuery q = db_.exec(kConta + u" WHERE C.COD_EMP = ? AND C.DEB_CRED = 'C'"
                                    " ORDER BY C.DESCRICAO, C.COD_CTA"_s,
                           {company});
    QList<ContaCaixa> out;
    while (q.next())
        out << contaDe(q);
    return out;
}

ParametrosCaixa TdmCaixaeBancos::Parametros(int company, int codFil) const
{
    QSqlQuery q = db_.exec(u"SELECT HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO FROM CX_PARAMETROS"
                           " WHERE COD_EMP = ? AND COD_FIL = ?"_s,
                           {company, codFil});
    ParametrosCaixa p;
    // Without a row the struct's defaults stand: no double entry and dtIntegracao 0. A null
    // DT_INTEGRACAO also reads as 0.
    if (q.next()) {
        p.partidaDobrada = q.value(0).toString().trimmed() == u"S"_s;
        p.dtIntegracao = q.value(1).toInt();
    }
    return p;
}

int TdmCaixaeBancos::IncluiMovimento(const MovimentoCaixa &m)
{
    return GravaLancamentoCaixa(db_, m).seq;
}

QDate TdmCaixaeBancos::UltimoFechamento(int company, int codFil, int codPort) const
{
    const std::optional<FechamentoCaixa> f = FechamentoPortador(db_, company, codFil, codPort);
    return f ? f->data : QDate();
}

namespace {

// Finds the batch's own movements and those whose SEQ_LANC_CONTPART points at one of them. The
// outer parentheses keep the company condition over both sides of the OR. The fragment takes six
// values: company, type and batch, then the same three again for the subquery.
const QString kMovimentosDoLote =
    u" FROM CX_MOVIMENTO WHERE COD_EMP = ? AND (TIPO_INTEGRACAO = ? AND LOTE_INTEGRACAO = ? OR"
    " SEQ_LANC_CONTPART IN (SELECT SEQ FROM CX_MOVIMENTO WHERE COD_EMP = ? AND"
    " TIPO_INTEGRACAO = ? AND LOTE_INTEGRACAO = ?))"_s;

} // namespace

QList<TdmCaixaeBancos::MovimentoLote> TdmCaixaeBancos::MovimentosLote(int company,
                                                                      int tipoIntegracao,
                                                                      int lote) const
{
    QSqlQuery q = db_.exec(u"SELECT SEQ, COD_FIL, COD_PORT, DATA"_s + kMovimentosDoLote +
                               u" ORDER BY SEQ"_s,
                           {company, tipoIntegracao, lote, company, tipoIntegracao, lote});
    QList<MovimentoLote> out;
    while (q.next())
        out << MovimentoLote{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                             db::toDate(q.value(3))};
    return out;
}

void TdmCaixaeBancos::ExcluiMovimentosLote(int company, int tipoIntegracao, int lote)
{
    // The counterparts first: their SEQ_LANC_CONTPART names a row that goes with them.
    const QList<MovimentoLote> movimentos = MovimentosLote(company, tipoIntegracao, lote);
    // The list is in SEQ order and is walked from its end. If 11 is the counterpart of 10, row 11
    // goes first and then 10. An empty list fails the test at once and deletes nothing.
    for (qsizetype i = movimentos.size(); i-- > 0;)
        db_.write(u"DELETE FROM CX_MOVIMENTO WHERE COD_EMP = ? AND SEQ = ?"_s,
                  {company, movimentos[i].seq});
}

} // namespace tarvo::treasury
