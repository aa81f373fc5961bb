/*
 * Loads, checks, saves and deletes the correction of a classification control, held in memory as
 * one master record with an origin list and a destination list. Loading reads the master row
 * first, because the item queries need the correction number it yields; number 0 marks a
 * correction not saved yet and later decides between insert and update. Saving works on a private
 * copy: it checks the fields, then compares the products with the control's own items, and only
 * then opens the transaction that writes master, origin rows and destination rows. A failed write
 * is raised again as Error with the step's text in front. No state is kept between calls.
 */
#include "stock/classification_correction.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

// A DbError carries the database's text apart from its message(), so that text is preferred;
// another Error has only message() to offer.
QString original(const Error &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    return e.message();
}

[[noreturn]] void falha(const QString &step, const Error &e)
{
    // The step text comes first and the cause follows on a new line, for example "ERRO ao excluir
    // a correção!", then "Msg.Original: " and the cause. An Error thrown inside a step's try block
    // gets the same wrapping.
    throw Error(step + QStringLiteral("\nMsg.Original: ") + original(e));
}

// An empty optional becomes an invalid QVariant, which is bound as NULL, so a missing month or
// year is not stored as 0.
QVariant opcional(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// An invalid QDateTime is bound as NULL instead of being handed to the driver as a date.
QVariant momento(const QDateTime &when)
{
    return when.isValid() ? QVariant(when) : QVariant();
}

QList<ItemCorrecao> abreItens(db::Database &db, int company, int correction, bool negative)
{
    QList<ItemCorrecao> items;
    // Items belong to one correction: a new one (0) has none, whatever rows the control has.
    if (correction <= 0)
        return items;
    // Only the item query is covered by this try. The description lookups run after it, so their
    // failures keep their own step text and are not wrapped a second time.
    try {
        // Both statements return three columns in the same order so one loop can read either side.
        // The origin table has no COD_PROD_NEG, hence the literal 0, which leaves codProdNeg at 0
        // for origin rows. Destination rows are sorted by origin product first, so rows of the
        // same origin stay together.
        QSqlQuery q = db.exec(
            negative ? QStringLiteral("SELECT COD_PROD, QTD_CORRIGIDA, 0 FROM "
                                      "CE_CONTROLE_CLASS_NEGATIVA_CORRECAO WHERE COD_EMP = ? "
                                      "AND COD_CORRECAO = ? ORDER BY COD_PROD")
                     : QStringLiteral("SELECT COD_PROD, QTD_CORRIGIDA, COD_PROD_NEG FROM "
                                      "CE_CONTROLE_CLASS_POSITIVA_CORRECAO WHERE COD_EMP = ? "
                                      "AND COD_CORRECAO = ? ORDER BY COD_PROD_NEG, COD_PROD"),
            {company, correction});
        while (q.next()) {
            ItemCorrecao item;
            item.codProd = q.value(0).toInt();
            item.qtdCorrigida = q.value(1).toDouble();
            item.codProdNeg = q.value(2).toInt();
            items << item;
        }
    } catch (const Error &e) {
        falha(negative ? QStringLiteral("ERRO ao pesquisar tabela de ITENS NEGATIVADOS de "
                                        "correção de MOVIMENTAÇÃO!")
                       : QStringLiteral("ERRO ao pesquisar tabela de ITENS POSITIVADOS de "
                                        "correção de MOVIMENTAÇÃO!"),
              e);
    }
    // Runs after the result set has been read to the end, with one further query per row.
    for (ItemCorrecao &item : items)
        PreencheDescricaoItem(db, company, item, negative);
    return items;
}

// Shared by both sides; the statement must take company and control in that order and return the
// product in its first column. Errors pass through without a step text.
QList<int> produtosControle(db::Database &db, const QString &sql, int company, int control)
{
    QList<int> products;
    QSqlQuery q = db.exec(sql, {company, control});
    while (q.next())
        products << q.value(0).toInt();
    return products;
}

[[noreturn]] void naoRelacionado(int product, const QString &side)
{
    throw Error(QStringLiteral("Produto selecionado (") + QString::number(product) +
                QStringLiteral(") não relacionado a esta Movimentação (") + side +
                QStringLiteral("), impossível continuar."));
}

// Replaces one side's rows: the stored rows are deleted and the list is inserted again, so
// removed, changed and added rows need no separate handling. It needs a final c.codCorrecao and an
// open transaction, since a failure between delete and insert would otherwise leave the correction
// without its items.
void insereItens(db::Database &db, const CorrecaoClassificacao &c, bool negative)
{
    db.exec(negative ? QStringLiteral("DELETE FROM CE_CONTROLE_CLASS_NEGATIVA_CORRECAO WHERE "
                                      "COD_EMP = ? AND COD_CORRECAO = ?")
                     : QStringLiteral("DELETE FROM CE_CONTROLE_CLASS_POSITIVA_CORRECAO WHERE "
                                      "COD_EMP = ? AND COD_CORRECAO = ?"),
            {c.codEmp, c.codCorrecao});
    for (const ItemCorrecao &item : negative ? c.negativos : c.positivos) {
        if (negative) {
            db.exec(QStringLiteral("INSERT INTO CE_CONTROLE_CLASS_NEGATIVA_CORRECAO (COD_EMP, "
                                   "COD_DIV, COD_CONTROLE, COD_CORRECAO, COD_PROD, "
                                   "QTD_CORRIGIDA) VALUES (?, ?, ?, ?, ?, ?)"),
                    {c.codEmp, c.codDiv, c.codControle, c.codCorrecao, item.codProd,
                     item.qtdCorrigida});
        } else {
            db.exec(QStringLiteral("INSERT INTO CE_CONTROLE_CLASS_POSITIVA_CORRECAO (COD_EMP, "
                                   "COD_DIV, COD_CONTROLE, COD_CORRECAO, COD_PROD, "
                                   "QTD_CORRIGIDA, COD_PROD_NEG) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {c.codEmp, c.codDiv, c.codControle, c.codCorrecao, item.codProd,
                     item.qtdCorrigida, item.codProdNeg});
        }
    }
}

} // namespace

