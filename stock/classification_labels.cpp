/*
 * Reads bar-code labels into a classification control and, in an exchange, cancels them and issues
 * labels for the positive product in their place. LeEtiquetaClassificacao checks one scanned code
 * and adds it to the control's negative items and labels. TrocaEtiquetas later walks those labels
 * batch by batch inside one transaction: each is cancelled with its companions, then numbered,
 * stored and related anew. EstadoTroca carries the running sequence from label to label, so order
 * matters there. Two error styles are used: refusals with a focus field while reading, and step
 * prefixes during the exchange. The remaining functions read branch settings and choose how a
 * label is printed.
 */
#include "stock/classification_labels.h"

#include "barcode/barcode_schema.h"
#include "barcode/label_code.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::stock {

namespace {

// Shown when a second negative product is scanned while modoBlocoK() holds.
const QString kBlocoKUmProduto =
    QStringLiteral("Só é possível negativar um produto por vez para que a "
                   "Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal.");

// Takes std::exception because the steps catch that wide. The most specific type is tried first:
// the database text of a DbError, then an Error's message(), then what() read as UTF-8.
QString textoOriginal(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// A null that still carries a type, so the driver is told the kind of column even when there is no
// value.
QVariant nulo(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// Empty text is stored as NULL, not as an empty string.
QVariant textoOuNulo(const QString &value)
{
    return value.isEmpty() ? nulo(QMetaType::QString) : QVariant(value);
}

QVariant dataHoraOuNula(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : nulo(QMetaType::QDateTime);
}

// ---------------------------------------------------------------- reading

[[noreturn]] void recusaLeitura(const QString &message,
                                FocoLeituraEtiqueta foco = FocoLeituraEtiqueta::CaixaEtiqueta)
{
    // The focus argument tells the caller which control to return to; unless another is given it
    // is the label box.
    throw LeituraEtiquetaRecusada(message, foco);
}

// Runs one database step of the read; a failure is thrown as an error with the step's text.
template <typename F> auto passoLeitura(const QString &prefix, F &&step) -> decltype(step())
{
    // A refusal raised inside the step already has its text and focus and must pass unchanged, so
    // its handler comes before the general one. Other exceptions become a refusal with the prefix,
    // the label box as focus and the tipo "E".
    try {
        return step();
    } catch (const LeituraEtiquetaRecusada &) {
        throw;
    } catch (const std::exception &e) {
        throw LeituraEtiquetaRecusada(prefix + textoOriginal(e), FocoLeituraEtiqueta::CaixaEtiqueta,
                                      QStringLiteral("E"));
    }
}

// ---------------------------------------------------------------- exchange

// A label of LG_CODEBAR_ETIQUETA that goes with the label read (same receipt item, product and
// unit).
struct Companheira {
    QString codigo;
    QString tipo;
    double qtd = 0;
    double peso = 0;
    QDateTime dtFabric;
    QDateTime dtValidade;
    // Kept as QVariant, like the next two fields, so that a NULL in the cancelled label is still a
    // NULL in its replacement.
    QVariant consideraEst;
    QVariant movEstFiscFisic;
    QVariant loteForn;
};

// Kept from one label read to the next during one exchange.
struct EstadoTroca {
    // Last sequence used in the current batch; 0 means that the next label must derive its number
    // from the database.
    int contador = 0;
    // Receipt item the new labels are filed under; worked out again for each label read.
    int itemReceb = 0;
    // Batch of the previous label, compared with the next one to know when the counter restarts.
    QString ultimoLote;
    // CONSIDERA_EST of the label just cancelled, overwritten by each cancellation and used for its
    // replacement.
    QVariant consideraEst;
};

// Marks an error whose text already carries a step prefix. passo and TrocaEtiquetas recognise the
// type and do not add another.
struct Falha : Error {
    using Error::Error;
};

// Runs a step; a failure that is not already a step's message gets `prefix`.
template <typename F> auto passo(const QString &prefix, F &&step) -> decltype(step())
{
    // The Falha handler must stay first. If the general one caught it, a failure passing through
    // two steps would carry two prefixes.
    try {
        return step();
    } catch (const Falha &) {
        throw;
    } catch (const std::exception &e) {
        throw Falha(prefix + textoOriginal(e));
    }
}

// Step prefixes of the exchange; the error's own text is appended directly, so each ends with a
// space.
const QString kErroPositiva =
    QStringLiteral("Erro ao inserir Etiqueta(s) Positiva(s)! Msg.Original: ");
const QString kErroCancela =
    QStringLiteral("Erro ao cancelar Etiqueta(s) Negativas(s)! Msg.Original: ");
const QString kErroNova = QStringLiteral("Erro ao adicionar Etiqueta nova! Msg.Original: ");
const QString kErroLote =
    QStringLiteral("Erro ao inserir ao lote nova(s) Etiqueta(s)! Msg.Original: ");
// Used by the outermost handler of TrocaEtiquetas, for failures that no inner step has labelled.
const QString kErroTroca =
    QStringLiteral("Erro ao inserir ao lote nova(s) Etiqueta(s)!Msg.Original: ");

// A label with a blank kind stands alone: no companions are looked up or reissued, and the new
// label's TIPO_ETIQUETA stays NULL.
bool temTipo(const QString &tipo)
{
    return !tipo.trimmed().isEmpty();
}

bool ehUa(const QString &tipo)
{
    return tipo.trimmed() == QLatin1String("UA");
}

bool ehUf(const QString &tipo)
{
    return tipo.trimmed() == QLatin1String("UF");
}

// The active companions of the label read: the other labels of its receipt item, product and
// unit (only unit labels for a grouping label), the grouping label first.
QList<Companheira> companheiras(db::Database &db, int company, const EtiquetaClassificacao &lida)
{
    // Only labels with SITUACAO 'A' are listed, so this must run before the companions are
    // cancelled. The label read is left out because it is handled on its own.
    QString sql = QStringLiteral(
        "SELECT COD_ETIQUETA, TIPO_ETIQUETA, QTD, PESO, DT_FABRIC, DT_VALIDADE, CONSIDERA_EST,"
        " MOV_EST_FISCFISIC, LOTE_FORN FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_DIV = ?"
        " AND COD_LOTE = ? AND ITEM = ? AND COD_PROD = ? AND UNID = ? AND COD_ETIQUETA <> ?"
        " AND SITUACAO = 'A'");
    if (ehUa(lida.tipoEtiqueta))
        sql += QStringLiteral(" AND TIPO_ETIQUETA = 'UF'");
    // The order matters to GravaEtiquetaNova: the UA companion has to be created first so that its
    // new code is known when the UF companions are related to it.
    sql += QStringLiteral(" ORDER BY CASE WHEN TIPO_ETIQUETA = 'UA' THEN 0 ELSE 1 END, SEQ,"
                          " COD_ETIQUETA");
    QSqlQuery q = db.exec(sql, {company, lida.codDiv, lida.codLote, lida.item, lida.codProd,
                                lida.unid, lida.codBarras.trimmed()});
    QList<Companheira> list;
    while (q.next()) {
        Companheira c;
        c.codigo = q.value(0).toString();
        c.tipo = q.value(1).toString().trimmed();
        c.qtd = q.value(2).toDouble();
        c.peso = q.value(3).toDouble();
        c.dtFabric = db::toDateTime(q.value(4));
        c.dtValidade = db::toDateTime(q.value(5));
        c.consideraEst = q.value(6);
        c.movEstFiscFisic = q.value(7);
        c.loteForn = q.value(8);
        list.append(c);
    }
    return list;
}

// Cancels an active label; false when it is no longer active.
bool cancela(db::Database &db, int company, int branch, const QString &codigo,
             const QString &nickname, const QDateTime &agora)
{
    // The condition on SITUACAO makes test and change one statement. A label that is already
    // cancelled matches no row, so the result is false and the first cancellation's user and time
    // are kept.
    return db.exec(QStringLiteral("UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C', USUARIO_CANC = ?,"
                                  " DT_HR_CANC = ? WHERE COD_EMP = ? AND COD_DIV = ? AND"
                                  " COD_ETIQUETA = ? AND SITUACAO = 'A'"),
                   {nickname, agora, company, branch, codigo})
               .numRowsAffected() == 1;
}

// Cancels the label read and its active companions (when it has a kind) and keeps its
// CONSIDERA_EST for the new labels. Returns the companions cancelled.
QList<Companheira> CancelaEtiquetaNegativa(db::Database &db, int company, int controlBranch,
                                           const EtiquetaClassificacao &lida,
                                           const QString &nickname, const QDateTime &agora,
                                           EstadoTroca &estado)
{
    return passo(kErroCancela, [&] {
        QList<Companheira> list;
        if (temTipo(lida.tipoEtiqueta)) {
            // The list is taken while the companions are still active; it is also what
            // GravaEtiquetaNova later uses to reissue them.
            list = companheiras(db, company, lida);
            for (const Companheira &c : list)
                cancela(db, company, lida.codDiv, c.codigo, nickname, agora);
        }
        // Read into another control too and exchanged there meanwhile: one new label only.
        if (!cancela(db, company, lida.codDiv, lida.codBarras.trimmed(), nickname, agora))
            throw Error(QStringLiteral("Etiqueta ") + lida.codBarras.trimmed() +
                        QStringLiteral(" já cancelada ou finalizada."));
        // Reading after the cancellation is fine, since cancela changes only the status, user and
        // time columns.
        estado.consideraEst = db.scalar(
            QStringLiteral("SELECT CONSIDERA_EST FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND"
                           " COD_DIV = ? AND COD_ETIQUETA = ?"),
            {company, controlBranch, lida.codBarras.trimmed()});
        return list;
    });
}

// One row to insert into LG_CODEBAR_ETIQUETA. The nullable columns start as typed nulls, so a path
// that does not set them stores NULL.
struct NovaLinha {
    int company = 0;
    int branch = 0;
    QString batch;
    int item = 0;
    int seq = 0;
    int product = 0;
    QString unid;
    QString codigo;
    double qtd = 0;
    double peso = 0;
    QString impressa;
    QDateTime dtFabric;
    QDateTime dtValidade;
    QDateTime agora;
    QString nickname;
    QVariant consideraEst = nulo(QMetaType::QString);
    QVariant movEstFiscFisic = nulo(QMetaType::Int);
    QVariant loteForn = nulo(QMetaType::QString);
    QVariant tipo = nulo(QMetaType::QString);
    QVariant finalizaUa = nulo(QMetaType::QString);
};

// The values must follow the column list exactly, as binding is by position. SITUACAO is the
// literal 'A' in the statement and takes no placeholder: each new label starts active.
void insereEtiqueta(db::Database &db, const NovaLinha &l)
{
    // A null copied from another row may carry a different type, so it is replaced by a null of
    // the column's type; other values pass unchanged.
    auto ouNulo = [](const QVariant &v, QMetaType::Type type) {
        return v.isNull() ? nulo(type) : v;
    };
    db.exec(
        QStringLiteral("INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                       " COD_PROD, UNID, COD_ETIQUETA, QTD, PESO, SITUACAO, IMPRESSA, DT_FABRIC,"
                       " DT_VALIDADE, DT_HR_CAD, USUARIO_CAD, CONSIDERA_EST, MOV_EST_FISCFISIC,"
                       " LOTE_FORN, TIPO_ETIQUETA, FINALIZA_UA)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {l.company,
         l.branch,
         l.batch,
         l.item,
         l.seq,
         l.product,
         l.unid,
         l.codigo,
         l.qtd,
         l.peso,
         l.impressa,
         dataHoraOuNula(l.dtFabric),
         dataHoraOuNula(l.dtValidade),
         l.agora,
         l.nickname,
         ouNulo(l.consideraEst, QMetaType::QString),
         ouNulo(l.movEstFiscFisic, QMetaType::Int),
         ouNulo(l.loteForn, QMetaType::QString),
         ouNulo(l.tipo, QMetaType::QString),
         ouNulo(l.finalizaUa, QMetaType::QString)});
}

void relacionaUaUf(db::Database &db, int company, const QString &ua, const QString &uf)
{
    // The grouping label's code goes before the unit label's code; both are plain strings, so
    // swapped arguments would still compile.
    barcode::PRC_ERP_CB_RELACAO_UA_UF(db, company, ua, uf);
}

// Copies the negative product's receipt item of the batch (the label read's item first) as
// the positive product's, numbered `item`.
void copiaItemRecebimento(db::Database &db, int company, const EtiquetaClassificacao &positiva,
                          const EtiquetaClassificacao &lida, int item, const QString &nickname,
                          const QDateTime &agora)
{
    // The item of the label read sorts first, then the lowest item number. If the label says item
    // 3 and the product is in items 1 and 3, item 3 is copied.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT PED_COMPRA, COD_FORN, NF, SERIE, UNID, PALLET, EMPILHADEIRA,"
                       " EMBALAGEM, QTD_PED_COMP, QTD_PARCIAL, QTD_ACUM, PESO_PARCIAL,"
                       " PESO_ACUM, FINALIZA, SITUACAO, CANCELADO, MOTIVO_CANC, USUARIO_CANC"
                       " FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ? AND COD_DIV = ? AND"
                       " COD_LOTE = ? AND COD_PROD = ?"
                       " ORDER BY CASE WHEN ITEM = ? THEN 0 ELSE 1 END, ITEM"),
        {company, positiva.codDiv, positiva.codLote, lida.codProd, lida.item});
    // Without a source row nothing is copied and no error is raised.
    if (!q.next())
        return;
    // One type for each of the 18 selected columns, in the same order. A column added to the
    // SELECT needs an entry here, a new loop limit and a placeholder in the INSERT.
    static const QMetaType::Type types[] = {
        QMetaType::Int,     QMetaType::Int,     QMetaType::Int,     QMetaType::QString,
        QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString,
        QMetaType::Double,  QMetaType::Double,  QMetaType::Double,  QMetaType::Double,
        QMetaType::Double,  QMetaType::QString, QMetaType::QString, QMetaType::QString,
        QMetaType::QString, QMetaType::QString};
    // These seven values differ from the source row and lead the INSERT's column list; the 18
    // copied ones follow, which makes the 25 placeholders.
    QVariantList values{
        company, positiva.codDiv, positiva.codLote, item, positiva.codProd, nickname, agora};
    for (int i = 0; i < 18; ++i)
        values.append(q.value(i).isNull() ? nulo(types[i]) : q.value(i));
    // Releases the result set before the next statement. The values were copied out above because
    // they cannot be read afterwards.
    q.finish();
    db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM,"
                           " COD_PROD, USUARIO_CAD, DT_HR_CAD, PED_COMPRA, COD_FORN, NF, SERIE,"
                           " UNID, PALLET, EMPILHADEIRA, EMBALAGEM, QTD_PED_COMP, QTD_PARCIAL,"
                           " QTD_ACUM, PESO_PARCIAL, PESO_ACUM, FINALIZA, SITUACAO, CANCELADO,"
                           " MOTIVO_CANC, USUARIO_CANC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                           " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
}

// Numbers, stores and relates the new label of one label read (and its companions' new
// labels), adds the receipt item when needed and completes the positive label.
void GravaEtiquetaNova(db::Database &db, int company, EtiquetaClassificacao &positiva,
                       const EtiquetaClassificacao &lida, const QList<Companheira> &companheiras,
                       const QString &nickname, const QDateTime &agora, EstadoTroca &estado)
{
    // Cleared for each label read; the step below sets it to an existing or a new receipt item.
    estado.itemReceb = 0;
    QString codUa;
    QString codUf;

    // Sequences run on within a batch and start over in the next. This relies on the caller
    // passing labels grouped by batch: with the order A, B, A the counter would be reset twice. On
    // the first label ultimoLote is empty and the counter is 0 already.
    if (!estado.ultimoLote.isEmpty() && estado.ultimoLote != QLatin1String("0") &&
        positiva.codLote != estado.ultimoLote)
        estado.contador = 0;
    estado.ultimoLote = positiva.codLote;

    int seq = 0;
    passo(kErroLote, [&] {
        if (ProdutoNoLoteRecebimento(db, company, positiva.codDiv, positiva.codLote,
                                     positiva.codProd)) {
            // The product may have several receipt items in the batch; the new labels are filed
            // under the lowest one.
            estado.itemReceb =
                db.scalar(QStringLiteral("SELECT MIN(ITEM) FROM LG_CODEBAR_RECEB_ITEM WHERE"
                                         " COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ? AND"
                                         " COD_PROD = ?"),
                          {company, positiva.codDiv, positiva.codLote, positiva.codProd})
                    .toInt();
            // The stored maximum is asked for only while the counter is 0. With a MAX(SEQ) of 4
            // the first label gets 5; with the counter at 7 the next gets 8. If the item has no
            // labels, MAX is NULL, toInt gives 0 and the sequence is 1.
            seq = estado.contador > 0
                      ? estado.contador + 1
                      : db.scalar(QStringLiteral("SELECT MAX(SEQ) FROM LG_CODEBAR_ETIQUETA WHERE"
                                                 " COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"
                                                 " AND ITEM = ?"),
                                  {company, positiva.codDiv, positiva.codLote, estado.itemReceb})
                                .toInt() +
                            1;
        } else {
            // The product is new to the batch, so it gets the number after the highest item: 4 if
            // the batch ends at 3. The receipt item row itself is added further down by
            // copiaItemRecebimento, with the number chosen here.
            const QVariant maior =
                db.scalar(QStringLiteral("SELECT MAX(ITEM) FROM LG_CODEBAR_RECEB_ITEM WHERE"
                                         " COD_EMP = ? AND COD_DIV = ? AND COD_LOTE = ?"),
                          {company, positiva.codDiv, positiva.codLote});
            estado.itemReceb = maior.isNull() ? 0 : maior.toInt() + 1;
            seq = estado.contador > 0 ? estado.contador + 1 : 1;
        }
    });
    // The companions below and the next label read both continue from this value.
    estado.contador = seq;

    // Built before the inserts because both the new label's row and the relations to its
    // companions use this code.
    const QString codigo = passo(kErroLote, [&] {
        return MontaCodigoEtiquetaUF(company, positiva.codDiv, positiva.codLote,
                                     positiva.dtValidade.date(), positiva.qtd, positiva.codProd,
                                     seq, estado.itemReceb);
    });

    // Values common to the new label and its companions' new labels; each insert starts from a
    // copy and sets only what differs.
    NovaLinha base;
    base.company = company;
    base.branch = positiva.codDiv;
    base.batch = positiva.codLote;
    base.item = estado.itemReceb;
    base.product = positiva.codProd;
    base.unid = positiva.unid;
    base.agora = agora;
    base.nickname = nickname;

    passo(kErroNova, [&] {
        const bool lidaExiste =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                                     " AND COD_DIV = ? AND COD_LOTE = ? AND COD_ETIQUETA = ?"),
                      {company, positiva.codDiv, positiva.codLote, lida.codBarras.trimmed()})
                .toInt() > 0;
        // This leaves the lambda only; the steps after it still run.
        if (!lidaExiste)
            return;
        NovaLinha l = base;
        l.seq = seq;
        l.codigo = codigo;
        l.qtd = positiva.qtd;
        l.peso = positiva.peso;
        l.impressa = QStringLiteral("S");
        l.dtFabric = positiva.dtFabric;
        l.dtValidade = positiva.dtValidade;
        // A UA label keeps NULL in these three columns. The companion loop makes the same
        // distinction for its own labels.
        if (!ehUa(positiva.tipoEtiqueta)) {
            l.consideraEst = estado.consideraEst;
            l.movEstFiscFisic = positiva.movEstFiscFisic;
            l.loteForn = textoOuNulo(positiva.loteFornRef);
        }
        if (temTipo(positiva.tipoEtiqueta))
            l.tipo = positiva.tipoEtiqueta.trimmed();
        insereEtiqueta(db, l);
    });

    if (temTipo(positiva.tipoEtiqueta)) {
        // The companions arrive with the UA first. With the counter at 5, the UA companion takes 5
        // and the following UF companion 6.
        for (const Companheira &c : companheiras) {
            const bool unidade = ehUf(c.tipo);
            QString novo;
            passo(kErroNova, [&] {
                NovaLinha l = base;
                l.seq = estado.contador;
                if (!unidade) {
                    // codUa is declared outside the loop on purpose: it keeps its value for the
                    // companions that follow, which are related to it. A UA code is built with the
                    // current date, a UF code with the companion's expiry date.
                    codUa = barcode::MontaCodigoEtiqueta(
                        company, positiva.codDiv, positiva.codLote, agora.date(), c.qtd,
                        QStringLiteral("UA"), positiva.codProd, estado.contador, estado.itemReceb);
                    novo = codUa;
                    l.impressa = QStringLiteral("N");
                    // FINALIZA_UA is filled only for UA companions; on the other paths it stays
                    // NULL.
                    l.finalizaUa = QStringLiteral("N");
                } else {
                    codUf = MontaCodigoEtiquetaUF(company, positiva.codDiv, positiva.codLote,
                                                  c.dtValidade.date(), c.qtd, positiva.codProd,
                                                  estado.contador, estado.itemReceb);
                    novo = codUf;
                    l.impressa = QStringLiteral("S");
                    l.consideraEst = c.consideraEst;
                    l.movEstFiscFisic = c.movEstFiscFisic;
                    l.loteForn = c.loteForn;
                }
                // Quantity, weight and dates come from the companion, not from the label read, so
                // each replacement keeps the figures of the label it stands for.
                l.codigo = novo;
                l.qtd = c.qtd;
                l.peso = c.peso;
                l.dtFabric = c.dtFabric;
                l.dtValidade = c.dtValidade;
                l.tipo = textoOuNulo(c.tipo);
                insereEtiqueta(db, l);
            });
            passo(kErroLote, [&] {
                // Example with a UF label read whose new code is N: the UA companion A comes first
                // and is related to N, then the UF companion U is related to A. If the label read
                // was a UA, codUa stays empty and each UF companion is related to N instead.
                if (!codUa.isEmpty())
                    relacionaUaUf(db, company, codUa, unidade ? codUf : codigo);
                else if (unidade)
                    relacionaUaUf(db, company, codigo, codUf);
            });
            ++estado.contador;
        }
    }

    const QString uaDaLida = passo(kErroNova, [&] {
        // Only the first label of a product new to the batch needs the copy. Once it is stored,
        // the next label finds the product and takes the existing item through the MIN(ITEM)
        // query.
        if (!ProdutoNoLoteRecebimento(db, company, positiva.codDiv, positiva.codLote,
                                      positiva.codProd))
            copiaItemRecebimento(db, company, positiva, lida, estado.itemReceb, nickname, agora);
        // Looks up the relation of the label read, by its old code, not that of the new label.
        return db
            .scalar(QStringLiteral("SELECT COD_ETIQUETA_UA FROM LG_CODEBAR_UA WHERE COD_EMP = ?"
                                   " AND COD_ETIQUETA_UF = ?"),
                    {company, lida.codBarras.trimmed()})
            .toString();
    });

    // The caller's label is completed only here, after the database steps; TrocaEtiquetas then
    // adds it to the new labels.
    positiva.codBarras = codigo;
    positiva.item = estado.itemReceb;
    if (temTipo(positiva.tipoEtiqueta) && !uaDaLida.isEmpty())
        positiva.codEtiquetaUa = uaDaLida;
}

