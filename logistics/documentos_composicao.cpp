/*
 * Reads, lists, adds, changes, removes and reorders the documents of a delivery load, stored in
 * LG_ROMANEIO_ITENS. A row points to an order (PD), an invoice (NF) or, for any other type, a
 * receivable title, and its full key is company, load, branch, number, type and series. For
 * listing and counting, the rows and the tables they point to are read by key into one in-memory
 * structure and joined there, with matching rules that treat NULL as equal to nothing. Removing
 * and reordering lock the rows they decide on inside a transaction, and a removal ends by
 * renumbering the sequence. Functions that can refuse return the message as text, and an empty
 * text means the change was made.
 */
#include "logistics/documentos_composicao.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "logistics/evento_romaneio.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <tuple>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The load's document rows by their full key within the load.
const QString chaveItem = u" WHERE COD_EMP = ? AND ROMID = ? AND COD_FIL = ? AND COD_PED = ?"
                          " AND TIPO_DOCTO = ? AND SERIE = ?"_s;

// The values follow the order of the placeholders in chaveItem, and the two have to change
// together. Type and series are trimmed, as they are when a document is read into the list.
QVariantList paramsChave(int company, int romId, const DocumentoComposicao &d)
{
    return {company, romId, d.codFil, d.codPed, d.tipoDocto.trimmed(), d.serie.trimmed()};
}

// The lock is of use only inside the caller's transaction, where it keeps the situation from
// changing before the caller writes. A load without a header gives an empty text, the same as an
// empty situation.
QString situacaoRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT SITUACAO FROM LG_ROMANEIO WHERE "_s +
                                   db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                   u" = ? AND ROMID = ?"_s,
                               {company, romId});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The lowest-numbered instalment received on a load decides the answer: with instalments 1 and 2,
// only the payment date of 1 is looked at. No such instalment, or one without a payment date,
// gives false.
bool tituloPagoEmRomaneio(db::Database &db, int company, const QString &tipo, int numero,
                          int filial, const QString &serie)
{
    QSqlQuery q = db.exec(
        u"SELECT P.DT_PAGTO FROM LG_RECEBIMENTO_PARCELAS R JOIN CR_PARCELAS P ON"
        " P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL AND P.TITULO = R.TITULO"
        " AND P.TIPO = R.TIPO AND P.SERIE = R.SERIE AND P.PARCELA = R.PARCELA"
        " JOIN CR_TITULO T ON T.COD_EMP = R.COD_EMP AND T.COD_DIV = R.COD_FIL"
        " AND T.TITULO = R.TITULO AND T.TIPO = R.TIPO AND T.SERIE = R.SERIE"
        " WHERE R.TITULO = ? AND R.TIPO = ? AND R.COD_EMP = ? AND R.COD_FIL = ? AND R.SERIE = ?"
        " ORDER BY R.PARCELA LIMIT 1"_s,
        {numero, tipo, company, filial, serie});
    return q.next() && !q.value(0).isNull();
}

} // namespace

QString TextoTipoItem(const QString &tipo)
{
    static const QStringList textos{u"Entregar"_s, u"Receber"_s, u"Entregar/Receber"_s,
                                    u"Simples Remessa"_s};
    const QString t = tipo.trimmed();
    bool ok = false;
    const int i = t.toInt(&ok);
    // The length test admits just a single digit, so "0" gives "Entregar" and "3" gives "Simples
    // Remessa", while "01" and "+1", which also convert to a number, give an empty text.
    return ok && t.size() == 1 && i >= 0 && i < textos.size() ? textos[i] : QString();
}

