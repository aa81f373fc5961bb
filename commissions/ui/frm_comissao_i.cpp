/*
 * Builds one filter window in three variants, then turns its fields into a filter, a query and a
 * printed list. The variant fixed at construction decides which widgets exist, and the widgets a
 * variant lacks stay null, which is what the later methods test. Showing the window fills the
 * combos and dates; printing validates the filter, runs the query, optionally settles the listed
 * orders and opens the preview. Settling changes the database, so it comes after validation and
 * before the list is rendered.
 */
#include "commissions/ui/frm_comissao_i.h"

#include "commissions/comissao_liquidacao.h"
#include "commissions/relatorio_comissao_iii.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// The layout is created without a parent; the form row it is added to takes ownership of it.
QHBoxLayout *periodo(QDateEdit *de, QDateEdit *ate)
{
    auto *l = new QHBoxLayout;
    l->addWidget(de);
    l->addWidget(ate);
    l->addStretch();
    return l;
}

} // namespace

TR_comissao::TR_comissao(VarianteComissaoI variante, QWidget *parent)
    : TR_comissao(db::TRyApplicationContext::ADOConnection(), variante, parent)
{
}

// Only a reference to db is kept, so the connection must outlive the window. Closing deletes the
// object, which is why the instance is registered here and withdrawn in the destructor under the
// same Classe key.
TR_comissao::TR_comissao(db::Database &db, VarianteComissaoI variante, QWidget *parent)
    : TfrmTempRel(parent), db_(db), variante_(variante)
{
    setObjectName(Classe(variante));
    setWindowTitle(Caption(variante));
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(Classe(variante_), this);
}

TR_comissao::~TR_comissao()
{
    tarvo::ui::retiraInstanciaUnica(Classe(variante_), this);
}

// Gives the object name and also the single-instance key, so each variant needs its own text: two
// variants sharing one would count as the same window. ComissaoII leaves the switch and takes the
// final return, so every path yields a value.
QString TR_comissao::Classe(VarianteComissaoI variante)
{
    switch (variante) {
    case VarianteComissaoI::Liquidacao:
        return u"TR_comissao"_s;
    case VarianteComissaoI::Faturamento:
        return u"TfrmComissaoFaturamento"_s;
    case VarianteComissaoI::ComissaoII:
        break;
    }
    return u"TfrmRelComissaoII"_s;
}

QString TR_comissao::Caption(VarianteComissaoI variante)
{
    switch (variante) {
    case VarianteComissaoI::Liquidacao:
        return u":: Comissão I (Liquidação) ::"_s;
    case VarianteComissaoI::Faturamento:
        return u":: Comissão sobre o faturamento ::"_s;
    case VarianteComissaoI::ComissaoII:
        break;
    }
    return u":: Com.II (Faturamento/Liquidação) ::"_s;
}

// Hides the date fields inherited from the base form and builds its own. The object names matter
// beyond styling, because actImprimirExecute finds the field to focus by name.
void TR_comissao::monta()
{
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(28);
    dtpDe = novaData(body(), u"dtpDe"_s);
    dtpAte = novaData(body(), u"dtpAte"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(variante_ == VarianteComissaoI::ComissaoII ? u"Período de Liquidação"_s
                                                            : u"Período"_s,
                 periodo(dtpDe, dtpAte));
    if (variante_ == VarianteComissaoI::ComissaoII) {
        dtpVendaDe = novaData(body(), u"dtpVendaDe"_s);
        dtpVendaAte = novaData(body(), u"dtpVendaAte"_s);
        form->addRow(u"Período de Venda"_s, periodo(dtpVendaDe, dtpVendaAte));
    }
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    if (variante_ == VarianteComissaoI::Faturamento) {
        auto *box = new QGroupBox(u"Filtrar por Fabricante"_s, body());
        box->setObjectName(u"rgFabricante"_s);
        rgFabricante = new QButtonGroup(box);
        auto *l = new QHBoxLayout(box);
        // The button ids carry the meaning: 0 is "Sim" and 1 is "Não". The visibility handler
        // below and the filter in actImprimirExecute both compare with 0.
        for (int i = 0; i < 2; ++i) {
            auto *b = new QRadioButton(i == 0 ? u"Sim"_s : u"Não"_s, box);
            rgFabricante->addButton(b, i);
            l->addWidget(b);
        }
        rgFabricante->button(1)->setChecked(true);
        cbbFabricante = new QComboBox(box);
        cbbFabricante->setObjectName(u"cbbFabricante"_s);
        cbbFabricante->setMinimumContentsLength(24);
        cbbFabricante->setVisible(false);
        l->addWidget(cbbFabricante, 1);
        layout->addWidget(box);
        connect(rgFabricante, &QButtonGroup::idClicked, this,
                [this](int id) { cbbFabricante->setVisible(id == 0); });
    }
    ckbBaixa = new QCheckBox(u"Baixa relatório"_s, body());
    ckbBaixa->setObjectName(u"ckbBaixa"_s);
    layout->addWidget(ckbBaixa);
    layout->addStretch();
}

// There is no first-show flag, so each show requested by the program runs FormShow again and
// resets the fields. Spontaneous events, such as the window system restoring a minimized window,
// leave what the user chose.
void TR_comissao::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        tarvo::ui::guarded([this] { FormShow(); });
}

