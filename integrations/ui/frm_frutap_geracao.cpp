/*
 * Builds the Frutap export screen and runs the export for the chosen branch, period and movement
 * types. Choosing a branch reads its parameters into parametros_, which then fills the dates and
 * ticks and also decides whether generating is allowed at all. Generating copies the editors into
 * a filter, has it checked, and hands it to GeraArquivoFrutap, whose outcome becomes a message.
 * The constructor ends by running the branch change itself, so parametros_ is loaded before the
 * user can press "Gerar".
 */
#include "integrations/ui/frm_frutap_geracao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

TfrmFrutapGeracao::TfrmFrutapGeracao(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmFrutapGeracao"_s);
    setWindowTitle(u"Integração Frutap - Geração"_s);
    actGerarArquivo = new QAction(u"Gerar"_s, this);
    actGerarArquivo->setObjectName(u"actGerarArquivo"_s);
    actGerarArquivo->setShortcut(QKeySequence(u"Ctrl+G"_s));
    actGerarArquivo->setToolTip(u"Gerar arquivo"_s);
    addAction(actGerarArquivo);
    tlbButton->addAction(actGerarArquivo);
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setMaximumWidth(160);
    tlbButton->addWidget(pgbProgresso);
    connect(actGerarArquivo, &QAction::triggered, this, [this] { actGerarArquivoExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *f = new QFormLayout();
    cbxFilial = new QComboBox(body());
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumContentsLength(34);
    f->addRow(u"Filial"_s, cbxFilial);
    layout->addLayout(f);
    auto *per = new QGroupBox(u"Período"_s, body());
    auto *hp = new QHBoxLayout(per);
    dtpInicial = new QDateEdit(QDate::currentDate(), per);
    dtpFinal = new QDateEdit(QDate::currentDate(), per);
    for (QDateEdit *d : {dtpInicial, dtpFinal}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    hp->addWidget(new QLabel(u"Data Inicial"_s, per));
    hp->addWidget(dtpInicial);
    hp->addWidget(new QLabel(u"Data Final"_s, per));
    hp->addWidget(dtpFinal);
    hp->addStretch();
    layout->addWidget(per);
    auto *ft = new QFormLayout();
    cbxTipoMovimento = new TRyCheckCombo(body());
    cbxTipoMovimento->setObjectName(u"cbxTipoMovimento"_s);
    cbxTipoMovimento->setMinimumContentsLength(34);
    ft->addRow(u"Tipo de Movimento da Venda"_s, cbxTipoMovimento);
    layout->addLayout(ft);
    layout->addStretch();

    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa, user.userCode), false, cbxFilial);
    cbxTipoMovimento->addCheckItem(u"000-TODOS"_s, 0);
    QSqlQuery q = db_.exec(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"
                           " AND TIPO = 'S' ORDER BY COD_TIPO_OP"_s,
                           {empresa});
    while (q.next())
        cbxTipoMovimento->addCheckItem(
            q.value(0).toString() + u"-"_s + q.value(1).toString().trimmed(), q.value(0).toInt());
    // The index is set before the signal is connected, so filling the combo does not load
    // parameters; the single call at the end does. With no branches the index is -1 and the branch
    // code is read as 0.
    cbxFilial->setCurrentIndex(cbxFilial->count() > 0 ? 0 : -1);
    connect(cbxFilial, &QComboBox::currentIndexChanged, this, [this] { cbxFilialChange(); });
    resize(480, 300);
    cbxFilialChange();
}

// Replaces the period and the ticks with the new branch's defaults, so whatever the user had set
// for the previous branch is lost. With QTD_DIAS_PERIODO at 30, 31 March gives 1 March to 31
// March.
void TfrmFrutapGeracao::cbxFilialChange()
{
    parametros_ = LeParametrosFrutap(db_, db::currentCompany(), cbxFilial->currentData().toInt());
    const QDate hoje = QDate::currentDate();
    dtpInicial->setDate(hoje.addDays(-parametros_.QTD_DIAS_PERIODO));
    dtpFinal->setDate(hoje);
    // Each item is set or cleared, so no tick survives from the former branch. A default code that
    // is not in the combo is simply ignored.
    for (int i = 0; i < cbxTipoMovimento->itemCount(); ++i)
        cbxTipoMovimento->setChecked(
            i, parametros_.TIPOS_MOVTO_PADRAO.contains(cbxTipoMovimento->itemData(i).toInt()));
    // The constructor also comes through here while the form is still hidden; the isVisible test
    // keeps the message from appearing before the screen does.
    if (!parametros_.encontrado && cbxFilial->count() > 0 && isVisible())
        MensagemSistema(u"A filial %1 não possui parâmetros cadastrados para Integração Frutap."
                        "\r\n\r\nNão é possível gerar o arquivo sem a parametrização."_s
                            .arg(cbxFilial->currentText()),
                        u"I"_s);
}

void TfrmFrutapGeracao::actGerarArquivoExecute()
{
    // Relies on the parameters read at the last branch change; they are not read again here.
    if (!parametros_.encontrado) {
        MensagemSistema(u"A filial %1 não possui parâmetros cadastrados para Integração Frutap."
                        "\r\n\r\nNão é possível gerar o arquivo sem a parametrização."_s
                            .arg(cbxFilial->currentText()),
                        u"I"_s);
        return;
    }
    // The values are positional and must follow the field order of FiltrosFrutap. The ticked types
    // are added by the loop below.
    FiltrosFrutap f{db::currentCompany(), cbxFilial->currentData().toInt(), {},
                    dtpInicial->date(), dtpFinal->date(), QDate::currentDate()};
    for (const QVariant &d : cbxTipoMovimento->checkedData())
        f.tipos << d.toInt();
    const QString problemas = ConfereFiltrosFrutap(db_, f);
    if (!problemas.isEmpty()) {
        MensagemSistema(problemas, u"E"_s);
        return;
    }
    // The form takes no input while the export runs. It is enabled again before the outcome is
    // examined, so the early return on failure does not leave it locked.
    setEnabled(false);
    db::TRyFileExporterValidate r;
    const jobs::JobOutcome fim = GeraArquivoFrutap(db_, f, QDateTime::currentDateTime(), r);
    setEnabled(true);
    pgbProgresso->setValue(0);
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    // An outcome that neither failed nor concluded shows nothing. A run that found no data is
    // reported with "I" like a success, even when r.success is false.
    if (fim.concluido())
        MensagemSistema(r.message, r.success || r.noData ? u"I"_s : u"E"_s);
}

} // namespace tarvo::integrations
