/*
 * Reads the routines the logged-in user holds in one system and turns the flat list into a tree of
 * two levels, relying on the list's order to place each routine under its header.
 */
#include "framework/ui/menu_items_tree.h"

#include "framework/app/rights.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"

#include <QPoint>
#include <QTreeWidget>

namespace tarvo::ui {

void PreencheArvoreItensMenu(db::Database &db, const QString &system, QTreeWidget *tree,
                             QString &message)
{
    message.clear();
    tree->clear();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QList<app::ItemMenuUsuario> items;
    try {
        items = app::ItensMenuUsuario(db, user.companyCode, user.userCode, system);
    } catch (const Error &e) {
        // A DbError carries the database's original text, which is preferred; any other Error
        // gives its own message. Exceptions outside the Error family pass on to the caller.
        const auto *dbe = dynamic_cast<const db::DbError *>(&e);
        message = QStringLiteral("ERRO ao pesquisar itens do menu ") + system +
                  QStringLiteral(" !\rMsg.Original: ") +
                  (dbe ? dbe->originalMessage() : e.message());
        return;
    }
    if (items.isEmpty()) {
        message = QStringLiteral("Não há itens disponíveis para este menu e usuário!");
        return;
    }
    QTreeWidgetItem *header = nullptr;
    for (const app::ItemMenuUsuario &entry : items) {
        QTreeWidgetItem *node = nullptr;
        // The parent is chosen by position, not by comparing menu codes. Entries (1,0), (1,1),
        // (1,2), (2,0), (2,1) give a first header with two children and a second with one, so a
        // list in another order would hang routines under the wrong header.
        if (entry.item == 0) {
            node = new QTreeWidgetItem(tree);
            header = node;
        } else if (header) {
            node = new QTreeWidgetItem(header);
        } else {
            node = new QTreeWidgetItem(tree);
        }
        node->setText(0, entry.descricao);
        node->setData(0, Qt::UserRole, QPoint(entry.menu, entry.item));
    }
}

} // namespace tarvo::ui
