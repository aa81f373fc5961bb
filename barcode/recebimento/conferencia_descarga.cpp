/*
 * Runs the checking of an unloaded lot: its team, the items built from the purchase orders, the
 * weighings of each item, and the closing of items and lot. The functions share no state in
 * memory; they meet in the lot and item rows, which are locked before numbers are drawn or totals
 * changed. Items come first, weighings add to their totals, marked items are then finalised, and
 * the lot closes last. Many writers run inside runWithRetries, so their bodies may execute again
 * and must reset what they return.
 */
#include "barcode/recebimento/conferencia_descarga.h"

#include "barcode/etiqueta_recebimento.h"
#include "barcode/label_code.h"
#include "barcode/lote_recebimento.h"
#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/key_ranges.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// A refusal found after a row was locked: it rolls the transaction back.
class Recusa : public Error {
public:
    using Error::Error;
};

// Throws a refusal that names the field and both lengths, so an overlong text is turned down
// before it reaches the database. The text is measured as given: callers trim it first where the
// stored value is trimmed.
void exigeCabe(const QString &valor, int largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Recusa(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                         .arg(largura)
                         .arg(valor.size()));
}

// Locks the lot's row and tells whether it exists. The lock lasts until the transaction ends, so
// it must be called with one open. The functions that number items or teams take it first, which
// makes two workstations on the same lot go one after the other.
bool travaLote(db::Database &db, int empresa, int filial, const QString &lote)
{
    return db::lockRows(db,
                        u"SELECT SITUACAO FROM LG_CODEBAR_LOTE WHERE COD_EMP = ? AND COD_DIV = ?"
                        " AND COD_LOTE = ?"_s,
                        {empresa, filial, lote})
        .next();
}

// Zero and negative values are stored as null, so the column tells "none given" from a real
// weight. The null carries its type for the binding.
QVariant positivoOuNulo(double v)
{
    return v > 0 ? QVariant(v) : QVariant(QMetaType(QMetaType::Double));
}

QVariant textoOuNulo(const QString &v)
{
    return v.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.trimmed());
}

// The item's state as read under its lock, with nulls already replaced, so the rules can compare
// plain texts.
struct ItemTravado {
    int produto = 0;
    QString unid;
    QString finaliza;
    QString situacao;
    QString cancelado;
    // FAT_OBRGMULTUNDSAUX of the product is 'S'; it decides whether a storage unit label carries
    // the weighing's quantity and weight or zeros.
    bool pesoPadrao = false;
};

// Returns nothing when the item does not exist. Otherwise the item stays locked until the
// transaction ends, which keeps its totals, its marks and the numbering of its weighings steady
// for the caller.
std::optional<ItemTravado> travaItem(db::Database &db, int empresa, int filial, const QString &lote,
                                     int item)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_PROD, UNID, COALESCE(FINALIZA, 'N'), COALESCE(SITUACAO, ''),"
                               " COALESCE(CANCELADO, 'N') FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                               " AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                               {empresa, filial, lote, item});
    if (!q.next())
        return std::nullopt;
    ItemTravado t{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                  q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), false};
    // Only read, not locked. A product that is not registered gives an empty text and so counts as
    // not standard weight.
    t.pesoPadrao = db.scalar(u"SELECT COALESCE(FAT_OBRGMULTUNDSAUX, 'N') FROM CE_PRODUTOS WHERE COD_EMP = ?"
                             " AND COD_PROD = ?"_s,
                             {empresa, t.produto})
                       .toString()
                       .trimmed() == u"S"_s;
    return t;
}

// The rule shared by weighing and clearing: an item marked as finished or cancelled may not
// change. Empty means allowed. It looks at the mark FINALIZA, not at SITUACAO 'F', which the
// clearing tests on its own.
QString recusaAlteracao(const ItemTravado &t)
{
    if (t.finaliza == u"S"_s)
        return u"Item indicado como finalizado. Alteração não permitida!"_s;
    if (t.situacao == u"C"_s || t.cancelado == u"S"_s)
        return u"Item indicado como cancelado. Alteração não permitida!"_s;
    return {};
}