namespace {

// A document of the load as its row gives it.
struct ItemCarga {
    // The columns stay QVariant so that a NULL branch or series is still recognisable when rows
    // are matched; converted here, a NULL branch would become branch 0.
    QVariant romId, codFil, codPed, tipo, seq, obs, tipoDocto, serie;
};

// The rows of `sql` ("%1" the condition of db::companyKeys) for the codes, by each row's
// first column.
QMultiHash<int, QVariantList> porChaves(db::Database &db, const QString &sql,
                                        const QStringList &colunas, const QVariantList &valores,
                                        const QString &codigo, QList<int> codigos)
{
    // Sorting comes first because std::unique drops only neighbouring repeats: 7, 3, 7 becomes 3,
    // 7. The codes are read in slices, and one repeated in two slices would bring its rows twice,
    // doubling lines in the list.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    QMultiHash<int, QVariantList> out;
    db::forEachCompanyKeySlice(db, colunas, valores, codigo, codigos,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery q = db.exec(sql.arg(k.condition), k.values);
                                   // The column count comes from the result itself, so one
                                   // function serves every query here. Callers address the values
                                   // by position, which makes the column order of each SELECT part
                                   // of the contract.
                                   const int n = q.record().count();
                                   while (q.next()) {
                                       QVariantList linha;
                                       for (int i = 0; i < n; ++i)
                                           linha << q.value(i);
                                       // The first selected column has to be the code searched
                                       // for. Rows of other branches or series can share that
                                       // number, so whoever reads the hash still has to compare
                                       // the rest of the key.
                                       out.insert(linha.first().toInt(), linha);
                                   }
                               });
    return out;
}