// ---------------------------------------------------------------- printing



} // namespace

// ---------------------------------------------------------------- settings

bool ClassificacaoComEtiqueta(db::Database &db, int company, int branch)
{
    const QVariant mode = db.scalar(
        QStringLiteral("SELECT MANIPULACAO_PROD_ETIQUETA FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"
                       " AND COD_DIV = ?"),
        {company, branch});
    // Only the value 1 turns labels on; NULL counts as off.
    return !mode.isNull() && mode.toInt() == 1;
}

// An empty result is possible and is not an error: FormaImpressao then picks Personalizada.
QString ModeloEtiquetaFilial(db::Database &db, int company, int branch)
{
    try {
        return db
            .scalar(QStringLiteral("SELECT MODELO_ETIQUETA FROM LG_CODEBAR_PARAM WHERE COD_EMP ="
                                   " ? AND COD_DIV = ?"),
                    {company, branch})
            .toString()
            .trimmed();
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao imprimir Etiqueta(s)! Msg.Original: ") +
                    textoOriginal(e));
    }
}

// ---------------------------------------------------------------- reading

bool EtiquetaJaLida(const ControleClassificacao &controle, const QString &codigo)
{
    // Both sides are trimmed, so padding from a scanner or a stored code does not hide a
    // duplicate.
    const QString code = codigo.trimmed();
    return std::any_of(
        controle.etiquetasNegativas.cbegin(), controle.etiquetasNegativas.cend(),
        [&](const EtiquetaClassificacao &e) { return e.codBarras.trimmed() == code; });
}