// One weight row and, for a branch of storage units, its UA label.
void gravaUmaPesagem(db::Database &db, const PesagemConferencia &p, const ItemTravado &t,
                     const QString &usuarioNome, bool geraUa, ResultadoPesagem &r)
{
    const QDateTime agora = db::DataHoraServidor(db);
    // Taking the highest number plus one holds only because the caller has the item locked;
    // without the lock two weighings could draw the same SEQ.
    const int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) + 1 FROM LG_CODEBAR_RECEB_ITEM_PESO"
                              " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                              {p.empresa, p.filial, p.lote, p.item})
                        .toInt();
    try {
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM_PESO (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, PE_QTD,"
                " QTD, PESO, PALLET, EMPILHADEIRA, EMBALAGEM, TARA, USUARIO_CAD, DT_HR_CAD)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {p.empresa, p.filial, p.lote, p.item, seq, p.pacotes, p.qtd, p.peso, textoOuNulo(p.pallet),
                 textoOuNulo(p.empilhadeira), positivoOuNulo(p.embalagem), positivoOuNulo(p.tara),
                 usuarioNome, agora});
    } catch (const std::exception &e) {
        throw Error(u"Erro na gravação do detalhe da conferência (cod 01) Msg.Original: "_s + errorMessage(e));
    }
    r.seqs << seq;
    if (!geraUa)
        return;
    try {
        // The label has its own sequence, apart from the weighing's SEQ, so the two numbers need
        // not agree.
        const int seqEtiq = ProximaSeqEtiqueta(db, p.empresa, p.filial, p.lote, p.item);
        const QDate d = agora.date();
        // Without standard weight the label is created with quantity and weight 0, and the same 0
        // goes into the label code, so code and row agree.
        const double qtd = t.pesoPadrao ? p.qtd : 0;
        const double peso = t.pesoPadrao ? p.peso : 0;
        const QString codigo =
            MontaCodigoEtiqueta(p.empresa, p.filial, p.lote, d, qtd, u"UA"_s, t.produto, seqEtiq, p.item);
        PRC_ERP_CODEBAR_INSERE_ETIQUETA(db, {.PCOD_EMP = p.empresa,
                                             .PCOD_DIV = p.filial,
                                             .PCOD_LOTE = p.lote,
                                             .PITEM = p.item,
                                             .PSEQ = seqEtiq,
                                             .PCOD_PROD = t.produto,
                                             .PUNID = t.unid,
                                             .PCOD_ETIQUETA = codigo,
                                             .PQTD = qtd,
                                             .PPESO = peso,
                                             .PDT_FABRIC = d,
                                             .PDT_VALIDADE = d,
                                             .PUSUARIO_CAD = usuarioNome,
                                             .PDT_HR_CAD = QDateTime(d, QTime(0, 0)),
                                             .PTIPO_ETIQ = u"UA"_s});
        r.etiquetas << codigo;
    } catch (const std::exception &e) {
        throw Error(u"Erro na gravação da U.A (cod 02) Msg.Original: "_s + errorMessage(e));
    }
}

// A line of an order of the lot's receipts, with its receipt, as the conference's item.
struct ItemDoRecebimento {
    // Kept as variants so that a null supplier, invoice or series is copied to the item as null
    // and not as 0 or an empty text.
    QVariant pedido, fornecedor, nf, serie;
    int produto = 0;
    QVariant unid, qtd;
};

