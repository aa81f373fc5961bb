/*
 * Creates receipt lots numbered by day, and lists the purchase orders, lots and receipts around
 * them. Both writers take a sequence from proximoSeqDoDia, build the code from it and insert the
 * lot before its receipts in one transaction. GravaLoteRecebimento also locks and flags the
 * orders, retries, and reports errors in its result, while PRC_ERP_GERA_CODEBAR lets them reach
 * the caller. FLAG_CODEBAR links saving and listing: a saved order gets 1 and is no longer
 * offered. RecusaAvancoLote is not called by the writers, so its checks count only if the caller
 * runs it first.
 */
#include "barcode/lote_recebimento.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/key_ranges.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Runs before the insert so the message can name the field and both lengths. A text of exactly
// largura characters passes.
void exigeCabe(const QString &valor, int largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                        .arg(largura)
                        .arg(valor.size()));
}

// A refusal found inside the transaction: it rolls back and reaches the clerk as it is.
class RecusaLote : public Error {
public:
    using Error::Error;
};

// The column name is joined into the statement because a placeholder can stand only for a value;
// callers here pass fixed names. A null becomes empty text, which none of them takes for "S".
QString parametro(db::Database &db, int empresa, int filial, const QString &coluna)
{
    return db
        .scalar(u"SELECT "_s + coluna + u" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial})
        .toString()
        .trimmed();
}

} // namespace

QString CodigoLoteRecebimento(const QDate &dia, int seq)
{
    // The range keeps the code at nine characters, the width the lot insert accepts: sequence 7 on
    // 17 March 2025 gives "250317007". A sequence of 1000 would need a tenth.
    if (seq < 1 || seq > 999)
        throw Error(u"Limite de 999 lotes ZodeZev por dia atingido. Não é possível criar o lote!"_s);
    return dia.toString(u"yyMMdd"_s) + QString::number(seq).rightJustified(3, u'0');
}

// Opens no transaction of its own; both callers hold one, so the lot and its receipts are stored
// together or not at all.
void PRC_ERP_CODEBAR_INSERE_LOTE(db::Database &db, const PRC_ERP_CODEBAR_INSERE_LOTE_Args &args)
{
    exigeCabe(args.PCOD_LOTE, 9, u"COD_LOTE"_s);
    exigeCabe(args.PUSUARIO_CAD, 60, u"USUARIO_CAD"_s);
    // SITUACAO is the literal 'A' and has no placeholder, so PORIG_LOTE directly follows
    // PDT_HR_CAD in the values. A lot without a supplier gets a null, not 0.
    db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, USUARIO_CAD,"
            " DT_HR_CAD, SITUACAO, ORIG_LOTE, COD_FORN_LOTE) VALUES (?, ?, ?, ?, ?, ?, ?, 'A', ?, ?)"_s,
            {args.PCOD_EMP, args.PCOD_DIV, args.PCOD_LOTE, args.PDATA, args.PSEQ, args.PUSUARIO_CAD,
             args.PDT_HR_CAD, args.PORIG_LOTE,
             args.PCOD_FORN_LOTE ? QVariant(*args.PCOD_FORN_LOTE) : QVariant()});
}

void PRC_ERP_CODEBAR_INSERE_RECEBIMENTO(db::Database &db,
                                        const PRC_ERP_CODEBAR_INSERE_RECEBIMENTO_Args &args)
{
    exigeCabe(args.PSERIE, 3, u"SERIE"_s);
    exigeCabe(args.PLOTE_FORN, 50, u"LOTE_FORN"_s);
    exigeCabe(args.PUSUARIO_CAD, 60, u"USUARIO_CAD"_s);
    // Values bind by position and SERIE comes before LOTE_FORN here, the reverse of how the
    // callers fill the arguments. Changing one list without the other would swap the two texts.
    db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA, COD_FORN,"
            " NF, SERIE, LOTE_FORN, TIPO_RECEB, COND_NF, USUARIO_CAD, DATA_CAD)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {args.PCOD_EMP, args.PCOD_DIV, args.PCOD_LOTE, args.PPED_COMPRA, args.PCOD_FORN,
             args.PNF, args.PSERIE, args.PLOTE_FORN, args.PTIPO_RECEB, args.PCOND_NF,
             args.PUSUARIO_CAD, args.PDATA_CAD});
}

