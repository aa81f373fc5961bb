/*
 * Undoes a settlement batch starting from one of its instalments. The public entry checks the
 * justification and the user's right, then runs the reversal in a transaction that may be retried.
 * Inside it the batch rows are first copied into a locked snapshot, and the later steps work from
 * that list, because the rows it came from are deleted and the instalments' interest and discount
 * cleared along the way. Refusals are thrown before the first cancellation record is written. The
 * order then runs from records that need the old data, through deletions that still look up the
 * batch rows, to reopening the instalments.
 */
#include "payables/baixa_cancela_pagar.h"

#include "framework/app/rights.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/cancela_baixa_pagar.h"
#include "payables/titulo_juros_desconto.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

#include <set>
#include <tuple>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

const QString kSistema = u"Contas a Pagar"_s;
// The payables settlement's cash movements carry this integration type.
constexpr int kIntegracaoPagar = 0;

// Snapshot of one batch row. The interest, discount and payment date come from the instalment
// itself and must be read before reabre clears them; the other fields come from
// CP_RECEBIMENTO_PARCELAS.
struct LinhaLotePagar {
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    int parcela = 0;
    int codForn = 0;
    QString flag;
    QString tipoLiq;
    // Number of the remainder instalment a partial settlement created; 0 when there is none, since
    // a NULL column converts to 0.
    int parcTransp = 0;
    double juros = 0;
    double desconto = 0;
    QDate dataPagto;
};

// Bind values in the exact order of the placeholders in kOndeParcela. The instalment number is
// passed apart from the row so that the same row can address either its own instalment or its
// remainder.
QVariantList chaveParcela(int company, const LinhaLotePagar &l, int parcela)
{
    return {company, l.codForn, l.titulo, l.tipo, parcela};
}

// Instalment key of CP_PARCELAS, which names its columns COD_EMPR and COD_TITULO, unlike the batch
// tables. It carries no flag, and its leading space lets it follow WHERE directly.
const QString kOndeParcela =
    u" COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? AND TIPO = ? AND PARCELA = ?"_s;

// The batch rows with what their instalments carry, locked: title then instalment order.
QList<LinhaLotePagar> linhasDoLote(db::Database &db, int company, int lote)
{
    QSqlQuery r = db::lockRows(db,
                               u"SELECT COD_FIL, TITULO, TIPO, PARCELA, COD_FORN, FLAG, TIPOLIQ,"
                               " PARC_TRANSP FROM CP_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                               " LOTE = ? ORDER BY COD_FORN, TITULO, TIPO, PARCELA"_s,
                               {company, lote});
    QList<LinhaLotePagar> linhas;
    while (r.next())
        linhas << LinhaLotePagar{r.value(0).toInt(),
                                 r.value(1).toInt(),
                                 r.value(2).toString().trimmed(),
                                 r.value(3).toInt(),
                                 r.value(4).toInt(),
                                 r.value(5).toString().trimmed(),
                                 r.value(6).toString().trimmed(),
                                 r.value(7).toInt()};
    // The rows are already copied, so the first query is closed before the loop below issues one
    // locking query per row.
    r.finish();
    for (LinhaLotePagar &l : linhas) {
        QSqlQuery p = db::lockRows(db,
                                   u"SELECT JUROS, DESCONTOS, DT_PAGTO FROM CP_PARCELAS WHERE"_s +
                                       kOndeParcela,
                                   chaveParcela(company, l, l.parcela));
        // A batch row without its instalment is a data failure and not a refusal, hence the plain
        // Error; it still ends the whole reversal.
        if (!p.next())
            throw Error(u"Parcela %1 do título %2 não encontrada."_s.arg(l.parcela).arg(l.titulo));
        l.juros = p.value(0).toDouble();
        l.desconto = p.value(1).toDouble();
        l.dataPagto = db::toDate(p.value(2));
    }
    return linhas;
}

