/*
 * Keeps the unit labels (UF) of a storage unit (UA): it saves, changes and deletes them, closes or
 * reopens the unit, and brings the unit's dates and totals into line with its labels. Saving first
 * checks the typed data, then opens a transaction that locks the unit's row before adding up its
 * labels, so two operators cannot both fill the same remaining quantity. Business refusals mostly
 * come back as text, empty meaning done. The writing functions run inside runWithRetries, so their
 * bodies must give the same result when started again.
 */
#include "barcode/recebimento/etiquetas_ua.h"

#include "barcode/barcode_schema.h"
#include "barcode/label_code.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Whole thousandths, so that limits compare exactly: as doubles 0.1 + 0.2 exceeds 0.3, while here
// both are 300.
qint64 milesimos(double v)
{
    return std::llround(v * 1000.0);
}

// A refusal found inside the transaction: it rolls it back.
class Recusa : public Error {
public:
    using Error::Error;
};

// Throws the plain Error and not Recusa, so GravaEtiquetaUF does not turn it into a refusal text:
// a value too wide for its column reaches the caller as an exception.
void exigeCabe(const QString &valor, int largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                        .arg(largura)
                        .arg(valor.size()));
}

// The date is stored as midnight of that day; an invalid one is stored as NULL.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// unidadeDe reads these columns by position, so both change together. The left joins keep a unit
// without product or weighing in the result, with zeros and 'N' from COALESCE. A code that belongs
// to a unit label, or to a cancelled unit, finds nothing.
const QString kSelectUnidade =
    u"SELECT E.COD_DIV, E.COD_LOTE, E.ITEM, E.SEQ, E.COD_PROD, E.UNID, COALESCE(E.QTD, 0),"
    " COALESCE(E.PESO, 0), COALESCE(E.FINALIZA_UA, 'N'), COALESCE(E.IMPRESSA, 'N'),"
    " COALESCE(P.FAT_OBRGMULTUNDSAUX, 'N'), COALESCE(RIP.PE_QTD, 0), COALESCE(P.TMP_VIDA, 0),"
    " P.DESCRICAO, COALESCE(P.PESO_BRUTO, 0), COALESCE(P.PE_QTD, 0), COALESCE(P.PERC_TOLERANCIA_MAX, 0),"
    " COALESCE(P.PERC_TOLERANCIA_FC, 0)"
    " FROM LG_CODEBAR_ETIQUETA E"
    " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
    " LEFT JOIN LG_CODEBAR_RECEB_ITEM_PESO RIP ON (RIP.COD_EMP = E.COD_EMP AND RIP.COD_DIV = E.COD_DIV"
    " AND RIP.COD_LOTE = E.COD_LOTE AND RIP.ITEM = E.ITEM AND RIP.SEQ = E.SEQ)"
    " WHERE E.COD_EMP = ? AND E.COD_ETIQUETA = ? AND E.TIPO_ETIQUETA = 'UA'"
    " AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s;

// The query must already stand on a row. The code is passed in because the SELECT does not return
// it, and the item's packing quantity is rounded to a whole number of labels, so 11.6 becomes 12.
UnidadeArmazenamento unidadeDe(QSqlQuery &q, int empresa, const QString &codigo)
{
    UnidadeArmazenamento u;
    u.empresa = empresa;
    u.filial = q.value(0).toInt();
    u.lote = q.value(1).toString();
    u.item = q.value(2).toInt();
    u.seq = q.value(3).toInt();
    u.codProd = q.value(4).toInt();
    u.unid = q.value(5).toString().trimmed();
    u.codigo = codigo;
    u.qtd = q.value(6).toDouble();
    u.peso = q.value(7).toDouble();
    u.finalizada = q.value(8).toString() == u"S"_s;
    u.impressa = q.value(9).toString() == u"S"_s;
    u.pesoPadrao = q.value(10).toString() == u"S"_s;
    u.itPeQtd = int(std::llround(q.value(11).toDouble()));
    u.tmpVida = q.value(12).toInt();
    u.descricao = q.value(13).toString();
    u.pesoBrutoProduto = q.value(14).toDouble();
    u.peQtdProduto = q.value(15).toDouble();
    u.percTolMax = q.value(16).toDouble();
    u.percTolMin = q.value(17).toDouble();
    return u;
}

