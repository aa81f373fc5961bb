/*
 * Moves gondola label rows from pending to printed tables and back, each function in one
 * transaction that runWithRetries may run again. For app readings, the reservation deletes the
 * pending row and inserts the printed one, the return does the reverse, and the removal just drops
 * the pending row. The batch function follows the same delete-then-insert order on the batch
 * tables and closes with a log row. In both moves to printed, a DELETE that hits exactly one row
 * is what gives the caller the label.
 */
#include "retail/etiquetas_gondola.h"

#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Values are bound by position, so this order must match the COD_EMP, COD_DIV, COD_USER, COD_PROD
// order of the statements that take the key.
QVariantList chaveLeitura(const LeituraEtiquetaApp &l)
{
    return {l.COD_EMP, l.COD_DIV, l.COD_USER, l.COD_PROD};
}

const QString kApagaPendente =
    u"DELETE FROM CE_ETIQUETAS_NAO_IMPRESSAS WHERE COD_EMP = ? AND COD_DIV = ? AND"
    " COD_USER = ? AND COD_PROD = ?"_s;

} // namespace

QList<int> ReservaEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras)
{
    QList<int> tomadas;
    db::runWithRetries(db, [&] {
        // A retry runs the whole lambda again; without this, positions from the rolled-back
        // attempt would be listed a second time.
        tomadas.clear();
        db::Transaction tx(db);
        for (qsizetype i = 0; i < leituras.size(); ++i) {
            const QVariantList chave = chaveLeitura(leituras[i]);
            // Zero rows means the label is no longer pending: taken elsewhere, or by an earlier
            // reading with the same key in this list.
            if (db.write(kApagaPendente, chave) != 1)
                continue;
            db.write(u"INSERT INTO CE_ETIQUETAS_IMPRESSAS (COD_EMP, COD_DIV, COD_USER,"
                     " COD_PROD, DT_LEITURA) VALUES (?, ?, ?, ?, ?)"_s,
                     chave + QVariantList{leituras[i].DT_LEITURA});
            // Positions in leituras, not product codes: with three readings and no pending row for
            // the second, the result is {0, 2}.
            tomadas.append(int(i));
        }
        tx.commit();
    });
    return tomadas;
}

void DevolveEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        for (const LeituraEtiquetaApp &l : leituras) {
            const QVariantList chave = chaveLeitura(l);
            // DT_LEITURA narrows the delete to this reading, so printed rows of the same product
            // from other readings stay.
            db.write(u"DELETE FROM CE_ETIQUETAS_IMPRESSAS WHERE COD_EMP = ? AND COD_DIV = ?"
                     " AND COD_USER = ? AND COD_PROD = ? AND DT_LEITURA = ?"_s,
                     chave + QVariantList{l.DT_LEITURA});
            // The app may have read the product again meanwhile: that read stays.
            db.write(u"INSERT INTO CE_ETIQUETAS_NAO_IMPRESSAS (COD_EMP, COD_DIV, COD_USER,"
                     " COD_PROD, DT_LEITURA) SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1"
                     " FROM CE_ETIQUETAS_NAO_IMPRESSAS WHERE COD_EMP = ? AND COD_DIV = ? AND"
                     " COD_USER = ? AND COD_PROD = ?)"_s,
                     chave + QVariantList{l.DT_LEITURA} + chave);
        }
        tx.commit();
    });
}

void RemoveEtiquetasApp(db::Database &db, const QList<LeituraEtiquetaApp> &leituras)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        for (const LeituraEtiquetaApp &l : leituras)
            db.write(kApagaPendente, chaveLeitura(l));
        tx.commit();
    });
}

void GravaImpressaoLote(db::Database &db, const ImpressaoLoteEtiquetas &p)
{
    // A column absent from p.colunas gives index -1, for which QList::value returns an invalid
    // QVariant instead of failing.
    const auto valor = [&](const QVariantList &l, const QString &coluna) {
        return l.value(p.colunas.indexOf(coluna));
    };
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Types other than 1 loop over an empty list: they move nothing and go straight to the log
        // row.
        for (const QVariantList &l : p.tipo == 1 ? p.itens : QList<QVariantList>{}) {
            const QVariantList chave{valor(l, u"COD_EMP"_s), valor(l, u"COD_LOTE"_s),
                                     valor(l, u"ITEM"_s)};
            // Another desk printing the batch at once moved it already.
            if (db.write(u"DELETE FROM CE_LOTE_ETIQUETASGOND_PEND WHERE COD_EMP = ? AND"
                         " COD_LOTE = ? AND SEQ = ?"_s,
                         chave) != 1)
                continue;
            db.write(u"INSERT INTO CE_LOTE_ETIQUETASGOND_IMP (COD_EMP, COD_LOTE, SEQ, COD_DIV,"
                     " COD_PROD, ORIGEM, ORIGEM_DESC, COD_LSTPRC, VR_VENDA_IMP, CADASTRO_DT_HORA,"
                     " CADASTRO_USUARIO_COD, CADASTRO_USUARIO_NOME)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     chave + QVariantList{valor(l, u"COD_DIV"_s), valor(l, u"COD_PROD"_s),
                                          valor(l, u"COD_ORIGEM"_s), valor(l, u"DESCR_ORIGEM"_s),
                                          valor(l, u"COD_LISTA_PRECO"_s), valor(l, u"VALOR"_s),
                                          valor(l, u"DATA_HORA_CADASTRO"_s),
                                          valor(l, u"COD_USER_CADASTRO"_s),
                                          valor(l, u"NOME_USER_CADASTRO"_s)});
        }
        // Shares the transaction with the moves, and is written even when each item was skipped as
        // already moved.
        db.write(u"INSERT INTO CE_LOTE_ETIQUETASGOND_LOG (COD_EMP, COD_LOTE, COD_DIV, DATA, TIPO,"
                 " SEQ_INI, SEQ_FIM, COD_USER, DATAHORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {p.empresa, p.lote, p.filial, p.data,
                  ControladorEtiquetasAlteracaoPreco::TextoTipo(p.tipo), p.de, p.ate, p.usuario,
                  db.serverDateTime()});
        tx.commit();
    });
}

} // namespace tarvo::retail
