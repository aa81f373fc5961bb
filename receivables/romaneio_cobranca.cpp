/*
 * Keeps the titles of a collection route and the receipts taken against them, from the route item
 * to the batch of payments that settles one or several titles. TdmRomaCob holds the working state
 * between calls: TomaTituloLote or CarregaRecebimentoParcela fills its receipt and payment rows,
 * Calc_Vlr_Pago_Roma_Lote spreads the payments over them, and GravaEventoCobranca (one title) or
 * GravaRecebimentoLoteCobranca (a batch) writes them to the tables in one transaction. Payments
 * belong to the batch and not to a title, so the split between titles is worked out from the rows
 * in memory. The remaining functions look up titles and maintain route items and occurrence codes.
 */
#include "receivables/romaneio_cobranca.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/tdm_roma_cob.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// Any text other than "LIQ.TOT" counts as partial here, an empty one included, so a row without a
// type goes through the balance rules of the partial rows.
bool liquidacaoTotal(const QString &tipoLiq)
{
    return tipoLiq.trimmed() == u"LIQ.TOT"_s;
}

// Gives amounts a form that can be compared as text: two sums that differ only by floating-point
// residue, such as 100.0 and 99.99999999, both become "100.00".
QString duasCasas(double valor)
{
    return QString::number(ArredondaValor(valor, 2), 'f', 2);
}

const QString kJaInserido = u"Não é permitido inserir um título já inserido no recebimento!"_s;

// The receipt rows as the tables keep them: amounts in cents.
QList<RecebimentoParcela> emCentavos(QList<RecebimentoParcela> rows)
{
    // The list arrives by value, so the module's own rows keep their precision. The amounts stay
    // in currency units and are only rounded to two places: 10.128 becomes 10.13, not 1013.
    for (RecebimentoParcela &r : rows) {
        r.valorPago = ArredondaValor(r.valorPago, 2);
        r.juros = ArredondaValor(r.juros, 2);
        r.desconto = ArredondaValor(r.desconto, 2);
        r.valorDocto = ArredondaValor(r.valorDocto, 2);
        if (!r.vrSaldo.isNull())
            r.vrSaldo = ArredondaValor(r.vrSaldo.toDouble(), 2);
    }
    return rows;
}

// The payment lines stamped with the nickname of the user who saves them.
QList<PagamentoRecebimento> doUsuario(QList<PagamentoRecebimento> pagamentos)
{
    const QString apelido = db::currentNickname();
    for (PagamentoRecebimento &p : pagamentos) {
        // With no nickname in the current context each line keeps the user it already had, so
        // lines loaded from an earlier save don't lose theirs.
        if (!apelido.isEmpty())
            p.usuario = apelido;
    }
    return pagamentos;
}

// The placeholders are positional and must stay in the order of chaveItem. In an UPDATE the values
// of the SET part come first and the key is appended after them.
const QString kChaveItem = u" WHERE ROMID = ? AND COD_EMP = ? AND COD_FIL = ? AND COD_PED = ? AND"
                           " TIPO_DOCTO = ? AND PARCELA = ? AND SERIE = ?"_s;

// Supplies the seven values in the order kChaveItem expects: route, company, branch, number, kind,
// instalment, series. novaLinhaLote binds the same list to a WHERE of its own, so a change of
// order here has to be made there too.
QVariantList chaveItem(int company, int romId, const TituloRomaneio &t)
{
    return {romId, company, t.filial, t.numero, t.tipo.trimmed(), t.parcela, t.serie.trimmed()};
}

// The occurrence and complement of a route item; refuses an item that is no longer there.
void gravaOcorrenciaItem(db::Database &db, int company, int romId, const TituloRomaneio &t,
                         const QVariant &codOrm, const QString &complemento)
{
    // A null code clears the occurrence and an empty complement is stored as NULL. Upper case
    // comes before the cut to 50, because some letters grow when converted ("ß" becomes "SS") and
    // could push the text past the limit.
    QSqlQuery q = db.exec(u"UPDATE CR_ROMANEIO_ITENS SET COD_ORM = ?, COMPLEMENTO = ?"_s +
                              kChaveItem,
                          QVariantList{codOrm.isNull() ? QVariant() : codOrm,
                                       complemento.isEmpty()
                                           ? QVariant()
                                           : QVariant(complemento.toUpper().left(50))} +
                              chaveItem(company, romId, t));
    // Both callers run this inside an open transaction, so the exception leaves before their
    // commit and the receipt rows written along with the occurrence are not committed either.
    if (q.numRowsAffected() == 0)
        throw Error(u"O título %1 parcela %2 não está no romaneio %3."_s.arg(t.numero)
                        .arg(t.parcela)
                        .arg(romId));
}

// The initialiser is positional: branch, kind, number, series, instalment. Reordering the members
// of TituloRomaneio would mix up fields of the same type without a compile error.
TituloRomaneio tituloDe(const RecebimentoParcela &r)
{
    return {r.codFil, r.tipo, r.titulo, r.serie, r.parcela};
}

void carregaPagamentos(TdmRomaCob &dm, int company, int lote);