void TR_comissao::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), user.userCode);
    PreencheComboVendedoresAtivos(db_, scope, false, cbbVendedor);
    // Index -1 leaves no seller preselected, so printing without a choice yields seller 0 in the
    // filter.
    cbbVendedor->setCurrentIndex(-1);
    if (cbbFabricante) {
        PreencheComboFabricantes(db_, scope, false, cbbFabricante);
        cbbFabricante->setCurrentIndex(-1);
    }
    const QDate hoje = db::DataServidor(db_).date();
    // The two sale dates exist only for ComissaoII and are null otherwise, hence the test inside
    // the loop.
    for (QDateEdit *d : {dtpDe, dtpAte, dtpVendaDe, dtpVendaAte})
        if (d)
            d->setDate(hoje);
}

// Returns false only when the filter is refused; an empty result still goes to the preview and
// returns true.
bool TR_comissao::actImprimirExecute()
{
    FiltroComissaoI f;
    f.variante = variante_;
    f.company = db::currentCompany();
    f.vendedor = cbbVendedor->currentIndex() >= 0 ? cbbVendedor->currentData().toInt() : 0;
    f.de = dtpDe->date();
    f.ate = dtpAte->date();
    // monta creates both sale date fields together, so testing one covers the other.
    if (dtpVendaDe) {
        f.vendaDe = dtpVendaDe->date();
        f.vendaAte = dtpVendaAte->date();
    }
    // rgFabricante is null outside the invoicing variant, so the null test has to come first. With
    // "Não" checked, a manufacturer left selected in the hidden combo is ignored.
    const bool porFabricante = rgFabricante && rgFabricante->checkedId() == 0;
    if (porFabricante)
        f.fabricante = cbbFabricante->currentIndex() >= 0 ? cbbFabricante->currentData().toInt()
                                                          : 0;
    f.soEmAberto = ckbBaixa->isChecked();
    // The second argument tells the validation whether a manufacturer was really picked, which
    // f.fabricante alone shows only as zero or not. The refusal's campo is matched against widget
    // object names to place the focus.
    if (const auto recusa =
            ValidaComissaoI(f, porFabricante && cbbFabricante->currentIndex() >= 0)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        if (QWidget *w = findChild<QWidget *>(recusa->campo))
            w->setFocus();
        return false;
    }
    db::RowSet rows = ConsultaComissaoI(db_, f);
    ImpressaoComissaoI p;
    p.empresa = EmpresaCidadeRecibo(db_, f.company).first;
    // Keeps everything after the first hyphen: a text such as "12 - Ana-Lia" gives "Ana-Lia".
    p.vendedor = cbbVendedor->currentText().section(u'-', 1).trimmed();
    p.rotuloComissao = RotuloComissaoI(db_);
    if (f.soEmAberto && !rows.isEmpty()) {
        // The listed orders still open, settled with the server's date; the list shows those.
        const QList<int> quitados =
            QuitaComissoesListadas(db_, f.company, RelatorioComissao::III, PedidosListados(rows));
        // Column 0 of each row is compared with the order numbers just settled. If the rows hold
        // 101, 102 and 103 and the call returns 101 and 103, the row of 102 is dropped; an order
        // with several rows keeps them all. The printed list thus matches what this run settled,
        // and it is empty if nothing was.
        const QSet<int> marcados(quitados.begin(), quitados.end());
        QList<QVariantList> ficam;
        for (const QVariantList &r : std::as_const(rows.rows))
            if (marcados.contains(r[0].toInt()))
                ficam << r;
        rows.rows = ficam;
        p.baixadoEm = db::DataServidor(db_).date();
    }
    report::ShowPreview(ImprimeComissaoI(rows, f, p), windowTitle(), this);
    return true;
}

} // namespace tarvo::commissions::ui
