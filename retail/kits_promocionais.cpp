/*
 * Checks, stores, loads, searches and deletes promotional kits, each made of a header row, branch
 * rows and two product lists kept in tables of the same shape. SalvaKit runs ValidaKit first, then
 * writes header, branches and lists inside one retried transaction; the header goes first because
 * it gives a new kit the code that the other rows carry. FiliaisKit decides which branches a user
 * may see, and gravaFiliais uses that same answer to limit what a save may touch. Failures in
 * loading and saving are rethrown as Error, with the step's message ahead of the original one.
 */
#include "retail/kits_promocionais.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// A null column becomes an empty text, and blanks at either end are dropped, so a padded flag
// still compares equal to "S" in FiliaisKit.
QString textoKit(const QVariant &v)
{
    return v.toString().trimmed();
}

// The order matters: entry 0 goes with `promocionais` and entry 1 with `bonificados`. gravaItens
// picks its list by comparing with entry 0, and the error texts in SalvaKit follow the same order.
const char16_t *const kTabelasItens[] = {u"VD_KIT_PROMOCIONAL_PROD_PROMO",
                                         u"VD_KIT_PROMOCIONAL_PROD_BONIF"};

// The table name is joined into the SQL because a placeholder cannot stand for one; callers pass
// an entry of kTabelasItens. The selected columns follow the field order of ItemKitPromocional,
// since each row is built by position: a column added to one must be added at the same place in
// the other.
QList<ItemKitPromocional> carregaItens(db::Database &db, const QString &tabela, int empresa,
                                       int kit)
{
    QList<ItemKitPromocional> out;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, QTD, USUARIO_CAD, DATAHORA_CAD,"
                          " USUARIO_ALT, DATAHORA_ALT FROM "_s +
                              tabela + u" WHERE COD_EMP = ? AND COD_KIT = ? ORDER BY COD_PROD"_s,
                          {empresa, kit});
    while (q.next())
        out.append({q.value(0).toInt(), textoKit(q.value(1)), textoKit(q.value(2)),
                    q.value(3).toDouble(), textoKit(q.value(4)), q.value(5).toDateTime(),
                    textoKit(q.value(6)), q.value(7).toDateTime()});
    return out;
}

// Replaces the whole list: the stored rows are deleted and the kit's current ones inserted, so a
// product removed from the list disappears from the table. It needs the final COD_KIT, hence it
// runs after gravaCabecalho.
void gravaItens(db::Database &db, const QString &tabela, const KitPromocional &kit,
                const QString &nome, const QDateTime &agora)
{
    db.write(u"DELETE FROM "_s + tabela + u" WHERE COD_EMP = ? AND COD_KIT = ?"_s,
             {kit.COD_EMP, kit.COD_KIT});
    const QList<ItemKitPromocional> &itens =
        tabela == QString::fromUtf16(kTabelasItens[0]) ? kit.promocionais : kit.bonificados;
    // Each item is a copy, so the stamp given below reaches the table but not the caller's kit,
    // whose new rows stay unstamped until the kit is loaded again.
    for (ItemKitPromocional i : itens) {
        // A row added in the window carries no stamp yet.
        if (i.USUARIO_CAD.isEmpty()) {
            i.USUARIO_CAD = nome;
            i.DATAHORA_CAD = agora;
        }
        // Rows that already had a creation stamp go back with it, as the delete above removed the
        // stored one. Empty names and invalid dates are written as NULL.
        db.write(u"INSERT INTO "_s + tabela +
                     u" (COD_EMP, COD_KIT, COD_PROD, DESCRICAO, UNID, QTD, USUARIO_CAD,"
                     " DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT) VALUES"
                     " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {kit.COD_EMP, kit.COD_KIT, i.COD_PROD, i.DESCRICAO, i.UNID, i.QTD,
                  i.USUARIO_CAD.isEmpty() ? QVariant() : QVariant(i.USUARIO_CAD),
                  i.DATAHORA_CAD.isValid() ? QVariant(i.DATAHORA_CAD) : QVariant(),
                  i.USUARIO_ALT.isEmpty() ? QVariant() : QVariant(i.USUARIO_ALT),
                  i.DATAHORA_ALT.isValid() ? QVariant(i.DATAHORA_ALT) : QVariant()});
    }
}