// Every row and payment of an existing batch into the module.
void carregaLote(TdmRomaCob &dm, int company, int romId, int lote, int ultimaParcela)
{
    // The joins to instalment, title and customer are LEFT joins, so a receipt row still appears
    // when one of them has gone. It then has no due date or customer name, and a document value of
    // 0.
    db::Database &db = dm.db();
    QSqlQuery q = db.exec(
        u"SELECT R.COD_FIL, R.TITULO, R.TIPO, R.LOTE, R.VALOR_PAGO, R.DATA_PAGTO, P.DT_VECTO,"
        " P.VR_PAR, C.NOME_FANTASIA, R.JUROS, R.DESCONTO, R.PARCELA, R.TIPOLIQ, R.VR_SALDO,"
        " R.DT_VENCTO_TRANSP, R.SERIE, R.PARC_TRANSP FROM CR_ROMANEIO_PARCELAS R"
        " LEFT JOIN CR_PARCELAS P ON P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL AND"
        " P.TITULO = R.TITULO AND P.TIPO = R.TIPO AND P.SERIE = R.SERIE AND"
        " P.PARCELA = R.PARCELA"
        " LEFT JOIN CR_TITULO T ON T.COD_EMP = R.COD_EMP AND T.COD_DIV = R.COD_FIL AND"
        " T.TITULO = R.TITULO AND T.TIPO = R.TIPO AND T.SERIE = R.SERIE"
        " LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE R.COD_EMP = ? AND R.ROMID = ? AND R.LOTE = ?"
        " ORDER BY R.COD_FIL, R.TITULO, R.TIPO, R.SERIE, R.PARCELA"_s,
        {company, romId, lote});
    while (q.next()) {
        RecebimentoParcela r;
        r.codEmp = company;
        r.romId = romId;
        r.codFil = q.value(0).toInt();
        r.titulo = q.value(1).toInt();
        r.tipo = q.value(2).toString().trimmed();
        r.lote = q.value(3).toInt();
        r.valorPago = q.value(4).toDouble();
        r.dataPagto = db::toDate(q.value(5));
        r.valorDocto = q.value(7).toDouble();
        r.juros = q.value(9).toDouble();
        r.desconto = q.value(10).toDouble();
        r.parcela = q.value(11).toInt();
        r.tipoLiq = q.value(12).toString().trimmed();
        // Kept as the raw variant so that a null balance stays distinct from a balance of zero,
        // which ValidaTiposLiquidacao treats differently.
        r.vrSaldo = q.value(13);
        r.dtVenctoTransp =
            q.value(14).isNull() ? QVariant() : QVariant(db::toDate(q.value(14)));
        r.serie = q.value(15).toString().trimmed();
        // The number for the instalment that carries the balance. A stored one is kept; null or 0
        // is replaced by the number after the last instalment, so with ultimaParcela = 3 the row
        // proposes 4.
        r.parcTransp = q.value(16).toInt() == 0 ? QVariant(ultimaParcela + 1) : q.value(16);
        dm.AdicionaRecebimento(r);
        // Due date and customer are written straight into the dataset, after the row is added.
        // This relies on AdicionaRecebimento leaving the new row current, so nothing that moves
        // the cursor may come in between.
        dm.cdsTempCrRec.Edit();
        dm.cdsTempCrRec.FieldByName(u"DataVencto"_s).SetValue(db::toDate(q.value(6)));
        dm.cdsTempCrRec.FieldByName(u"Cliente"_s)
            .SetAsString(q.value(8).toString().trimmed().left(30));
        dm.cdsTempCrRec.Post();
    }
    // Releases the statement before the next query starts on the same connection.
    q.finish();
    carregaPagamentos(dm, company, lote);
}

// Appends to the payments already in the module without clearing them. The lines are found by
// company and batch alone, as they carry no title, and SEQ keeps them in their saved order.
void carregaPagamentos(TdmRomaCob &dm, int company, int lote)
{
    QSqlQuery q = dm.db().exec(u"SELECT G.COD_FPG, F.DESCRICAO, G.VALOR_PAGO, G.DATA_PAGTO, G.DATA_MOVTO,"
                " G.CMC7, G.COD_BAN, G.AGENCIA, G.CONTA_CORRENTE, G.NUM_CHEQ, G.SEQ, G.USUARIO"
                " FROM CR_ROMANEIO_PAGTO G LEFT JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND"
                " F.COD_FPG = G.COD_FPG WHERE G.COD_EMP = ? AND G.LOTE = ? ORDER BY G.SEQ"_s,
                {company, lote});
    while (q.next()) {
        PagamentoRecebimento p;
        p.codFpg = q.value(0);
        p.fpgDescricao = q.value(1).toString().trimmed();
        p.valorPago = q.value(2).toDouble();
        p.dataPagto = db::toDate(q.value(3));
        p.dataMovto = db::toDate(q.value(4));
        p.cmc7 = q.value(5).toString();
        p.codBan = q.value(6);
        p.agencia = q.value(7).toString();
        p.contaCorrente = q.value(8).toString();
        p.numCheq = q.value(9).toString();
        p.seq = q.value(10).toInt();
        p.usuario = q.value(11).toString();
        dm.AdicionaPagamento(p);
    }
}