// The query is by company and control, not by branch; the branch argument is only the default for
// a new correction or a row whose COD_DIV is NULL.
CorrecaoClassificacao CarregaCorrecao(db::Database &db, int company, int branch, int control)
{
    CorrecaoClassificacao c;
    c.codEmp = company;
    c.codDiv = branch;
    c.codControle = control;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, COD_CORRECAO, MES_CORRECAO, "
                                             "ANO_CORRECAO, USUARIO_CAD, DATAHORA_CAD, "
                                             "USUARIO_ALT, DATAHORA_ALT FROM "
                                             "CE_CONTROLE_CLASSIFICACAO_CORRECAO WHERE COD_EMP = ? "
                                             "AND COD_CONTROLE = ? ORDER BY COD_CORRECAO"),
                              {company, control});
        // Only the first row is used, so with several rows the lowest COD_CORRECAO wins. Without a
        // row codCorrecao stays 0 and nova() is true.
        if (q.next()) {
            if (!q.value(0).isNull())
                c.codDiv = q.value(0).toInt();
            c.codCorrecao = q.value(1).toInt();
            // A NULL month or year stays an empty optional, so ValidaCorrecao asks for it instead
            // of judging a 0 as invalid.
            if (!q.value(2).isNull())
                c.mes = q.value(2).toInt();
            if (!q.value(3).isNull())
                c.ano = q.value(3).toInt();
            c.usuarioCad = q.value(4).toString().trimmed();
            c.dataHoraCad = db::toDateTime(q.value(5));
            c.usuarioAlt = q.value(6).toString().trimmed();
            c.dataHoraAlt = db::toDateTime(q.value(7));
        }
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao pesquisar tabela MESTRE de correção de MOVIMENTAÇÃO!"), e);
    }
    // Placed outside the try because both functions already add their own step text. For a new
    // correction the number is 0 and both lists come back empty without a query.
    c.negativos = AbreItensNegativosCorrecao(db, company, c.codCorrecao);
    c.positivos = AbreItensPositivosCorrecao(db, company, c.codCorrecao);
    return c;
}