// The unit's row locked (the label row; the product and weighing are read along).
UnidadeArmazenamento travaUnidade(db::Database &db, int empresa, const QString &codigo)
{
    // Lock first, read after: the other way round, another writer could change the unit between
    // the reading and the lock, and the limits would be checked against old figures. Needs an open
    // transaction, which holds the lock until it ends.
    db::lockRows(db,
                 u"SELECT COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                 {empresa, codigo});
    QSqlQuery q = db.exec(kSelectUnidade, {empresa, codigo});
    if (!q.next())
        throw Recusa(u"Etiqueta UA %1 não encontrada!"_s.arg(codigo));
    return unidadeDe(q, empresa, codigo);
}

struct Somas {
    double qtd = 0;
    double peso = 0;
    int quantas = 0;
};

// The unit's other unit labels, not cancelled.
Somas somasDaUnidade(db::Database &db, const UnidadeArmazenamento &u, const QString &semEtiqueta)
{
    QString sql =
        u"SELECT COALESCE(SUM(E.QTD), 0), COALESCE(SUM(E.PESO), 0), COUNT(*) FROM LG_CODEBAR_ETIQUETA E"
        " INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = E.COD_EMP AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA)"
        " WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.ITEM = ? AND UA.COD_ETIQUETA_UA = ?"
        " AND COALESCE(E.SITUACAO, '') <> 'C' AND COALESCE(E.TIPO_ETIQUETA, 'UF') <> 'UA'"_s;
    QVariantList valores{u.empresa, u.filial, u.lote, u.item, u.codigo};
    // When a label is being changed its old amounts must not count. With labels of 60 and 40 in a
    // unit of 100, changing the 40 to 30 gives 60 + 30 = 90 and fits; with the old 40 still in the
    // sum it would be 130 and be refused.
    if (!semEtiqueta.isEmpty()) {
        sql += u" AND E.COD_ETIQUETA <> ?"_s;
        valores << semEtiqueta;
    }
    // A sum without GROUP BY gives one row even when no label matches, so the result of next()
    // needs no test.
    QSqlQuery q = db.exec(sql, valores);
    q.next();
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt()};
}

// Holds the labels within what the unit received, for products with pesoPadrao alone; the others
// have no ceiling, since AtualizaUAPelasUFs derives their totals from the labels. Empty text means
// accepted.
QString recusaAcumulado(db::Database &db, const UnidadeArmazenamento &u, const ParametrosEtiquetasUA &p,
                        const EtiquetaDigitada &e, const QString &semEtiqueta)
{
    if (!u.pesoPadrao)
        return {};
    const Somas s = somasDaUnidade(db, u, semEtiqueta);
    // In this mode the number of labels is limited, not their sums. With itPeQtd 10, the tenth
    // label passes (9 exist) and the eleventh is refused. Zero means no limit, and changing a
    // label is not tested because the count stays the same.
    if (p.prodParaConf == 4) {
        if (semEtiqueta.isEmpty() && s.quantas >= u.itPeQtd && u.itPeQtd > 0)
            return u"Quantidade de Etiquetas não pode ser maior que o Padrão Encaixotamento informado no Item"_s;
        return {};
    }
    // Reaching the unit's quantity or weight exactly is accepted; one thousandth above is refused.
    if (milesimos(u.qtd) < milesimos(s.qtd + e.qtd))
        return u"Quantidade acumulada do item no recebimento menor que a informação das etiquetas!"_s;
    if (milesimos(u.peso) < milesimos(s.peso + e.peso))
        return u"Peso acumulado do item no recebimento menor que a informação das etiquetas!"_s;
    return {};
}

// Looks for the same box already read, by its GS1 scans or by the manufacturer's label. The GS1
// test is skipped when the caller accepts repeats. For a manufacturer's label the message names
// the lot and label that used it first.
QString recusaLeitura(db::Database &db, const GravacaoEtiquetaUF &g, const UnidadeArmazenamento &u)
{
    if (g.gs1 && !g.gs1->aceitaRepetida && LeituraGs1Registrada(db, g.empresa, g.gs1->batidas))
        return u"Etiqueta já existe neste recebimento. Leitura cancelada."_s;
    if (g.custom) {
        const db::RowSet usadas = PRC_ERP_LGCODEBAR_CONS_EXIST_ETIQ_CUSTOM(db, g.empresa, u.codProd,
                                                                          g.custom->codFabric,
                                                                          g.custom->etiqCustom);
        if (!usadas.isEmpty()) {
            const QString produto = u.descricao;
            return u"Etiqueta Customizada/Caixa ID já utilizada!\rProduto: "_s + produto + u"\r"_s +
                   u"Lote: "_s + usadas.value(0, u"COD_LOTE"_s).toString() + u"\r"_s + u"Etiqueta: "_s +
                   usadas.value(0, u"COD_ETIQUETA"_s).toString();
        }
    }
    return {};
}

