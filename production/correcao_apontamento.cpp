/*
 * Opens, edits, checks, saves and deletes the K270 correction of a production record. The caller
 * holds one CorrecaoApontamento: opening fills it, the two add functions append rows after
 * comparing them with the record, and saving validates it before replacing what is stored. Its
 * codCorrecao drives the flow, 0 meaning an insert and anything else an update. Business refusals
 * come back as a RecusaPcp, whose default value means accepted, while missing rights and database
 * errors leave as exceptions.
 */
#include "production/correcao_apontamento.h"

#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

const QString kCorrecao = u"PCP_APONTAMENTO_PRODUCAO_CORRECAO"_s;
const QString kItensCorrecao = u"PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO"_s;
const QString kInsumosCorrecao = u"PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO"_s;

// Appends to the lists without clearing them, so it expects a freshly opened correction whose
// codCorrecao is already set.
void leFilhos(db::Database &db, int empresa, CorrecaoApontamento &c)
{
    QSqlQuery i = db.exec(u"SELECT COD_PROD, QTD_CORRIGIDA FROM"
                          " PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO WHERE COD_EMP = ? AND"
                          " COD_CORRECAO = ? ORDER BY COD_PROD"_s,
                          {empresa, c.codCorrecao});
    while (i.next())
        c.itens << ItemCorrecao{i.value(0).toInt(), i.value(1).toDouble()};
    QSqlQuery n = db.exec(u"SELECT COD_APONT_PROD, COD_PROD, QTD_CORRIGIDA FROM"
                          " PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO WHERE COD_EMP = ? AND"
                          " COD_CORRECAO = ? ORDER BY COD_APONT_PROD, COD_PROD"_s,
                          {empresa, c.codCorrecao});
    while (n.next())
        c.insumos << InsumoCorrecao{n.value(0).toInt(), n.value(1).toInt(), n.value(2).toDouble()};
}

// Opens no transaction of its own: both the save and the deletion call it inside theirs, so the
// children never go without the rest of the operation.
void excluiFilhosCorrecao(db::Database &db, int empresa, int codCorrecao)
{
    for (const QString &t : {kInsumosCorrecao, kItensCorrecao})
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_CORRECAO = ?"_s.arg(t),
                {empresa, codCorrecao});
}

// Replaces the stored rows instead of comparing them: a product taken off the list is gone after
// the delete and is simply not inserted again. The correction needs its final number before this
// runs.
void gravaFilhos(db::Database &db, int empresa, const CorrecaoApontamento &c)
{
    excluiFilhosCorrecao(db, empresa, c.codCorrecao);
    for (const ItemCorrecao &i : c.itens)
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO (COD_EMP, COD_APONT,"
                " COD_CORRECAO, COD_PROD, QTD_CORRIGIDA) VALUES (?, ?, ?, ?, ?)"_s,
                {empresa, c.codApont, c.codCorrecao, i.produto, i.qtdCorrigida});
    for (const InsumoCorrecao &i : c.insumos)
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO (COD_EMP, COD_APONT,"
                " COD_CORRECAO, COD_APONT_PROD, COD_PROD, QTD_CORRIGIDA) VALUES (?, ?, ?, ?, ?,"
                " ?)"_s,
                {empresa, c.codApont, c.codCorrecao, i.codApontProd, i.produto, i.qtdCorrigida});
}

RecusaPcp recusa(const QString &m, const QString &campo = QString())
{
    return {m, campo};
}

} // namespace

// Without a stored correction, the result carries only the branch and record passed in, and
// codCorrecao 0 makes a later save insert it. With one, the stored branch replaces the argument.
CorrecaoApontamento AbreCorrecaoApontamento(db::Database &db, int empresa, int filial,
                                            int codApont)
{
    CorrecaoApontamento c;
    c.filial = filial;
    c.codApont = codApont;
    QSqlQuery q = db.exec(u"SELECT COD_CORRECAO, COD_DIV, MES_CORRECAO, ANO_CORRECAO, USUARIO_CAD,"
                          " DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT FROM"
                          " PCP_APONTAMENTO_PRODUCAO_CORRECAO WHERE COD_EMP = ? AND COD_APONT ="
                          " ?"_s,
                          {empresa, codApont});
    if (!q.next())
        return c;
    c.codCorrecao = q.value(0).toInt();
    c.filial = q.value(1).toInt();
    // A NULL month or year becomes empty text explicitly, not through the variant's own
    // conversion, so ValidaCorrecao reports it as missing.
    c.mes = q.value(2).isNull() ? QString() : q.value(2).toString();
    c.ano = q.value(3).isNull() ? QString() : q.value(3).toString();
    c.usuarioCad = q.value(4).toString();
    c.datahoraCad = q.value(5).toDateTime();
    c.usuarioAlt = q.value(6).toString();
    c.datahoraAlt = q.value(7).toDateTime();
    leFilhos(db, empresa, c);
    return c;
}