// Collects the batch's cash movements from two sources, the integration type with the batch number
// and the link stored on the payments. A movement found twice is merely checked twice.
void verificaFechamentos(db::Database &db, int company, int lote)
{
    treasury::TdmCaixaeBancos cx(db);
    QList<treasury::TdmCaixaeBancos::MovimentoLote> movimentos =
        cx.MovimentosLote(company, kIntegracaoPagar, lote);
    // A cash entry the batch was linked to (made by the cash window) counts as well.
    QSqlQuery q = db.exec(u"SELECT M.SEQ, M.COD_FIL, M.COD_PORT, M.DATA FROM CX_MOVIMENTO M"
                          " JOIN CP_RECEBIMENTO_PAGTO G ON G.COD_EMP = M.COD_EMP AND"
                          " G.SEQ_LANCTO_CXABCO = M.SEQ WHERE G.COD_EMP = ? AND G.LOTE = ?"_s,
                          {company, lote});
    while (q.next())
        movimentos.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                           db::toDate(q.value(3))});
    for (const auto &m : movimentos) {
        const QDate fechamento = cx.UltimoFechamento(company, m.codFil, m.codPort);
        // The closing day itself counts as closed: with a closing on 10 March, a movement of 10
        // March is refused and one of 11 March passes. An invalid closing date blocks nothing.
        if (fechamento.isValid() && fechamento >= m.data)
            throw BaixaPagarNaoCancelada(u"Fechamento Caixa e Bancos já efetuado ! Impossível"
                                         " cancelar (estornar) títulos !"_s);
    }
}

// Looks at the remainders created by partial rows and refuses when one has a payment date. The row
// is locked so that it stays unpaid until reabre deletes it. A remainder that no longer exists
// does not block the reversal.
void verificaSaldos(db::Database &db, int company, const QList<LinhaLotePagar> &linhas)
{
    for (const LinhaLotePagar &l : linhas) {
        if (l.parcTransp <= 0)
            continue;
        QSqlQuery q = db::lockRows(db, u"SELECT DT_PAGTO FROM CP_PARCELAS WHERE"_s + kOndeParcela,
                                   chaveParcela(company, l, l.parcTransp));
        if (q.next() && !q.value(0).isNull())
            throw BaixaPagarNaoCancelada(
                u"Não é possível cancelar a baixa pois desta parcela foi gerada uma baixa"
                " parcial e a mesma está paga. Estorne primeiro a parcela %1 do título %2!"_s
                    .arg(l.parcTransp)
                    .arg(l.titulo));
    }
}

// Expense supplier and result accounts that decide which interest and discount titles are
// reversed. A zero or an empty type switches the matching reversal off, by the same tests the
// settlement uses to book them.
struct ParametrosEstorno {
    int despesasExtras = 0;
    int contaJuros = 0;
    QString contaJurosTipo;
    int contaDesconto = 0;
    QString contaDescontoTipo;
};

ParametrosEstorno leParametros(db::Database &db, int company)
{
    ParametrosEstorno p;
    p.despesasExtras =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toInt();
    QSqlQuery q = db.exec(u"SELECT CONTA_RESULTADO_JUROS_PAGOS, CONTA_RESULTADO_JUROS_PAGOS_TIPO,"
                          " CONTA_RESULTADO_DESC_OBTIDOS, CONTA_RESULTADO_DESC_OBTIDOS_TIPO"
                          " FROM CP_PARAMETROS ORDER BY COD_EMP LIMIT 1"_s);
    // With no parameter row the accounts stay 0 and the types empty, so estornaJurosDesconto
    // reverses nothing.
    if (q.next()) {
        p.contaJuros = q.value(0).toInt();
        p.contaJurosTipo = q.value(1).toString().trimmed();
        p.contaDesconto = q.value(2).toInt();
        p.contaDescontoTipo = q.value(3).toString().trimmed();
    }
    return p;
}

// The titles the settlement booked for this instalment's interest and discount.
void estornaJurosDesconto(db::Database &db, int company, const ParametrosEstorno &par,
                          const LinhaLotePagar &l)
{
    if (par.despesasExtras <= 0)
        return;
    // One record serves both reversals. The key fields are set once, and each branch below sets
    // the sign, value, nature and type again, so nothing of the interest title leaks into the
    // discount title.
    TituloJurosDesconto t;
    t.company = company;
    t.branch = l.codFil;
    t.fornecedor = par.despesasExtras;
    t.titulo = l.titulo;
    t.tipoDocto = l.tipo;
    if (EmCentavos(l.juros) > 0 && par.contaJuros > 0 && !par.contaJurosTipo.isEmpty()) {
        t.negativo = false;
        t.valor = l.juros;
        t.natureza = u"JP"_s;
        t.tipo = par.contaJurosTipo;
        EstornaTituloJurosDesconto(db, t);
    }
    if (EmCentavos(l.desconto) > 0 && par.contaDesconto > 0 &&
        !par.contaDescontoTipo.isEmpty()) {
        t.negativo = true;
        t.valor = l.desconto;
        t.natureza = u"DO"_s;
        t.tipo = par.contaDescontoTipo;
        EstornaTituloJurosDesconto(db, t);
    }
}