// Looks only at the rows in memory, not at the tables. Kind and series are trimmed on the title's
// side because the rows are filled with trimmed values; comparing untrimmed text would miss a
// duplicate.
bool noLote(TdmRomaCob &dm, const TituloRomaneio &t)
{
    for (const RecebimentoParcela &r : dm.Recebimentos()) {
        if (r.titulo == t.numero && r.codFil == t.filial && r.tipo == t.tipo.trimmed() &&
            r.parcela == t.parcela && r.serie == t.serie.trimmed())
            return true;
    }
    return false;
}

// A title of the route with no batch becomes a new "LIQ.TOT" row of the batch.
void novaLinhaLote(TdmRomaCob &dm, int company, int romId, const TituloRomaneio &t,
                   bool razaoSocial)
{
    // Starts from the route item, so an instalment that exists but is not on this route counts as
    // not found.
    db::Database &db = dm.db();
    QSqlQuery q = db.exec(
        u"SELECT P.DT_VECTO, P.VR_PAR, C.NOME_FANTASIA, C.RAZAO_SOCIAL FROM CR_ROMANEIO_ITENS I"
        " JOIN CR_PARCELAS P ON P.COD_EMP = I.COD_EMP AND P.COD_DIV = I.COD_FIL AND"
        " P.TITULO = I.COD_PED AND P.TIPO = I.TIPO_DOCTO AND P.SERIE = I.SERIE AND"
        " P.PARCELA = I.PARCELA"
        " LEFT JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE I.ROMID = ? AND I.COD_EMP = ? AND I.COD_FIL = ? AND I.COD_PED = ? AND"
        " I.TIPO_DOCTO = ? AND I.PARCELA = ? AND I.SERIE = ?"_s,
        chaveItem(company, romId, t));
    const bool achou = q.next();
    RecebimentoParcela r;
    r.codEmp = company;
    r.romId = romId;
    r.codFil = t.filial;
    r.titulo = t.numero;
    r.tipo = t.tipo.trimmed();
    r.parcela = t.parcela;
    r.serie = t.serie.trimmed();
    r.tipoLiq = u"LIQ.TOT"_s;
    // Without a match the row is still added, with a document value of 0 and neither due date nor
    // customer. The batch number is not set here; it comes when the batch is saved.
    r.valorDocto = achou ? q.value(1).toDouble() : 0;
    r.parcTransp = ObtemUltimaParcela(db, company, t.numero, r.tipo, t.filial, r.serie) + 1;
    dm.AdicionaRecebimento(r);
    if (!achou)
        return;
    dm.cdsTempCrRec.Edit();
    dm.cdsTempCrRec.FieldByName(u"DataVencto"_s).SetValue(db::toDate(q.value(0)));
    // razaoSocial chooses which of the two selected names is shown, column 3 (RAZAO_SOCIAL) or
    // column 2 (NOME_FANTASIA), cut to 30 characters.
    dm.cdsTempCrRec.FieldByName(u"Cliente"_s)
        .SetAsString(q.value(razaoSocial ? 3 : 2).toString().trimmed().left(30));
    dm.cdsTempCrRec.Post();
}

} // namespace

// Compares what was paid with what the rows owe and turns the difference into interest (paid more)
// or discount (paid less) on the "LIQ.TOT" rows. It recomputes both fields from scratch, so it can
// be run again after each change of rows or payments. All sums are whole cents, so nothing is lost
// to floating point.
void Calc_Vlr_Pago_Roma_Lote(TdmRomaCob &dm)
{
    const QList<RecebimentoParcela> rows = dm.Recebimentos();
    if (rows.isEmpty())
        return;
    qint64 pagos = 0;
    QDate ultimoPagamento;
    for (const PagamentoRecebimento &p : dm.Pagamentos()) {
        pagos += EmCentavos(p.valorPago);
        // Finds the latest valid payment date, which becomes the date of each row. If no payment
        // has one, the rows keep the date they had.
        if (p.dataPagto.isValid() && (!ultimoPagamento.isValid() || p.dataPagto > ultimoPagamento))
            ultimoPagamento = p.dataPagto;
    }
    // A partial row takes what it pays; the rest of the payments settles the total rows.
    qint64 devidos = 0;
    // A partial row owes its document value less the balance carried forward: 80.00 with a balance
    // of 50.00 counts as 30.00.
    int totais = 0;
    for (const RecebimentoParcela &r : rows) {
        if (liquidacaoTotal(r.tipoLiq)) {
            devidos += EmCentavos(r.valorDocto);
            ++totais;
        } else {
            devidos += EmCentavos(r.valorDocto) - EmCentavos(r.vrSaldo.toDouble());
        }
    }
    const qint64 diferenca = pagos - devidos;
    // Guards the division when there are only partial rows; the difference is then not spread at
    // all. Integer division truncates toward zero, and the remainder is picked up by the last
    // total row.
    const qint64 parte = totais > 0 ? diferenca / totais : 0;
    db::Dataset &d = dm.cdsTempCrRec;
    int total = 0;
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        qint64 cota = 0;
        if (liquidacaoTotal(d.FieldByName(u"TIPOLIQ"_s).AsString())) {
            ++total;
            // The last total row takes what the equal parts leave over, so the shares add up to
            // the difference exactly. With 5 cents over two total rows, parte is 2: the first gets
            // 2, the last 5 - 2 * 1 = 3. With -5 they get -2 and -3, written as discounts of 0.02
            // and 0.03.
            cota = total == totais ? diferenca - parte * (totais - 1) : parte;
        }
        // At most one of the two fields is non-zero. Partial rows have a cota of 0, so interest or
        // discount set on them before is cleared.
        d.FieldByName(u"Juros"_s).SetAsFloat(cota > 0 ? double(cota) / 100 : 0.0);
        d.FieldByName(u"Desconto"_s).SetAsFloat(cota < 0 ? double(-cota) / 100 : 0.0);
        if (ultimoPagamento.isValid())
            d.FieldByName(u"DataPagto"_s).SetAsDate(ultimoPagamento);
        d.Post();
    }
}