// Gives the first refusal found, in the order supplier, purchase order, invoice; an empty text
// means the lot may proceed. Nothing is written or locked.
QString RecusaAvancoLote(db::Database &db, const GravacaoLote &lote)
{
    // Each use runs its own query for the lot's company and branch.
    const auto param = [&](const char16_t *coluna) {
        return parametro(db, lote.empresa, lote.filial, QString::fromUtf16(coluna));
    };
    if (param(u"OBG_VINC_FORN_LOTECB") == u"S"_s && !lote.fornecedor)
        return u"Obrigatório informar o Fornecedor!"_s;
    if (param(u"EXIGE_PED_COMPRA") == u"S"_s && lote.composicao.isEmpty())
        return u"É necessário vinculo de pedido de compra para prosseguir!"_s;
    if (param(u"OBRIGA_NF_SERIE_CONFERENCIA") == u"S"_s) {
        // The empty composition is tested apart because any_of is false on an empty list and would
        // let a lot with no invoice through. Otherwise one document with number 0 or a blank
        // series is enough to refuse.
        const bool falta = lote.composicao.isEmpty() ||
                           std::any_of(lote.composicao.begin(), lote.composicao.end(),
                                       [](const DocumentoLote &d) {
                                           return d.nf == 0 || d.serie.trimmed().isEmpty();
                                       });
        if (falta)
            return u"É necessário informar o número da nota fiscal e série!"_s;
    }
    return {};
}

namespace {

// The orders of the composition, each once, locked in code order; a taken one is refused.
void tomaPedidos(db::Database &db, const GravacaoLote &lote)
{
    // Documents without an order (0 or less) take no lock. Two invoices of the same order leave
    // one entry here.
    QList<int> pedidos;
    for (const DocumentoLote &d : lote.composicao)
        if (d.pedCompra > 0 && !pedidos.contains(d.pedCompra))
            pedidos << d.pedCompra;
    // A common order avoids deadlocks: two saves that share orders 5 and 9 both ask for 5 first,
    // so one waits for the other.
    std::sort(pedidos.begin(), pedidos.end());
    for (int pedido : pedidos) {
        QSqlQuery q = db::lockRows(
            db, u"SELECT COALESCE(FLAG_CODEBAR, 0) FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {lote.empresa, pedido});
        if (!q.next())
            throw RecusaLote(u"Pedido de compra %1 não encontrado!"_s.arg(pedido));
        // The flag is read with the row already locked, so no other save can take the order
        // between this test and the update that sets it to 1.
        if (q.value(0).toInt() == 1)
            throw RecusaLote(u"O pedido de compra %1 já está vinculado a outro lote ZodeZev!"_s.arg(
                pedido));
    }
}

// Records the step in progress, so that the handler in GravaLoteRecebimento can choose the message
// for an error raised deep inside a call.
enum class Etapa { Lote, Recebimento, Pedido, Commit };

// Over all companies and branches, as the code shows only the day.
int proximoSeqDoDia(db::Database &db, const QDate &dia)
{
    // The day's highest stored SEQ, 0 when it has no lots, goes to the counter along with the day
    // as its key. The result may pass 999, so callers test it before building a code.
    const qint64 maior =
        db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) FROM LG_CODEBAR_LOTE WHERE DATA = ?"_s, {dia})
            .toLongLong();
    return int(db::nextCounterValue(db, u"LG_CODEBAR_LOTE.SEQ"_s, dia.toString(u"yyyyMMdd"_s),
                                    maior));
}

} // namespace

