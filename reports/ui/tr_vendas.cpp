/*
 * Gathers the sales filters, checks them and previews the report in one of five layouts.
 * montaFiltros builds the widgets, FormShow fills the lists that depend on company and user, and
 * exibicaoMudou keeps two fields enabled only for the order layout. Printing takes one snapshot
 * through Parametros and uses it for the check, the query and the choice of layout. Refusals come
 * back from ConfereFiltrosVendas with the field to focus.
 */
#include "reports/ui/tr_vendas.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/sales_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStatusBar>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

QRadioButton *escolha(QWidget *parent, QLayout *layout, const QString &nome, const QString &texto)
{
    auto *r = new QRadioButton(texto, parent);
    r->setObjectName(nome);
    layout->addWidget(r);
    return r;
}

} // namespace

TR_vendas::TR_vendas(QWidget *parent) : TR_vendas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_vendas::TR_vendas(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"R_vendas"_s, Caption(), u"UR_vendas"_s, parent)
{
    // The widgets must exist before they can be connected, and the default ticks set in there run
    // no slot.
    montaFiltros();
    // The two boxes exclude each other but may both be off. Unticking the other one emits
    // toggled(false), which its slot ignores, so the pair does not loop.
    connect(ckbAtendInterno, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ckbPDA->setChecked(false);
    });
    connect(ckbPDA, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ckbAtendInterno->setChecked(false);
    });
    // A change of layout emits twice, once from the button going off and once from the one going
    // on. exibicaoMudou works from the current state of rbpedido, so the repeat does no more than
    // set the same state again.
    for (QRadioButton *r : {rbpedido, rbvendedor, rbdata, rbTipoMovto, rbcliente})
        connect(r, &QRadioButton::toggled, this, [this] { exibicaoMudou(); });
}

void TR_vendas::montaFiltros()
{
    auto *form = new QFormLayout(body());
    cbdiv = new QComboBox(body());
    cbdiv->setObjectName(u"cbdiv"_s);
    const auto checks = [this](const QString &nome) {
        auto *c = new TRyCheckCombo(body());
        c->setObjectName(nome);
        c->setDelimiter(u","_s);
        return c;
    };
    cxckhbxVendedor = checks(u"cxckhbxVendedor"_s);
    cxckhbxTipoMovto = checks(u"cxckhbxTipoMovto"_s);
    cxckhbxTipoPessoa = checks(u"cxckhbxTipoPessoa"_s);
    for (const QString &t : {u"TODOS"_s, u"PESSOA FÍSICA"_s, u"PESSOA JURÍDICA"_s,
                             u"SIMPLES NACIONAL"_s, u"ISENTO"_s})
        cxckhbxTipoPessoa->addCheckItem(t, cxckhbxTipoPessoa->itemCount());
    cxckhbxTipoPessoa->setChecked(0, true);
    auto *tipoData = new QGroupBox(u"Tipo de Pesquisa - Data"_s, body());
    tipoData->setObjectName(u"wwrdgTipoData"_s);
    auto *td = new QHBoxLayout(tipoData);
    rbDoPedido = escolha(tipoData, td, u"rbDoPedido"_s, u"Do Pedido"_s);
    rbDaEntrega = escolha(tipoData, td, u"rbDaEntrega"_s, u"Da Entrega"_s);
    rbDoPedido->setChecked(true);
    // A second group box as parent keeps these five buttons from excluding the two date buttons
    // above.
    auto *exibicao = new QGroupBox(u"Tipo de Exibição"_s, body());
    exibicao->setObjectName(u"grpTipoExibicao"_s);
    auto *ex = new QHBoxLayout(exibicao);
    rbpedido = escolha(exibicao, ex, u"rbpedido"_s, u"Pedido"_s);
    rbvendedor = escolha(exibicao, ex, u"rbvendedor"_s, u"Vendedor"_s);
    rbdata = escolha(exibicao, ex, u"rbdata"_s, u"Data (Pedido ou Entrega)"_s);
    rbTipoMovto = escolha(exibicao, ex, u"rbTipoMovto"_s, u"Tipo de Movimento"_s);
    rbcliente = escolha(exibicao, ex, u"rbcliente"_s, u"Cliente"_s);
    rbpedido->setChecked(true);
    ckbAtendInterno = new QCheckBox(u"Atend.Interno"_s, body());
    ckbAtendInterno->setObjectName(u"ckbAtendInterno"_s);
    ckbPDA = new QCheckBox(u"Somente PDA"_s, body());
    ckbPDA->setObjectName(u"ckbPDA"_s);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(ckbAtendInterno);
    marcas->addWidget(ckbPDA);
    marcas->addStretch(1);
    form->addRow(u"Filial"_s, cbdiv);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    form->addRow(u"Tipo de Movimento"_s, cxckhbxTipoMovto);
    form->addRow(u"Clientes do tipo"_s, cxckhbxTipoPessoa);
    form->addRow(tipoData);
    form->addRow(exibicao);
    form->addRow(marcas);
    form->addRow(grpPeriodo);
}