double TotalRecebido(TdmRomaCob &dm)
{
    // Adds in whole cents, as the split does, so the total shown agrees with the one the
    // difference is computed from.
    qint64 total = 0;
    for (const PagamentoRecebimento &p : dm.Pagamentos())
        total += EmCentavos(p.valorPago);
    return double(total) / 100;
}

// Returns the refusal text, or an empty text when the line is acceptable. A wholly blank line
// passes: value 0 and no payment form. A value needs a form and a date; a form needs a date even
// when the value is 0.
QString ConfereLinhaPagamento(double valor, const QVariant &codFpg, const QDate &dataPagto)
{
    const bool formaVazia = codFpg.isNull() || codFpg.toInt() == 0;
    if (formaVazia && EmCentavos(valor) != 0)
        return u"Informe a Forma de Pagamento"_s;
    if ((EmCentavos(valor) != 0 || !formaVazia) && !dataPagto.isValid())
        return u"Informe a data de Pagamento"_s;
    return QString();
}

QString ConferePagamentosLote(const QList<PagamentoRecebimento> &pagamentos)
{
    // Two separate passes fix which message comes first: a missing movement date on any line is
    // reported before a missing payment date on an earlier one. An empty list passes, so a caller
    // that needs a payment has to check that itself.
    for (const PagamentoRecebimento &p : pagamentos) {
        if (!p.dataMovto.isValid())
            return u"Existe(m) pagamento(s) sem data de movimento informada"_s;
    }
    for (const PagamentoRecebimento &p : pagamentos) {
        if (!p.dataPagto.isValid())
            return u"Existe(m) pagamento(s) sem data de pagamento informada"_s;
    }
    return QString();
}

// Stops at the first row that breaks a rule and returns its message; an empty text means that all
// rows pass. Total rows are skipped, since they carry no balance to the next instalment.
QString ValidaTiposLiquidacao(const QList<RecebimentoParcela> &recebimentos)
{
    for (const RecebimentoParcela &r : recebimentos) {
        if (liquidacaoTotal(r.tipoLiq))
            continue;
        const QString tipo = r.tipoLiq.trimmed();
        if (r.dtVenctoTransp.isNull())
            return u"Informe a Vecto do Saldo"_s;
        // The sign in the type runs opposite to the sign of the balance: "LIQ.PAR+" takes zero or
        // less, "LIQ.PAR-" zero or more. A blank balance is refused for both, while an explicit 0
        // is accepted.
        if (tipo == u"LIQ.PAR+"_s && (r.vrSaldo.isNull() || EmCentavos(r.vrSaldo.toDouble()) > 0))
            return u"O valor do saldo não pode ser positivo ou está em branco"_s;
        if (tipo == u"LIQ.PAR-"_s && (r.vrSaldo.isNull() || EmCentavos(r.vrSaldo.toDouble()) < 0))
            return u"O valor do saldo não pode ser negativo ou está em branco"_s;
        // What was received plus the balance must rebuild the document value. Without interest or
        // discount, a 100.00 title paid with 70.00 needs a balance of 30.00, and one paid with
        // 120.00 a balance of -20.00. Comparing the two-place texts keeps floating-point residue
        // from causing a refusal.
        if (duasCasas(r.valorPago - r.desconto + r.juros + r.vrSaldo.toDouble()) !=
            duasCasas(r.valorDocto))
            return u"Existe diferença entre o Valor Recebido."_s;
    }
    return QString();
}

bool ItemNoRomaneioCobranca(db::Database &db, int company, int romId, const TituloRomaneio &t)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s + kChaveItem,
                     chaveItem(company, romId, t))
               .toInt() > 0;
}