// Code 0 inserts and any other code updates. The code and stamps are written back into `kit`,
// which the later steps and the caller read.
void gravaCabecalho(db::Database &db, KitPromocional &kit, const QString &nome,
                    const QDateTime &agora)
{
    if (kit.COD_KIT == 0) {
        // The code is obtained inside the caller's transaction, so a retry, which starts again
        // from code 0, obtains it anew.
        kit.COD_KIT = app::ProximoCodigoEmpresa(db, u"COD_KIT"_s, u"VD_KIT_PROMOCIONAL"_s,
                                                kit.COD_EMP);
        kit.USUARIO_CAD = nome;
        kit.DATAHORA_CAD = agora;
        db.write(u"INSERT INTO VD_KIT_PROMOCIONAL (COD_EMP, COD_KIT, DESCRICAO, ATIVO,"
                 " DT_INI_VIG, DT_FIM_VIG, USUARIO_CAD, DATAHORA_CAD) VALUES"
                 " (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {kit.COD_EMP, kit.COD_KIT, kit.DESCRICAO.trimmed(), kit.ATIVO, kit.DT_INI_VIG,
                  kit.DT_FIM_VIG, nome, agora});
        return;
    }
    kit.USUARIO_ALT = nome;
    kit.DATAHORA_ALT = agora;
    // A count other than 1 means the header row is gone, for instance deleted by another user
    // while this one was editing. Throwing here stops the save before branches and products are
    // written for a kit without a header.
    if (db.write(u"UPDATE VD_KIT_PROMOCIONAL SET DESCRICAO = ?, ATIVO = ?, DT_INI_VIG = ?,"
                 " DT_FIM_VIG = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND"
                 " COD_KIT = ?"_s,
                 {kit.DESCRICAO.trimmed(), kit.ATIVO, kit.DT_INI_VIG, kit.DT_FIM_VIG, nome, agora,
                  kit.COD_EMP, kit.COD_KIT}) != 1)
        throw Error(u"O kit %1 não existe mais."_s.arg(kit.COD_KIT));
}

// Replaces only the branches the user may choose: a restricted user's save keeps the kit's
// branches he cannot see.
void gravaFiliais(db::Database &db, const KitPromocional &kit, int usuario)
{
    const auto visiveis = FiliaisKit(db, kit.COD_EMP, usuario);
    // With a kit stored for branches 1, 2 and 5, a user who sees 1 and 2 and keeps only 2 has 1
    // deleted, 2 deleted and inserted again, and 5 left as it was. A branch in `filiais` that the
    // user cannot see is not inserted either.
    for (const auto &[filial, caption] : visiveis) {
        db.write(u"DELETE FROM VD_KIT_PROMOCIONAL_FILIAL WHERE COD_EMP = ? AND COD_KIT = ?"
                 " AND COD_DIV = ?"_s,
                 {kit.COD_EMP, kit.COD_KIT, filial});
        if (kit.filiais.contains(filial))
            db.write(u"INSERT INTO VD_KIT_PROMOCIONAL_FILIAL (COD_EMP, COD_KIT, COD_DIV)"
                     " VALUES (?, ?, ?)"_s,
                     {kit.COD_EMP, kit.COD_KIT, filial});
    }
}

} // namespace

QString ValidaItemKit(const QList<ItemKitPromocional> &lista, const ItemKitPromocional &item,
                      int editado)
{
    if (item.COD_PROD <= 0)
        return u"Informe o produto!"_s;
    if (item.QTD <= 0)
        return u"Informe a quantidade!"_s;
    // The row being altered is skipped, or it would count as its own duplicate. With `editado` at
    // -1 no index matches and the whole list is compared.
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (i != editado && lista[i].COD_PROD == item.COD_PROD)
            return u"Produto já informado!"_s;
    return {};
}