QList<ItemCorrecao> AbreItensNegativosCorrecao(db::Database &db, int company, int correction)
{
    return abreItens(db, company, correction, true);
}

QList<ItemCorrecao> AbreItensPositivosCorrecao(db::Database &db, int company, int correction)
{
    return abreItens(db, company, correction, false);
}

// The flag only selects the error text; the lookup is the same for both sides. A product without a
// row in CE_PRODUTOS leaves the item's description and unit as they were, and that is not an
// error.
void PreencheDescricaoItem(db::Database &db, int company, ItemCorrecao &item, bool negative)
{
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE "
                                             "COD_EMP = ? AND COD_PROD = ?"),
                              {company, item.codProd});
        if (q.next()) {
            item.descricao = q.value(0).toString().trimmed();
            item.unid = q.value(1).toString().trimmed();
        }
    } catch (const Error &e) {
        falha(negative ? QStringLiteral("ERRO ao pesquisar DESCRICAO do produto referente a "
                                        "CORREÇÃO DE ITENS NEGATIVADOS!")
                       : QStringLiteral("ERRO ao pesquisar DESCRICAO do produto referente a "
                                        "CORREÇÃO DE ITENS POSITIVADOS!"),
              e);
    }
}

QList<int> ProdutosNegativosControle(db::Database &db, int company, int control)
{
    return produtosControle(
        db,
        QStringLiteral("SELECT DISTINCT COD_PROD FROM CE_CONTROLE_CLASS_NEGATIVA "
                       "WHERE COD_EMP = ? AND COD_CONTROLE = ?"),
        company, control);
}

QList<int> ProdutosPositivosControle(db::Database &db, int company, int control)
{
    return produtosControle(
        db,
        QStringLiteral("SELECT DISTINCT COD_PROD FROM CE_CONTROLE_CLASS_POSITIVA "
                       "WHERE COD_EMP = ? AND COD_CONTROLE = ?"),
        company, control);
}

// Works on a list loaded beforehand, so many rows can be checked with one query; SalvaCorrecao
// does this.
void VerificaProdutoOrigem(const QList<int> &controlProducts, int product)
{
    if (!controlProducts.contains(product))
        naoRelacionado(product, QStringLiteral("PRODUTO NEGATIVADO"));
}

void VerificaProdutoDestino(const QList<int> &controlProducts, int product)
{
    if (!controlProducts.contains(product))
        naoRelacionado(product, QStringLiteral("PRODUTO POSITIVADO"));
}

ItemCorrecao NovoItemDestino(const CorrecaoClassificacao &correction, int currentOrigin,
                             int product)
{
    // Only the presence of origin rows and a positive product number are checked here. Whether
    // currentOrigin is really one of the origin rows is checked by SalvaCorrecao.
    if (correction.negativos.isEmpty() || currentOrigin <= 0)
        throw Error(
            QStringLiteral("Necessário informar o item negativado (origem) do item positivado "
                           "(destino)!"));
    // Quantity, description and unit keep their defaults; as the quantity is 0, ValidaItemCorrecao
    // refuses the row until one is entered.
    ItemCorrecao item;
    item.codProd = product;
    item.codProdNeg = currentOrigin;
    return item;
}

bool ValidaItemCorrecao(const ItemCorrecao &item)
{
    // The product is tested before the quantity, so a blank row with quantity 0 yields false and
    // no error, while product 7 with quantity 0 throws.
    if (item.codProd == 0)
        return false;
    if (item.qtdCorrigida == 0)
        throw Error(QStringLiteral("Informe a quantidade corrigida!"));
    return true;
}