QString TR_vendas::Caption()
{
    return u":: Vendas ::"_s;
}

void TR_vendas::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheComboFiliais(db_, scope, true, cbdiv);
    cbdiv->setCurrentIndex(cbdiv->count() > 0 ? 0 : -1);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    app::TiposMovimentoFiltro saidas;
    saidas.tipo = u"S"_s;
    saidas.ativo = u"S"_s;
    PreencheCheckComboTiposMovimento(db_, scope, saidas, false, true, cxckhbxTipoMovto);
    // Ticks up to two types: with one in the list min gives 1, with none the loop does not run.
    for (int i = 0; i < std::min(2, cxckhbxTipoMovto->itemCount()); ++i)
        cxckhbxTipoMovto->setChecked(i, true);
}

// Not called at startup, since rbpedido is ticked before the connection; both fields begin
// enabled, which matches that default.
void TR_vendas::exibicaoMudou()
{
    // Only the order layout reads these two; they keep their state.
    ckbAtendInterno->setEnabled(rbpedido->isChecked());
    cxckhbxTipoPessoa->setEnabled(rbpedido->isChecked());
}

// Reads the fields into a fresh structure and changes no widget, but it does go to the database
// for the user's display setting.
ParametrosRelVendas TR_vendas::Parametros() const
{
    ParametrosRelVendas p;
    p.COD_EMP = db::currentCompany();
    p.COD_DIV = cbdiv->currentIndex() < 0 ? 0 : CodigoItem(cbdiv->currentText());
    p.vendedores = app::MontaFiltroVendedores(cxckhbxVendedor->text());
    p.tiposMovimento = app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text());
    p.tiposCliente.clear();
    for (int i = 0; i < cxckhbxTipoPessoa->itemCount(); ++i)
        if (cxckhbxTipoPessoa->isChecked(i))
            p.tiposCliente << i;
    p.porEntrega = rbDaEntrega->isChecked();
    // The first ticked button in this order wins, and Pedido is what remains when the other four
    // are off.
    p.exibicao = rbvendedor->isChecked()    ? ExibicaoVendas::Vendedor
                 : rbdata->isChecked()      ? ExibicaoVendas::Data
                 : rbTipoMovto->isChecked() ? ExibicaoVendas::TipoMovimento
                 : rbcliente->isChecked()   ? ExibicaoVendas::Cliente
                                            : ExibicaoVendas::Pedido;
    // The box keeps its tick while disabled, so the layout is tested too; otherwise a stale tick
    // would reach another layout.
    p.atendInterno = p.exibicao == ExibicaoVendas::Pedido && ckbAtendInterno->isChecked();
    p.somentePda = ckbPDA->isChecked();
    p.dtIni = wwdtpIni->date();
    p.dtFim = wwdtpFim->date();
    p.COD_USER = usuarioAtual();
    const app::LookupScope scope = app::lookupScope(db_, p.COD_EMP, p.COD_USER);
    p.HABVISSUPER = scope.habVisSuper;
    // Any non-zero TIPO_EXIBICAO turns razaoSocial on. The values fill the question marks in
    // order, company first.
    p.razaoSocial = db_.scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS"
                               " WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                               {p.COD_EMP, p.COD_USER})
                        .toInt() != 0;
    return p;
}

bool TR_vendas::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TR_vendas::imprime()
{
    const ParametrosRelVendas p = Parametros();
    const RecusaVendas recusa =
        ConfereFiltrosVendas(p, !cxckhbxVendedor->text().trimmed().isEmpty());
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        // The cast on the first branch gives the conditional a common type for unlike widget
        // classes. The movement types are the fallback for any other field.
        QWidget *foco = recusa.campo == CampoVendas::DataFinal    ? static_cast<QWidget *>(wwdtpFim)
                        : recusa.campo == CampoVendas::Vendedor   ? cxckhbxVendedor
                        : recusa.campo == CampoVendas::TipoCliente ? cxckhbxTipoPessoa
                                                                   : cxckhbxTipoMovto;
        foco->setFocus();
        return false;
    }
    // The base step is named in full; the virtual call would return to this class and recurse.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const db::RowSet rows = ConsultaVendas(db_, p);
    // Only the order layout refuses an empty result here; the other four go on to the preview
    // without rows.
    if (p.exibicao == ExibicaoVendas::Pedido && rows.isEmpty()) {
        MensagemSistema(u"Período sem movimento"_s, u"I"_s);
        return false;
    }
    const CabecalhoVendas cab{cbdiv->currentText(), cxckhbxTipoMovto->text(),
                              TextoLista(p.vendedores), p.dtIni, p.dtFim,
                              db::DataHoraServidor(db_), p.atendInterno, p.porEntrega};
    report::ShowPreview(DesenhaVendas(p.exibicao, rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