// The first failing check gives the message. Both dates are known to be valid before they are
// compared, and a kit that starts and ends on the same day passes.
QString ValidaKit(const KitPromocional &kit)
{
    if (kit.DESCRICAO.trimmed().isEmpty())
        return u"Informe a descrição do KIT!"_s;
    if (!kit.DT_INI_VIG.isValid())
        return u"Informe a data inicial!"_s;
    if (!kit.DT_FIM_VIG.isValid())
        return u"Informe a data final!"_s;
    if (kit.DT_INI_VIG > kit.DT_FIM_VIG)
        return u"Data inicial de vigência não pode ser maior que a data final!"_s;
    if (kit.filiais.isEmpty())
        return u"Informe ao menos uma filial!"_s;
    if (kit.promocionais.isEmpty())
        return u"Informe ao menos um produto promocional!"_s;
    if (kit.bonificados.isEmpty())
        return u"Informe ao menos um produto bonificado!"_s;
    for (const auto *lista : {&kit.promocionais, &kit.bonificados})
        for (qsizetype i = 0; i < lista->size(); ++i) {
            // Each stored row is checked as if it were being edited, its own index keeping it from
            // clashing with itself. The lists are checked apart, so the same product may be both
            // promotional and bonus.
            const QString erro = ValidaItemKit(*lista, lista->at(i), int(i));
            if (!erro.isEmpty())
                return erro;
        }
    return {};
}

// An empty optional means no such product; a product whose columns are null still gives a pair,
// with empty texts.
std::optional<std::pair<QString, QString>> ProdutoKit(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db.exec(
        u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
        {empresa, produto});
    if (!q.next())
        return std::nullopt;
    return std::pair(textoKit(q.value(0)), textoKit(q.value(1)));
}

// Only the flag "S" narrows the list; with another value, or none, every branch of the company is
// returned. gravaFiliais relies on this list, so a change here also changes which branch rows a
// save deletes.
QList<std::pair<int, QString>> FiliaisKit(db::Database &db, int empresa, int usuario)
{
    const QString visibilidade = textoKit(db.scalar(
        u"SELECT HABVISFIL FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
        {empresa, usuario}));
    QString sql = u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (visibilidade == u"S"_s) {
        sql += u" AND COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ?"
               " AND COD_USER = ?)"_s;
        // Placeholders are filled by position: the company of the outer query is already first,
        // and these two belong to the subquery.
        params << empresa << usuario;
    }
    QList<std::pair<int, QString>> out;
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_DIV"_s, params);
    // The code is padded to three digits, so 7 shows as "007", while 1234 stays whole. It is put
    // in before the name, so that a "%1" inside a name is not taken for a place to fill.
    while (q.next())
        out.append({q.value(0).toInt(), u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                                            .arg(textoKit(q.value(1)))});
    return out;
}