std::optional<FalhaCorrecao> ValidaCorrecao(CorrecaoClassificacao &correction, int serverYear)
{
    // Origins are checked before destinations, and both before the month and year. The pointers
    // let the loop change the real lists and tell below which side failed.
    for (QList<ItemCorrecao> *items : {&correction.negativos, &correction.positivos}) {
        // This changes the caller's object even if a later check refuses it. It has to come before
        // the isEmpty tests below, so that a list holding only blank rows counts as empty.
        items->removeIf([](const ItemCorrecao &item) { return item.codProd == 0; });
        for (const ItemCorrecao &item : std::as_const(*items)) {
            try {
                // The returned bool is not needed here, because rows without product are already
                // gone; what matters is the exception, turned into a result that names the side.
                ValidaItemCorrecao(item);
            } catch (const Error &e) {
                return FalhaCorrecao{items == &correction.negativos ? CampoCorrecao::ItensNegativos
                                                                    : CampoCorrecao::ItensPositivos,
                                     e.message()};
            }
        }
    }
    if (!correction.mes)
        return FalhaCorrecao{CampoCorrecao::Mes,
                             QStringLiteral("Informe o MÊS para ser escriturada a correção!")};
    if (*correction.mes < 1 || *correction.mes > 12)
        return FalhaCorrecao{CampoCorrecao::Mes, QStringLiteral("Informe um MÊS válido!")};
    if (!correction.ano)
        return FalhaCorrecao{CampoCorrecao::Ano,
                             QStringLiteral("Informe o ANO para ser escriturada a correção!")};
    // With a serverYear of 2025 the accepted years are 2011 to 2026.
    if (*correction.ano <= 2010 || *correction.ano > serverYear + 1)
        return FalhaCorrecao{CampoCorrecao::Ano, QStringLiteral("Informe um ANO válido!")};
    if (correction.negativos.isEmpty())
        return FalhaCorrecao{CampoCorrecao::ItensNegativos,
                             QStringLiteral("Informe ao menos um ITEM de ORIGEM/NEGATIVADO!")};
    if (correction.positivos.isEmpty())
        return FalhaCorrecao{CampoCorrecao::ItensPositivos,
                             QStringLiteral("Informe ao menos um ITEM de DESTINO/POSITIVADO!")};
    return std::nullopt;
}