// The lines of the orders of the lot's receipts (copies left out) whose product the company
// has, by receipt (PED_COMPRA, COD_FORN, NF, SERIE) and item. The receipts first, then their
// orders' lines by ranges of their key and the products by theirs: joined, PostgreSQL on a
// database never analysed reads the company's lines and products again for each receipt.
QList<ItemDoRecebimento> itensDosRecebimentos(db::Database &db, int empresa, int filial,
                                              const QString &lote)
{
    // A receipt with a null COND_NF counts as the order's own row. Leaving out the copies ('C')
    // prevents the same order lines from being listed again for the second document.
    QSqlQuery r = db.exec(
        u"SELECT R.PED_COMPRA, R.COD_FORN, R.NF, R.SERIE FROM LG_CODEBAR_LOTE L"
        " INNER JOIN LG_CODEBAR_RECEBIMENTO R ON (R.COD_EMP = L.COD_EMP AND R.COD_DIV = L.COD_DIV"
        " AND R.COD_LOTE = L.COD_LOTE) WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.COD_LOTE = ?"
        " AND COALESCE(R.COND_NF, 'N') <> 'C' AND R.PED_COMPRA IS NOT NULL"
        " ORDER BY R.PED_COMPRA, R.COD_FORN, R.NF, R.SERIE"_s,
        {empresa, filial, lote});
    QList<ItemDoRecebimento> recebimentos;
    QList<int> pedidos;
    while (r.next()) {
        recebimentos.append({r.value(0), r.value(1), r.value(2), r.value(3)});
        pedidos << r.value(0).toInt();
    }
    struct Linha {
        int item;
        std::optional<int> produto;
        QVariant unid, qtd;
    };
    // The lines are grouped by order number, so each receipt can pick up those of its order
    // without another query.
    QHash<int, QList<Linha>> linhas;
    QList<int> produtos;
    db::forEachRowByKeyRanges(
        db, u"SELECT IT.COD_PED, IT.ITEM, IT.COD_PROD, IT.UNID, IT.QTD FROM CC_PED_ITEM IT"_s,
        u"IT.COD_EMP"_s, empresa, u"IT.COD_PED"_s, pedidos, [&](const QSqlQuery &q) {
            // A product code that is not a whole number gives no value here; that line is kept out
            // of the product lookup and later yields no item.
            const Linha l{q.value(1).toInt(), db::integerCodeValue(q.value(2).toString()),
                          q.value(3), q.value(4)};
            if (l.produto)
                produtos << *l.produto;
            linhas[q.value(0).toInt()].append(l);
        });
    QSet<int> cadastrados;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, produtos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q =
                db.exec(u"SELECT P.COD_PROD FROM CE_PRODUTOS P WHERE "_s + k.condition, k.values);
            while (q.next())
                cadastrados.insert(q.value(0).toInt());
        },
        u"P."_s);
    QList<ItemDoRecebimento> itens;
    for (const ItemDoRecebimento &receb : std::as_const(recebimentos)) {
        QList<Linha> doPedido = linhas.value(receb.pedido.toInt());
        // The rows are gathered by key ranges, so their order within an order is set here. It
        // matters because the conference numbers its items in the sequence returned.
        std::sort(doPedido.begin(), doPedido.end(),
                  [](const Linha &a, const Linha &b) { return a.item < b.item; });
        for (const Linha &l : std::as_const(doPedido))
            if (l.produto && cadastrados.contains(*l.produto)) {
                ItemDoRecebimento i = receb;
                i.produto = *l.produto;
                i.unid = l.unid;
                i.qtd = l.qtd;
                itens << i;
            }
    }
    return itens;
}

} // namespace

db::RowSet EquipeDoLote(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_FUNC, F.NOME, F.FUNCIONARIO_EMP, E.USUARIO_CAD, E.DT_HR_CAD,"
                          " E.COD_EQUIPE FROM LG_CODEBAR_EQUIPE_RECEB E LEFT JOIN LG_FUNCIONARIO_SEPARACAO F"
                          " ON (F.COD_EMP = E.COD_EMP AND F.COD_FUNC = E.COD_FUNC) WHERE E.COD_EMP = ?"
                          " AND E.COD_DIV = ? AND E.COD_LOTE = ? ORDER BY F.NOME, E.COD_FUNC"_s,
                          {empresa, filial, lote});
    return db::RowSet::fromQuery(q);
}

// Offers the active people with function 'R' or 'A' who are not yet in this lot's team; being in
// another lot's team does not exclude them.
db::RowSet FuncionariosDisponiveisEquipe(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(u"SELECT F.COD_FUNC, F.NOME, F.FUNCIONARIO_EMP FROM LG_FUNCIONARIO_SEPARACAO F"
                          " WHERE F.COD_EMP = ? AND F.ATIVO = 'S' AND F.FUNCAO IN ('R', 'A')"
                          " AND NOT EXISTS (SELECT 1 FROM LG_CODEBAR_EQUIPE_RECEB E WHERE E.COD_EMP = F.COD_EMP"
                          " AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.COD_FUNC = F.COD_FUNC)"
                          " ORDER BY F.NOME, F.COD_FUNC"_s,
                          {empresa, filial, lote});
    return db::RowSet::fromQuery(q);
}

// Anything but 'S' in funcionarioEmp, an empty text included, marks the person as external: code 7
// with 'N' gives "7-NOME (EXTERNO)", with 'S' just "7-NOME", where NOME is the trimmed name.
QString TextoFuncionarioEquipe(int codFunc, const QString &nome, const QString &funcionarioEmp)
{
    QString t = QString::number(codFunc) + u'-' + nome.trimmed();
    if (funcionarioEmp.trimmed() != u"S"_s)
        t += u" (EXTERNO)"_s;
    return t;
}

