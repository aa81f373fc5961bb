#include "payables/ui/frm_vb_rel_ext.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "payables/verba_comercial.h"
#include "payables/verba_relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

report::Document MontaRelatorioExtratoVerba(const ExtratoVerbaImpresso &e, const QString &conta,
                                            const QString &periodo, const QDateTime &emissao)
{
    TRelatorioModelo r;
    r.titulo = e.titulo;
    QStringList linha2{e.vendedor, u"Saldo Anterior: "_s + e.saldoAnterior};
    if (!conta.isEmpty())
        linha2 << u"Conta: "_s + conta << periodo;
    r.titulo2 = linha2.join(u"    "_s);
    r.emissao = emissao;
    r.colunas = e.colunas;
    r.linhas = e.linhas;
    QStringList atual(e.colunas.size());
    atual[0] = u"Saldo Atual:"_s;
    atual[e.colunas.size() - 1] = e.saldoAtual;
    r.linhas << atual;
    return MontaRelatorioModelo(r);
}

TfrmVbRelExt::TfrmVbRelExt(db::Database &db, QWidget *parent) : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"TfrmVbRelExt"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *criterios = new QWidget(body());
    criterios->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(criterios, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(criterios);
    dblckPesqVendedor = new QComboBox(criterios);
    dblckPesqVendedor->setObjectName(u"dblckPesqVendedor"_s);
    dblckPesqVendedor->setMinimumWidth(280);
    form->addRow(u"Vendedor:"_s, dblckPesqVendedor);
    cbbContaVerba = new QComboBox(criterios);
    cbbContaVerba->setObjectName(u"cbbContaVerba"_s);
    cbbContaVerba->addItems({u"TODAS"_s, u"V - VERBA"_s, u"E - EMPRESA"_s, u"I - INADIMPLÊNCIA"_s,
                             u"R - REPRESENTANTE"_s});
    form->addRow(u"Conta:"_s, cbbContaVerba);
    auto *extrato = new QGroupBox(u"Extrato"_s, criterios);
    extrato->setObjectName(u"rgExtrato"_s);
    auto *tipos = new QHBoxLayout(extrato);
    rbSin = new QRadioButton(u"Sintético"_s, extrato);
    rbSin->setObjectName(u"rbSin"_s);
    rbAna = new QRadioButton(u"Analítico"_s, extrato);
    rbAna->setObjectName(u"rbAna"_s);
    rbSin->setChecked(true);
    tipos->addWidget(rbSin);
    tipos->addWidget(rbAna);
    form->addRow(extrato);
}

QString TfrmVbRelExt::Caption()
{
    return u":: Relatório Extrato :: "_s;
}

void TfrmVbRelExt::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
}

void TfrmVbRelExt::FormShow()
{
    porConta_ = LeParametrosVerba(db_, db::currentCompany()).TIPO_COMP_VERBA == 1;
    cbbContaVerba->setEnabled(porConta_);
    mskDtIni->setEnabled(porConta_);
    mskDtFim->setEnabled(porConta_);
    ckbSYSPerObrigatorio->setChecked(porConta_);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    dblckPesqVendedor->clear();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    for (const app::LookupItem &item : app::ComboVendedoresAtivos(db_, scope, false))
        dblckPesqVendedor->addItem(item.text, item.code);
    if (dblckPesqVendedor->count() == 0)
        MensagemSistema(u"Não foi encontrado nenhum vendedor para o filtro!"_s, u"I"_s);
    dblckPesqVendedor->setCurrentIndex(dblckPesqVendedor->count() > 0 ? 0 : -1);
}

bool TfrmVbRelExt::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    try {
        FiltroRelatorioVerba f;
        f.vendedor = dblckPesqVendedor->currentData().toInt();
        f.nomeVendedor = dblckPesqVendedor->currentText().section(QLatin1Char('-'), 1).trimmed();
        f.porConta = porConta_;
        f.textoConta = cbbContaVerba->currentText();
        f.inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
        f.fim = lerDataBR(mskDtFim->text()).value_or(QDate());
        const int company = db::currentCompany();
        const ExtratoVerbaImpresso e = rbAna->isChecked()
                                           ? MontaExtratoAnaliticoVerba(db_, company, f)
                                           : MontaExtratoSinteticoVerba(db_, company, f);
        const QString periodo = u"Período: "_s + mskDtIni->text() + u" até "_s + mskDtFim->text();
        stbPainel0->clear();
        report::ShowPreview(MontaRelatorioExtratoVerba(e, porConta_ ? f.textoConta : QString(),
                                                       periodo, db_.serverDateTime()),
                            Caption(), this);
    } catch (const std::exception &e) {
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), u"E"_s);
        return false;
    }
    return true;
}

} // namespace tarvo::payables