void SalvaCorrecao(db::Database &db, CorrecaoClassificacao &correction, const QString &userName)
{
    // Checks and writes work on this copy. The caller's object is assigned only after the commit,
    // so a failed save does not leave it with a number or user that was not stored.
    CorrecaoClassificacao c = correction;
    // One server timestamp serves both the year limit and the creation or change time, independent
    // of the workstation clock.
    const QDateTime now = db.serverDateTime();
    if (const auto refused = ValidaCorrecao(c, now.date().year()))
        throw Error(refused->texto);

    // The control's products are read once per side, then each row is tested against the lists in
    // memory.
    const QList<int> origins = ProdutosNegativosControle(db, c.codEmp, c.codControle);
    const QList<int> destinations = ProdutosPositivosControle(db, c.codEmp, c.codControle);
    QList<int> correctedOrigins;
    // Also collects the corrected origins, which the destination loop needs; the two loops cannot
    // be swapped.
    for (const ItemCorrecao &item : std::as_const(c.negativos)) {
        VerificaProdutoOrigem(origins, item.codProd);
        correctedOrigins << item.codProd;
    }
    for (const ItemCorrecao &item : std::as_const(c.positivos)) {
        VerificaProdutoDestino(destinations, item.codProd);
        // A destination row reports against its origin row: that row must be corrected too.
        if (!correctedOrigins.contains(item.codProdNeg))
            throw Error(QStringLiteral("Item positivado (destino) ") +
                        QString::number(item.codProd) +
                        QStringLiteral(" sem o item negativado (origem) ") +
                        QString::number(item.codProdNeg) +
                        QStringLiteral(" na correção. Informe o item de origem ou remova o item "
                                       "de destino!"));
    }

    // Taken before a number is assigned below, because nova() turns false as soon as codCorrecao
    // is set.
    const bool nova = c.nova();
    // At most 30 characters of the name are stored.
    const QString user = userName.left(30);
    if (nova) {
        c.usuarioCad = user;
        c.dataHoraCad = now;
    } else {
        c.usuarioAlt = user;
        c.dataHoraAlt = now;
    }

    db::Transaction tx(db);
    try {
        if (nova) {
            // The number is drawn inside the transaction and before the inserts, as the master row
            // and both item lists store it.
            c.codCorrecao =
                app::ProximoCodigo(db, QStringLiteral("COD_CORRECAO"),
                                   QStringLiteral("CE_CONTROLE_CLASSIFICACAO_CORRECAO"));
            db.exec(QStringLiteral("INSERT INTO CE_CONTROLE_CLASSIFICACAO_CORRECAO (COD_EMP, "
                                   "COD_DIV, COD_CONTROLE, COD_CORRECAO, MES_CORRECAO, "
                                   "ANO_CORRECAO, USUARIO_CAD, DATAHORA_CAD) VALUES (?, ?, ?, ?, "
                                   "?, ?, ?, ?)"),
                    {c.codEmp, c.codDiv, c.codControle, c.codCorrecao, opcional(c.mes),
                     opcional(c.ano), c.usuarioCad, momento(c.dataHoraCad)});
        } else {
            QSqlQuery q = db.exec(
                QStringLiteral("UPDATE CE_CONTROLE_CLASSIFICACAO_CORRECAO SET MES_CORRECAO = ?, "
                               "ANO_CORRECAO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE "
                               "COD_EMP = ? AND COD_CORRECAO = ?"),
                {opcional(c.mes), opcional(c.ano), c.usuarioAlt, momento(c.dataHoraAlt), c.codEmp,
                 c.codCorrecao});
            // No matching row means the correction is gone. The message is thrown inside this try,
            // so it reaches the user behind the master step's text. Without the test, item rows
            // would be inserted for a master row that does not exist.
            if (q.numRowsAffected() == 0)
                throw Error(QStringLiteral("A correção foi excluída por outro usuário."));
        }
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao salvar dados MESTRE da correção!!"), e);
    }
    // Each side has its own try so the message names the list that failed.
    try {
        insereItens(db, c, true);
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao salvar ITENS NEGATIVADOS/ORIGEM da correção!"), e);
    }
    try {
        insereItens(db, c, false);
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao salvar ITENS POSITIVADOS/DESTINO da correção!"), e);
    }
    try {
        tx.commit();
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao CONCLUIR transação no banco de dados!"), e);
    }
    // Hands back the number, user, time and lists without blank rows, so saving the same object
    // again takes the update path.
    correction = c;
}

void ExcluiCorrecao(db::Database &db, const CorrecaoClassificacao &correction)
{
    // An unsaved correction has no rows under a number, so there is nothing to delete and no
    // transaction is opened.
    if (correction.nova())
        return;
    try {
        // The transaction lives inside the try, so a failure to open or commit it also gets the
        // delete text.
        db::Transaction tx(db);
        const QVariantList key{correction.codEmp, correction.codCorrecao};
        // Item rows go before the master row they refer to by COD_CORRECAO, the reverse of the
        // order used when saving.
        db.exec(QStringLiteral("DELETE FROM CE_CONTROLE_CLASS_POSITIVA_CORRECAO WHERE COD_EMP = ? "
                               "AND COD_CORRECAO = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CE_CONTROLE_CLASS_NEGATIVA_CORRECAO WHERE COD_EMP = ? "
                               "AND COD_CORRECAO = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CE_CONTROLE_CLASSIFICACAO_CORRECAO WHERE COD_EMP = ? "
                               "AND COD_CORRECAO = ?"),
                key);
        tx.commit();
    } catch (const Error &e) {
        falha(QStringLiteral("ERRO ao excluir a correção!"), e);
    }
}

} // namespace tarvo::stock