// Records what was scanned for a new label, so that recusaLeitura can recognise the box next time.
// The texts are trimmed here just as the lookups trim theirs; storing them untrimmed would make
// repeats go unnoticed.
void gravaLeitura(db::Database &db, const GravacaoEtiquetaUF &g, const UnidadeArmazenamento &u,
                  const QString &codigo)
{
    if (g.gs1) {
        exigeCabe(g.gs1->codBarrasProd.trimmed(), 25, u"COD_BARRAS_PROD"_s);
        // All widths are checked before the insert, and i + 1 makes the message name the column,
        // GS1_BATIDA_1 to GS1_BATIDA_3.
        for (int i = 0; i < 3; ++i)
            exigeCabe(g.gs1->batidas[i].trimmed(), 150, u"GS1_BATIDA_%1"_s.arg(i + 1));
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_GS1_128 (COD_EMP, COD_ETIQUETA, COD_BARRAS_PROD,"
                " GS1_BATIDA_1, GS1_BATIDA_2, GS1_BATIDA_3) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {g.empresa, codigo, g.gs1->codBarrasProd.trimmed(), g.gs1->batidas[0].trimmed(),
                 g.gs1->batidas[1].trimmed(), g.gs1->batidas[2].trimmed()});
    }
    if (g.custom) {
        exigeCabe(g.custom->etiqCustom.trimmed(), 255, u"ETIQ_CUSTOM"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_CUSTOM (COD_EMP, COD_ETIQUETA, COD_PROD, COD_FABRIC,"
                " ETIQ_CUSTOM) VALUES (?, ?, ?, ?, ?)"_s,
                {g.empresa, codigo, u.codProd, g.custom->codFabric, g.custom->etiqCustom.trimmed()});
    }
}

