#include "stock/ui/frmrptrel_recebimentos.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/entry_reports.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

QButtonGroup *radios(QWidget *owner, QGroupBox *box, const QString &name,
                     const QStringList &captions)
{
    auto *group = new QButtonGroup(owner);
    group->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

} // namespace

TfrmrptrelRecebimentos::TfrmrptrelRecebimentos(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("frmrptrelRecebimentos"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    auto *periodo = new QGroupBox(QStringLiteral("Período"), body());
    wwdtpIni = dateEdit(periodo, QStringLiteral("wwdtpIni"));
    wwdtpFim = dateEdit(periodo, QStringLiteral("wwdtpFim"));
    auto *periodoRow = new QHBoxLayout(periodo);
    periodoRow->addWidget(wwdtpIni);
    periodoRow->addWidget(new QLabel(QStringLiteral("à"), periodo));
    periodoRow->addWidget(wwdtpFim);

    auto *exibicao = new QGroupBox(QStringLiteral("Exibição"), body());
    auto *nome = new QGroupBox(QStringLiteral("Nome"), exibicao);
    auto *data = new QGroupBox(QStringLiteral("Data"), exibicao);
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), exibicao);
    wwrdgTipoNome = radios(this, nome, QStringLiteral("wwrdgTipoNome"),
                           {QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social")});
    wwrdgTipoData = radios(this, data, QStringLiteral("wwrdgTipoData"),
                           {QStringLiteral("Entrada"), QStringLiteral("Emissão")});
    wwrdgOrdem = radios(this, ordem, QStringLiteral("wwrdgOrdem"),
                        {QStringLiteral("Data"), QStringLiteral("Alfabética")});
    auto *exibicaoRow = new QHBoxLayout(exibicao);
    exibicaoRow->addWidget(nome);
    exibicaoRow->addWidget(data);
    exibicaoRow->addWidget(ordem);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(periodo);
    layout->addWidget(exibicao);
    layout->addStretch();
    ui::registraInstanciaUnica(QStringLiteral("TfrmrptrelRecebimentos"), this);
}

TfrmrptrelRecebimentos::~TfrmrptrelRecebimentos()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmrptrelRecebimentos"), this);
}

QString TfrmrptrelRecebimentos::Caption()
{
    return QStringLiteral(":: Relatório de Recebimentos ::");
}

TfrmrptrelRecebimentos *TfrmrptrelRecebimentos::instance()
{
    return ui::instanciaUnica<TfrmrptrelRecebimentos>(QStringLiteral("TfrmrptrelRecebimentos"));
}

void TfrmrptrelRecebimentos::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(QStringLiteral("UR_rptrelRecebimentos"));
    if (event->spontaneous())
        return;
    // Activation of the sub-window, never the focus coming back from a message box.
    if (!hooked_) {
        hooked_ = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this,
                    [this] { ui::guarded([this] { FormActivate(); }); });
    }
    ui::guarded([this] { FormActivate(); });
}

void TfrmrptrelRecebimentos::FormActivate()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
    for (QButtonGroup *group : {wwrdgTipoNome, wwrdgTipoData, wwrdgOrdem})
        group->button(0)->setChecked(true);
}

bool TfrmrptrelRecebimentos::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    // A failing routine reaches the application's error display; the status is cleared anyway.
    ui::guarded([&] {
        const QDate first = wwdtpIni->date();
        const QDate last = wwdtpFim->date();
        if (last < first) {
            MensagemSistema(QStringLiteral("Data inicial maior que a final!"), QStringLiteral("I"));
            wwdtpFim->setFocus();
            return;
        }
        const db::RowSet rows =
            consulta(db_, {.PCOD_EMP = db::currentCompany(),
                           .PCOD_DIV = codigoItemCombo(cbbFilial->currentText()),
                           .PDT_INICIAL = first,
                           .PDT_FINAL = last,
                           .PORDEM = wwrdgOrdem->checkedId(),
                           .PTIPONOME = wwrdgTipoNome->checkedId(),
                           .PTIPODATA = wwrdgTipoData->checkedId()})
                .rows;
        RecebimentosLabels labels;
        labels.filial = cbbFilial->currentText();
        labels.inicial = first;
        labels.final_ = last;
        labels.dataEmissao = wwrdgTipoData->checkedId() == 1;
        labels.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeRecebimentos(rows, labels), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::stock
