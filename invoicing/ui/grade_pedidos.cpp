/*
 * Reads the session's user afresh on each call and builds bare, read-only order grids that the
 * caller has to fill.
 */
#include "invoicing/ui/grade_pedidos.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tarvo::invoicing {

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QString nomeUsuarioAtual()
{
    const db::TRyApplicationContextUserData u = usuarioAtual();
    return u.name.isEmpty() ? u.nickname : u.name;
}

QTableWidget *gradePedidos(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    // Zero rows and one column per title: three titles give a 0 by 3 grid, so rows must be added
    // before any item is set.
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->setWordWrap(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace tarvo::invoicing
