/*
 * Decides whether a title typed for a load can enter its batch receipt, and builds, offers and
 * removes receipt rows. ConsultaTituloRecLote is the entry point for a typed title: it swaps an
 * invoiced order for its invoice, runs the refusals in order, then either reads a stored batch
 * through linhasDoLote and pagamentosDoLote or builds one new row with novaParcela. That new row
 * is returned to the caller, not inserted. The two removal functions work from the keys carried by
 * the rows they receive. An instalment is identified by company, branch, title, type, series and
 * instalment number, and types and series are trimmed before they are compared or bound from typed
 * titles.
 */
#include "logistics/titulos_lote_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "receivables/servicos_romaneio.h"
#include "receivables/settlement_work_rows.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using receivables::PagamentoRecebimento;
using receivables::RecebimentoParcela;

namespace {

const QString kJaInserido = u"Não é permitido inserir um título já inserido no recebimento!"_s;

// Company and load are left out of the comparison because the window's rows belong to the one load
// being edited. Type and series are trimmed on both sides, so padding alone cannot make two equal
// keys differ.
bool mesmaParcela(const RecebimentoParcela &r, const TituloLote &t)
{
    return r.codFil == t.filial && r.titulo == t.numero && r.tipo.trimmed() == t.tipo.trimmed() &&
           r.parcela == t.parcela && r.serie.trimmed() == t.serie.trimmed();
}

// Used for columns where "not set" must stay distinct from 0, such as the balance, the payment
// method and the bank.
QVariant nulo(const QSqlQuery &q, int i)
{
    // PostgreSQL hands a null number back as a zero of its type.
    return q.isNull(i) ? QVariant() : q.value(i);
}

// Every row of the stored batch, in this load, with the instalment's due date and value.
QList<LinhaRecebimentoLote> linhasDoLote(db::Database &db, int company, int romId, int lote,
                                         bool razaoSocial)
{
    // The customer is left-joined, so a title without a matching customer still gives a row, with
    // an empty name. Column numbers below follow this select list: 15 is the trade name and 16 the
    // legal name, chosen by razaoSocial.
    QSqlQuery q = db.exec(
        u"SELECT R.COD_FIL, R.TITULO, R.TIPO, R.SERIE, R.PARCELA, R.VALOR_PAGO, R.DATA_PAGTO,"
        " R.JUROS, R.DESCONTO, R.TIPOLIQ, R.VR_SALDO, R.DT_VENCTO_TRANSP, R.PARC_TRANSP,"
        " P.DT_VECTO, P.VR_PAR, C.NOME_FANTASIA, C.RAZAO_SOCIAL FROM LG_RECEBIMENTO_PARCELAS R"
        " JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL"
        " AND P.TITULO = R.TITULO AND P.TIPO = R.TIPO AND P.SERIE = R.SERIE"
        " AND P.PARCELA = R.PARCELA"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV"
        " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE R.COD_EMP = ? AND R.ROMID = ? AND R.LOTE = ?"
        " ORDER BY R.COD_FIL, R.TITULO, R.PARCELA"_s,
        {company, romId, lote});
    QList<LinhaRecebimentoLote> linhas;
    while (q.next()) {
        LinhaRecebimentoLote l;
        RecebimentoParcela &r = l.recebimento;
        r.codEmp = company;
        r.romId = romId;
        r.lote = lote;
        r.codFil = q.value(0).toInt();
        r.titulo = q.value(1).toInt();
        r.tipo = q.value(2).toString().trimmed();
        r.serie = q.value(3).toString().trimmed();
        r.parcela = q.value(4).toInt();
        r.valorPago = q.value(5).toDouble();
        r.dataPagto = q.value(6).toDate();
        r.juros = q.value(7).toDouble();
        r.desconto = q.value(8).toDouble();
        r.tipoLiq = q.value(9).toString().trimmed();
        r.vrSaldo = nulo(q, 10);
        // Converted to a date only when present; converting a null would store an invalid date in
        // place of an empty value.
        r.dtVenctoTransp = q.isNull(11) ? QVariant() : QVariant(q.value(11).toDate());
        r.parcTransp = nulo(q, 12);
        l.vencimento = q.value(13).toDate();
        r.valorDocto = q.value(14).toDouble();
        l.cliente = q.value(razaoSocial ? 16 : 15).toString().trimmed();
        linhas << l;
    }
    // The cursor is released before the second loop, which runs a further lookup per row on the
    // same database.
    q.finish();
    for (LinhaRecebimentoLote &l : linhas) {
        RecebimentoParcela &r = l.recebimento;
        // A stored number is kept. When it is null or 0, the row is given the one after the
        // title's last instalment: if the last is 3, parcTransp becomes 4.
        if (r.parcTransp.isNull() || r.parcTransp.toInt() == 0)
            r.parcTransp =
                receivables::ObtemUltimaParcela(db, company, r.titulo, r.tipo, r.codFil, r.serie) +
                1;
    }
    return linhas;
}

// Payments belong to the batch as a whole, not to a title, so company and batch number are the
// entire key and no load is needed. The payment method is left-joined, so a payment without a
// known method is still listed, with an empty description.
QList<PagamentoRecebimento> pagamentosDoLote(db::Database &db, int company, int lote)
{
    QSqlQuery q = db.exec(
        u"SELECT G.SEQ, G.COD_FPG, F.DESCRICAO, G.VALOR_PAGO, G.DATA_PAGTO, G.DATA_MOVTO,"
        " G.USUARIO, G.CMC7, G.COD_BAN, G.AGENCIA, G.CONTA_CORRENTE, G.NUM_CHEQ, G.NOME_CHEQ,"
        " G.CNPJCPF_CHEQ FROM LG_RECEBIMENTO_PAGTO G LEFT JOIN PV_FPG F"
        " ON F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG"
        " WHERE G.COD_EMP = ? AND G.LOTE = ? ORDER BY G.SEQ"_s,
        {company, lote});
    QList<PagamentoRecebimento> pagamentos;
    while (q.next()) {
        PagamentoRecebimento p;
        p.seq = q.value(0).toInt();
        p.codFpg = nulo(q, 1);
        p.fpgDescricao = q.value(2).toString().trimmed();
        p.valorPago = q.value(3).toDouble();
        p.dataPagto = q.value(4).toDate();
        p.dataMovto = q.value(5).toDate();
        p.usuario = q.value(6).toString().trimmed();
        p.cmc7 = q.value(7).toString().trimmed();
        p.codBan = nulo(q, 8);
        p.agencia = q.value(9).toString().trimmed();
        p.contaCorrente = q.value(10).toString().trimmed();
        p.numCheq = q.value(11).toString().trimmed();
        p.nomeCheq = q.value(12).toString().trimmed();
        p.cnpjCpfCheq = q.value(13).toString().trimmed();
        pagamentos << p;
    }
    return pagamentos;
}

// A new receipt row of the load document's receivable instalment; false when there is none.
bool novaParcela(db::Database &db, int company, int romId, const TituloLote &t, bool razaoSocial,
                 LinhaRecebimentoLote &l)
{
    // Starts from the load's items, so a title that is not on this load finds nothing even if the
    // receivables hold it. The instalment is bound first because its placeholder stands in the
    // join, ahead of those in the WHERE clause.
    QSqlQuery q = db.exec(
        u"SELECT P.DT_VECTO, P.VR_PAR, C.NOME_FANTASIA, C.RAZAO_SOCIAL FROM LG_ROMANEIO_ITENS I"
        " JOIN CR_TITULO T ON T.COD_EMP = I.COD_EMP AND T.COD_DIV = I.COD_FIL"
        " AND T.TITULO = I.COD_PED AND T.TIPO = I.TIPO_DOCTO AND T.SERIE = I.SERIE"
        " JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP AND P.COD_DIV = T.COD_DIV"
        " AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND P.SERIE = T.SERIE AND P.PARCELA = ?"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE I.COD_EMP = ? AND I.ROMID = ? AND I.COD_PED = ? AND I.COD_FIL = ?"
        " AND I.TIPO_DOCTO = ? AND I.SERIE = ?"_s,
        {t.parcela, company, romId, t.numero, t.filial, t.tipo.trimmed(), t.serie.trimmed()});
    // Nothing has been written to l at this point, so on false the caller's row is unchanged.
    if (!q.next())
        return false;
    RecebimentoParcela &r = l.recebimento;
    r.codEmp = company;
    r.romId = romId;
    r.codFil = t.filial;
    r.titulo = t.numero;
    r.tipo = t.tipo.trimmed();
    r.serie = t.serie.trimmed();
    r.parcela = t.parcela;
    l.vencimento = q.value(0).toDate();
    r.valorDocto = q.value(1).toDouble();
    // A new row proposes full settlement: the amount paid starts equal to the instalment's value,
    // and the settlement type below agrees with it. An instalment of 150.00 opens with 150.00
    // paid.
    r.valorPago = r.valorDocto;
    l.cliente = q.value(razaoSocial ? 3 : 2).toString().trimmed();
    r.tipoLiq = u"LIQ.TOT"_s;
    // Released before ObtemUltimaParcela uses the same database; the values needed from the row
    // are already copied.
    q.finish();
    r.parcTransp =
        receivables::ObtemUltimaParcela(db, company, t.numero, r.tipo, t.filial, r.serie) + 1;
    return true;
}

} // namespace