// Only blanks at the end are ignored, as in columns padded to a fixed width: "1  " equals "1", but
// " 1" does not. NULL matches nothing, not even another NULL, as in an SQL comparison.
bool mesmoTexto(const QVariant &a, const QVariant &b)
{
    const auto semBrancosAoFim = [](const QVariant &v) {
        QString t = v.toString();
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    return !a.isNull() && !b.isNull() && semBrancosAoFim(a) == semBrancosAoFim(b);
}

bool mesmoNumero(const QVariant &a, const QVariant &b)
{
    // The NULL tests are needed because toInt() turns NULL into 0, which would otherwise match a
    // real branch 0.
    return !a.isNull() && !b.isNull() && a.toInt() == b.toInt();
}

// The load's orders, invoices and titles with their customers and sale types, read one table a
// statement by their keys: joined, a database never analysed reads the company's customers or
// documents again for each document.
struct LeituraCarga {
    QList<ItemCarga> itens;
    QMultiHash<int, QVariantList> pedidos;   // COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO
    QMultiHash<int, QVariantList> notas;     // NF, COD_DIV, SERIE, COD_LANC, COD_CLI
    QMultiHash<int, QVariantList> pedidosNF; // COD_LANC, COD_DIV, COD_PED (NF_PEDIDO)
    QMultiHash<int, QVariantList> pedidosDasNotas; // COD_PED, TIPO_MOVTO
    QMultiHash<int, QVariantList> titulos;   // TITULO, COD_DIV, TIPO, SERIE, COD_CLI
    QHash<int, QVariantList> clientes;       // COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, UF
    QHash<int, QVariant> tiposVenda;         // COD_TIPO_OP -> APELIDO
};

// Repeats are left in, since porChaves removes them. `quer` is one of the three type tests below,
// so the same loop serves orders, invoices and titles.
QList<int> numeros(const QList<ItemCarga> &itens, bool (*quer)(const QString &))
{
    QList<int> out;
    for (const ItemCarga &i : itens)
        if (quer(i.tipoDocto.toString()))
            out << i.codPed.toInt();
    return out;
}

// Rows with a NULL branch are left out: mesmoNumero would match them to no document, so reading
// for them would be wasted. Each branch appears once, which the callers rely on when they merge
// the results per branch.
QList<int> filiais(const QList<ItemCarga> &itens, bool (*quer)(const QString &))
{
    QList<int> out;
    for (const ItemCarga &i : itens)
        if (quer(i.tipoDocto.toString()) && !i.codFil.isNull() && !out.contains(i.codFil.toInt()))
            out << i.codFil.toInt();
    std::sort(out.begin(), out.end());
    return out;
}

bool ePedido(const QString &t) { return t == u"PD"_s; }
bool eNota(const QString &t) { return t == u"NF"_s; }
// Everything that is neither an order nor an invoice counts as a title, so each row falls under
// exactly one of the three tests.
bool eTitulo(const QString &t) { return t != u"PD"_s && t != u"NF"_s; }

// Follows the chain from invoice to sale type: the invoice number gives COD_LANC, NF_PEDIDO turns
// that into order numbers, and PV_PEDIDO gives their TIPO_MOVTO. Invoices and links are read
// branch by branch because COD_DIV is part of the key used.
void leDocumentosDasNotas(db::Database &db, int company, LeituraCarga &c)
{
    const QStringList empresaFilial{u"COD_EMP"_s, u"COD_DIV"_s};
    for (const int filial : filiais(c.itens, eNota)) {
        const QMultiHash<int, QVariantList> notas =
            porChaves(db, u"SELECT NF, COD_DIV, SERIE, COD_LANC, COD_CLI FROM NF_LANC WHERE %1"_s,
                      empresaFilial, {company, filial}, u"NF"_s, numeros(c.itens, eNota));
        // Collected anew for each branch, so that links are searched only under the branch their
        // invoice belongs to.
        QList<int> lancamentos;
        for (const QVariantList &n : notas)
            lancamentos << n[3].toInt();
        // unite() on a QMultiHash keeps repeated entries. Nothing is doubled here only because
        // every branch is visited once.
        c.notas.unite(notas);
        c.pedidosNF.unite(porChaves(
            db, u"SELECT COD_LANC, COD_DIV, COD_PED FROM NF_PEDIDO WHERE %1"_s,
            empresaFilial, {company, filial}, u"COD_LANC"_s, lancamentos));
    }
    QList<int> pedidos;
    for (const QVariantList &p : std::as_const(c.pedidosNF))
        pedidos << p[2].toInt();
    // Orders are sought by company and number alone, so a single reading after the loop covers the
    // links of all branches.
    c.pedidosDasNotas = porChaves(db, u"SELECT COD_PED, TIPO_MOVTO FROM PV_PEDIDO WHERE %1"_s,
                                  {u"COD_EMP"_s}, {company}, u"COD_PED"_s, pedidos);
}

// The order of the steps matters: the load's rows give the document numbers, and only the
// documents read from them give the customer and sale type codes for the last two readings. A
// document kind added here also has to add its customers before TCLIENTES is read.
LeituraCarga leCarga(db::Database &db, int company, int romId)
{
    LeituraCarga c;
    QSqlQuery q = db.exec(u"SELECT ROMID, COD_FIL, COD_PED, TIPO, SEQ, OBS, TIPO_DOCTO, SERIE FROM"
                          " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    while (q.next())
        c.itens << ItemCarga{q.value(0), q.value(1), q.value(2), q.value(3),
                             q.value(4), q.value(5), q.value(6), q.value(7)};
    // Ends the finished result before the following statements run on the same database.
    q.finish();
    const QStringList empresa{u"COD_EMP"_s};
    c.pedidos = porChaves(db, u"SELECT COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO FROM PV_PEDIDO"
                              " WHERE %1"_s,
                          empresa, {company}, u"COD_PED"_s, numeros(c.itens, ePedido));
    leDocumentosDasNotas(db, company, c);
    for (const int filial : filiais(c.itens, eTitulo))
        c.titulos.unite(porChaves(db, u"SELECT TITULO, COD_DIV, TIPO, SERIE, COD_CLI FROM"
                                      " CR_TITULO WHERE %1"_s,
                                  {u"COD_EMP"_s, u"COD_DIV"_s}, {company, filial}, u"TITULO"_s,
                                  numeros(c.itens, eTitulo)));
    // A NULL customer or type enters these lists as code 0. That does no harm as long as the
    // readers test the original column for NULL before looking the code up, as they do below.
    QList<int> clientes, tipos;
    for (const QVariantList &p : std::as_const(c.pedidos)) {
        clientes << p[2].toInt();
        tipos << p[3].toInt();
    }
    for (const QVariantList &p : std::as_const(c.pedidosDasNotas))
        tipos << p[1].toInt();
    for (const QVariantList &n : std::as_const(c.notas))
        clientes << n[4].toInt();
    for (const QVariantList &t : std::as_const(c.titulos))
        clientes << t[4].toInt();
    // Positions in `l` follow the SELECT: documento takes the trade name from 1, the company name
    // from 2 and the state from 3.
    for (const QVariantList &l :
         porChaves(db, u"SELECT COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, UF FROM TCLIENTES WHERE %1"_s,
                   empresa, {company}, u"COD_CLI"_s, clientes))
        c.clientes.insert(l[0].toInt(), l);
    for (const QVariantList &l : porChaves(db, u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO"
                                               " WHERE %1"_s,
                                           empresa, {company}, u"COD_TIPO_OP"_s, tipos))
        c.tiposVenda.insert(l[0].toInt(), l[1]);
    return c;
}

// `cliente` may be an empty list. value() then yields an invalid QVariant for each position and
// the names and state come out empty, where operator[] would go out of range.
DocumentoComposicao documento(const ItemCarga &i, const QVariantList &cliente,
                              const QVariant &tipoVda)
{
    DocumentoComposicao d;
    d.romId = i.romId.toInt();
    d.codFil = i.codFil.toInt();
    d.codPed = i.codPed.toInt();
    d.tipoCodigo = i.tipo.toString().trimmed();
    d.tipo = TextoTipoItem(d.tipoCodigo);
    d.seq = i.seq.toInt();
    d.obs = i.obs.toString().trimmed();
    d.nomeFantasia = cliente.value(1).toString().trimmed();
    d.razaoSocial = cliente.value(2).toString().trimmed();
    d.tipoDocto = i.tipoDocto.toString().trimmed();
    d.serie = i.serie.toString().trimmed();
    d.tipoVda = tipoVda.toString().trimmed();
    d.uf = cliente.value(3).toString().trimmed();
    return d;
}

// The rows of an invoice of the load: one per linked order (its sale type), one without.
void linhasDaNota(const LeituraCarga &c, const ItemCarga &i, QList<DocumentoComposicao> &out)
{
    // The hash is keyed by invoice number only, so the same number from another branch or series
    // is dropped here.
    for (const QVariantList &n : c.notas.values(i.codPed.toInt())) {
        if (!mesmoNumero(n[1], i.codFil) || !mesmoTexto(n[2], i.serie))
            continue;
        const QVariantList cliente =
            n[4].isNull() ? QVariantList() : c.clientes.value(n[4].toInt());
        QList<QVariantList> ligados;
        // The links come from all the branches read, and an entry number may occur in more than
        // one. The branch test keeps the orders linked to this invoice.
        for (const QVariantList &p : c.pedidosNF.values(n[3].toInt()))
            if (mesmoNumero(p[1], n[1]))
                ligados << p;
        // A hash gives its rows in no useful order. All rows of one invoice have equal sequence
        // and number, and the stable sort at the end of ConsultaItensComposicao leaves them as
        // they are, so this is what puts them in order-number sequence.
        std::sort(ligados.begin(), ligados.end(),
                  [](const QVariantList &a, const QVariantList &b) {
                      return a[2].toInt() < b[2].toInt();
                  });
        // An invoice without orders still gets its one row, with an empty sale type. With orders
        // 10 and 12 linked it gets two rows that differ at most in sale type, so the list can be
        // longer than the number of stored documents.
        if (ligados.isEmpty())
            out << documento(i, cliente, QVariant());
        for (const QVariantList &p : std::as_const(ligados)) {
            // An order that was not found or has no movement type leaves the sale type empty; the
            // invoice's row is still listed.
            const QList<QVariantList> pedido = c.pedidosDasNotas.values(p[2].toInt());
            const QVariant tipo = pedido.isEmpty() || pedido.first()[1].isNull()
                                      ? QVariant()
                                      : c.tiposVenda.value(pedido.first()[1].toInt());
            out << documento(i, cliente, tipo);
        }
    }
}

} // namespace

// Counts through a set, so two orders of customer 5 and an invoice of customer 8 make 2. Documents
// without a customer, or whose own record is not found, add nothing. The matching conditions
// repeat those of the list and should be kept equal to them.
int ClientesDaComposicao(db::Database &db, int company, int romId)
{
    const LeituraCarga c = leCarga(db, company, romId);
    QSet<int> clientes;
    const auto conta = [&clientes](const QVariant &cliente) {
        if (!cliente.isNull())
            clientes.insert(cliente.toInt());
    };
    for (const ItemCarga &i : c.itens) {
        const QString tipo = i.tipoDocto.toString();
        if (ePedido(tipo)) {
            for (const QVariantList &p : c.pedidos.values(i.codPed.toInt()))
                if (mesmoNumero(p[1], i.codFil))
                    conta(p[2]);
        } else if (eNota(tipo)) {
            for (const QVariantList &n : c.notas.values(i.codPed.toInt()))
                if (mesmoNumero(n[1], i.codFil) && mesmoTexto(n[2], i.serie))
                    conta(n[4]);
        } else {
            // Here the type is compared as well as the branch and series, because one title number
            // can exist under several types.
            for (const QVariantList &t : c.titulos.values(i.codPed.toInt()))
                if (mesmoNumero(t[1], i.codFil) && mesmoTexto(t[2], i.tipoDocto) &&
                    mesmoTexto(t[3], i.serie))
                    conta(t[4]);
        }
    }
    return int(clientes.size());
}

// A stored row whose order, invoice or title is not found gives no line at all, while a missing
// customer or sale type only leaves those texts empty.
QList<DocumentoComposicao> ConsultaItensComposicao(db::Database &db, int company, int romId)
{
    const LeituraCarga c = leCarga(db, company, romId);
    QList<DocumentoComposicao> out;
    for (const ItemCarga &i : c.itens) {
        const QString tipo = i.tipoDocto.toString();
        if (ePedido(tipo)) {
            // An order without a sale type is still one of the load's documents.
            for (const QVariantList &p : c.pedidos.values(i.codPed.toInt()))
                if (mesmoNumero(p[1], i.codFil))
                    out << documento(i,
                                     p[2].isNull() ? QVariantList()
                                                   : c.clientes.value(p[2].toInt()),
                                     p[3].isNull() ? QVariant() : c.tiposVenda.value(p[3].toInt()));
        } else if (eNota(tipo)) {
            linhasDaNota(c, i, out);
        } else {
            for (const QVariantList &t : c.titulos.values(i.codPed.toInt()))
                if (mesmoNumero(t[1], i.codFil) && mesmoTexto(t[2], i.tipoDocto) &&
                    mesmoTexto(t[3], i.serie))
                    out << documento(i,
                                     t[4].isNull() ? QVariantList()
                                                   : c.clientes.value(t[4].toInt()),
                                     u""_s);
        }
    }
    // By sequence, then number, as the list shows them.
    std::stable_sort(out.begin(), out.end(),
                     [](const DocumentoComposicao &a, const DocumentoComposicao &b) {
                         return std::tie(a.seq, a.codPed) < std::tie(b.seq, b.codPed);
                     });
    return out;
}

// Returns the refusal, or an empty text once the document is gone. The key is taken from `doc`, so
// a document no longer in the load deletes nothing and the sequence is still put in order.
QString ExcluiItemComposicao(db::Database &db, int company, int romId,
                             const DocumentoComposicao &doc)
{
    db::Transaction tx(db);
    // Read under lock before the delete, so another workstation cannot change the situation
    // between the test and the write.
    const QString situacao = situacaoRomaneio(db, company, romId);
    if (situacao == u"1"_s || situacao == u"2"_s)
        return u"Não é permitido excluir ítens deste Romaneio.\rPorque o romaneio está em"
               " Andamento ou já foi Conferido"_s;
    db.exec(u"DELETE FROM LG_ROMANEIO_ITENS"_s + chaveItem, paramsChave(company, romId, doc));
    // Closes the gap the delete leaves: without 2, the sequence 1, 2, 3 is stored as 1, 3 and
    // becomes 1, 2.
    ReordenaSeq(db, company, romId);
    tx.commit();
    return {};
}

// Numbers the documents 1 to n in their present order, with the lower document number first among
// equal sequences. Orders 40, 30 and 50 with sequences 1, 1 and 4 end as 30 = 1, 40 = 2 and 50 =
// 3.
void ReordenaSeq(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, SEQ FROM"
                               " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                               " ORDER BY SEQ, COD_PED"_s,
                               {company, romId});
    struct Linha {
        // Holds the parameters in chaveItem's order. Type and series are the stored values,
        // untrimmed, so the update addresses the row just as it was read.
        QVariantList chave;
        int seq;
    };
    // All rows are read before the first update, so no write happens while the result being walked
    // is still open.
    QList<Linha> linhas;
    while (q.next())
        linhas.append(
            {{company, romId, q.value(0), q.value(1), q.value(2), q.value(3)}, q.value(4).toInt()});
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].seq != i + 1)
            db.exec(u"UPDATE LG_ROMANEIO_ITENS SET SEQ = ?"_s + chaveItem,
                    QVariantList{i + 1} + linhas[i].chave);
    tx.commit();
}