// The result tells three endings apart: codLote for a stored lot, recusa for a rule the clerk can
// act on, falha for an error. loteTentado may be filled in any of them.
ResultadoLote GravaLoteRecebimento(db::Database &db, const GravacaoLote &lote)
{
    ResultadoLote r;
    Etapa etapa = Etapa::Lote;
    int pedidoAtual = 0;
    try {
        db::runWithRetries(db, [&] {
            // The block can run more than once, so each attempt resets the stage and the attempted
            // code. Otherwise an early error in a second attempt would be reported under the stage
            // where the first one stopped.
            etapa = Etapa::Lote;
            r.loteTentado.clear();
            db::Transaction tx(db);
            // One server time serves the whole lot: the code, DATA and every record time agree
            // even if midnight passes during the save.
            const QDateTime agora = db::DataHoraServidor(db);
            const QDate dia = agora.date();
            const int seq = proximoSeqDoDia(db, dia);
            // CodigoLoteRecebimento would reject this too, but with a plain Error, which would be
            // reported as a failure of the lot stage. RecusaLote puts the text in recusa
            // unchanged.
            if (seq > 999)
                throw RecusaLote(u"Limite de 999 lotes ZodeZev por dia atingido. Não é possível"
                                 " criar o lote!"_s);
            const QString codigo = CodigoLoteRecebimento(dia, seq);
            // Noted before the remaining steps, so the caller can still tell which code was being
            // saved when one of them fails.
            r.loteTentado = codigo;
            // Orders are locked and checked before the first insert. The stage is still Lote, so a
            // database error here is reported as a failure to save the lot.
            tomaPedidos(db, lote);
            PRC_ERP_CODEBAR_INSERE_LOTE(db, {.PCOD_EMP = lote.empresa,
                                             .PCOD_DIV = lote.filial,
                                             .PCOD_LOTE = codigo,
                                             .PDATA = dia,
                                             .PSEQ = seq,
                                             .PUSUARIO_CAD = lote.usuarioNome,
                                             .PDT_HR_CAD = agora,
                                             .PORIG_LOTE = 0,
                                             .PCOD_FORN_LOTE = lote.fornecedor});
            // One receipt per document, even when several share an order. Texts are trimmed before
            // the insert, so surrounding blanks do not count toward the width limits.
            for (const DocumentoLote &d : lote.composicao) {
                etapa = Etapa::Recebimento;
                PRC_ERP_CODEBAR_INSERE_RECEBIMENTO(
                    db, {.PCOD_EMP = lote.empresa,
                         .PCOD_DIV = lote.filial,
                         .PCOD_LOTE = codigo,
                         .PPED_COMPRA = d.pedCompra,
                         .PCOD_FORN = d.codForn,
                         .PNF = d.nf,
                         .PLOTE_FORN = d.loteForn.trimmed(),
                         .PSERIE = d.serie.trimmed(),
                         .PTIPO_RECEB = 0,
                         .PCOND_NF = d.condNf,
                         .PUSUARIO_CAD = lote.usuarioNome,
                         .PDATA_CAD = agora});
                // An order on two invoices is updated twice with the same value, which changes
                // nothing. Documents without an order skip this step.
                if (d.pedCompra > 0) {
                    etapa = Etapa::Pedido;
                    pedidoAtual = d.pedCompra;
                    db.exec(u"UPDATE CC_PEDIDO SET FLAG_CODEBAR = 1 WHERE COD_EMP = ? AND COD_PED = ?"_s,
                            {lote.empresa, d.pedCompra});
                }
            }
            etapa = Etapa::Commit;
            tx.commit();
            // Set only after the commit returns, so a filled codLote means the lot is stored.
            r.codLote = codigo;
        });
    } catch (const RecusaLote &e) {
        r.codLote.clear();
        r.recusa = e.message();
    } catch (const std::exception &e) {
        r.codLote.clear();
        const QString texto = errorMessage(e);
        // A conflict is recognised by its exact text and passed on without a stage prefix.
        // Rewording it on the way would send it to the switch below.
        if (texto == db::conflictMessage()) {
            r.falha = texto;
            return r;
        }
        switch (etapa) {
        case Etapa::Lote:
            r.falha = u"Erro na gravação do Lote. Msg Org: "_s + texto;
            break;
        case Etapa::Recebimento:
            r.falha = u"Erro na gravação de recebimento. Msg Org: "_s + texto;
            break;
        case Etapa::Pedido:
            r.falha = u"Erro na indicação de recebimento do pedido de compra: "_s +
                      QString::number(pedidoAtual) + u". Msg Org: "_s + texto;
            break;
        case Etapa::Commit:
            r.falha = u"Erro ao armazenar informações COMMIT no banco de dados. Mensagem Original : "_s +
                      texto;
            break;
        }
    }
    return r;
}

