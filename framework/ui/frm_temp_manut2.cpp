/*
 * Adds a date period and a second search action to the register window template. Triggering the
 * action checks the period and, if it passes, calls PesquisaParametros, which a descendant
 * overrides. The check applies only while neither date field is hidden, so hiding one of them
 * switches it off.
 */
#include "framework/ui/frm_temp_manut2.h"

#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo::ui {

TfrmTempManut2::TfrmTempManut2(QWidget *parent) : TfrmTempManut(parent)
{
    // Ctrl+L is the parameter search here; the plain search keeps its button only.
    actPesquisar->setShortcut(QKeySequence());
    actPesqParam = new QAction(QStringLiteral("Pesquisar"), this);
    actPesqParam->setObjectName(QStringLiteral("actPesqParam"));
    actPesqParam->setToolTip(QStringLiteral("Pesquisar"));
    actPesqParam->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // Limits the key to focus inside this window, so several open windows can each own Ctrl+L
    // without ambiguity. The addAction below is needed too: being the action's parent does not
    // activate its shortcut.
    actPesqParam->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actPesqParam);
    connect(actPesqParam, &QAction::triggered, this,
            [this] { guardedCall([this] { actPesqParamExecute(); }); });

    pnlParametros = new QWidget(tbsPesquisa);
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    auto *row = new QHBoxLayout(pnlParametros);
    row->setContentsMargins(0, 0, 0, 0);
    auto *period = new QGridLayout;
    lblDtIni = new QLabel(QStringLiteral("Data Inicial"), pnlParametros);
    lblDtIni->setObjectName(QStringLiteral("lblDtIni"));
    lblDtFim = new QLabel(QStringLiteral("Data Final"), pnlParametros);
    lblDtFim->setObjectName(QStringLiteral("lblDtFim"));
    mskDtIni = criaEditData(pnlParametros, QStringLiteral("mskDtIni"));
    mskDtFim = criaEditData(pnlParametros, QStringLiteral("mskDtFim"));
    period->addWidget(lblDtIni, 0, 0);
    period->addWidget(lblDtFim, 0, 1);
    period->addWidget(mskDtIni, 1, 0);
    period->addWidget(mskDtFim, 1, 1);
    row->addLayout(period);
    row->addStretch(1);
    // Never shown: it is a flag that actPesqParamExecute reads at each search.
    ckbSYSPerObrigatorio = new QCheckBox(QStringLiteral("[SYS] Período Obrigatório"), this);
    ckbSYSPerObrigatorio->setObjectName(QStringLiteral("ckbSYSPerObrigatorio"));
    ckbSYSPerObrigatorio->hide();
    // Index 0 puts the panel above what the list page already holds.
    if (auto *list = qobject_cast<QVBoxLayout *>(tbsPesquisa->layout()))
        list->insertWidget(0, pnlParametros);
}

bool TfrmTempManut2::actPesqParamExecute()
{
    // "Visible" as the window sets it, whether or not the window is on screen yet.
    if (!mskDtIni->isHidden() && !mskDtFim->isHidden()) {
        const QString required =
            ckbSYSPerObrigatorio->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        // A refused period returns before PesquisaParametros, so the grid's records are not
        // searched again.
        if (!ValidaPeriodo(mskDtIni, mskDtFim, required))
            return false;
    }
    PesquisaParametros();
    // True means the search was called, not that it found records.
    return true;
}

} // namespace tarvo::ui