// The checks run from cheap to costly: code length, branch and duplicates need no query, while the
// label and product lookups do. The control is changed only at the very end, so a refused code
// leaves its items and labels as they were.
void LeEtiquetaClassificacao(db::Database &db, int company, ControleClassificacao &controle,
                             const QString &codigo)
{
    try {
        const QString code = codigo.trimmed();
        // The length must be tested before the product is cut out at a fixed position below.
        if (code.size() != 38)
            recusaLeitura(QStringLiteral("Código de Barras inválido.\rObrigatório 38 dígitos."));
        // The product is the seven characters from index 18, so "0000123" gives 123. The label
        // query below uses it as a condition, which means the code and the stored row must agree
        // on the product.
        const int product = code.mid(18, 7).toInt();
        if (controle.codDiv <= 0)
            recusaLeitura(QStringLiteral("Informe a filial antes de ler o código de barras."),
                          FocoLeituraEtiqueta::Filial);
        // Without this check the same label would add its quantity to the negative item twice.
        if (EtiquetaJaLida(controle, code))
            recusaLeitura(QStringLiteral("Duplicidade de leitura.\rCódigo de barras lido e "
                                         "adicionado anteriormente."));

        // The iterator is used again at the end to add the quantity, so controle.negativos must
        // not be changed in between.
        const auto itemDoProduto =
            std::find_if(controle.negativos.begin(), controle.negativos.end(),
                         [&](const ItemClassificacao &i) { return i.codProd == product; });
        // The first product is accepted and so are more labels of that same product; only a
        // different one is refused.
        if (controle.modoBlocoK() && itemDoProduto == controle.negativos.end() &&
            !controle.negativos.isEmpty())
            recusaLeitura(kBlocoKUmProduto, FocoLeituraEtiqueta::GradeNegativa);

        struct Situacao {
            bool existe = false;
            QString situacao;
            int filial = 0;
        };
        const Situacao s = passoLeitura(
            QStringLiteral("Erro ao validar se o código de barras lido se refere a um código "
                           "válido do recebimento ZodeZev! Msg.Original: "),
            [&] {
                // The branch is selected, not used as a condition, so that a label of another
                // branch gets its own message below instead of counting as unknown.
                QSqlQuery q = db.exec(QStringLiteral("SELECT SITUACAO, COD_DIV FROM"
                                                     " LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND"
                                                     " COD_ETIQUETA = ?"),
                                      {company, code});
                Situacao r;
                if (q.next()) {
                    r.existe = true;
                    r.situacao = q.value(0).toString().trimmed();
                    r.filial = q.value(1).toInt();
                }
                return r;
            });
        if (!s.existe)
            recusaLeitura(QStringLiteral("Código de Barras lido não se refere a uma etiqueta "
                                         "ZodeZev."));
        // Checked before the branch, so a cancelled label of another branch is reported as
        // cancelled.
        if (s.situacao != QLatin1String("A"))
            recusaLeitura(QStringLiteral("Código de Barras lido se refere a uma etiqueta ZodeZev "
                                         "Cancelada ou Finalizada!\rOperação não permitida."));
        if (s.filial != controle.codDiv)
            recusaLeitura(QStringLiteral("Filial selecionada na Classificação é diferente da "
                                         "filial da etiqueta lida.\rSelecionar filial "
                                         "correspondente a etiqueta."),
                          FocoLeituraEtiqueta::Filial);

        struct Lida {
            bool existe = false;
            EtiquetaClassificacao etiqueta;
            double vrCompra = 0;
            QString descricao;
        };
        // vrCompra and descricao serve only to build a new grid row; they are not part of the
        // label itself.
        const Lida lida = passoLeitura(
            QStringLiteral("Erro ao pesquisar Produto relacionado a etiqueta! Msg.Original: "),
            [&] {
                QSqlQuery q = db.exec(
                    QStringLiteral(
                        "SELECT E.COD_DIV, E.COD_PROD, E.UNID, E.ITEM, E.QTD, E.COD_LOTE,"
                        " E.MOV_EST_FISCFISIC, E.DT_VALIDADE, E.DT_FABRIC, E.PESO,"
                        " E.TARA_EMBALAGEM_INT, E.TARA_EMBALAGEM, E.TIPO_ETIQUETA, E.LOTE_FORN,"
                        " P.VR_COMPRA, P.DESCRICAO FROM LG_CODEBAR_ETIQUETA E INNER JOIN"
                        " CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD"
                        " WHERE E.COD_EMP = ? AND E.COD_PROD = ? AND E.COD_ETIQUETA = ?"),
                    {company, product, code});
                Lida r;
                if (q.next()) {
                    r.existe = true;
                    EtiquetaClassificacao &e = r.etiqueta;
                    e.codDiv = q.value(0).toInt();
                    e.codProd = q.value(1).toInt();
                    e.unid = q.value(2).toString().trimmed();
                    e.item = q.value(3).toInt();
                    e.qtd = q.value(4).toDouble();
                    e.codLote = q.value(5).toString().trimmed();
                    e.movEstFiscFisic = q.value(6).toInt();
                    e.dtValidade = db::toDateTime(q.value(7));
                    e.dtFabric = db::toDateTime(q.value(8));
                    e.peso = q.value(9).toDouble();
                    e.taraEmbalagemInt = q.value(10).toDouble();
                    e.taraEmbalagem = q.value(11).toDouble();
                    e.tipoEtiqueta = q.value(12).toString().trimmed();
                    e.loteFornRef = q.value(13).toString().trimmed();
                    e.codBarras = code;
                    r.vrCompra = q.value(14).toDouble();
                    r.descricao = q.value(15).toString().trimmed();
                }
                return r;
            });

        // A refused product keeps its message and tipo but is rethrown as the refusal type of the
        // read, with the label box as focus.
        try {
            ValidaProdutoMestre(db, company, product);
        } catch (const ClassificacaoRecusada &e) {
            throw LeituraEtiquetaRecusada(e.message(), FocoLeituraEtiqueta::CaixaEtiqueta,
                                          e.tipo());
        }

        // If the join found no row and the product check raised nothing, the read ends here with
        // the control unchanged.
        if (!lida.existe)
            return;
        // A known product only grows in quantity: 10 in the grid plus a label of 5 gives 15. Its
        // item number, unit and price stay those of the first label.
        if (itemDoProduto != controle.negativos.end()) {
            itemDoProduto->qtd += lida.etiqueta.qtd;
        } else {
            ItemClassificacao item;
            item.item = lida.etiqueta.item;
            item.codProd = lida.etiqueta.codProd;
            item.codDiv = lida.etiqueta.codDiv;
            item.qtd = lida.etiqueta.qtd;
            item.unid = lida.etiqueta.unid;
            item.vrUnit = lida.vrCompra;
            item.descricao = lida.descricao;
            controle.negativos.append(item);
        }
        // Kept besides the summed item because the exchange needs each single label, and
        // EtiquetaJaLida searches this list.
        controle.etiquetasNegativas.append(lida.etiqueta);
    } catch (const LeituraEtiquetaRecusada &) {
        // Refusals already carry their text and focus; without this handler the general one would
        // wrap them as errors.
        throw;
    } catch (const std::exception &e) {
        throw LeituraEtiquetaRecusada(
            QStringLiteral("Erro ao validar leitura do código de barras! Msg.Original: ") +
                textoOriginal(e),
            FocoLeituraEtiqueta::CaixaEtiqueta, QStringLiteral("E"));
    }
}