// Creates a lot with a single receipt that has no purchase order and carries PCOD_AP as its
// invoice number. There is no retry or catch here, so database errors reach the caller.
PRC_ERP_GERA_CODEBAR_Result PRC_ERP_GERA_CODEBAR(db::Database &db,
                                                 const PRC_ERP_GERA_CODEBAR_Args &args)
{
    PRC_ERP_GERA_CODEBAR_Result r;
    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    const QDate dia = agora.date();
    const int seq = proximoSeqDoDia(db, dia);
    // Past the daily limit the function leaves without committing and without throwing. PCOD_LOTE
    // keeps its initial value, which the caller has to check.
    if (seq > 999)
        return r;
    const QString codigo = CodigoLoteRecebimento(dia, seq);
    // Origin 1 is what PesquisaLotesCodeBar shows as "PCP". A supplier of 0 or less becomes null
    // on the lot, while the receipt below stores the number as given.
    PRC_ERP_CODEBAR_INSERE_LOTE(db, {.PCOD_EMP = args.PCOD_EMP,
                                     .PCOD_DIV = args.PCOD_DIV,
                                     .PCOD_LOTE = codigo,
                                     .PDATA = dia,
                                     .PSEQ = seq,
                                     .PUSUARIO_CAD = args.PUSUARIO_CAD,
                                     .PDT_HR_CAD = agora,
                                     .PORIG_LOTE = 1,
                                     .PCOD_FORN_LOTE = args.PCOD_FORN > 0
                                                           ? std::optional<int>(args.PCOD_FORN)
                                                           : std::nullopt});
    PRC_ERP_CODEBAR_INSERE_RECEBIMENTO(db, {.PCOD_EMP = args.PCOD_EMP,
                                            .PCOD_DIV = args.PCOD_DIV,
                                            .PCOD_LOTE = codigo,
                                            .PPED_COMPRA = 0,
                                            .PCOD_FORN = args.PCOD_FORN,
                                            .PNF = args.PCOD_AP,
                                            .PLOTE_FORN = u""_s,
                                            .PSERIE = u""_s, // the column takes no null
                                            .PTIPO_RECEB = 0,
                                            .PCOND_NF = u"N"_s,
                                            .PUSUARIO_CAD = args.PUSUARIO_CAD,
                                            .PDATA_CAD = agora});
    tx.commit();
    r.PCOD_LOTE = codigo;
    return r;
}

