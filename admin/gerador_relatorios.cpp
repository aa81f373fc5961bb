/*
 * Turns the flat, ordered grant rows of one user into a two-level menu tree in a single pass.
 */
#include "admin/gerador_relatorios.h"

#include "framework/db/database.h"

namespace tarvo::admin {

QList<NoGeradorRelatorios> ArvoreGeradorRelatorios(db::Database &db, int empresa, int usuario)
{
    QList<NoGeradorRelatorios> arvore;
    // An index and not a pointer, since appending to the list may move its nodes; -1 means no
    // folder has been read yet.
    qsizetype ultimaPasta = -1;
    QSqlQuery q = db.exec(QStringLiteral("SELECT FOLDER_ID, ITEM_ID, ITEM_NAME FROM"
                                         " TMORVICREL_USUARIOS WHERE COD_EMP = ? AND COD_USER = ?"
                                         " ORDER BY FOLDER_ID, ITEM_NAME"),
                          {empresa, usuario});
    while (q.next()) {
        NoGeradorRelatorios no;
        no.pasta = q.value(0).toInt();
        const int item = q.value(1).toInt();
        const QString nome = q.value(2).toString();
        if (item == 0) {
            no.texto = nome.mid(3);
            arvore << no;
            ultimaPasta = arvore.size() - 1;
            continue;
        }
        no.texto = nome;
        no.relatorio = true;
        // A report that names a folder when no folder row came before it stays at the top level
        // instead of being lost.
        if (no.pasta != 0 && ultimaPasta >= 0)
            arvore[ultimaPasta].filhos << no;
        else
            arvore << no;
    }
    return arvore;
}

} // namespace tarvo::admin