// Does not test for duplicates; both callers in this code ask ItemNoRomaneioCobranca first, within
// the same transaction. TIPO is always written as '0', while the document kind goes to TIPO_DOCTO.
// A blank note is stored as NULL.
void InsereItemRomaneioCobranca(db::Database &db, int company, int romId,
                                const TituloRomaneio &t, const QString &obs)
{
    db.exec(u"INSERT INTO CR_ROMANEIO_ITENS (ROMID, COD_EMP, COD_FIL, COD_PED, TIPO, PARCELA,"
            " SERIE, TIPO_DOCTO, OBS) VALUES (?, ?, ?, ?, '0', ?, ?, ?, ?)"_s,
            {romId, company, t.filial, t.numero, t.parcela, t.serie.trimmed(), t.tipo.trimmed(),
             obs.trimmed().isEmpty() ? QVariant() : QVariant(obs.toUpper().left(50))});
}

bool AdicionaItemRomaneioCobranca(db::Database &db, int company, int romId,
                                  const TituloRomaneio &t, const QString &obs)
{
    // Must be declared before the transaction: locals are destroyed in reverse order, so the
    // transaction ends first and only then is the message shown. The other way round, a row could
    // stay locked while the user reads it.
    const MensagensAdiadas aposATransacao; // the refusal shows once the row is released
    db::Transaction tx(db);
    if (ItemNoRomaneioCobranca(db, company, romId, t)) {
        MensagemSistema(u"Não é permitido duplicar o pedido"_s, u"I"_s);
        return false;
    }
    InsereItemRomaneioCobranca(db, company, romId, t, obs);
    tx.commit();
    return true;
}

void AlteraItemRomaneioCobranca(db::Database &db, int company, int romId,
                                const TituloRomaneio &t, const QString &obs)
{
    // The key itself is never changed here; only the note is replaced. The note is bound before
    // the key values because its placeholder comes first in the statement.
    db.exec(u"UPDATE CR_ROMANEIO_ITENS SET TIPO = '0', OBS = ?"_s + kChaveItem,
            QVariantList{obs.trimmed().toUpper().left(50)} + chaveItem(company, romId, t));
}

TituloComposicao ConsultaTituloComposicao(db::Database &db, int company, const TituloRomaneio &t)
{
    TituloComposicao c;
    // The instalment is an inner join, so a title that exists without this instalment is reported
    // as not found. Its placeholder sits in the join, before the WHERE, which is why t.parcela
    // leads the parameters. Customer, city and itinerary are optional.
    QSqlQuery q = db.exec(
        u"SELECT T.OPERACAO, T.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.BAIRRO, D.DESCRICAO,"
        " I.ITNDES FROM CR_TITULO T"
        " JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP AND P.COD_DIV = T.COD_DIV AND"
        " P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND P.SERIE = T.SERIE AND P.PARCELA = ?"
        " LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD"
        " WHERE T.COD_EMP = ? AND T.COD_DIV = ? AND T.TITULO = ? AND T.TIPO = ? AND"
        " T.SERIE = ?"_s,
        {t.parcela, company, t.filial, t.numero, t.tipo.trimmed(), t.serie.trimmed()});
    if (!q.next())
        return c;
    c.encontrado = true;
    c.operacao = q.value(0).toString().trimmed();
    c.codCli = q.value(1).toInt();
    c.nomeFantasia = q.value(2).toString().trimmed();
    c.razaoSocial = q.value(3).toString().trimmed();
    c.bairro = q.value(4).toString().trimmed();
    c.cidade = q.value(5).toString().trimmed();
    c.itinerario = q.value(6).toString().trimmed();
    q.finish();
    // Customer code 0, which a null COD_CLI also becomes, means that there is no registered
    // customer to name, so the consumer's name is taken from the order with the same number and
    // series.
    if (c.codCli == 0)
        c.nomeConsumidor = db.scalar(u"SELECT NOME_CONS FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                     " COD_PED = ? AND SERIE = ?"_s,
                                     {company, t.numero, t.serie.trimmed()})
                               .toString()
                               .trimmed();
    return c;
}

// Branch, document kind and instalment take no part in the search. When several instalments of a
// number are on the route, the note of the lowest one is returned: with 2 and 3 present, it is
// that of 2.
QString ConsultarObsItem(db::Database &db, int company, int romId, const TituloRomaneio &t)
{
    return db.scalar(u"SELECT OBS FROM CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND"
                     " COD_PED = ? AND SERIE = ? ORDER BY PARCELA LIMIT 1"_s,
                     {company, romId, t.numero, t.serie.trimmed()})
        .toString()
        .trimmed();
}