namespace {

// PedidosLivres fills the first four fields by position, so their order matters; itens and
// pesoBruto stay at zero until SomaItens runs. The dates and the note are variants so that a null
// survives.
struct PedidoParaLote {
    int numero = 0;
    QVariant data, previsao, obs;
    int itens = 0;
    double pesoBruto = 0;
};

// The supplier's orders offered to a lot, by their number.
QList<PedidoParaLote> PedidosLivres(db::Database &db, int empresa, int fornecedor,
                                    std::optional<int> pedido, const QDate &de, const QDate &ate,
                                    const QList<int> &compostos)
{
    // A null FLAG_CODEBAR counts as free.
    QString sql = u"SELECT PED.COD_PED, PED.DATA, PED.PREV_ENTREGA, PED.OBS FROM CC_PEDIDO PED"
                  " WHERE PED.COD_EMP = ? AND PED.COD_FORN = ?"
                  " AND COALESCE(PED.FLAG_CODEBAR, 0) <> 1"_s;
    QVariantList valores{empresa, fornecedor};
    // Each excluded order adds its condition and its value together, which keeps placeholders and
    // values aligned whatever the length of the list.
    for (int c : compostos) {
        sql += u" AND PED.COD_PED <> ?"_s;
        valores << c;
    }
    // Asking for one order ignores the period, so it is found whatever its date.
    if (pedido) {
        sql += u" AND PED.COD_PED = ?"_s;
        valores << *pedido;
    } else {
        sql += u" AND PED.DATA >= ? AND PED.DATA < ?"_s;
        // The end is the midnight after the last day, exclusive: for 1 to 31 March the limit is
        // before 1 April 00:00, so an order at 15:30 on the 31st is included.
        valores << QDateTime(de, QTime(0, 0)) << QDateTime(ate.addDays(1), QTime(0, 0));
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY PED.COD_PED"_s, valores);
    QList<PedidoParaLote> pedidos;
    while (q.next())
        pedidos.append({q.value(0).toInt(), q.value(1), q.value(2), q.value(3)});
    return pedidos;
}

// Each order's count of lines and their gross weight (the product's, times the quantity, of
// the lines whose product the company has). The lines by ranges of their key and the products
// by theirs: joined to the orders, PostgreSQL on a database never analysed reads the company's
// lines and products again for each order.
void SomaItens(db::Database &db, int empresa, QList<PedidoParaLote> &pedidos)
{
    // The map points into the caller's list, so sums land directly in it. Nothing may add to or
    // remove from pedidos while these pointers are in use.
    QHash<int, PedidoParaLote *> porNumero;
    for (PedidoParaLote &p : pedidos)
        porNumero.insert(p.numero, &p);
    // Lines are kept until the product weights are known, so each product is looked up once rather
    // than once per line.
    struct Linha {
        PedidoParaLote *pedido;
        std::optional<int> produto;
        double qtd;
    };
    QList<Linha> linhas;
    QList<int> produtos;
    db::forEachRowByKeyRanges(
        db, u"SELECT IT.COD_PED, IT.COD_PROD, IT.QTD FROM CC_PED_ITEM IT"_s, u"IT.COD_EMP"_s,
        empresa, u"IT.COD_PED"_s, porNumero.keys(), [&](const QSqlQuery &q) {
            // The lookup finds its order because the keys requested are those of this same map.
            PedidoParaLote *p = porNumero.value(q.value(0).toInt());
            ++p->itens;
            linhas.append({p, db::integerCodeValue(q.value(1).toString()), q.value(2).toDouble()});
            // A line whose product code does not convert still counts in itens but adds no weight.
            if (linhas.last().produto)
                produtos << *linhas.last().produto;
        });
    // unique removes only neighbouring repeats, so the list has to be sorted first.
    std::sort(produtos.begin(), produtos.end());
    produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
    QHash<int, double> pesos;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, produtos,
        [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(
                u"SELECT PRO.COD_PROD, PRO.PESO_BRUTO FROM CE_PRODUTOS PRO WHERE "_s + k.condition,
                k.values);
            while (q.next())
                pesos.insert(q.value(0).toInt(), q.value(1).toDouble());
        },
        u"PRO."_s);
    // A product the company does not have is skipped. Lines of 10 at 2.5 and 4 at 1.25 add up to
    // 30; an order without lines stays at 0.
    for (const Linha &l : std::as_const(linhas))
        if (l.produto && pesos.contains(*l.produto))
            l.pedido->pesoBruto += pesos.value(*l.produto) * l.qtd;
}

} // namespace

db::RowSet PedidosCompraParaLote(db::Database &db, int empresa, int fornecedor,
                                 std::optional<int> pedido, const QDate &de, const QDate &ate,
                                 const QList<int> &compostos)
{
    QList<PedidoParaLote> pedidos =
        PedidosLivres(db, empresa, fornecedor, pedido, de, ate, compostos);
    SomaItens(db, empresa, pedidos);
    db::RowSet rows;
    // Column names and row values pair up by position, so a new column must go in the same place
    // in both.
    rows.columns = {u"COD_PED"_s, u"QTD_ITENS"_s, u"PESO_BRUTO"_s, u"DATA"_s, u"PREV_ENTREGA"_s,
                    u"OBS"_s};
    // Rounded once, after the sum: three lines of 0.004 give 0.012 and show 0.01, whereas rounding
    // each line would give 0.
    for (const PedidoParaLote &p : std::as_const(pedidos))
        rows.rows << QVariantList{p.numero, p.itens, ArredondaValor(p.pesoBruto, 2), p.data,
                                  p.previsao, p.obs.toString()};
    return rows;
}

