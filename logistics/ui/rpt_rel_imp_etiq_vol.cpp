#include "logistics/ui/rpt_rel_imp_etiq_vol.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/etiquetas_volume_pedido.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TrptrelImpEtiqVol::TrptrelImpEtiqVol(QWidget *parent)
    : TrptrelImpEtiqVol(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelImpEtiqVol::TrptrelImpEtiqVol(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelImpEtiqVol"_s);
    setWindowTitle(u":: Etiquetas de Volume ::"_s);
    saida = [](const report::Document &etiqueta, const QString &impressora) {
        report::printDocument(etiqueta, impressora);
    };
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Digits only: a typed letter never reaches the order lookup.
    const auto digitos = [this](const QString &nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
        e->setMaximumWidth(140);
        return e;
    };
    edtPedido = digitos(u"edtPedido"_s);
    edtVolumes = digitos(u"edtVolumes"_s);
    cbxFuncionario = new QComboBox(this);
    cbxFuncionario->setObjectName(u"cbxFuncionario"_s);
    cbxFuncionario->setMinimumWidth(300);
    form->addRow(u"Nº Pedido"_s, edtPedido);
    form->addRow(u"Volumes"_s, edtVolumes);
    form->addRow(u"Funcionário de Separação"_s, cbxFuncionario);
    layout->addLayout(form);

    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    actImprimir->setShortcut(QKeySequence(u"Ctrl+I"_s));
    actImprimir->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actImprimir);
    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    layout->addStretch(1);

    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(btnImprimir, &QPushButton::clicked, actImprimir, &QAction::trigger);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TrptrelImpEtiqVol::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const int empresa = db::currentCompany();
        PreencheComboFuncionariosSeparacao(db_, app::lookupScope(db_, empresa, user.userCode),
                                           false, cbxFuncionario);
        if (cbxFuncionario->count() > 0)
            cbxFuncionario->setCurrentIndex(0);
    });
    edtPedido->setFocus();
}

void TrptrelImpEtiqVol::actImprimirExecute()
{
    const ResultadoEtiquetaVolume r = ImprimeEtiquetasVolumeDigitadas(
        db_, {edtPedido->text(), edtVolumes->text(), cbxFuncionario->currentText()}, saida);
    for (const MensagemEtiquetaVolume &m : r.mensagens)
        MensagemSistema(m.texto, m.tipo);
    if (r.foco == CampoEtiquetaVolume::Pedido)
        edtPedido->setFocus();
    else if (r.foco == CampoEtiquetaVolume::Volumes)
        edtVolumes->setFocus();
}

} // namespace tarvo::logistics