// Returns the lot's team code, or 0 without touching the database when the list is empty. The lot
// keeps one team code: later additions join the code already in use.
int IncluiNaEquipe(db::Database &db, int empresa, int filial, const QString &lote,
                   const QList<int> &funcionarios, const QString &usuarioNome)
{
    if (funcionarios.isEmpty())
        return 0;
    if (usuarioNome.size() > 60)
        throw Error(u"O campo USUARIO_CAD aceita até 60 caracteres."_s);
    int equipe = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The lock comes before the search for a team, so two workstations adding the first people
        // cannot both find none and open two teams.
        if (!travaLote(db, empresa, filial, lote))
            throw Error(u"Lote %1 não encontrado!"_s.arg(lote));
        equipe = db.scalar(u"SELECT MAX(COD_EQUIPE) FROM LG_CODEBAR_EQUIPE_RECEB WHERE COD_EMP = ?"
                           " AND COD_DIV = ? AND COD_LOTE = ?"_s,
                           {empresa, filial, lote})
                     .toInt();
        // MAX over no rows is null and reads as 0, which means the lot has no team yet. The new
        // code comes from a counter that is given the highest code in the whole table, since the
        // numbering is not per lot.
        if (equipe == 0)
            equipe = int(db::nextCounterValue(
                db, u"LG_CODEBAR_EQUIPE_RECEB.COD_EQUIPE"_s, QString(),
                db.scalar(u"SELECT COALESCE(MAX(COD_EQUIPE), 0) FROM LG_CODEBAR_EQUIPE_RECEB"_s).toLongLong()));
        const QDateTime agora = db::DataHoraServidor(db);
        // People already in the team are passed over. The count also sees the rows inserted in
        // this same loop, so a code repeated in the list goes in once.
        for (int f : funcionarios)
            if (db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_EQUIPE_RECEB WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND COD_LOTE = ? AND COD_FUNC = ?"_s,
                          {empresa, filial, lote, f})
                    .toInt() == 0)
                db.exec(u"INSERT INTO LG_CODEBAR_EQUIPE_RECEB (COD_EMP, COD_DIV, COD_EQUIPE, COD_LOTE, COD_FUNC,"
                        " USUARIO_CAD, DT_HR_CAD) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                        {empresa, filial, equipe, lote, f, usuarioNome, agora});
        tx.commit();
    });
    return equipe;
}

void RetiraDaEquipe(db::Database &db, int empresa, int filial, const QString &lote, int funcionario)
{
    db.exec(u"DELETE FROM LG_CODEBAR_EQUIPE_RECEB WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"
            " AND COD_FUNC = ?"_s,
            {empresa, filial, lote, funcionario});
}

// Builds the items once. The result is the number created; 0 means that the lot does not exist,
// already has items or has no usable order line, and in these cases nothing is written.
int MontaItensConferencia(db::Database &db, int empresa, int filial, const QString &lote,
                          const QString &usuarioNome)
{
    int montados = 0;
    db::runWithRetries(db, [&] {
        // A repeated run must start numbering at 1 again, as the items of the earlier run were
        // rolled back.
        montados = 0;
        db::Transaction tx(db);
        if (!travaLote(db, empresa, filial, lote))
            return;
        // Tested under the lot's lock: a second workstation waits, then finds the items of the
        // first and leaves them alone, with the weighings already made on them.
        if (db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ? AND COD_DIV = ?"
                      " AND COD_LOTE = ?"_s,
                      {empresa, filial, lote})
                .toInt() > 0)
            return;
        const QList<ItemDoRecebimento> itens = itensDosRecebimentos(db, empresa, filial, lote);
        const QDateTime agora = db::DataHoraServidor(db);
        for (const ItemDoRecebimento &i : itens) {
            ++montados;
            // The counter also serves as the item number, so items run 1, 2, 3 in receipt and line
            // order. The ordered quantity loses its decimals: 12.75 is stored as 12, and a null as
            // 0.
            db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, PED_COMPRA, COD_FORN,"
                    " NF, SERIE, COD_PROD, UNID, QTD_PED_COMP, USUARIO_CAD, DT_HR_CAD, FINALIZA)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"_s,
                    {empresa, filial, lote, montados, i.pedido, i.fornecedor, i.nf, i.serie,
                     i.produto, i.unid, double(qint64(i.qtd.toDouble())), usuarioNome, agora});
        }
        // The start of receiving is stamped only when items were created, with the same time they
        // carry.
        if (montados > 0)
            db.exec(u"UPDATE LG_CODEBAR_LOTE SET DT_RECEB_INI = ? WHERE COD_EMP = ? AND COD_DIV = ?"
                    " AND COD_LOTE = ?"_s,
                    {agora, empresa, filial, lote});
        tx.commit();
    });
    return montados;
}

