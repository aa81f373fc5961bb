/*
 * Fills a menu window with a tree of report folders and reports when it is constructed, for the
 * signed-in user and the current company. Each item carries a flag that tells a report from a
 * folder, and dispatch reads that flag when an item is chosen. The tree is not rebuilt later by
 * this code.
 */
#include "admin/ui/frm_mnu_morvic_rel.h"

#include "admin/gerador_relatorios.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QStyle>
#include <QTreeWidget>

namespace tarvo::admin::ui {

namespace {

constexpr int kRelatorio = Qt::UserRole;

// Builds the item and, by recursion, everything below it. Children belong to their parent item,
// but the returned top item has no owner until the caller adds it to a tree.
QTreeWidgetItem *no(const NoGeradorRelatorios &n, QStyle *estilo)
{
    auto *item = new QTreeWidgetItem(QStringList{n.texto});
    item->setData(0, kRelatorio, n.relatorio);
    item->setIcon(0, estilo->standardIcon(n.relatorio ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    for (const NoGeradorRelatorios &f : n.filhos)
        item->addChild(no(f, estilo));
    return item;
}

} // namespace

TfrmMnuMorvicRel::TfrmMnuMorvicRel(QWidget *parent)
    : TfrmMnuMorvicRel(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmMnuMorvicRel::TfrmMnuMorvicRel(db::Database &db, QWidget *parent)
    : RoutineMenuWindow(QStringLiteral("TfrmMnuMorvicRel"), Caption(), QString(), QSize(425, 380),
                        parent),
      db_(db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    for (const NoGeradorRelatorios &n :
         ArvoreGeradorRelatorios(db_, db::currentCompany(), usuario.userCode))
        menu()->addTopLevelItem(no(n, style()));
}

QString TfrmMnuMorvicRel::Caption()
{
    return QStringLiteral(":: Gerador de Relatórios ::");
}

void TfrmMnuMorvicRel::dispatch(QTreeWidgetItem *node)
{
    // Folders and a null node end here silently; a report goes on to the message.
    if (!node || !node->data(0, kRelatorio).toBool())
        return;
    MensagemSistema(QStringLiteral("Erro: O explorador de relatórios não está disponível."),
                    QStringLiteral("E"));
}

} // namespace tarvo::admin::ui