// Swaps the document's sequence with that of its neighbour: 'C' takes the one before, any other
// letter the one after. At either end of the list, or when the document is not in the load,
// nothing is written.
void AjustaSeq(db::Database &db, int company, int romId, const DocumentoComposicao &doc,
               QChar direcao)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, SEQ FROM"
                               " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                               " ORDER BY SEQ, COD_PED"_s,
                               {company, romId});
    QList<QVariantList> linhas;
    int atual = -1;
    while (q.next()) {
        // Both sides are trimmed because `doc` normally comes from the list, which trims these
        // texts, while the stored ones may carry blanks.
        if (q.value(0).toInt() == doc.codFil && q.value(1).toInt() == doc.codPed &&
            q.value(2).toString().trimmed() == doc.tipoDocto.trimmed() &&
            q.value(3).toString().trimmed() == doc.serie.trimmed())
            atual = int(linhas.size());
        linhas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    const int outro = direcao == u'C' ? atual - 1 : atual + 1;
    // The first test is not covered by the others: for a document not found, `atual` is -1 and
    // moving down gives 0, a valid position.
    if (atual < 0 || outro < 0 || outro >= linhas.size())
        return;
    const auto grava = [&](const QVariantList &linha, const QVariant &seq) {
        db.exec(u"UPDATE LG_ROMANEIO_ITENS SET SEQ = ?"_s + chaveItem,
                {seq, company, romId, linha[0], linha[1], linha[2], linha[3]});
    };
    // Both writes use the sequences as read before either update, so the second does not depend on
    // the first. The stored numbers change places, not the positions: neighbours with 10 and 20
    // end with 20 and 10.
    grava(linhas[atual], linhas[outro][4]);
    grava(linhas[outro], linhas[atual][4]);
    tx.commit();
}