// ---------------------------------------------------------------- codes

QString MontaCodigoEtiquetaUF(int company, int branch, const QString &batch, const QDate &date,
                              double quantity, int product, int sequence, int item)
{
    // Fixes the kind to "UF"; the date is the caller's choice, and in this code it is an expiry
    // date.
    return barcode::MontaCodigoEtiqueta(company, branch, batch, date, quantity,
                                        QStringLiteral("UF"), product, sequence, item);
}

bool ProdutoNoLoteRecebimento(db::Database &db, int company, int branch, const QString &batch,
                              int product)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = ?"
                                    " AND COD_DIV = ? AND COD_LOTE = ? AND COD_PROD = ?"),
                     {company, branch, batch, product})
               .toInt() > 0;
}

// ---------------------------------------------------------------- exchange

void TrocaEtiquetas(db::Database &db, ControleClassificacao &controle, const QString &nickname)
{
    // Outside this mode, or without labels read, there is nothing to exchange, and the function
    // returns before any query.
    if (!controle.modoBlocoK() || controle.etiquetasNegativas.isEmpty())
        return;
    try {
        const int company = controle.codEmp;
        // The branch setting is asked before the positive products are checked, so a branch
        // working without labels is not refused for having none.
        if (!ClassificacaoComEtiqueta(db, company, controle.codDiv))
            return;
        // Thrown as Falha because the text already has its prefix; the last handler would
        // otherwise add a second one.
        if (controle.positivos.isEmpty())
            throw Falha(kErroPositiva +
                        QStringLiteral("nenhum produto a positivar para as etiquetas lidas."));

        db::Transaction tx(db);
        // One server time for the run, so cancelled and new labels carry the same moment.
        const QDateTime agora = db.serverDateTime();
        // The labels are issued for the first positive product, even if the control lists more.
        const int produtoPositivo = controle.positivos.first().codProd;

        // A copy is sorted, so the control keeps the order in which the labels were read.
        QList<EtiquetaClassificacao> lidas = controle.etiquetasNegativas;
        // Groups the labels by batch for the running sequence in EstadoTroca. The sort is stable,
        // so labels of one batch are numbered in reading order. Batches compare as text: "10"
        // comes before "9".
        std::stable_sort(lidas.begin(), lidas.end(),
                         [](const EtiquetaClassificacao &a, const EtiquetaClassificacao &b) {
                             return a.codLote < b.codLote;
                         });

        EstadoTroca estado;
        QList<EtiquetaClassificacao> novas;
        // A label read that an earlier label of this run cancelled as its companion already
        // has its new label; exchanging it again would make a second one.
        QSet<QString> trocadas;
        for (const EtiquetaClassificacao &lida : lidas) {
            if (trocadas.contains(lida.codBarras.trimmed()))
                continue;
            // The new label takes over quantity, weights, dates and batch from the old one; only
            // the product changes. Code, receipt item and UA code are left blank here because
            // GravaEtiquetaNova sets them.
            EtiquetaClassificacao positiva;
            positiva.codDiv = lida.codDiv;
            positiva.qtd = lida.qtd;
            positiva.peso = lida.peso;
            positiva.taraEmbalagemInt = lida.taraEmbalagemInt;
            positiva.taraEmbalagem = lida.taraEmbalagem;
            positiva.unid = lida.unid;
            positiva.codLote = lida.codLote;
            positiva.dtValidade = lida.dtValidade;
            positiva.movEstFiscFisic = lida.movEstFiscFisic;
            positiva.dtFabric = lida.dtFabric;
            positiva.codProd = produtoPositivo;
            positiva.tipoEtiqueta = lida.tipoEtiqueta.trimmed();
            positiva.loteFornRef = lida.loteFornRef.trimmed();

            // Cancelling must precede the new label: it supplies the companions to reissue and the
            // CONSIDERA_EST value, and it stops the run if the label is no longer active.
            const QList<Companheira> canceladas = CancelaEtiquetaNegativa(
                db, company, controle.codDiv, lida, nickname, agora, estado);
            // Stored trimmed because the test at the top of the loop compares trimmed codes.
            for (const Companheira &c : canceladas)
                trocadas.insert(c.codigo.trimmed());
            GravaEtiquetaNova(db, company, positiva, lida, canceladas, nickname, agora, estado);
            novas.append(positiva);
        }
        tx.commit();
        // The new labels are collected apart and handed to the control only after the commit, so a
        // failed run adds none to it.
        controle.etiquetasPositivas.append(novas);
    } catch (const Falha &e) {
        // Falha exists only in this source, so callers receive a plain Error with the same text.
        throw Error(e.message());
    } catch (const std::exception &e) {
        throw Error(kErroTroca + textoOriginal(e));
    }
}