// Saves one title's event: the route item if new, its occurrence, and its receipt. The checks that
// need no database come before the transaction. On a refusal or a duplicate the temporary rows are
// left in place, so the user can correct the entry and save again.
ResultadoEvento GravaEventoCobranca(TdmRomaCob &dm, const EventoCobranca &e)
{
    db::Database &db = dm.db();
    const int company = db::currentCompany();
    const QList<PagamentoRecebimento> pagamentos = dm.Pagamentos();
    QString recusa;
    if (e.titulo.numero == 0)
        recusa = u"Informe o Número do Documento"_s;
    else if (e.paginaRecebimento && pagamentos.isEmpty())
        recusa = u"Não há forma de pagamento para este Título"_s;
    else
        recusa = ConferePagamentosLote(pagamentos);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return ResultadoEvento::Recusado;
    }
    const MensagensAdiadas aposATransacao; // the refusal shows once the row is released
    db::Transaction tx(db);
    if (e.inclusao) {
        if (ItemNoRomaneioCobranca(db, company, e.romId, e.titulo)) {
            MensagemSistema(u"Não é permitido duplicar o título no romaneio."_s, u"I"_s);
            return ResultadoEvento::Duplicado;
        }
        InsereItemRomaneioCobranca(db, company, e.romId, e.titulo, e.obs);
    }
    // Runs after the insert on purpose: it fails when the item does not exist, which for a new
    // title would otherwise be the case.
    gravaOcorrenciaItem(db, company, e.romId, e.titulo, e.codOrm, e.complemento);

    ResultadoEvento resultado = ResultadoEvento::Gravado;
    db::Dataset &rec = dm.cdsTempCrRec;
    rec.CheckBrowseMode();
    if (!rec.IsEmpty()) {
        rec.First();
        RecebimentoParcela r = dm.RecebimentoAtual();
        // Counts the batch's rows in the table, not in memory, because CarregaRecebimentoParcela
        // loads only the one title even if its batch covers several. A row with no batch yet
        // counts as 0.
        const int linhas =
            r.lote > 0 ? db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ?"
                                   " AND LOTE = ? AND ROMID = ?"_s,
                                   {company, r.lote, e.romId})
                             .toInt()
                       : 0;
        if (linhas > 1) {
            // Rewriting a shared batch from a single title would disturb the other titles in it,
            // so the receipt is left alone. The occurrence saved above is still committed, and the
            // result tells the caller that only the receipt was skipped.
            resultado = ResultadoEvento::LoteInalterado;
        } else if (!pagamentos.isEmpty()) {
            // On an inclusion the title's key may have been typed after the temporary row was
            // created, so the row takes it from the event.
            if (e.inclusao) {
                r.codEmp = company;
                r.codFil = e.titulo.filial;
                r.titulo = e.titulo.numero;
                r.tipo = e.titulo.tipo.trimmed();
                r.parcela = e.titulo.parcela;
                r.serie = e.titulo.serie.trimmed();
            }
            r.valorDocto = e.valorDocto;
            // A full settlement leaves nothing to carry forward, so leftovers from an earlier
            // partial choice are cleared. A partial one always takes the number after the last
            // instalment.
            if (liquidacaoTotal(r.tipoLiq)) {
                r.parcTransp = QVariant();
                r.vrSaldo = QVariant();
                r.dtVenctoTransp = QVariant();
            } else {
                r.parcTransp = e.ultimaParcela + 1;
            }
            // The order matters: the row has to be posted before the split, which reads type,
            // value and balance from the dataset, and the rows are read again afterwards to pick
            // up the interest, discount and date just computed.
            rec.Edit();
            dm.EscreveRecebimento(r);
            rec.Post();
            Calc_Vlr_Pago_Roma_Lote(dm);
            QList<RecebimentoParcela> rows = emCentavos(dm.Recebimentos());
            GravaBaixaLoteRomaneioCobranca(db, rows, doUsuario(pagamentos), e.romId);
        } else if (r.lote > 0) {
            // Reached when the user has removed all payments from a single-title batch: the
            // receipt is undone, rows and payments alike. With no payments and no batch there is
            // nothing to write.
            db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND LOTE = ?"_s,
                    {company, r.lote});
            db.exec(u"DELETE FROM CR_ROMANEIO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
                    {company, r.lote});
        }
    }
    tx.commit();
    // Only after the commit: if a write throws, the entered rows and payments are still in the
    // module.
    dm.EsvaziaTemporarios();
    return resultado;
}

LoteTitulo ConsultaLoteTitulo(db::Database &db, int company, int romId, const TituloRomaneio &t)
{
    LoteTitulo l;
    // A title with no receipt row on this route gives batch 0, and the rows are then not counted.
    // Callers test lote > 0 before they use the batch.
    l.lote = db.scalar(u"SELECT LOTE FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND ROMID = ?"
                       " AND COD_FIL = ? AND TITULO = ? AND TIPO = ? AND PARCELA = ? AND"
                       " SERIE = ?"_s,
                       {company, romId, t.filial, t.numero, t.tipo.trimmed(), t.parcela,
                        t.serie.trimmed()})
                 .toInt();
    if (l.lote > 0)
        l.linhas = db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND"
                             " ROMID = ? AND LOTE = ?"_s,
                             {company, romId, l.lote})
                       .toInt();
    return l;
}