// The left join keeps items whose product is not registered; PESO_PADRAO then reads 'N' and the
// other product columns are null.
db::RowSet ItensConferencia(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(
        u"SELECT I.ITEM, I.COD_PROD, P.DESCRICAO AS DESC_PROD, I.UNID, P.PE_QTD, P.PE_UNID,"
        " P.PESO_EMBALAGEM AS PESO_EMB, P.PESO_BRUTO, COALESCE(P.FAT_OBRGMULTUNDSAUX, 'N') AS PESO_PADRAO,"
        " I.PED_COMPRA, I.COD_FORN, I.NF, I.SERIE, I.QTD_PED_COMP, I.QTD_ACUM, I.PESO_ACUM,"
        " COALESCE(I.FINALIZA, 'N') AS FINALIZA, I.SITUACAO, COALESCE(I.CANCELADO, 'N') AS CANCELADO"
        " FROM LG_CODEBAR_RECEB_ITEM I LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
        " AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LOTE = ?"
        " ORDER BY I.ITEM"_s,
        {empresa, filial, lote});
    return db::RowSet::fromQuery(q);
}

db::RowSet PesosDoItem(db::Database &db, int empresa, int filial, const QString &lote, int item)
{
    QSqlQuery q = db.exec(u"SELECT SEQ, PE_QTD, QTD, PESO, PALLET, EMPILHADEIRA, EMBALAGEM, TARA"
                          " FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND COD_LOTE = ? AND ITEM = ? ORDER BY SEQ"_s,
                          {empresa, filial, lote, item});
    return db::RowSet::fromQuery(q);
}

// Only the third value is guarded: 20 of pallet, 5 of forklift and a tare of -1 give 25. The first
// two are added as they come.
double TaraConferencia(double pallet, double empilhadeira, double tara)
{
    return pallet + empilhadeira + (tara > 0 ? tara : 0);
}

// Writes the same weighing `vezes` times and adds it to the item's totals in one transaction. Here
// p.peso is stored as given, so a caller that has tares must take them off first. Refusals and
// failures come back in the result.
ResultadoPesagem GravaPesoConferencia(db::Database &db, const PesagemConferencia &p,
                                      const QString &usuarioNome, int vezes)
{
    ResultadoPesagem r;
    const bool geraUa = GeraUaFilial(db, p.empresa, p.filial);
    try {
        exigeCabe(p.pallet.trimmed(), 50, u"PALLET"_s);
        exigeCabe(p.empilhadeira.trimmed(), 50, u"EMPILHADEIRA"_s);
        exigeCabe(usuarioNome, 60, u"USUARIO_CAD"_s);
        db::runWithRetries(db, [&] {
            // A repeated run starts with an empty result; otherwise the sequences and label codes
            // of the run rolled back would stay in the lists.
            r = ResultadoPesagem{};
            db::Transaction tx(db);
            const std::optional<ItemTravado> t = travaItem(db, p.empresa, p.filial, p.lote, p.item);
            if (!t)
                throw Recusa(u"Item %1 não encontrado no lote %2!"_s.arg(p.item).arg(p.lote));
            const QString recusa = recusaAlteracao(*t);
            if (!recusa.isEmpty())
                throw Recusa(recusa);
            for (int i = 0; i < vezes; ++i)
                gravaUmaPesagem(db, p, *t, usuarioNome, geraUa, r);
            // The totals grow by the whole batch: a quantity of 10 weighed 3 times writes three
            // rows and adds 30. COALESCE is needed because new and cleared items have null totals,
            // and null plus a number would stay null.
            db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET QTD_ACUM = COALESCE(QTD_ACUM, 0) + ?,"
                    " PESO_ACUM = COALESCE(PESO_ACUM, 0) + ? WHERE COD_EMP = ? AND COD_DIV = ?"
                    " AND COD_LOTE = ? AND ITEM = ?"_s,
                    {p.qtd * vezes, p.peso * vezes, p.empresa, p.filial, p.lote, p.item});
            tx.commit();
        });
    } catch (const Recusa &x) {
        // A new result is returned instead of `r`, which may already hold the sequences and codes
        // of weighings that were rolled back.
        return ResultadoPesagem{{}, {}, x.message(), {}};
    } catch (const std::exception &x) {
        return ResultadoPesagem{{}, {}, {}, errorMessage(x)};
    }
    return r;
}

