#include "stock/ui/frmrptrel_prod_set_est.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/entry_reports.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>

namespace tarvo::stock {

QStringList setoresEstoqueCombo(db::Database &db, int company)
{
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE"
                                         " WHERE COD_EMP = ? ORDER BY COD_SET"),
                          {company});
    while (q.next())
        out << QStringLiteral("%1-%2")
                   .arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                   .arg(q.value(1).toString().trimmed());
    return out;
}

TfrmrptrelProdSetEst::TfrmrptrelProdSetEst(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("frmrptrelProdSetEst"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbSetEst = new QComboBox(body());
    cbbSetEst->setObjectName(QStringLiteral("cbbSetEst"));
    auto *form = new QFormLayout(body());
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    form->addRow(QStringLiteral("Setor de Estoque"), cbbSetEst);
    ui::registraInstanciaUnica(QStringLiteral("TfrmrptrelProdSetEst"), this);
}

TfrmrptrelProdSetEst::~TfrmrptrelProdSetEst()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmrptrelProdSetEst"), this);
}

QString TfrmrptrelProdSetEst::Caption()
{
    return QStringLiteral(":: Produtos por Setor de Estoque ::");
}

TfrmrptrelProdSetEst *TfrmrptrelProdSetEst::instance()
{
    return ui::instanciaUnica<TfrmrptrelProdSetEst>(QStringLiteral("TfrmrptrelProdSetEst"));
}

void TfrmrptrelProdSetEst::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(QStringLiteral("UR_frmrptrelProdSetEst"));
    if (event->spontaneous())
        return;
    if (!hooked_) {
        hooked_ = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this,
                    [this] { ui::guarded([this] { FormActivate(); }); });
        ui::guarded([this] { FormShow(); });
    }
    ui::guarded([this] { FormActivate(); });
}

void TfrmrptrelProdSetEst::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
}

void TfrmrptrelProdSetEst::FormActivate()
{
    cbbSetEst->clear();
    cbbSetEst->addItems(setoresEstoqueCombo(db_, db::currentCompany()));
    cbbSetEst->setCurrentIndex(cbbSetEst->count() > 0 ? 0 : -1);
}

bool TfrmrptrelProdSetEst::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    // A failing routine reaches the application's error display; the status is cleared anyway.
    ui::guarded([&] {
        if (cbbSetEst->currentText().trimmed().isEmpty()) {
            MensagemSistema(QStringLiteral("Escolha o Setor de Estoque"), QStringLiteral("I"));
            cbbSetEst->setFocus();
            return;
        }
        const db::RowSet rows = SP_ERP_CONSPRODSETOREST(db_, db::currentCompany(),
                                                        codigoItemCombo(cbbSetEst->currentText()),
                                                        codigoItemCombo(cbbFilial->currentText()))
                                    .rows;
        report::ShowPreview(
            ImprimeProdSetEst(rows, {cbbSetEst->currentText(), QDateTime::currentDateTime()}),
            Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::stock
