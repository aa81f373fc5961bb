/*
 * Asks for one vehicle and a period and previews the report of its records between those dates.
 * The first showing runs FormShow, which fills the vehicle list and sets both dates to today;
 * btnImprimirClick then checks the choices, queries the rows and hands them to the preview. The
 * vehicle is held as list text, from which its code is taken at printing time.
 */
#include "logistics/ui/frm_rel_acomp_veiculo.h"


#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/acompanhamento_veiculo.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmRelAcompVeiculo::TfrmRelAcompVeiculo(QWidget *parent)
    : TfrmRelAcompVeiculo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelAcompVeiculo::TfrmRelAcompVeiculo(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelAcompVeiculo"_s);
    setWindowTitle(u":: Relatório de Acompanhamento de Veículo ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbxVeiculo = new QComboBox(this);
    cbxVeiculo->setObjectName(u"cbxVeiculo"_s);
    cbxVeiculo->setMinimumWidth(320);
    form->addRow(u"Veículo"_s, cbxVeiculo);
    auto *periodo = new QHBoxLayout;
    dtpDe = new QDateEdit(this);
    dtpDe->setObjectName(u"dtpDe"_s);
    dtpAte = new QDateEdit(this);
    dtpAte->setObjectName(u"dtpAte"_s);
    for (QDateEdit *d : {dtpDe, dtpAte}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    periodo->addWidget(dtpDe);
    periodo->addWidget(dtpAte);
    form->addRow(u"Período (De / Até)"_s, periodo);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // The shared help window, as in every routine window.
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    auto *ajuda = new QAction(this);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    // The action sits in no menu or button, so it must be added to the window for F1 to work.
    addAction(ajuda);
    connect(ajuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// FormShow runs on the first showing only; a later one keeps the vehicle and dates chosen.
void TfrmRelAcompVeiculo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

// A plain QWidget does not close on Escape as a dialog does; other keys go to the base class.
void TfrmRelAcompVeiculo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmRelAcompVeiculo::FormShow()
{
    cbxVeiculo->clear();
    const QStringList itens = ItensVeiculosAcompanhamento(db_, db::currentCompany());
    dtpDe->setDate(QDate::currentDate());
    dtpAte->setDate(QDate::currentDate());
    // Without vehicles the list stays empty with index -1, so btnImprimirClick refuses as well.
    if (itens.isEmpty()) {
        MensagemSistema(u"Não há Veículos cadastrados"_s, u"I"_s);
        return;
    }
    cbxVeiculo->addItems(itens);
    // Adding items to an empty combo box selects the first one. Setting -1 undoes that, so the
    // user has to choose and btnImprimirClick can detect that no vehicle was chosen.
    cbxVeiculo->setCurrentIndex(-1);
}

void TfrmRelAcompVeiculo::btnImprimirClick()
{
    if (cbxVeiculo->currentIndex() < 0) {
        MensagemSistema(u"Informe o veículo"_s, u"I"_s);
        return;
    }
    // Both ends may be the same day: from the 10th to the 10th passes, from the 10th to the 9th is
    // refused and the focus goes to the final date.
    if (dtpAte->date() < dtpDe->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpAte->setFocus();
        return;
    }
    // The same text gives the code for the query and the vehicle's description for the report.
    const QString item = cbxVeiculo->currentText();
    const db::RowSet linhas = ConsultaAcompanhamentoVeiculo(
        db_, db::currentCompany(), CodigoVeiculoDoItem(item), dtpDe->date(), dtpAte->date());
    if (linhas.isEmpty()) {
        MensagemSistema(u"Perído sem ocorrências para o veículo selecionado."_s, u"I"_s);
        return;
    }
    report::ShowPreview(RelatorioAcompanhamentoVeiculo(linhas, item, dtpDe->date(), dtpAte->date(),
                                                       db::DataHoraServidor(db_)),
                        windowTitle(), this);
}

} // namespace tarvo::logistics