TrocaEtiquetasClassificacao CriaTrocaEtiquetas(const QString &nickname)
{
    // The nickname is captured by value, so the returned function can outlive the argument.
    // Database and control are supplied at each call.
    return [nickname](db::Database &db, ControleClassificacao &controle) {
        TrocaEtiquetas(db, controle, nickname);
    };
}

// ---------------------------------------------------------------- printing

QString PerguntaImprimirEtiquetas(const QString &nickname)
{
    return nickname + QStringLiteral(",Etiqueta(s) emitida(s) com sucesso!\rDeseja imprimir?");
}

QString TipoImpressaoEtiqueta(const EtiquetaClassificacao &etiqueta)
{
    // A label without a kind is printed as "UF".
    const QString tipo = etiqueta.tipoEtiqueta.trimmed();
    return tipo.isEmpty() ? QStringLiteral("UF") : tipo;
}

FormaImpressaoEtiqueta FormaImpressao(const QString &modelo, const QString &tipo)
{
    const QString m = modelo.trimmed();
    // The numbered models apply only to labels that are not UA. Model "02" with kind "UF" gives
    // Modelo02, while "02" with "UA", an empty model or an unknown one ends in Personalizada. The
    // model must match as text, so "2" is not "02".
    if (tipo.trimmed() != QLatin1String("UA")) {
        if (m == QLatin1String("01"))
            return FormaImpressaoEtiqueta::Modelo01;
        if (m == QLatin1String("02"))
            return FormaImpressaoEtiqueta::Modelo02;
        if (m == QLatin1String("03"))
            return FormaImpressaoEtiqueta::Modelo03;
    }
    return FormaImpressaoEtiqueta::Personalizada;
}

QString DescricaoProdutoEtiqueta(db::Database &db, int company, int product)
{
    // A product without a description yields an empty string, not an error.
    return app::DescricaoProduto(db, company, product).value_or(QString()).trimmed();
}

} // namespace tarvo::stock