// Matches on the instalment as well as the document, so t must carry the right parcela. When the
// query gives no value, toDate() turns the empty variant into a null date.
QDate EmissaoDocumentoRomaneio(db::Database &db, int company, int romId, const TituloLote &t)
{
    return db
        .scalar(
            u"SELECT DATA FROM vw_erp_Romaneio WHERE COD_PED = ? AND TIPO_DOCTO = ?"
            " AND ROMID = ? AND COD_EMP = ? AND COD_FIL = ? AND PARCELA = ? AND SERIE = ?"_s,
            {t.numero, t.tipo.trimmed(), romId, company, t.filial, t.parcela, t.serie.trimmed()})
        .toDate();
}

// The order of the checks decides which message the user sees when several apply. t is taken by
// value because the switch to an invoice rewrites it, and each later query uses the rewritten key.
EntradaTituloLote ConsultaTituloRecLote(db::Database &db, int company, int romId, TituloLote t,
                                        const QList<LinhaRecebimentoLote> &atuais, bool razaoSocial)
{
    EntradaTituloLote e;
    receivables::NotaFiscalPedido nota;
    // Repeats until the lookup finds no invoice for the current document, adding one notice per
    // switch. Type, number, series and branch all change together, since the invoice may differ
    // from the order in each; the instalment number stays as typed.
    while (receivables::ObtemNotaFiscalPedido(db, company, t.numero, t.tipo, nota)) {
        t.tipo = u"NF"_s;
        t.numero = nota.nf;
        t.serie = nota.serie;
        t.filial = nota.filial;
        e.avisos << u"Pedido vinculado à Nf: "_s + QString::number(nota.nf);
    }
    // Set before the first refusal, so the caller learns which document was checked even when it
    // is turned down.
    e.titulo = t;
    const QVariant naCarga = db.scalar(
        u"SELECT COUNT(*) FROM vw_erp_Romaneio WHERE COD_PED = ? AND TIPO_DOCTO = ?"
        " AND ROMID = ? AND COD_EMP = ? AND COD_FIL = ? AND PARCELA = ? AND SERIE = ?"_s,
        {t.numero, t.tipo.trimmed(), romId, company, t.filial, t.parcela, t.serie.trimmed()});
    if (naCarga.toInt() == 0) {
        e.mensagem = u"Este pedido não está relacionado com este Romaneio"_s;
        return e;
    }
    const QVariant pagto =
        db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = ? AND TIPO = ? AND COD_EMP = ?"
                  " AND COD_DIV = ? AND PARCELA = ? AND SERIE = ?"_s,
                  {t.numero, t.tipo.trimmed(), company, t.filial, t.parcela, t.serie.trimmed()});
    // No payment date passes, and so does an instalment that does not exist at all; the latter is
    // refused later, when novaParcela finds no row.
    if (!pagto.isNull() && pagto.toDateTime().isValid()) {
        e.mensagem = u"Titulo/Parcela liquidado(a) no contas a receber.\nImpossível vincular"
                     " recebimento, verifique o financeiro do cliente!"_s;
        return e;
    }
    e.boleto = receivables::ConsultaBoletoParcela(db, company, t.numero, t.parcela, t.tipo, t.serie,
                                                  t.filial);
    // Leaves mensagem empty. The result still converts to false because boleto is set, so a caller
    // has to look at boleto to tell this case from a refusal with a message.
    if (e.boleto)
        return e;
    // 0 stands for "in no stored batch of this load": an empty result converts to 0, and the tests
    // below take only a number above 0 as a batch.
    const int lote =
        db.scalar(
              u"SELECT LOTE FROM LG_RECEBIMENTO_PARCELAS WHERE TITULO = ? AND TIPO = ?"
              " AND COD_EMP = ? AND COD_FIL = ? AND ROMID = ? AND PARCELA = ? AND SERIE = ?"_s,
              {t.numero, t.tipo.trimmed(), company, t.filial, romId, t.parcela, t.serie.trimmed()})
            .toInt();
    // Counts the rows of the batch found. If batch 14 holds just this title it is refused here,
    // even with an empty window; with two or more rows the checks go on.
    if (lote > 0 &&
        db.scalar(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND ROMID = ?"
                  " AND LOTE = ?"_s,
                  {company, romId, lote})
                .toInt() == 1) {
        e.mensagem = u"Este Titulo está relacionado em lote único."_s;
        return e;
    }
    // Two ways to be a repeat. A title of a stored batch can only be opened into an empty window,
    // so rows already there rule it out. The loop then catches a title that is in the window but
    // not stored yet, which the batch lookup cannot find.
    bool repetido = lote > 0 && !atuais.isEmpty();
    for (const LinhaRecebimentoLote &l : atuais)
        repetido = repetido || mesmaParcela(l.recebimento, t);
    if (repetido) {
        e.mensagem = kJaInserido;
        // The other refusals keep the default kind "I".
        e.tipoMensagem = u"E"_s;
        return e;
    }
    // The window is known to be empty here, since a stored batch with rows present was refused
    // above. The whole batch can therefore be returned without merging it into anything.
    if (lote > 0) {
        e.linhas = linhasDoLote(db, company, romId, lote, razaoSocial);
        e.pagamentos = pagamentosDoLote(db, company, lote);
        return e;
    }
    LinhaRecebimentoLote nova;
    if (!novaParcela(db, company, romId, t, razaoSocial, nova)) {
        e.mensagem = u"Não há títulos relacionados à informação filtrada."_s;
        return e;
    }
    e.linhas << nova;
    return e;
}