// Every row naming a unit label by its code follows it to its new code.
void seguemCodigo(db::Database &db, int empresa, const QString &antigo, const QString &novo)
{
    // The three statements take their values in one order: new code, company, old code. A table
    // that stores a unit label's code and is missing here would keep the old code, and its row
    // would no longer join to the label.
    for (const QString &sql :
         {u"UPDATE LG_CODEBAR_UA SET COD_ETIQUETA_UF = ? WHERE COD_EMP = ? AND COD_ETIQUETA_UF = ?"_s,
          u"UPDATE LG_CODEBAR_RECEB_GS1_128 SET COD_ETIQUETA = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
          u"UPDATE LG_CODEBAR_RECEB_CUSTOM SET COD_ETIQUETA = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s})
        db.exec(sql, {novo, empresa, antigo});
}

// The order matters: the number comes first because the code is built from it, then the label's
// row, then its link to the unit. The number runs per lot item, not per storage unit. The number
// and code go back to the caller through r.
void insereEtiqueta(db::Database &db, const GravacaoEtiquetaUF &g, const UnidadeArmazenamento &u,
                    ResultadoEtiqueta &r)
{
    const EtiquetaDigitada &e = g.dados;
    r.seq = ProximaSeqEtiqueta(db, u.empresa, u.filial, u.lote, u.item);
    r.codigo = MontaCodigoEtiqueta(u.empresa, u.filial, u.lote, e.validade, e.qtd, u"UF"_s, u.codProd,
                                   r.seq, u.item);
    PRC_ERP_CODEBAR_INSERE_ETIQUETA(db, {.PCOD_EMP = u.empresa,
                                         .PCOD_DIV = u.filial,
                                         .PCOD_LOTE = u.lote,
                                         .PITEM = u.item,
                                         .PSEQ = r.seq,
                                         .PCOD_PROD = u.codProd,
                                         .PUNID = u.unid,
                                         .PCOD_ETIQUETA = r.codigo,
                                         .PQTD = e.qtd,
                                         .PPESO = e.peso,
                                         .PDT_FABRIC = e.fabricacao,
                                         .PDT_VALIDADE = e.validade,
                                         .PUSUARIO_CAD = g.apelido,
                                         .PDT_HR_CAD = db::DataHoraServidor(db),
                                         .PLOTE_FORN = e.loteForn.trimmed(),
                                         .PCLASSIF_PROD = e.classif.trimmed(),
                                         .PTARA_EMBALAGEM = std::max(0.0, e.taraEmb),
                                         .PTARA_EMBALAGEM_INT = std::max(0.0, e.taraEmbInt)});
    PRC_ERP_CB_RELACAO_UA_UF(db, u.empresa, u.codigo, r.codigo);
}

// Changes a label in place: its number stays, but its code is built again because validity and
// quantity go into it. The caller must therefore go on with r.codigo, as g.etiqueta may no longer
// exist.
void alteraEtiqueta(db::Database &db, const GravacaoEtiquetaUF &g, const UnidadeArmazenamento &u,
                    ResultadoEtiqueta &r)
{
    const EtiquetaDigitada &e = g.dados;
    // The label's own row is locked too, and the EXISTS accepts it only when it is linked to this
    // unit, so a code from another unit is refused as not found.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT E.SEQ, COALESCE(E.IMPRESSA, 'N'), COALESCE(E.SITUACAO, 'A')"
                               " FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = ? AND E.COD_ETIQUETA = ?"
                               " AND EXISTS (SELECT 1 FROM LG_CODEBAR_UA UA WHERE UA.COD_EMP = E.COD_EMP"
                               " AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA AND UA.COD_ETIQUETA_UA = ?)"_s,
                               {g.empresa, g.etiqueta, u.codigo});
    if (!q.next())
        throw Recusa(u"Etiqueta %1 não encontrada nesta UA!"_s.arg(g.etiqueta));
    // A printed label already carries its code on paper; a new code here would leave that paper
    // pointing to nothing.
    if (q.value(1).toString() == u"S"_s || q.value(2).toString() == u"C"_s)
        throw Recusa(u"Etiqueta já impressa ou cancelada não pode ser alterada!"_s);
    r.seq = q.value(0).toInt();
    r.codigo = MontaCodigoEtiqueta(u.empresa, u.filial, u.lote, e.validade, e.qtd, u"UF"_s, u.codProd,
                                   r.seq, u.item);
    exigeCabe(e.loteForn.trimmed(), 200, u"LOTE_FORN"_s);
    exigeCabe(e.classif.trimmed(), 200, u"CLASSIF_PROD"_s);
    // QTD_ORIGINAL moves together with QTD: before printing, a change redefines the label's
    // starting quantity instead of consuming it.
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET COD_ETIQUETA = ?, QTD = ?, QTD_ORIGINAL = ?, PESO = ?,"
            " DT_FABRIC = ?, DT_VALIDADE = ?, LOTE_FORN = ?, CLASSIF_PROD = ?"
            " WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {r.codigo, e.qtd, e.qtd, e.peso, data(e.fabricacao), data(e.validade), e.loteForn.trimmed(),
             e.classif.trimmed(), g.empresa, g.etiqueta});
    // Runs in the same transaction as the update above, so no one else sees the label under its
    // new code with its unit link still on the old one.
    seguemCodigo(db, g.empresa, g.etiqueta, r.codigo);
}

// The column name is joined into the SQL text because a placeholder cannot stand for a column;
// pass only names written in the code. The value is trimmed and put in capitals, so " s" counts as
// "S", and NULL reads as empty.
QString sn(db::Database &db, int empresa, int filial, const QString &coluna)
{
    return db
        .scalar(u"SELECT "_s + coluna + u" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {empresa, filial})
        .toString()
        .trimmed()
        .toUpper();
}

} // namespace

// Reads without locking, for display and first checks; what it returns may be out of date by the
// time of a write, which is why the writers read again through travaUnidade.
std::optional<UnidadeArmazenamento> LeUnidadeArmazenamento(db::Database &db, int empresa,
                                                           const QString &codigo)
{
    QSqlQuery q = db.exec(kSelectUnidade, {empresa, codigo});
    if (!q.next())
        return std::nullopt;
    return unidadeDe(q, empresa, codigo);
}

ParametrosEtiquetasUA LeParametrosEtiquetasUA(db::Database &db, int empresa, int filial)
{
    // The flags belong to the branch, while PROD_PARA_CONF is taken from VD_PARAMETRO without any
    // company filter. Note that qtdPorPeso is on for 'U', not for 'S'.
    ParametrosEtiquetasUA p;
    p.vinculaImpressao = sn(db, empresa, filial, u"OBG_VINC_IMP_UA_UF"_s) == u"S"_s;
    p.loteFornObrigatorio = sn(db, empresa, filial, u"OBG_LOTE_FORN_ETIQ"_s) == u"S"_s;
    p.validaTolerancia = sn(db, empresa, filial, u"ETIQ_UA_VALIDA_PERC_TOLERANCIA"_s) == u"S"_s;
    p.qtdPorPeso = sn(db, empresa, filial, u"QTD_CONF_UNID"_s) == u"U"_s;
    p.validadePorVida = sn(db, empresa, filial, u"DT_VALID_TMP_VIDA_PROD"_s) == u"S"_s;
    p.prodParaConf = db.scalar(u"SELECT PROD_PARA_CONF FROM VD_PARAMETRO LIMIT 1"_s).toInt();
    return p;
}