// Brings a title into the working batch, and returns false with a message when it may not enter. A
// title already in a paid batch brings that whole batch with it, but only into an empty working
// set; any other title joins as a new row beside those already there.
bool TomaTituloLote(TdmRomaCob &dm, int company, int romId, const TituloRomaneio &t,
                    bool razaoSocial)
{
    db::Database &db = dm.db();
    if (ParcelaLiquidada(db, company, t)) {
        MensagemSistema(u"Titulo/Parcela liquidado(a) no contas a receber.\n"
                        "Impossível vincular recebimento, verifique o financeiro do cliente!"_s,
                        u"I"_s);
        return false;
    }
    const LoteTitulo l = ConsultaLoteTitulo(db, company, romId, t);
    // Only a batch with payment lines is a receipt.
    const bool temPagamentos =
        l.lote > 0 &&
        db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_PAGTO WHERE COD_EMP = ? AND LOTE = ?"_s,
                  {company, l.lote})
                .toInt() > 0;
    const int ultima =
        ObtemUltimaParcela(db, company, t.numero, t.tipo.trimmed(), t.filial, t.serie.trimmed());
    if (temPagamentos) {
        // A paid batch of one title belongs to the single-title event, so it cannot be opened as a
        // shared batch.
        if (l.linhas == 1) {
            MensagemSistema(u"Este Titulo está relacionado em lote único."_s, u"I"_s);
            return false;
        }
        // Loading over existing rows would mix two batches in one working set, and
        // GravaRecebimentoLoteCobranca takes a single batch number, from the first row.
        if (!dm.cdsTempCrRec.IsEmpty()) {
            MensagemSistema(kJaInserido, u"E"_s);
            return false;
        }
        carregaLote(dm, company, romId, l.lote, ultima);
        return true;
    }
    // Only the working rows are checked. A title whose batch has no payment lines also gets here
    // and is treated as one without a batch.
    if (noLote(dm, t)) {
        MensagemSistema(kJaInserido, u"E"_s);
        dm.cdsTempCrRec.Last();
        return false;
    }
    novaLinhaLote(dm, company, romId, t, razaoSocial);
    return true;
}

TituloCobranca ConsultaTituloCobranca(db::Database &db, int company, int romId,
                                      const TituloRomaneio &t)
{
    TituloCobranca c;
    // Names, value and note come from the view, while the occurrence code and complement are read
    // from the item table through a join on the full key. codOrm stays a variant so that "no
    // occurrence" remains null and does not become 0.
    QSqlQuery q = db.exec(u"SELECT V.RAZAO_SOCIAL, V.NOME_FANTASIA, V.TIPO, V.VR_PAR, V.OBS,"
                          " V.DATA, I.COD_ORM, I.COMPLEMENTO FROM vw_ERP_Roma_Cobranca V"
                          " JOIN CR_ROMANEIO_ITENS I ON I.ROMID = V.ROMID AND"
                          " I.COD_EMP = V.COD_EMP AND I.COD_FIL = V.COD_FIL AND"
                          " I.COD_PED = V.COD_PED AND I.TIPO_DOCTO = V.TIPO_DOCTO AND"
                          " I.PARCELA = V.PARCELA AND I.SERIE = V.SERIE"
                          " WHERE V.COD_PED = ? AND V.TIPO_DOCTO = ? AND V.ROMID = ? AND"
                          " V.COD_EMP = ? AND V.COD_FIL = ? AND V.PARCELA = ? AND V.SERIE = ?"_s,
                          {t.numero, t.tipo.trimmed(), romId, company, t.filial, t.parcela,
                           t.serie.trimmed()});
    if (!q.next())
        return c;
    c.encontrado = true;
    c.razaoSocial = q.value(0).toString().trimmed();
    c.nomeFantasia = q.value(1).toString().trimmed();
    c.tipo = q.value(2).toString().trimmed();
    c.valor = q.value(3).toDouble();
    c.obs = q.value(4).toString().trimmed();
    c.emissao = db::toDate(q.value(5));
    c.codOrm = q.value(6);
    c.complemento = q.value(7).toString().trimmed();
    return c;
}

// A filled DT_PAGTO is the only sign of settlement looked at; amounts play no part. TomaTituloLote
// relies on this to keep instalments already paid in accounts receivable out of a batch.
bool ParcelaLiquidada(db::Database &db, int company, const TituloRomaneio &t)
{
    return !db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " TITULO = ? AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                      {company, t.filial, t.numero, t.tipo.trimmed(), t.serie.trimmed(),
                       t.parcela})
                .isNull();
}

// Loads the one receipt row of this title together with all payments of its batch. Amounts,
// interest and discount are not read: GravaEventoCobranca supplies the document value and has the
// split computed again. When there is no receipt it returns false and leaves the module untouched.
bool CarregaRecebimentoParcela(TdmRomaCob &dm, int company, int romId, const TituloRomaneio &t)
{
    QSqlQuery q = dm.db().exec(
        u"SELECT LOTE, TIPOLIQ, DT_VENCTO_TRANSP, VR_SALDO, PARC_TRANSP FROM"
        " CR_ROMANEIO_PARCELAS WHERE TITULO = ? AND TIPO = ? AND COD_EMP = ? AND COD_FIL = ? AND"
        " ROMID = ? AND PARCELA = ? AND SERIE = ?"_s,
        {t.numero, t.tipo.trimmed(), company, t.filial, romId, t.parcela, t.serie.trimmed()});
    if (!q.next())
        return false;
    RecebimentoParcela r;
    r.codEmp = company;
    r.codFil = t.filial;
    r.titulo = t.numero;
    r.tipo = t.tipo.trimmed();
    r.lote = q.value(0).toInt();
    r.romId = romId;
    r.parcela = t.parcela;
    r.tipoLiq = q.value(1).toString().trimmed();
    r.dtVenctoTransp = q.value(2).isNull() ? QVariant() : QVariant(db::toDate(q.value(2)));
    r.vrSaldo = q.value(3);
    r.parcTransp = q.value(4);
    r.serie = t.serie.trimmed();
    q.finish();
    dm.AdicionaRecebimento(r);
    carregaPagamentos(dm, company, r.lote);
    return true;
}