// Needs an outer table aliased L and one bound value, the batch number, after the outer query's
// own. It matches the cheque links to the batch rows.
const QString kLigacaoDoLote =
    u" EXISTS (SELECT 1 FROM CP_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = L.COD_EMP AND"
    " R.COD_FIL = L.COD_FIL AND R.TITULO = L.TITULO_CP AND R.TIPO = L.TIPO AND"
    " R.PARCELA = L.PARCELA AND R.COD_FORN = L.COD_FORN AND R.LOTE = ?)"_s;

void liberaCheques(db::Database &db, int company, int lote)
{
    // The cheques are freed first because they are found through the links that the next statement
    // deletes. Both statements also read CP_RECEBIMENTO_PARCELAS, so they must run before the
    // batch rows go.
    db.write(u"UPDATE TS_CHEQUE SET STATUS = '0' WHERE COD_EMP = ? AND CHEQUE_ID IN (SELECT"
             " L.CHEQUE_ID FROM TS_CHEQUE_TITULO_CP L WHERE L.COD_EMP = ? AND"_s +
                 kLigacaoDoLote + u")"_s,
             {company, company, lote});
    db.write(u"DELETE FROM TS_CHEQUE_TITULO_CP WHERE COD_EMP = ? AND EXISTS (SELECT 1 FROM"
             " CP_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = TS_CHEQUE_TITULO_CP.COD_EMP AND"
             " R.COD_FIL = TS_CHEQUE_TITULO_CP.COD_FIL AND"
             " R.TITULO = TS_CHEQUE_TITULO_CP.TITULO_CP AND R.TIPO = TS_CHEQUE_TITULO_CP.TIPO"
             " AND R.PARCELA = TS_CHEQUE_TITULO_CP.PARCELA AND"
             " R.COD_FORN = TS_CHEQUE_TITULO_CP.COD_FORN AND R.LOTE = ?)"_s,
             {company, lote});
}

void reabre(db::Database &db, int company, const LinhaLotePagar &l)
{
    // The unpaid condition repeats what verificaSaldos has established, so a paid remainder cannot
    // be deleted here.
    if (l.parcTransp > 0)
        db.write(u"DELETE FROM CP_PARCELAS WHERE DT_PAGTO IS NULL AND"_s + kOndeParcela,
                 chaveParcela(company, l, l.parcTransp));
    // Clears what pagaParcela wrote. VR_PARCELA is left alone because the settlement does not
    // change it, so the instalment is owed again at its full value.
    db.write(u"UPDATE CP_PARCELAS SET DT_PAGTO = NULL, JUROS = 0, DESCONTOS = 0, VR_PAGO = 0,"
             " SITUACAO = 'A', TIPOLIQ = NULL, VR_SALDO = NULL, DT_VENCTO_TRANSP = NULL"
             " WHERE"_s +
                 kOndeParcela,
             chaveParcela(company, l, l.parcela));
    // Several instalments of one title repeat this update with the same result. The flag is part
    // of the title's key, unlike the instalment's.
    db.write(u"UPDATE CP_TITULOS SET SITUACAO = 'A' WHERE COD_EMP = ? AND COD_FORN = ? AND"
             " TITULO = ? AND TIPO_TITULO = ? AND FLAG = ?"_s,
             {company, l.codForn, l.titulo, l.tipo, l.flag});
}

void registraCancelamento(db::Database &db, const CancelamentoBaixaPagar &c, int lote, int id,
                          const QList<LinhaLotePagar> &linhas)
{
    std::set<std::tuple<int, int, QString, QString>> titulos;
    std::set<QString> flags;
    for (const LinhaLotePagar &l : linhas) {
        // The insertion succeeds only the first time a title key is seen. Instalments 1 and 2 of
        // one title therefore give one title record and two instalment records, all under the same
        // id.
        if (titulos.emplace(l.codForn, l.titulo, l.tipo, l.flag).second)
            CancelaBaixaTituloCP(db, {.PCOD_EMP = c.company,
                                      .PCOD_DIV = l.codFil,
                                      .PCOD_TITULO = l.titulo,
                                      .PTITULO_TIPO = l.tipo,
                                      .PSEQ = id,
                                      .PUSUARIO = c.usuario,
                                      .PMOTIVO = c.justificativa,
                                      .PFLAG = l.flag,
                                      .PCOD_FORN = l.codForn});
        CancelaBaixaParcelaCP(db, {.PCOD_EMP = c.company,
                                   .PCOD_TITULO = l.titulo,
                                   .PTITULO_TIPO = l.tipo,
                                   .PSEQ = id,
                                   .PTITULO_PARCELA = l.parcela,
                                   .PCOD_FORN = l.codForn});
        flags.insert(l.flag);
    }
    // The copy of the batch rows is requested once per distinct flag, since the call takes a flag;
    // the payments carry none and are copied once.
    for (const QString &flag : flags)
        CancelaRecebimentoParcelasCP(db, c.company, lote, id, flag);
    CancelaRecebimentoPagtoCP(db, c.company, lote, id);
}