// Returns the first refusal found, the checks shared with other labels before those particular to
// unit labels. No database is used, so today's date and the supplier-lot rule come from the
// caller.
QString RecusaDadosEtiquetaUF(const EtiquetaDigitada &e, const QDate &hoje, bool loteFornObrigatorio)
{
    const QString recusa = RecusaDadosEtiqueta(e, hoje);
    if (!recusa.isEmpty())
        return recusa;
    // The manufacturing date may be missing, but when given, validity must be later: both on the
    // same day is refused.
    if (e.fabricacao.isValid() && e.validade <= e.fabricacao)
        return u"Data de validade menor ou igual a data de fabricação."_s;
    if (loteFornObrigatorio && e.loteForn.trimmed().isEmpty())
        return u"Informe o lote do fornecedor!"_s;
    return {};
}

// Creates a label when g.etiqueta is empty and changes that label otherwise. The result carries
// either the number and code, or a refusal with an empty code and number 0.
ResultadoEtiqueta GravaEtiquetaUF(db::Database &db, const GravacaoEtiquetaUF &g)
{
    const std::optional<UnidadeArmazenamento> lida = LeUnidadeArmazenamento(db, g.empresa, g.unidade);
    if (!lida)
        return ResultadoEtiqueta{{}, 0, u"Etiqueta UA %1 não encontrada!"_s.arg(g.unidade)};
    // The first, unlocked reading serves to find the branch whose parameters apply; the unit's
    // figures are read again under the lock.
    const ParametrosEtiquetasUA p = LeParametrosEtiquetasUA(db, g.empresa, lida->filial);
    ResultadoEtiqueta r;
    // The day comes from the database server, so a workstation with a wrong clock cannot change
    // what is accepted.
    r.recusa = RecusaDadosEtiquetaUF(g.dados, db::DataServidor(db).date(), p.loteFornObrigatorio);
    if (!r.recusa.isEmpty())
        return r;
    try {
        db::runWithRetries(db, [&] {
            // A repeated attempt must not start with the number and code of the one that was
            // rolled back.
            r = {};
            db::Transaction tx(db);
            const UnidadeArmazenamento u = travaUnidade(db, g.empresa, g.unidade);
            // Under linked printing a closed unit takes no new labels; changing an existing one is
            // not stopped here.
            if (g.etiqueta.isEmpty() && p.vinculaImpressao && u.finalizada)
                throw Recusa(kMsgUaFinalizada);
            QString recusa = recusaAcumulado(db, u, p, g.dados, g.etiqueta);
            if (recusa.isEmpty())
                recusa = recusaLeitura(db, g, u);
            if (!recusa.isEmpty())
                throw Recusa(recusa);
            // The reading is recorded after the label, since its row needs the label's code, and
            // only for a new label. A changed one keeps its reading, which alteraEtiqueta moves to
            // the new code.
            if (g.etiqueta.isEmpty()) {
                insereEtiqueta(db, g, u, r);
                gravaLeitura(db, g, u, r.codigo);
            } else {
                alteraEtiqueta(db, g, u, r);
            }
            tx.commit();
        });
    } catch (const Recusa &x) {
        // The exception has already rolled the transaction back on its way out; a fresh result
        // replaces r, which may hold the number and code of a label that was never saved.
        return ResultadoEtiqueta{{}, 0, x.message()};
    }
    return r;
}

// A repeat means all three scans equal after trimming; one different scan makes it another box. A
// reading whose label was cancelled does not count, so that box can be received again.
bool LeituraGs1Registrada(db::Database &db, int empresa, const std::array<QString, 3> &batidas)
{
    return db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_GS1_128 G INNER JOIN LG_CODEBAR_ETIQUETA E"
                     " ON (E.COD_EMP = G.COD_EMP AND E.COD_ETIQUETA = G.COD_ETIQUETA)"
                     " WHERE G.COD_EMP = ? AND G.GS1_BATIDA_1 = ? AND G.GS1_BATIDA_2 = ?"
                     " AND G.GS1_BATIDA_3 = ? AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s,
                     {empresa, batidas[0].trimmed(), batidas[1].trimmed(), batidas[2].trimmed()})
               .toInt() > 0;
}