// Checks what was typed, takes the tares off the gross weight and hands the net weighing on. The
// checks stop at the first refusal, and nothing is written before all of them pass.
ResultadoPesagem GravaConferenciaPadrao(db::Database &db, const ConferenciaPadrao &c,
                                        const QString &usuarioNome)
{
    ResultadoPesagem r;
    const PesagemConferencia &p = c.pesagem;
    if (p.qtd <= 0)
        r.recusa = u"Informe a quantidade cf unidade!"_s;
    else if (p.peso <= 0)
        r.recusa = u"Informe o peso bruto!"_s;
    else if (c.vezes.trimmed().isEmpty())
        r.recusa = u"Informe a quantidade de conferências!"_s;
    if (!r.recusa.isEmpty())
        return r;
    bool inteiro = false;
    // The text must be a whole number: "3" passes, while "3,5" and "3x" are refused with the text
    // quoted.
    const int vezes = c.vezes.trimmed().toInt(&inteiro);
    if (!inteiro) {
        r.recusa = u"'%1' não é um valor inteiro válido."_s.arg(c.vezes.trimmed());
        return r;
    }
    if (vezes <= 0) {
        r.recusa = u"A quantidade de conferências deve ser maior que zero!"_s;
        return r;
    }
    const double tara = TaraConferencia(c.palletPeso, c.empilhadeiraPeso, p.tara);
    // A gross weight equal to the tares is refused too, since it would store a net weight of 0.
    if (p.peso <= tara) {
        r.recusa = u"As taras tem peso maior ou igual ao que foi informado na balança!"_s;
        return r;
    }
    PesagemConferencia liquida = p;
    // Only the weight changes: 520 gross with a pallet of 20, no forklift and a tare of 5 is
    // stored as 495. The tare stays in the copy and is recorded next to the net weight.
    liquida.peso = p.peso - tara;
    return GravaPesoConferencia(db, liquida, usuarioNome, vezes);
}

// Adds an item that no order asked for: the ordered quantity is 0 and order, supplier and document
// stay empty, so GravaDocumentoItemConferencia can fill in the document later. Returns the item's
// number.
int AdicionaItemConferencia(db::Database &db, int empresa, int filial, const QString &lote,
                            int produto, const QString &unid, const QString &usuarioNome)
{
    int item = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (!travaLote(db, empresa, filial, lote))
            throw Error(u"Lote %1 não encontrado!"_s.arg(lote));
        // Follows the highest number in the lot, cancelled items included. The lot's lock keeps
        // two additions from getting the same number.
        item = db.scalar(u"SELECT COALESCE(MAX(ITEM), 0) + 1 FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                         " AND COD_DIV = ? AND COD_LOTE = ?"_s,
                         {empresa, filial, lote})
                   .toInt();
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID,"
                " QTD_PED_COMP, SITUACAO, FINALIZA, USUARIO_CAD, DT_HR_CAD)"
                " VALUES (?, ?, ?, ?, ?, ?, 0, 'A', 'N', ?, ?)"_s,
                {empresa, filial, lote, item, produto, unid, usuarioNome, db::DataHoraServidor(db)});
        tx.commit();
    });
    return item;
}

// Sets or clears the mark only. The item's SITUACAO changes later, in FinalizaItensMarcados, but
// the mark alone already blocks new weighings and clearing.
void MarcaItemFinalizado(db::Database &db, int empresa, int filial, const QString &lote, int item,
                         bool finalizado)
{
    db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET FINALIZA = ? WHERE COD_EMP = ? AND COD_DIV = ?"
            " AND COD_LOTE = ? AND ITEM = ?"_s,
            {finalizado ? u"S"_s : u"N"_s, empresa, filial, lote, item});
}

// Finalises the marked items that have a quantity and are not cancelled, and returns how many
// changed in this call. A marked item with nothing counted stays open, and items finalised earlier
// are not counted again.
int FinalizaItensMarcados(db::Database &db, int empresa, int filial, const QString &lote)
{
    return db
        .exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET SITUACAO = 'F' WHERE COD_EMP = ? AND COD_DIV = ?"
              " AND COD_LOTE = ? AND COALESCE(QTD_ACUM, 0) > 0 AND FINALIZA = 'S'"
              " AND COALESCE(CANCELADO, 'N') <> 'S' AND COALESCE(SITUACAO, '') <> 'F'"_s,
              {empresa, filial, lote})
        .numRowsAffected();
}