db::RowSet PesquisaLotesCodeBar(db::Database &db, int empresa, const PesquisaLote &p)
{
    // A null SITUACAO is treated as 'A', so such lots are listed. 'C' is left out of every search,
    // and 'F' appears only when the search is for labels.
    QString sql = u"SELECT L.COD_LOTE, L.COD_DIV, L.DATA, L.SITUACAO, L.ORIG_LOTE, L.USUARIO_CAD"
                  " FROM LG_CODEBAR_LOTE L WHERE L.COD_EMP = ? AND COALESCE(L.SITUACAO, 'A') <> 'C'"_s;
    QVariantList v{empresa};
    if (!p.paraEtiquetas)
        sql += u" AND COALESCE(L.SITUACAO, 'A') <> 'F'"_s;
    const QString texto = p.texto.trimmed();
    switch (p.por) {
    case PesquisaLotePor::Lote:
        // The like operator text takes the place of " = ?" and so has to bring its own
        // placeholder, as one value is bound either way. Operator and value must switch on the
        // same flag.
        sql += p.semelhanca ? u" AND L.COD_LOTE"_s + db::likeOperator() : u" AND L.COD_LOTE = ?"_s;
        v << (p.semelhanca ? db::likeContains(texto) : texto);
        break;
    case PesquisaLotePor::Fornecedor:
        // EXISTS keeps a lot to one row even when several of its receipts match the supplier; a
        // join would repeat it. Both sides are in upper case, so the search ignores case.
        sql += u" AND EXISTS (SELECT 1 FROM LG_CODEBAR_RECEBIMENTO R INNER JOIN TFORNECEDOR F ON"
               " (F.COD_EMP = R.COD_EMP AND F.COD_FORN = R.COD_FORN) WHERE R.COD_EMP = L.COD_EMP"
               " AND R.COD_DIV = L.COD_DIV AND R.COD_LOTE = L.COD_LOTE AND UPPER(F.FANTASIA)"_s +
               (p.semelhanca ? db::likeOperator() : u" = ?"_s) + u')';
        v << (p.semelhanca ? db::likeContains(texto.toUpper()) : texto.toUpper());
        break;
    case PesquisaLotePor::Data:
        // Both ends are inclusive without a next-day limit, since the lot insert receives DATA as
        // a plain day.
        sql += u" AND L.DATA >= ? AND L.DATA <= ?"_s;
        v << p.de << p.ate;
        break;
    }
    // Newest first: by day, then by the sequence within it.
    QSqlQuery q = db.exec(sql + u" ORDER BY L.DATA DESC, L.SEQ DESC"_s, v);
    db::RowSet rows;
    rows.columns = {u"COD_LOTE"_s, u"COD_DIV"_s, u"DATA"_s, u"SITUACAO"_s, u"TIPO_LOTE"_s, u"USUARIO_CAD"_s};
    while (q.next())
        rows.rows << QVariantList{q.value(0).toString(), q.value(1).toInt(), db::toDate(q.value(2)),
                                  q.value(3).toString().trimmed(),
                                  q.value(4).toInt() == 1 ? u"PCP"_s : u"Recebimento"_s,
                                  q.value(5).toString()};
    return rows;
}

db::RowSet RecebimentosDoLote(db::Database &db, int empresa, int filial, const QString &lote)
{
    // The left join keeps receipts whose supplier is not registered and shows them with a blank
    // name. Receipts without an order have PED_COMPRA 0 and sort ahead of the numbered ones.
    QSqlQuery q = db.exec(u"SELECT R.COD_DIV, R.PED_COMPRA, R.COD_FORN, F.FANTASIA, R.NF, R.SERIE,"
                          " R.USUARIO_CAD, R.DATA_CAD FROM LG_CODEBAR_RECEBIMENTO R LEFT JOIN TFORNECEDOR F"
                          " ON (F.COD_EMP = R.COD_EMP AND F.COD_FORN = R.COD_FORN)"
                          " WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_LOTE = ?"
                          " ORDER BY R.PED_COMPRA, R.NF"_s,
                          {empresa, filial, lote});
    db::RowSet rows;
    rows.columns = {u"COD_DIV"_s, u"PED_COMPRA"_s, u"COD_FORN"_s, u"FANTASIA"_s, u"NF"_s, u"SERIE"_s,
                    u"USUARIO_CAD"_s, u"DATA_CAD"_s};
    while (q.next())
        rows.rows << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                  q.value(3).toString().trimmed(), q.value(4).toInt(),
                                  q.value(5).toString().trimmed(), q.value(6).toString(),
                                  db::toDateTime(q.value(7))};
    return rows;
}

bool GeraUaFilial(db::Database &db, int empresa, int filial)
{
    // Only an upper-case "S" turns this on; a null or any other value reads as false.
    return parametro(db, empresa, filial, u"GERA_UA"_s) == u"S"_s;
}

} // namespace tarvo::barcode