int TipoExibicaoUsuario(db::Database &db, int company, int user)
{
    return db.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                     " COD_USER = ?"_s,
                     {company, user})
        .toInt();
}

// Takes one title out of its batch and clears its occurrence, both or neither. The title stays on
// the route and the batch's payment lines are not touched, so the split over the remaining titles
// has to be recomputed by whoever calls this.
void ExcluiTituloLote(db::Database &db, int company, int romId, const RecebimentoParcela &r)
{
    db::Transaction tx(db);
    db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND ROMID = ? AND TITULO = ? AND"
            " TIPO = ? AND SERIE = ? AND COD_FIL = ? AND PARCELA = ?"_s,
            {company, romId, r.titulo, r.tipo, r.serie, r.codFil, r.parcela});
    db.exec(u"UPDATE CR_ROMANEIO_ITENS SET COD_ORM = NULL"_s + kChaveItem,
            chaveItem(company, romId, tituloDe(r)));
    tx.commit();
}

// Writes the working batch and gives each of its titles the same occurrence and complement.
// Returns the batch number, or 0 when there are no rows. Company and batch are taken from the
// first row, so all rows must belong to the same ones.
int GravaRecebimentoLoteCobranca(TdmRomaCob &dm, int romId, const QVariant &codOrm,
                                 const QString &complemento)
{
    db::Database &db = dm.db();
    QList<RecebimentoParcela> rows = emCentavos(dm.Recebimentos());
    if (rows.isEmpty())
        return 0;
    const int company = rows.first().codEmp;
    db::Transaction tx(db);
    // A batch saved again is written whole: rows it no longer holds go too.
    if (rows.first().lote > 0)
        db.exec(u"DELETE FROM CR_ROMANEIO_PARCELAS WHERE COD_EMP = ? AND ROMID = ? AND"
                " LOTE = ?"_s,
                {company, romId, rows.first().lote});
    // If batch 12 held titles A, B and C and C was removed in memory, the delete above clears all
    // three and this call writes back only A and B. Without the delete, C would remain in the
    // table.
    const int lote = GravaBaixaLoteRomaneioCobranca(db, rows, doUsuario(dm.Pagamentos()), romId);
    // One title no longer on the route makes this throw, and then neither the delete nor the new
    // rows are committed.
    for (const RecebimentoParcela &r : rows)
        gravaOcorrenciaItem(db, company, romId, tituloDe(r), codOrm, complemento);
    tx.commit();
    return lote;
}

// Gives the next free code, not the highest one: an empty table yields null, read as 0, and so 1;
// a highest code of 7 yields 8. Nothing is reserved, so two callers can get the same number until
// one of them saves.
int MaxCodOcoRoma(db::Database &db)
{
    const int maior =
        db.scalar(u"SELECT MAX(COD_ORM) AS MaxCod FROM CR_OCORRENCIAROMANEIO"_s).toInt();
    return maior < 1 ? 1 : maior + 1;
}

bool GravaOcorrenciaRomaneio(TdmRomaCob &dm)
{
    db::Dataset &d = dm.adoqryRomaCobOcorr;
    // In browse state nothing is being edited, so there is nothing to save and this counts as
    // success.
    if (d.State() == db::DatasetState::Browse)
        return true;
    const QString descricao = d.FieldByName(u"DESCRICAO"_s).AsString().trimmed();
    if (descricao.isEmpty()) {
        MensagemSistema(u"Informe a Descrição"_s, u"I"_s);
        // The dataset stays in its edit or insert state, so the user can fill in the description
        // and save again.
        return false;
    }
    db::Database &db = dm.db();
    db::Transaction tx(db);
    d.FieldByName(u"DESCRICAO"_s).SetAsString(descricao.toUpper().left(40));
    // Only a new record gets a code, drawn inside the transaction that stores it. An edited one
    // keeps its code, to which route items may already refer. The company is filled in only when
    // the record has none.
    if (d.State() == db::DatasetState::Insert) {
        d.FieldByName(u"COD_ORM"_s)
            .SetAsInteger(app::ProximoCodigo(db, u"COD_ORM"_s, u"CR_OCORRENCIAROMANEIO"_s));
        if (d.FieldByName(u"COD_EMP"_s).IsNull())
            d.FieldByName(u"COD_EMP"_s).SetAsInteger(db::currentCompany());
    }
    d.Post();
    tx.commit();
    return true;
}

} // namespace tarvo::receivables