ResultadoFinalizaLote FinalizaLoteConferencia(db::Database &db, int empresa, int filial,
                                              const QString &lote)
{
    ResultadoFinalizaLote r;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            travaLote(db, empresa, filial, lote);
            FinalizaItensMarcados(db, empresa, filial, lote);
            // Any item neither finalised nor cancelled stops the closing, including one that is
            // marked but has no quantity. A null SITUACAO, as left by MontaItensConferencia,
            // counts as open.
            if (db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND COD_LOTE = ? AND COALESCE(SITUACAO, '') <> 'F' AND COALESCE(CANCELADO, 'N') <> 'S'"_s,
                          {empresa, filial, lote})
                    .toInt() > 0)
                throw Recusa(u"Necessário conferir todos itens do recebimento(finalizados e/ou cancelados)."_s);
            db.exec(u"UPDATE LG_CODEBAR_LOTE SET SITUACAO = 'F', DT_RECEB_FIM = ? WHERE COD_EMP = ?"
                    " AND COD_DIV = ? AND COD_LOTE = ?"_s,
                    {db::DataHoraServidor(db), empresa, filial, lote});
            tx.commit();
        });
    } catch (const Recusa &x) {
        r.recusa = x.message();
    } catch (const std::exception &x) {
        r.falha = u"Erro ao finalizar Lote: "_s + lote + u". Msg.Original: "_s + errorMessage(x);
    }
    return r;
}

// The document may be changed when the item has no order, or when the lot holds a copy ('C') of
// that order for another document, since the item may then belong to either one.
bool DocumentoItemEditavel(db::Database &db, int empresa, int filial, const QString &lote, int item)
{
    const int pedido = db.scalar(u"SELECT COALESCE(PED_COMPRA, 0) FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                                 " AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                                 {empresa, filial, lote, item})
                           .toInt();
    return pedido == 0 ||
           db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"
                     " AND PED_COMPRA = ? AND COND_NF = 'C'"_s,
                     {empresa, filial, lote, pedido})
                   .toInt() > 0;
}

// Returns an empty text when saved, else the reason. The supplier, number and series must match
// one receipt of this lot exactly, so an item cannot point to a document the lot did not receive.
QString GravaDocumentoItemConferencia(db::Database &db, int empresa, int filial, const QString &lote, int item,
                                      int fornecedor, int nf, const QString &serie)
{
    if (fornecedor <= 0)
        return u"Fornecedor não selecionado!"_s;
    if (!DocumentoItemEditavel(db, empresa, filial, lote, item))
        return u"Documento do item vinculado ao pedido de compra. Alteração não permitida!"_s;
    if (db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"
                  " AND COD_FORN = ? AND NF = ? AND SERIE = ?"_s,
                  {empresa, filial, lote, fornecedor, nf, serie.trimmed()})
            .toInt() == 0)
        return u"Não há referência de Forn./NF/Série no recebimento !"_s;
    db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET COD_FORN = ?, NF = ?, SERIE = ? WHERE COD_EMP = ? AND COD_DIV = ?"
            " AND COD_LOTE = ? AND ITEM = ?"_s,
            {fornecedor, nf, serie.trimmed(), empresa, filial, lote, item});
    return {};
}