// Fills the entry window's answer for a typed document. `mensagem` holds a refusal, `aviso` a
// notice that does not stop the search, and `encontrado` is set only once the document's data was
// obtained. Type, number, series and branch in the result may differ from those typed, so the
// caller has to go on with the returned ones.
ConsultaItemComposicao ConsultaDocumentoComposicao(db::Database &db, int company, int romId,
                                                   const QString &tipoDocto, int numero, int filial,
                                                   const QString &serie)
{
    ConsultaItemComposicao c;
    c.tipoDocto = tipoDocto.trimmed();
    c.numero = numero;
    c.filial = filial;
    c.serie = serie.trimmed();
    // This type is handed back with neither `encontrado` nor a message, so the caller has to tell
    // it apart from a refusal.
    if (c.tipoDocto == u"BO"_s)
        return c;
    // Tested with the document as typed, before an order is exchanged for its invoice.
    if (tituloPagoEmRomaneio(db, company, c.tipoDocto, numero, filial, c.serie)) {
        c.mensagem = u"Titulo já  baixado no contas a receber"_s;
        return c;
    }
    if (c.tipoDocto == u"PD"_s) {
        NotaFiscalPedido nota;
        // An order already invoiced is replaced by its invoice, with all four key parts changed
        // together. Order 500 with invoice 1234 goes on as type NF, number 1234, with the
        // invoice's series and branch, and the notice names 1234.
        if (ObtemNotaFiscalPedido(db, company, numero, c.tipoDocto, nota)) {
            c.aviso = u"Pedido vinculado à Nf: "_s + QString::number(nota.nf);
            c.tipoDocto = u"NF"_s;
            c.numero = nota.nf;
            c.serie = nota.serie.trimmed();
            c.filial = nota.filial;
        }
    }
    // Other types end here without data and without a message.
    if (c.tipoDocto != u"PD"_s && c.tipoDocto != u"CH"_s && c.tipoDocto != u"NF"_s)
        return c;
    // From this point the values come from `c` and not from the parameters, which may still name
    // the order that was replaced.
    const DocumentoRecRomaneio d =
        ConsultaDocumentoRecRomaneio(db, company, c.tipoDocto, c.numero, c.filial, c.serie);
    if (!d.encontrado) {
        c.mensagem = d.mensagem;
        return c;
    }
    c.encontrado = true;
    c.nomeFantasia = d.nomeFantasia;
    c.razaoSocial = d.razaoSocial;
    c.bairro = d.bairro;
    c.cidade = d.cidade;
    c.itinerario = d.itinerario;
    c.tipoVda = ObtemTipoVendaDocumento(db, company, c.numero, c.filial, c.tipoDocto);
    // Brings back the note already stored when the document is in the load, sought by the number
    // and series that hold after a possible exchange for the invoice.
    c.obs = db.scalar(u"SELECT OBS FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                      " AND COD_PED = ? AND SERIE = ?"_s,
                      {company, romId, c.numero, c.serie})
                .toString()
                .trimmed();
    return c;
}