// The receipt row is deleted by its instalment, but the load item is matched by document alone, so
// COD_ORM is cleared for the document whichever of its instalments was removed. One commit covers
// both statements, so a failure in the second does not leave the first applied alone.
void ExcluiTituloLoteRomaneio(db::Database &db, int company, int romId, const RecebimentoParcela &r)
{
    db::Transaction tx(db);
    db.exec(u"DELETE FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND ROMID = ? AND TITULO = ?"
            " AND TIPO = ? AND SERIE = ? AND COD_FIL = ? AND PARCELA = ?"_s,
            {company, romId, r.titulo, r.tipo.trimmed(), r.serie.trimmed(), r.codFil, r.parcela});
    db.exec(u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = NULL WHERE COD_EMP = ? AND ROMID = ?"
            " AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ? AND COD_FIL = ?"_s,
            {company, romId, r.titulo, r.tipo.trimmed(), r.serie.trimmed(), r.codFil});
    tx.commit();
}

// Both lists come from the caller, and only the rows and payments named in them are deleted; the
// batch is not read again from the tables.
void LimpaLoteRomaneio(db::Database &db, int company, int romId,
                       const QList<RecebimentoParcela> &recebimentos,
                       const QList<PagamentoRecebimento> &pagamentos)
{
    db::Transaction tx(db);
    for (const RecebimentoParcela &r : recebimentos)
        ExcluiTituloLoteRomaneio(db, company, romId, r);
    // Takes the highest batch number among the rows, so rows that carry 0 do not hide the stored
    // one: 0, 14 and 14 give 14. The payments are then deleted by that number and their own SEQ.
    int lote = 0;
    for (const RecebimentoParcela &r : recebimentos)
        lote = std::max(lote, r.lote);
    for (const PagamentoRecebimento &p : pagamentos)
        db.exec(u"DELETE FROM LG_RECEBIMENTO_PAGTO WHERE COD_EMP = ? AND LOTE = ? AND SEQ = ?"_s,
                {company, lote, p.seq});
    tx.commit();
}