KitPromocional CarregaKit(db::Database &db, int empresa, int codigo)
{
    // Each read fails with its own message.
    const auto etapa = [](const char16_t *mensagem, const auto &leitura) {
        // Keeps the original error text under the message of the step, so the user sees which read
        // failed and why.
        try {
            leitura();
        } catch (const std::exception &e) {
            throw Error(QString::fromUtf16(mensagem) + u"\nMsg.Original: "_s + errorMessage(e));
        }
    };
    KitPromocional k;
    k.COD_EMP = empresa;
    bool existe = false;
    etapa(u"ERRO ao carregar Kits Promocionais!", [&] {
        QSqlQuery q = db.exec(u"SELECT DESCRICAO, ATIVO, DT_INI_VIG, DT_FIM_VIG, USUARIO_CAD,"
                              " DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT FROM VD_KIT_PROMOCIONAL"
                              " WHERE COD_EMP = ? AND COD_KIT = ?"_s,
                              {empresa, codigo});
        // The assignment inside the condition is intended: `return` leaves only the lambda, and
        // `existe` carries the result out to the function.
        if (!(existe = q.next()))
            return;
        k.COD_KIT = codigo;
        k.DESCRICAO = textoKit(q.value(0));
        k.ATIVO = textoKit(q.value(1));
        k.DT_INI_VIG = q.value(2).toDate();
        k.DT_FIM_VIG = q.value(3).toDate();
        k.USUARIO_CAD = textoKit(q.value(4));
        k.DATAHORA_CAD = q.value(5).toDateTime();
        k.USUARIO_ALT = textoKit(q.value(6));
        k.DATAHORA_ALT = q.value(7).toDateTime();
    });
    // An unknown code gives a kit with the company filled in and COD_KIT still 0, the value
    // SalvaKit takes as a new kit; callers can tell by it that nothing was found.
    if (!existe)
        return k;
    etapa(u"ERRO ao carregar FILIAIS dos Kits Promocionais!", [&] {
        QSqlQuery f = db.exec(u"SELECT COD_DIV FROM VD_KIT_PROMOCIONAL_FILIAL WHERE COD_EMP = ?"
                              " AND COD_KIT = ? ORDER BY COD_DIV"_s,
                              {empresa, codigo});
        while (f.next())
            k.filiais.append(f.value(0).toInt());
    });
    etapa(u"ERRO ao carregar PRODUTOS PROMOCIONAIS dos Kits Promocionais!", [&] {
        k.promocionais = carregaItens(db, QString::fromUtf16(kTabelasItens[0]), empresa, codigo);
    });
    etapa(u"ERRO ao carregar PRODUTOS BONIFICADOS dos Kits Promocionais!", [&] {
        k.bonificados = carregaItens(db, QString::fromUtf16(kTabelasItens[1]), empresa, codigo);
    });
    return k;
}

// Validation runs before any database work. On success `kit` holds its code and the new header
// stamps.
int SalvaKit(db::Database &db, KitPromocional &kit, int usuario, const QString &nomeUsuario)
{
    const QString erro = ValidaKit(kit);
    if (!erro.isEmpty())
        throw Error(erro);
    // gravaCabecalho changes `kit`, so each attempt starts from this copy. Without it, a retry of
    // a new kit would carry the code of the undone insert, take the update path and fail because
    // that row does not exist.
    const KitPromocional original = kit;
    db::runWithRetries(db, [&] {
        kit = original;
        db::Transaction tx(db);
        // One reading of the server's clock stamps the header and the new product rows alike.
        const QDateTime agora = db.serverDateTime();
        try {
            gravaCabecalho(db, kit, nomeUsuario, agora);
        } catch (const std::exception &e) {
            throw Error(u"ERRO ao salvar cadastro de KITs Promocionais!\nMsg.Original: "_s +
                        errorMessage(e));
        }
        try {
            gravaFiliais(db, kit, usuario);
        } catch (const std::exception &e) {
            throw Error(u"ERRO ao salvar FILIAIS para o Kit Promocional!\nMsg.Original: "_s +
                        errorMessage(e));
        }
        const char16_t *const erros[] = {u"ERRO ao salvar produtos PROMOCIONAIS!",
                                         u"ERRO ao salvar produtos BONIFICADOS!"};
        // The index picks both the table and its error message, so the two arrays must stay in the
        // same order.
        for (int i = 0; i < 2; ++i) {
            try {
                gravaItens(db, QString::fromUtf16(kTabelasItens[i]), kit, nomeUsuario, agora);
            } catch (const std::exception &e) {
                throw Error(QString::fromUtf16(erros[i]) + u"\nMsg.Original: "_s +
                            errorMessage(e));
            }
        }
        tx.commit();
    });
    return kit.COD_KIT;
}

// The header is deleted last, after the rows that refer to it. A code without rows deletes nothing
// and raises no error here.
void ExcluiKit(db::Database &db, int empresa, int codigo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        for (const char16_t *tabela :
             {u"VD_KIT_PROMOCIONAL_PROD_PROMO", u"VD_KIT_PROMOCIONAL_PROD_BONIF",
              u"VD_KIT_PROMOCIONAL_FILIAL", u"VD_KIT_PROMOCIONAL"})
            db.write(u"DELETE FROM "_s + QString::fromUtf16(tabela) +
                         u" WHERE COD_EMP = ? AND COD_KIT = ?"_s,
                     {empresa, codigo});
        tx.commit();
    });
}