// The receiving's own deletion decides whether the label may go. Its refusal leaves without
// commit, which undoes the attempt; otherwise the scans are deleted in the same transaction, so
// none remains under the deleted code.
QString ExcluiEtiquetaUF(db::Database &db, int empresa, const QString &codigo)
{
    QString recusa;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        recusa = ExcluiEtiquetaRecebimento(db, empresa, codigo);
        if (!recusa.isEmpty())
            return;
        db.exec(u"DELETE FROM LG_CODEBAR_RECEB_GS1_128 WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {empresa, codigo});
        db.exec(u"DELETE FROM LG_CODEBAR_RECEB_CUSTOM WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {empresa, codigo});
        tx.commit();
    });
    return recusa;
}

// Closes the unit (true) or reopens it (false) and returns the refusal text. A unit that is not
// found is different: travaUnidade throws Recusa and nothing here catches it, so callers must
// expect that exception as well.
QString FinalizaUA(db::Database &db, int empresa, const QString &unidade, bool finaliza)
{
    QString recusa;
    db::runWithRetries(db, [&] {
        recusa.clear();
        db::Transaction tx(db);
        const UnidadeArmazenamento u = travaUnidade(db, empresa, unidade);
        // The conditions apply when printing is linked and the state really changes. Asking again
        // for the present state, or working without linked printing, goes straight to the update.
        if (LeParametrosEtiquetasUA(db, empresa, u.filial).vinculaImpressao && finaliza != u.finalizada) {
            // Counts the unit's labels and, among them, those not yet printed: five labels with
            // four printed give 5 and 1, and the unit cannot be closed.
            QSqlQuery q = db.exec(u"SELECT COUNT(*), COALESCE(SUM(CASE WHEN COALESCE(E.IMPRESSA, 'N') = 'N'"
                                  " THEN 1 ELSE 0 END), 0) FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_UA UA"
                                  " ON (UA.COD_EMP = E.COD_EMP AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA)"
                                  " WHERE E.COD_EMP = ? AND UA.COD_ETIQUETA_UA = ?"
                                  " AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s,
                                  {empresa, unidade});
            q.next();
            // The empty unit is tested apart because it also has zero labels left to print and
            // would otherwise pass as complete.
            if (finaliza && q.value(0).toInt() == 0)
                recusa = u"É necessário gerar as etiquetas UF antes de finalizar a etiqueta UA!"_s;
            else if (finaliza && q.value(1).toInt() > 0)
                recusa = u"É necessário que todas as etiquetas UFs tenham sido impressas para finalizar a etiqueta UA!"_s;
            else if (!finaliza && u.impressa)
                recusa = u"Etiqueta UA já impressa! Não é possível ser reaberta!"_s;
            if (!recusa.isEmpty())
                return;
        }
        db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET FINALIZA_UA = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {finaliza ? u"S"_s : u"N"_s, empresa, unidade});
        tx.commit();
    });
    return recusa;
}

// Copies to the unit what its labels say: both dates from the label that expires first and, for
// products without pesoPadrao, the sums of the printed labels. It reports nothing back, and a unit
// not found or without labels is left as it was.
void AtualizaUAPelasUFs(db::Database &db, int empresa, const QString &unidade)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        UnidadeArmazenamento u;
        try {
            u = travaUnidade(db, empresa, unidade);
        } catch (const Recusa &) {
            return;
        }
        const QString dasUfs = u" FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP ="
                               " E.COD_EMP AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA) WHERE E.COD_EMP = ?"
                               " AND UA.COD_ETIQUETA_UA = ? AND COALESCE(E.TIPO_ETIQUETA, 'UF') <> 'UA'"_s;
        // Both dates come from one label, the earliest to expire and, on a tie, the lowest number,
        // so the unit never shows a pair of dates that no label has.
        QSqlQuery d = db.exec(u"SELECT E.DT_FABRIC, E.DT_VALIDADE"_s + dasUfs +
                                  u" ORDER BY E.DT_VALIDADE, E.SEQ LIMIT 1"_s,
                              {empresa, unidade});
        if (!d.next())
            return;
        double qtd = u.qtd;
        double peso = u.peso;
        // With pesoPadrao the unit's quantity and weight are the ceiling recusaAcumulado checks
        // against, so they must not shrink to the labels' sum. For the others, printed labels of
        // 10 and 8 and an unprinted one of 5 give 18, and none printed gives 0.
        if (!u.pesoPadrao) {
            QSqlQuery s = db.exec(u"SELECT COALESCE(SUM(COALESCE(E.QTD, 0)), 0), COALESCE(SUM(COALESCE(E.PESO, 0)), 0)"_s +
                                      dasUfs + u" AND E.IMPRESSA = 'S'"_s,
                                  {empresa, unidade});
            s.next();
            qtd = std::max(0.0, s.value(0).toDouble());
            peso = std::max(0.0, s.value(1).toDouble());
        }
        db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET DT_FABRIC = ?, DT_VALIDADE = ?, QTD = ?, PESO = ?"
                " WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                {d.value(0), d.value(1), qtd, peso, empresa, unidade});
        tx.commit();
    });
}