// Takes an item back to its state before weighing: totals and weighings go, and its storage unit
// labels are deleted or cancelled. Returns an empty text when done or the refusal; other errors
// are not caught here and reach the caller.
QString LimpaItemConferencia(db::Database &db, int empresa, int filial, const QString &lote, int item,
                             const QString &apelido)
{
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            const std::optional<ItemTravado> t = travaItem(db, empresa, filial, lote, item);
            if (!t)
                throw Recusa(u"Item %1 não encontrado no lote %2!"_s.arg(item).arg(lote));
            QString recusa = recusaAlteracao(*t);
            // An item can be finalised while its mark has since been cleared, a case the shared
            // rule does not see.
            if (recusa.isEmpty() && t->situacao == u"F"_s)
                recusa = u"Item já foi indicado como finalizado anteriormente. Limpeza não permitida!"_s;
            if (!recusa.isEmpty())
                throw Recusa(recusa);
            // These four values fill the placeholders of `doItem` and of `ufCancelada`, both in
            // this order. Statements that use both texts therefore bind it twice, after the values
            // that come before them.
            const QVariantList chave{empresa, lote, item, t->produto};
            const QString doItem = u" FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = ? AND E.COD_LOTE = ?"
                                   " AND E.ITEM = ? AND E.COD_PROD = ?"_s;
            // A label with a null or blank type counts as a unit label ('UF'). Only printed ones
            // that are not cancelled stop the clearing.
            if (db.scalar(u"SELECT COUNT(*)"_s + doItem +
                              u" AND COALESCE(NULLIF(TRIM(E.TIPO_ETIQUETA), ''), 'UF') = 'UF'"
                              " AND COALESCE(E.SITUACAO, 'A') <> 'C' AND E.IMPRESSA = 'S'"_s,
                          chave)
                    .toInt() > 0)
                throw Recusa(u"Item possui etiqueta(s) impressa(s)! Necessário o cancelamento da(s) mesma(s)"
                             " para a limpeza do item.\nOperacional - ZodeZev - Gerenciamento - Cancelamento"
                             " de Etiquetas"_s);
            // Set to null and not to 0, as in an item never weighed; the weighing's COALESCE
            // starts again from there.
            db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET QTD_PARCIAL = NULL, QTD_ACUM = NULL, PESO_PARCIAL = NULL,"
                    " PESO_ACUM = NULL, PALLET = NULL, EMPILHADEIRA = NULL, EMBALAGEM = NULL"
                    " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ?"_s,
                    {empresa, filial, lote, item});
            db.exec(u"DELETE FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE COD_EMP = ? AND COD_DIV = ?"
                    " AND COD_LOTE = ? AND ITEM = ?"_s,
                    {empresa, filial, lote, item});
            const QString uaAtiva = u" AND E.TIPO_ETIQUETA = 'UA' AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s;
            const QString ufCancelada =
                u"SELECT C.COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA C WHERE C.COD_EMP = ? AND C.COD_LOTE = ?"
                " AND C.ITEM = ? AND C.COD_PROD = ? AND COALESCE(NULLIF(TRIM(C.TIPO_ETIQUETA), ''), 'UF') = 'UF'"
                " AND C.SITUACAO = 'C'"_s;
            // The unit labels under the item's live storage units go with their links.
            QSqlQuery links = db.exec(u"SELECT DISTINCT U.COD_ETIQUETA_UF FROM LG_CODEBAR_UA U WHERE U.COD_EMP = ?"
                                      " AND U.COD_ETIQUETA_UA IN (SELECT E.COD_ETIQUETA"_s +
                                          doItem + uaAtiva + u") AND U.COD_ETIQUETA_UF NOT IN ("_s + ufCancelada +
                                          u")"_s,
                                      QVariantList{empresa} + chave + chave);
            QStringList ufs;
            while (links.next())
                ufs << links.value(0).toString();
            for (const QString &uf : ufs) {
                db.exec(u"DELETE FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s, {empresa, uf});
                db.exec(u"DELETE FROM LG_CODEBAR_UA WHERE COD_EMP = ? AND COD_ETIQUETA_UF = ?"_s, {empresa, uf});
            }
            // True for a storage unit that still holds a cancelled unit label. It separates the
            // units that must remain on record from those that can go.
            const QString comCancelada = u"EXISTS (SELECT 1 FROM LG_CODEBAR_UA U WHERE U.COD_EMP = E.COD_EMP"
                                         " AND U.COD_ETIQUETA_UA = E.COD_ETIQUETA AND U.COD_ETIQUETA_UF IN ("_s +
                                         ufCancelada + u"))"_s;
            // The two statements split the live storage units. One with a cancelled and an
            // unprinted unit label loses the unprinted label and is itself set to 'C' below; one
            // without a cancelled label is deleted here.
            db.exec(u"DELETE FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA IN (SELECT E.COD_ETIQUETA"_s +
                        doItem + uaAtiva + u" AND NOT "_s + comCancelada + u")"_s,
                    QVariantList{empresa} + chave + chave);
            db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C', USUARIO_CANC = ?, DT_HR_CANC = ?"
                    " WHERE COD_EMP = ? AND COD_ETIQUETA IN (SELECT E.COD_ETIQUETA"_s +
                        doItem + uaAtiva + u" AND "_s + comCancelada + u")"_s,
                    QVariantList{apelido, db::DataHoraServidor(db), empresa} + chave + chave);
            tx.commit();
        });
    } catch (const Recusa &x) {
        return x.message();
    }
    return {};
}

} // namespace tarvo::barcode