// A code of 0 or less is accepted without adding anything, so an empty field raises no message.
// The row starts with quantity 0, which ValidaCorrecao refuses until a quantity is typed.
RecusaPcp AdicionaItemCorrecao(const ApontamentoProducao &ap, CorrecaoApontamento &c, int produto)
{
    if (produto <= 0)
        return {};
    const bool doApontamento = std::any_of(ap.itens.begin(), ap.itens.end(), [&](const auto &i) {
        return i.produto == produto;
    });
    if (!doApontamento)
        return recusa(u"Produto selecionado ("_s + QString::number(produto) +
                      u") não relacionado a este Apontamento, impossível continuar."_s);
    // The key holds a product once: adding it again keeps the row already there.
    if (std::none_of(c.itens.begin(), c.itens.end(), [&](const auto &i) { return i.produto == produto; }))
        c.itens << ItemCorrecao{produto, 0};
    return {};
}

RecusaPcp AdicionaInsumoCorrecao(const ApontamentoProducao &ap, CorrecaoApontamento &c,
                                 int codApontProd, int insumo)
{
    // Checked before the input's code: with no corrected item yet, even an empty input code gets
    // this refusal.
    if (c.itens.isEmpty() || codApontProd <= 0)
        return recusa(u"Necessário informar o item produzido do insumo consumido!"_s,
                      u"ITENS"_s);
    if (insumo <= 0)
        return {};
    // Both codes have to match, because one input can be consumed by several items of the record;
    // finding it under another item is not enough.
    const bool doItem = std::any_of(ap.insumos.begin(), ap.insumos.end(), [&](const auto &i) {
        return i.codApontProd == codApontProd && i.produto == insumo;
    });
    if (!doItem)
        return recusa(u"Produto selecionado ("_s + QString::number(insumo) +
                      u") não relacionado aos Insumos deste Item ("_s +
                      QString::number(codApontProd) + u") do Apontamento, impossível continuar."_s);
    // The pair is what must be unique: input 50 under items 10 and 11 makes two rows, while adding
    // it again under 10 changes nothing and keeps the quantity already typed.
    if (std::none_of(c.insumos.begin(), c.insumos.end(), [&](const auto &i) {
            return i.codApontProd == codApontProd && i.produto == insumo;
        }))
        c.insumos << InsumoCorrecao{codApontProd, insumo, 0};
    return {};
}

// Returns the first refusal found, with the field it concerns. The order matters: the texts are
// proven numeric and in range before the period is compared with the record's.
RecusaPcp ValidaCorrecao(const CorrecaoApontamento &c, const QDate &dataApontamento,
                         const QDate &hoje)
{
    const QString mesTexto = c.mes.trimmed();
    const QString anoTexto = c.ano.trimmed();
    if (mesTexto.isEmpty())
        return recusa(u"Informe o MÊS para ser escriturada a correção!"_s, u"MES_CORRECAO"_s);
    bool ok = false;
    const int mes = mesTexto.toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return recusa(u"Informe um MÊS válido!"_s, u"MES_CORRECAO"_s);
    if (anoTexto.isEmpty())
        return recusa(u"Informe o ANO para ser escriturada a correção!"_s, u"ANO_CORRECAO"_s);
    const int ano = anoTexto.toInt(&ok);
    // The upper limit moves with the date passed in: during 2024, the year 2025 is accepted and
    // 2026 refused.
    if (!ok || ano < 2011 || ano > hoje.year() + 1)
        return recusa(u"Informe um ANO válido!"_s, u"ANO_CORRECAO"_s);
    // For a record of March 2024, 3/2024 stops here, 12/2023 at the year test and 2/2024 at the
    // month test. 1/2025 passes, because months are compared only within the same year.
    if (mes == dataApontamento.month() && ano == dataApontamento.year())
        return recusa(u"O PERÍODO de escrituração do registro K270 não pode ser IGUAL ao do"
                      " Apontamento de Produção!"_s,
                      u"MES_CORRECAO"_s);
    if (ano < dataApontamento.year())
        return recusa(u"O ANO de escrituração do registro K270 não pode ser MENOR ao do"
                      " Apontamento de Produção!"_s,
                      u"ANO_CORRECAO"_s);
    if (ano == dataApontamento.year() && mes < dataApontamento.month())
        return recusa(u"O MÊS de escrituração do registro K270 não pode ser MENOR do"
                      " Apontamento de Produção!"_s,
                      u"MES_CORRECAO"_s);
    if (c.itens.isEmpty())
        return recusa(u"Informe ao menos um ITEM!"_s, u"ITENS"_s);
    // Only an exact 0, the value a new row starts with, counts as not filled in; a negative
    // quantity passes.
    const bool semQtd =
        std::any_of(c.itens.begin(), c.itens.end(), [](const auto &i) { return i.qtdCorrigida == 0; }) ||
        std::any_of(c.insumos.begin(), c.insumos.end(),
                    [](const auto &i) { return i.qtdCorrigida == 0; });
    if (semQtd)
        return recusa(u"Informe a quantidade corrigida!"_s, u"QTD_CORRIGIDA"_s);
    return {};
}

