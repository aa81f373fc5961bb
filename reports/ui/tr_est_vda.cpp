/*
 * Lets the user filter sales by seller, class, movement type and period, then previews the
 * statistics arranged by activity or product. The constructor builds the fields, FormShow fills
 * their lists, and printing reads the choices back: imprime takes codes out of the chosen items'
 * texts with CodigoItem, so the lists have to be filled first. TfrmRelatorioVendas supplies the
 * body and the period fields. A refused filter or an empty result ends in a message and a false
 * return.
 */
#include "reports/ui/tr_est_vda.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/seller_statistics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TR_est_vda::TR_est_vda(QWidget *parent)
    : TR_est_vda(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TR_est_vda::TR_est_vda(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"R_est_vda"_s, Caption(), u"UR_est_vda"_s, parent)
{
    auto *form = new QFormLayout(body());
    // Makes a check box whose list stays hidden until it is ticked. The two pointers are taken by
    // reference so that the members themselves are set; the slot copies the list pointer, as it
    // runs long after this call.
    const auto escolhaComLista = [this, form](QCheckBox *&marca, QComboBox *&lista,
                                              const QString &nome, const QString &texto) {
        marca = new QCheckBox(texto, body());
        marca->setObjectName(u"cb"_s + nome);
        lista = new QComboBox(body());
        lista->setObjectName(u"lcb"_s + nome);
        lista->hide();
        form->addRow(marca, lista);
        connect(marca, &QCheckBox::toggled, this, [lista](bool on) {
            lista->setVisible(on);
            if (on)
                lista->setFocus();
        });
    };
    escolhaComLista(cbvend, lcbvend, u"vend"_s, u"Selec. Vendedor"_s);
    escolhaComLista(cbclasse, lcbclasse, u"classe"_s, u"Selec. classe"_s);
    cbbTipoMovto = new QComboBox(body());
    cbbTipoMovto->setObjectName(u"cbbTipoMovto"_s);
    form->addRow(u"Tipo de Movimento"_s, cbbTipoMovto);
    auto *ordem = new QGroupBox(u"Ordenação"_s, body());
    ordem->setObjectName(u"wwrdgTipo"_s);
    auto *linha = new QHBoxLayout(ordem);
    rbAtividade = new QRadioButton(u"Por Atividade"_s, ordem);
    rbAtividade->setObjectName(u"rbAtividade"_s);
    rbProduto = new QRadioButton(u"Por Produto"_s, ordem);
    rbProduto->setObjectName(u"rbProduto"_s);
    rbAtividade->setChecked(true);
    linha->addWidget(rbAtividade);
    linha->addWidget(rbProduto);
    form->addRow(ordem);
    // The base constructor has already made grpPeriodo; here it is just placed.
    form->addRow(grpPeriodo);
}

QString TR_est_vda::Caption()
{
    return u":: Estatistica de Venda p/ Vendedor ::"_s;
}

void TR_est_vda::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboVendedores(db_, scope, false, lcbvend);
    PreencheComboClasses(db_, scope, false, lcbclasse);
    // Starting with nothing chosen gives an empty text, so a box ticked without picking an entry
    // is caught by imprime.
    lcbvend->setCurrentIndex(-1);
    lcbclasse->setCurrentIndex(-1);
    app::TiposMovimentoFiltro vendas;
    vendas.tipo = u"S"_s;
    vendas.ativo = u"S"_s;
    vendas.habVenda = u"S"_s;
    PreencheComboTiposMovimento(db_, scope, vendas, true, true, cbbTipoMovto);
    cbbTipoMovto->setCurrentIndex(cbbTipoMovto->count() > 0 ? 0 : -1);
}

bool TR_est_vda::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TR_est_vda::imprime()
{
    for (const auto &[marca, lista, mensagem] :
         {std::tuple{cbvend, lcbvend, u"Informe o vendedor"_s},
          std::tuple{cbclasse, lcbclasse, u"Informe a classe"_s}}) {
        if (marca->isChecked() && lista->currentText().trimmed().isEmpty()) {
            MensagemSistema(mensagem, u"I"_s);
            lista->setFocus();
            lista->showPopup();
            return false;
        }
    }
    // Qualified, so the base step runs; a plain call would come back to this class's override and
    // recurse through imprime.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    ParametrosEstatisticaVendas p;
    p.COD_EMP = db::currentCompany();
    // COD_VEND and COD_CLASSE are left unset when their box is not ticked, even if an entry is
    // still chosen in the hidden list.
    if (cbvend->isChecked())
        p.COD_VEND = CodigoItem(lcbvend->currentText());
    if (cbclasse->isChecked())
        p.COD_CLASSE = CodigoItem(lcbclasse->currentText());
    // Index -1 means an empty list or no choice and gives 0, so CodigoItem is not handed an empty
    // text.
    p.TIPO_MOVTO = cbbTipoMovto->currentIndex() < 0 ? 0 : CodigoItem(cbbTipoMovto->currentText());
    p.dtIni = wwdtpIni->date();
    p.dtFim = wwdtpFim->date();
    p.ordem = rbProduto->isChecked() ? OrdenacaoEstatistica::PorProduto
                                     : OrdenacaoEstatistica::PorAtividade;
    const std::optional<DadosEstatisticaVendas> dados = ConsultaEstatisticaVendas(db_, p);
    // An empty optional is the query's answer for no data; dereferencing it further down relies on
    // this return.
    if (!dados) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    const CabecalhoEstatistica cab{empresa.tradeName, p.dtIni, p.dtFim, p.COD_VEND.has_value()};
    report::ShowPreview(DesenhaEstatisticaVendas(p.ordem, *dados, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