// The two NOT EXISTS filters differ in reach. The receipt filter has no instalment in it, so a
// receipt for instalment 1 of a title also hides its instalments 2 and 3. The boleto filter looks
// at the single instalment; a null BOLID equals no boleto number, so such an instalment stays on
// offer.
QList<ParcelaAssistente> ParcelasAssistenteLote(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_FIL, C.NOME_FANTASIA, G.DESCRICAO, P.TITULO, I.TIPO_DOCTO, P.SERIE,"
        " P.PARCELA, P.VR_PAR FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO"
        " AND T.COD_DIV = P.COD_DIV AND T.SERIE = P.SERIE"
        " JOIN LG_ROMANEIO_ITENS I ON I.COD_EMP = T.COD_EMP AND I.COD_FIL = T.COD_DIV"
        " AND I.COD_PED = T.TITULO AND I.TIPO_DOCTO = T.TIPO AND I.SERIE = T.SERIE"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " LEFT JOIN TCPG G ON G.COD_EMP = T.COD_EMP AND G.COD_PAGTO = T.COD_PAGTO"
        " WHERE P.COD_EMP = ? AND I.ROMID = ?"
        " AND NOT EXISTS (SELECT 1 FROM LG_RECEBIMENTO_PARCELAS R WHERE R.COD_EMP = P.COD_EMP"
        " AND R.COD_FIL = P.COD_DIV AND R.TITULO = P.TITULO AND R.TIPO = P.TIPO"
        " AND R.SERIE = P.SERIE)"
        " AND NOT EXISTS (SELECT 1 FROM CB_BOLETOCOBRANCA B WHERE B.COD_EMP = P.COD_EMP"
        " AND B.NOSSONUMERO = P.BOLID)"
        " ORDER BY G.DESCRICAO, P.TITULO, P.PARCELA"_s,
        {company, romId});
    QList<ParcelaAssistente> lista;
    while (q.next()) {
        // baixar keeps its default of false, so no row arrives already selected.
        ParcelaAssistente p;
        p.codFil = q.value(0).toInt();
        p.cliente = q.value(1).toString().trimmed();
        p.condPagto = q.value(2).toString().trimmed();
        p.documento = q.value(3).toInt();
        p.tipo = q.value(4).toString().trimmed();
        p.serie = q.value(5).toString().trimmed();
        p.parcela = q.value(6).toInt();
        p.valor = q.value(7).toDouble();
        lista << p;
    }
    return lista;
}

// Narrower than the wizard's own filter, which drops the whole title: only this instalment counts,
// in whatever load it was received. Type and series are bound as they come, and
// ParcelasAssistenteLote has already trimmed them.
bool ParcelaJaRecebida(db::Database &db, int company, const ParcelaAssistente &p)
{
    return db.scalar(u"SELECT COUNT(*) FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ?"
                     " AND COD_FIL = ? AND TITULO = ? AND PARCELA = ? AND SERIE = ? AND TIPO = ?"_s,
                     {company, p.codFil, p.documento, p.parcela, p.serie, p.tipo})
               .toInt() > 0;
}

} // namespace tarvo::logistics
