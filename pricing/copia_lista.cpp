#include "pricing/copia_lista.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The declared columns of a table but the ones the copy sets itself.
QStringList copiedColumns(const char *table, const QStringList &except)
{
    QStringList names;
    const db::TableDef *def = db::findTable(S(table));
    if (!def)
        throw Error(S("Tabela %1 não declarada.").arg(S(table)));
    for (const db::ColumnDef &c : def->columns)
        if (!except.contains(c.name))
            names << c.name;
    return names;
}

// Locks the list's header until the transaction ends; false when the company has no such list.
bool lockList(db::Database &db, int empresa, const QString &lista)
{
    return db::lockRows(db,
                        S("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                          " COD_LSTPRC = ?"),
                        {empresa, lista})
        .next();
}

} // namespace

QString VerificaListasCopia(const QString &origem, const QString &destino)
{
    if (origem.trimmed() != destino.trimmed())
        return {};
    return S("Lista de Origem deve ser diferente da Lista de Destino.\nOperação cancelada!");
}

void CopiaItensListaPreco(db::Database &db, int empresa, const QString &destino,
                          const QString &origem, const std::function<void()> &entreEtapas)
{
    // Copying a list onto itself would empty it.
    const QString igual = VerificaListasCopia(origem, destino);
    if (!igual.isEmpty())
        throw Error(igual);
    db::Transaction tx(db);
    // Both headers are locked first, in code order: a second copy into (or out of) either list
    // waits for this one and then reads what it wrote, so no list ends as a mix of two copies.
    bool encontrada[2] = {false, false};
    const bool destinoPrimeiro = destino < origem;
    for (const QString &lista :
         destinoPrimeiro ? QStringList{destino, origem} : QStringList{origem, destino}) {
        encontrada[lista == destino ? 1 : 0] = lockList(db, empresa, lista);
    }
    if (!encontrada[0])
        throw Error(S("Lista de preços de origem não encontrada!"));
    if (!encontrada[1])
        throw Error(S("Lista de preços de destino não encontrada!"));

    const QVariantList destinoDaEmpresa{empresa, destino};
    db.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
            destinoDaEmpresa);
    db.exec(S("DELETE FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
            destinoDaEmpresa);

    // The column names come from the declared schema, never from input.
    const QString item = copiedColumns("VD_LISTAPRECO_ITEM", {S("COD_LSTPRC")}).join(S(", "));
    db.exec(S("INSERT INTO VD_LISTAPRECO_ITEM (%1, COD_LSTPRC) SELECT %1, ? FROM"
              " VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ?")
                .arg(item),
            {destino, empresa, origem});
    if (entreEtapas)
        entreEtapas();

    // Every range takes a number of its own, as the list window numbers them; the values are
    // copied by the server, never through the program.
    const QString faixa =
        copiedColumns("VD_LISTAPRECO_ITEMQTD", {S("SEQ"), S("COD_LSTPRC")}).join(S(", "));
    QList<QVariant> origens;
    QSqlQuery q = db.exec(S("SELECT SEQ FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND"
                            " COD_LSTPRC = ? ORDER BY SEQ"),
                          {empresa, origem});
    while (q.next())
        origens << q.value(0);
    const QString insert = S("INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_LSTPRC, %1) SELECT ?,"
                             " ?, %1 FROM VD_LISTAPRECO_ITEMQTD WHERE SEQ = ?")
                               .arg(faixa);
    for (const QVariant &seq : origens)
        db.exec(insert,
                {app::ProximoCodigo(db, S("SEQ"), S("VD_LISTAPRECO_ITEMQTD")), destino, seq});
    tx.commit();
}

void SP_ERP_COPIALISTAPRECO(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC_DEST,
                            const QString &PCOD_LSTPRC_ORIG)
{
    CopiaItensListaPreco(db, PCOD_EMP, PCOD_LSTPRC_DEST.trimmed(), PCOD_LSTPRC_ORIG.trimmed());
}

SP_ERP_ALTERA_LISTAPRECO_CLIENTE_Result
SP_ERP_ALTERA_LISTAPRECO_CLIENTE(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC_ORIG,
                                 const QString &PCOD_LSTPRC_DEST)
{
    const int empresa = PCOD_EMP;
    const QString origem = PCOD_LSTPRC_ORIG.trimmed();
    const QString destino = PCOD_LSTPRC_DEST.trimmed();
    db::Transaction tx(db);
    // A customer on a list the company does not have would be priced by nothing; the header
    // stays locked until the commit, so the list cannot go away meanwhile.
    if (!lockList(db, empresa, destino))
        throw Error(S("Lista de preços de destino não encontrada!"));
    if (origem == destino) {
        tx.commit();
        return {};
    }
    QSqlQuery q = db.exec(S("UPDATE TCLIENTES SET COD_LSTPRC = ? WHERE COD_EMP = ? AND"
                            " COD_LSTPRC = ?"),
                          {destino, empresa, origem});
    const int moved = q.numRowsAffected();
    tx.commit();
    return {.returnValue = moved};
}

} // namespace tarvo::pricing