QString IncluiDocumentoComposicao(db::Database &db, const ItemRecRomaneio &item,
                                  const QString &numeroDigitado)
{
    // The number is checked as the text that was typed, before anything is written; item.numero
    // could no longer show what the user entered.
    if (const QString m = ConfereItemRomaneio(item.tipoDocto, numeroDigitado, item.serie);
        !m.isEmpty())
        return m;
    const InclusaoItemRomaneio r = IncluiItemRomaneio(db, item);
    if (!r.recusa.isEmpty())
        return r.recusa;
    // No refusal but also no sequence means that no row was added because the document is already
    // in the load.
    if (!r.seq)
        return u"Não é permitido duplicar o pedido"_s;
    return {};
}

// `doc` has to carry the type and series as they are stored now, since they are part of the key
// that finds the row; the new ones come in the separate parameters. Passing an already edited
// `doc` would find no row, and nothing here would report it.
void AlteraDocumentoComposicao(db::Database &db, int company, int romId,
                               const DocumentoComposicao &doc, const QString &tipo,
                               const QString &obs, const QString &tipoDocto, const QString &serie)
{
    // A note of blanks only is stored as NULL and not as an empty text.
    const QString nota = obs.trimmed();
    // TIPO_DOCTO and SERIE are bound twice, first the new values for SET and then the old ones for
    // the key. Changing series 1 to 2 sets SERIE to "2" where it is "1", so the two groups of
    // parameters must not change places.
    db.exec(u"UPDATE LG_ROMANEIO_ITENS SET TIPO = ?, OBS = ?, TIPO_DOCTO = ?, SERIE = ?"_s +
                chaveItem,
            QVariantList{tipo, nota.isEmpty() ? QVariant() : QVariant(nota), tipoDocto.trimmed(),
                         serie.trimmed()} +
                paramsChave(company, romId, doc));
}

} // namespace tarvo::logistics