// Finds how to cut a manufacturer's label: the active layouts of the product's manufacturer whose
// size is 0 (any length) or equals the trimmed reading's. A reading of 30 characters matches sizes
// 30 and 0; if both exist, the lower ID_PERSON wins. No match gives nullopt.
std::optional<LayoutEtiquetaCustom> PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(db::Database &db, int PCOD_EMP,
                                                                          int PCOD_PROD,
                                                                          const QString &PLEITURA)
{
    QSqlQuery q = db.exec(
        u"SELECT L.ID_PERSON, L.COD_FABRIC, COALESCE(L.TAM_ETIQ, 0), L.DT_FABRIC_FORMATO, L.DT_FABRIC_INI,"
        " L.DT_FABRIC_FIM, L.DT_VALID_FORMATO, L.DT_VALID_INI, L.DT_VALID_FIM, L.LOTE_FORN_INI,"
        " L.LOTE_FORN_FIM, L.PESO_LIQ_FORMATO, L.PESO_LIQ_INI, L.PESO_LIQ_FIM, L.PESO_BRT_FORMATO,"
        " L.PESO_BRT_INI, L.PESO_BRT_FIM, L.EAN_PRODUTO_INI, L.EAN_PRODUTO_FIM"
        " FROM CE_FABRICANTE_ETIQ_PERSONALIZADA L INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = L.COD_EMP"
        " AND P.FABRICANTE = L.COD_FABRIC) WHERE L.COD_EMP = ? AND P.COD_PROD = ? AND L.ATIVO = 'S'"
        " AND (COALESCE(L.TAM_ETIQ, 0) = 0 OR L.TAM_ETIQ = ?) ORDER BY L.ID_PERSON"_s,
        {PCOD_EMP, PCOD_PROD, int(PLEITURA.trimmed().size())});
    if (!q.next())
        return std::nullopt;
    LayoutEtiquetaCustom l;
    // Each call of i or t takes the next column, so the assignments below must keep the order of
    // the SELECT. The commas between them guarantee left-to-right evaluation; as arguments of one
    // call they would not.
    int c = 0;
    auto i = [&] { return q.value(c++).toInt(); };
    auto t = [&] { return q.value(c++).toString().trimmed(); };
    l.idPerson = i(), l.codFabric = i(), l.tamEtiq = i();
    l.dtFabricFormato = t(), l.dtFabricIni = i(), l.dtFabricFim = i();
    l.dtValidFormato = t(), l.dtValidIni = i(), l.dtValidFim = i();
    l.loteFornIni = i(), l.loteFornFim = i();
    l.pesoLiqFormato = t(), l.pesoLiqIni = i(), l.pesoLiqFim = i();
    l.pesoBrtFormato = t(), l.pesoBrtIni = i(), l.pesoBrtFim = i();
    l.eanProdutoIni = i(), l.eanProdutoFim = i();
    return l;
}

// Looks up a manufacturer's label already recorded, oldest first, so its first row is the earliest
// use. Labels since cancelled do not count.
db::RowSet PRC_ERP_LGCODEBAR_CONS_EXIST_ETIQ_CUSTOM(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                                    int PCOD_FABRIC, const QString &PLEITURA)
{
    Q_UNUSED(PCOD_PROD); // a manufacturer's label is one box whatever product it was read for
    QSqlQuery q = db.exec(u"SELECT E.COD_LOTE, E.COD_ETIQUETA FROM LG_CODEBAR_RECEB_CUSTOM C"
                          " INNER JOIN LG_CODEBAR_ETIQUETA E ON (E.COD_EMP = C.COD_EMP"
                          " AND E.COD_ETIQUETA = C.COD_ETIQUETA) WHERE C.COD_EMP = ? AND C.COD_FABRIC = ?"
                          " AND C.ETIQ_CUSTOM = ? AND COALESCE(E.SITUACAO, 'A') <> 'C' ORDER BY E.DT_HR_CAD"_s,
                          {PCOD_EMP, PCOD_FABRIC, PLEITURA.trimmed()});
    return db::RowSet::fromQuery(q);
}