ResultadoCancelamentoPagar cancela(db::Database &db, const CancelamentoBaixaPagar &c)
{
    ResultadoCancelamentoPagar r;
    r.lote = LoteDaParcelaCP(db, c.company, c.titulo, c.tipo, c.parcela, c.codForn);
    const QList<LinhaLotePagar> linhas =
        r.lote > 0 ? linhasDoLote(db, c.company, r.lote) : QList<LinhaLotePagar>();
    // A second clerk reversing the same batch finds its rows gone once the first committed.
    if (linhas.isEmpty())
        throw BaixaPagarNaoCancelada(
            u"Lote de baixa da parcela %1 do título %2 não encontrado. Nada foi alterado."_s
                .arg(c.parcela)
                .arg(c.titulo));
    // Both checks come before the cancellation id is drawn and before any write.
    verificaFechamentos(db, c.company, r.lote);
    verificaSaldos(db, c.company, linhas);
    r.idCanc = ProximoIdCancelamentoBaixaCP(db);
    // The cancellation records come first because they are taken by batch number while its rows
    // and payments still exist.
    registraCancelamento(db, c, r.lote, r.idCanc, linhas);
    const ParametrosEstorno par = leParametros(db, c.company);
    for (const LinhaLotePagar &l : linhas)
        estornaJurosDesconto(db, c.company, par, l);
    liberaCheques(db, c.company, r.lote);
    db.write(u"DELETE FROM CP_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND LOTE = ?"_s,
             {c.company, r.lote});
    db.write(u"DELETE FROM CP_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
             {c.company, r.lote});
    // Cash movements are found by integration type and batch number, the two values the settlement
    // stored on them.
    treasury::TdmCaixaeBancos(db).ExcluiMovimentosLote(c.company, kIntegracaoPagar, r.lote);
    // Works from the snapshot alone: the batch rows holding the remainder numbers are already
    // deleted.
    for (const LinhaLotePagar &l : linhas)
        reabre(db, c.company, l);
    return r;
}

} // namespace

// Lengths are measured after trimming and both limits are accepted: 14 characters are refused, 15
// and 80 pass, 81 are refused.
QString RecusaJustificativaCancelamentoCP(const QString &justificativa)
{
    const QString t = justificativa.trimmed();
    if (t.isEmpty())
        return u"Informe a justificativa da exclusão do título!"_s;
    if (t.size() < 15)
        return u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s;
    if (t.size() > 80)
        return u"Justificativa da exclusão do título deve ter no máximo 80 caracteres!"_s;
    return {};
}

int LoteDaParcelaCP(db::Database &db, int company, int titulo, const QString &tipo, int parcela,
                    int codForn)
{
    // Batch numbers come from a rising counter, so the highest one is the latest settlement. With
    // no row MAX gives NULL, which converts to 0.
    return db
        .scalar(u"SELECT MAX(LOTE) FROM CP_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                " TITULO = ? AND TIPO = ? AND PARCELA = ? AND COD_FORN = ?"_s,
                {company, titulo, tipo.trimmed(), parcela, codForn})
        .toInt();
}

QString DescricaoEstornoBaixaCP()
{
    return u"Estorno de Baixa - C.P"_s;
}

bool PodeCancelarBaixaPagar(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, kMenuEstornoBaixaCP,
                                         kItemEstornoBaixaCP, kSistema, u"N"_s);
}

// The justification and the right are checked once, outside the retried block. A retry starts
// again from finding the batch, and the result kept is that of the attempt that committed.
ResultadoCancelamentoPagar CancelaBaixaPagar(db::Database &db, const CancelamentoBaixaPagar &c)
{
    const QString recusa = RecusaJustificativaCancelamentoCP(c.justificativa);
    if (!recusa.isEmpty())
        throw BaixaPagarNaoCancelada(recusa);
    app::exigeDireito(db, c.company, c.user, kSistema, kMenuEstornoBaixaCP, kItemEstornoBaixaCP,
                      app::Direito::Excluir);
    ResultadoCancelamentoPagar r;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        r = cancela(db, c);
        tx.commit();
    });
    return r;
}

} // namespace tarvo::payables