// On success c holds the new number and the user and time stamps; after a refusal or an exception
// it is as the caller passed it. Validation, the name's length and the user's right are settled
// before the transaction, so the record's lock is not held during them.
RecusaPcp GravaCorrecao(db::Database &db, CorrecaoApontamento &c, const UsuarioPcp &quem)
{
    const std::optional<ApontamentoProducao> ap = LeApontamento(db, quem.empresa, c.codApont);
    if (!ap)
        return recusa(u"Apontamento de Produção não encontrado!"_s);
    // The year limit follows the database server's date, not the workstation's clock.
    if (RecusaPcp r = ValidaCorrecao(c, ap->data, db::DataServidor(db).date()); !r.aceita())
        return r;
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), kMenuApontamento,
                      kItemApontamento, app::Direito::Alterar);
    // The block below may run more than once. Each attempt restarts from this copy: otherwise a
    // number taken by a rolled-back attempt would stay in c, and the next would update a row that
    // does not exist instead of inserting it.
    const CorrecaoApontamento original = c;
    RecusaPcp r;
    try {
        db::runWithRetries(db, [&] {
            c = original;
            r = {};
            db::Transaction tx(db);
            // The record taken first: two desks correcting it write one correction.
            QSqlQuery rec = db::lockRows(db,
                                         u"SELECT COD_APONT FROM PCP_APONTAMENTO_PRODUCAO WHERE"
                                         " COD_EMP = ? AND COD_APONT = ?"_s,
                                         {quem.empresa, c.codApont});
            // Looked for again under the lock, since the record was first read outside the
            // transaction and may have been deleted since.
            if (!rec.next()) {
                r = recusa(u"Apontamento de Produção não encontrado!"_s);
                return;
            }
            const QVariant existente =
                db.scalar(u"SELECT COD_CORRECAO FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO WHERE"
                          " COD_EMP = ? AND COD_APONT = ?"_s,
                          {quem.empresa, c.codApont});
            // One comparison serves both cases: a new correction has code 0, so any stored one
            // differs and refuses it, while an edited one finds its own number and goes on.
            if (!existente.isNull() && existente.toInt() != c.codCorrecao) {
                r = recusa(u"Este Apontamento de Produção já possui correção (K270)."_s);
                return;
            }
            const QDateTime agora = db::DataServidor(db);
            if (c.codCorrecao == 0) {
                c.codCorrecao = ProximoCodigoPcp(db, kCorrecao, u"COD_CORRECAO"_s, quem.empresa);
                c.usuarioCad = quem.nome;
                c.datahoraCad = agora;
                // The branch written is that of the record just read, not the one held in c. The
                // update below leaves the branch and the creation stamps untouched.
                db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_CORRECAO (COD_EMP, COD_DIV,"
                        " COD_APONT, COD_CORRECAO, MES_CORRECAO, ANO_CORRECAO, USUARIO_CAD,"
                        " DATAHORA_CAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {quem.empresa, ap->filial, c.codApont, c.codCorrecao, c.mes.toInt(),
                         c.ano.toInt(), quem.nome, agora});
            } else {
                c.usuarioAlt = quem.nome;
                c.datahoraAlt = agora;
                db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO_CORRECAO SET MES_CORRECAO = ?,"
                        " ANO_CORRECAO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ?"
                        " AND COD_CORRECAO = ?"_s,
                        {c.mes.toInt(), c.ano.toInt(), quem.nome, agora, quem.empresa,
                         c.codCorrecao});
            }
            // Runs after both branches, when the number is known either way, and inside the same
            // transaction, so the header and its rows are stored together or not at all.
            gravaFilhos(db, quem.empresa, c);
            tx.commit();
        });
    } catch (...) {
        // Covers a failure after the number or stamps were set: the caller's object would
        // otherwise look saved, and existia() would answer true.
        c = original;
        throw;
    }
    if (!r.aceita())
        c = original;
    return r;
}

// An unsaved correction returns before the right is checked. Items and inputs are deleted before
// the header they refer to, all in one transaction that a retry repeats whole.
void ExcluiCorrecao(db::Database &db, const CorrecaoApontamento &c, const UsuarioPcp &quem)
{
    if (!c.existia())
        return;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), kMenuApontamento,
                      kItemApontamento, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        excluiFilhosCorrecao(db, quem.empresa, c.codCorrecao);
        db.exec(u"DELETE FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO WHERE COD_EMP = ? AND"
                " COD_CORRECAO = ?"_s,
                {quem.empresa, c.codCorrecao});
        tx.commit();
    });
}

} // namespace tarvo::production