db::RowSet PesquisaKits(db::Database &db, int empresa, const PesquisaKit &p)
{
    QString sql = u"SELECT COD_KIT, DESCRICAO, ATIVO, DT_INI_VIG, DT_FIM_VIG, USUARIO_CAD,"
                  " DATAHORA_CAD, USUARIO_ALT, DATAHORA_ALT FROM VD_KIT_PROMOCIONAL"
                  " WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    QString ordem = u" ORDER BY COD_KIT"_s;
    if (!p.todos) {
        switch (p.por) {
        case PesquisaKit::Por::Codigo:
            if (p.semelhanca) {
                // The code is compared as text, so typed digits can match part of a longer code.
                sql += u" AND CAST(COD_KIT AS VARCHAR(11))"_s + db::likeOperator();
                params.append(db::likeContains(p.texto.trimmed()));
            } else {
                bool ok = false;
                const int codigo = p.texto.trimmed().toInt(&ok);
                // Text that is not a whole number, such as "12a", searches for -1 instead of the 0
                // that toInt gives on failure.
                sql += u" AND COD_KIT = ?"_s;
                params.append(ok ? codigo : -1);
            }
            break;
        case PesquisaKit::Por::Descricao:
            sql += p.semelhanca ? u" AND DESCRICAO"_s + db::likeOperator()
                                : u" AND DESCRICAO = ?"_s;
            // The text is used as typed, without the trimming that the code search does.
            params.append(p.semelhanca ? db::likeContains(p.texto) : p.texto);
            ordem = u" ORDER BY DESCRICAO, COD_KIT"_s;
            break;
        case PesquisaKit::Por::Vigencia:
            // A kit valid from 10 to 31 January is found with `de` on the 5th and `ate` on the
            // 31st, but not with `ate` on 1 February.
            sql += u" AND DT_INI_VIG >= ? AND DT_FIM_VIG >= ?"_s;
            params << p.de << p.ate;
            ordem = u" ORDER BY DT_INI_VIG, COD_KIT"_s;
            break;
        }
    }
    QSqlQuery q = db.exec(sql + ordem, params);
    return db::RowSet::fromQuery(q);
}

// Does nothing when the company already has a kit, so running it again adds no second one. It also
// needs two products and a branch that the user may see.
void seedKitsPromocionaisDemo(db::Database &db, int empresa, int usuario)
{
    if (db.scalar(u"SELECT COUNT(*) FROM VD_KIT_PROMOCIONAL WHERE COD_EMP = ?"_s, {empresa})
            .toInt() > 0)
        return;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " ORDER BY COD_PROD LIMIT 2"_s,
                          {empresa});
    QList<ItemKitPromocional> itens;
    // The quantity starts at 0, which ValidaItemKit refuses; the real ones, 6 and 1, are set below
    // before SalvaKit is called.
    while (q.next())
        itens.append({q.value(0).toInt(), textoKit(q.value(1)), textoKit(q.value(2)), 0});
    const auto filiais = FiliaisKit(db, empresa, usuario);
    if (itens.size() < 2 || filiais.isEmpty())
        return;
    KitPromocional kit;
    kit.COD_EMP = empresa;
    kit.DESCRICAO = u"LEVE 6 GANHE 1"_s;
    const QDate hoje = db.serverDateTime().date();
    kit.DT_INI_VIG = hoje;
    kit.DT_FIM_VIG = hoje.addMonths(1);
    kit.filiais = {filiais.first().first};
    kit.promocionais = {itens[0]};
    kit.promocionais[0].QTD = 6;
    kit.bonificados = {itens[1]};
    kit.bonificados[0].QTD = 1;
    SalvaKit(db, kit, usuario, u"DEMO"_s);
}

} // namespace tarvo::retail