int FabricanteProduto(db::Database &db, int empresa, int codProd)
{
    return db.scalar(u"SELECT COALESCE(FABRICANTE, 0) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                     {empresa, codProd})
        .toInt();
}

// Follows the product to its manufacturer. A manufacturer with no type set gives 0, the same value
// ProcessoLeituraUnidade uses when there is no product.
int TipoEtiquetaFabricante(db::Database &db, int empresa, int codProd)
{
    return db.scalar(u"SELECT COALESCE(F.TIPO_ETIQUETA_CODEBAR, 0) FROM CE_FABRICANTE F INNER JOIN CE_PRODUTOS P"
                     " ON (P.COD_EMP = F.COD_EMP AND P.FABRICANTE = F.COD_FABRIC)"
                     " WHERE P.COD_EMP = ? AND P.COD_PROD = ?"_s,
                     {empresa, codProd})
        .toInt();
}

// Gathers the two settings that decide how boxes are read, the type set for the lot's supplier and
// the one for the product's manufacturer, and leaves the choice to DefineProcessoLeitura. A
// supplier without a type is passed as "0", and without a product the manufacturer is not looked
// up.
ProcessoLeituraUA ProcessoLeituraUnidade(db::Database &db, int empresa, int filial, const QString &lote,
                                         int codProd)
{
    const QVariant tipo = db.scalar(u"SELECT F.ID_TIPO_ETIQ_RECEB_CODEBAR FROM LG_CODEBAR_LOTE L"
                                    " INNER JOIN TFORNECEDOR F ON (F.COD_EMP = L.COD_EMP AND F.COD_FORN = L.COD_FORN_LOTE)"
                                    " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.COD_LOTE = ?"_s,
                                    {empresa, filial, lote});
    const QString fornecedor = tipo.isNull() ? u"0"_s : QString::number(tipo.toInt());
    return DefineProcessoLeitura(fornecedor, codProd,
                                 codProd > 0 ? TipoEtiquetaFabricante(db, empresa, codProd) : 0);
}

// Lists the lot's storage units that are not cancelled; an item of zero or less lists those of the
// whole lot.
db::RowSet UnidadesDoLote(db::Database &db, int empresa, int filial, const QString &lote, int item)
{
    QString sql =
        u"SELECT E.ITEM, E.SEQ, E.COD_PROD, P.DESCRICAO AS PRODUTO, E.UNID, E.QTD, E.PESO, E.DT_FABRIC,"
        " E.DT_VALIDADE, COALESCE(E.FINALIZA_UA, 'N') AS FINALIZA_UA, COALESCE(E.IMPRESSA, 'N') AS IMPRESSA,"
        " E.USUARIO_CAD, E.DT_HR_CAD, E.COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA E"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.TIPO_ETIQUETA = 'UA'"
        " AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s;
    QVariantList valores{empresa, filial, lote};
    if (item > 0) {
        sql += u" AND E.ITEM = ?"_s;
        valores << item;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY E.ITEM, E.SEQ"_s, valores);
    return db::RowSet::fromQuery(q);
}

// For a reprint the list narrows to labels already printed; otherwise it holds printed and
// unprinted ones, told apart by IMPRESSA.
db::RowSet EtiquetasDaUnidade(db::Database &db, int empresa, const QString &unidade, bool reimpressao)
{
    QSqlQuery q = db.exec(
        u"SELECT E.SEQ, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE, E.LOTE_FORN, E.CLASSIF_PROD,"
        " E.COD_ETIQUETA, COALESCE(E.IMPRESSA, 'N') AS IMPRESSA FROM LG_CODEBAR_ETIQUETA E"
        " INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = E.COD_EMP AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA)"
        " WHERE E.COD_EMP = ? AND UA.COD_ETIQUETA_UA = ? AND COALESCE(E.SITUACAO, 'A') <> 'C'"_s +
            (reimpressao ? u" AND COALESCE(E.IMPRESSA, 'N') = 'S'"_s : QString()) + u" ORDER BY E.SEQ"_s,
        {empresa, unidade});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::barcode
