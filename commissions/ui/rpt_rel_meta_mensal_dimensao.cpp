/*
 * Runs the monthly goal report of sellers against one dimension: maker, class or product. The
 * TipoMetaVenda given at construction decides which widgets monta() creates, so the fields a type
 * lacks stay null and later code tests for them. actImprimirExecute() checks the period, has
 * parametros() turn the widgets into procedure parameters, runs the procedure that fits the type
 * and keeps the rows in resultado_. Those rows then go either to the print preview or to an
 * analysis grid.
 */
#include "commissions/ui/rpt_rel_meta_mensal_dimensao.h"

#include "commissions/relatorio_meta_mensal.h"
#include "commissions/ui/frm_grid_meta_com.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "pricing/ui/f_tab_prod.h"
#include "stock/ui/stock_windows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Hands the two exclusive buttons back through a and b. Neither starts checked, so monta() has to
// pick a default for each pair; parametros() would otherwise read an untouched pair as 0.
QGroupBox *grupo(QWidget *pai, const QString &titulo, QRadioButton *&a, const QString &ta,
                 QRadioButton *&b, const QString &tb)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    auto *bg = new QButtonGroup(g);
    a = new QRadioButton(ta, g);
    b = new QRadioButton(tb, g);
    for (QRadioButton *r : {a, b}) {
        l->addWidget(r);
        bg->addButton(r);
    }
    return g;
}

// Gives 0 when the combo was never created, has no current row or carries no data. This lets
// parametros() ask for combos the report type lacks: a maker report has no cbbFabricante, so its
// PFABRICANTE is simply 0.
int codigoDe(const QComboBox *c)
{
    return !c || c->currentData().isNull() ? 0 : c->currentData().toInt();
}

} // namespace

// tipo_ is set before the body runs because nomeDimensao() and monta() both depend on it. A class
// report, for example, gets the object name rptrelMetaMensalVendClasse and a title ending in
// "Vendedor X Classe ::".
TrptrelMetaMensalDimensao::TrptrelMetaMensalDimensao(db::Database &db, TipoMetaVenda tipo,
                                                     QWidget *parent)
    : TfrmTempRel(parent), db_(db), tipo_(tipo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"rptrelMetaMensalVend"_s + (tipo == TipoMetaVenda::Fabricante ? u"Fabric"_s
                                               : tipo == TipoMetaVenda::Classe   ? u"Classe"_s
                                                                                 : u"Prod"_s));
    setWindowTitle(u":: Relatório Mensal - Vendedor X %1 ::"_s.arg(nomeDimensao()));
    // The period comes from wwdtpIni and wwdtpFim, so the template's own date fields are hidden;
    // otherwise the user could fill in dates that parametros() does not read.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDtIni, lblDtFim, mskDtIni, mskDtFim})
        if (w)
            w->hide();
    monta();
}

// Supplies the title, the field label, the "por" button and the grid heading, so they stay in
// step. Any type other than maker or class reads as product.
QString TrptrelMetaMensalDimensao::nomeDimensao() const
{
    return tipo_ == TipoMetaVenda::Fabricante ? u"Fabricante"_s
           : tipo_ == TipoMetaVenda::Classe   ? u"Classe"_s
                                              : u"Produto"_s;
}

// Both layouts end with the period on grid row 4. Rows 0 and 1 are common; rows 2 and 3 hold maker
// and product in a product report, and the dimension and merchandise in the others. The combos are
// filled at the end, once they exist.
void TrptrelMetaMensalDimensao::monta()
{
    auto *layout = new QVBoxLayout(body());
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    g->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    g->addWidget(cbbFilial, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Vendedor"_s, body()), 1, 0);
    g->addWidget(cbbVendedor, 1, 1, 1, 3);
    if (tipo_ == TipoMetaVenda::Produto) {
        // Here the maker is an extra filter, sent as PFABRICANTE. In a maker report it is the
        // dimension itself and lives in cbbDimensao, although that widget's object name is also
        // cbbFabricante.
        cbbFabricante = new QComboBox(body());
        cbbFabricante->setObjectName(u"cbbFabricante"_s);
        g->addWidget(new QLabel(u"Fabricante"_s, body()), 2, 0);
        g->addWidget(cbbFabricante, 2, 1, 1, 3);
    }
    // The product comes below its maker; the maker or class in the third row.
    const int linhaDimensao = tipo_ == TipoMetaVenda::Produto ? 3 : 2;
    g->addWidget(new QLabel(nomeDimensao(), body()), linhaDimensao, 0);
    if (tipo_ == TipoMetaVenda::Produto) {
        edtCodProd = new QLineEdit(body());
        edtCodProd->setObjectName(u"edtCodProd"_s);
        // The upper bound keeps the code within an int, which is what parametros() converts it to.
        edtCodProd->setValidator(new QIntValidator(0, 999999999, edtCodProd));
        edtCodProd->setMaximumWidth(90);
        edtDescProd = new QLineEdit(body());
        edtDescProd->setObjectName(u"edtDescProd"_s);
        edtDescProd->setReadOnly(true);
        auto *pesquisa = new QToolButton(body());
        pesquisa->setObjectName(u"btnPesquisaProd"_s);
        pesquisa->setText(u"..."_s);
        pesquisa->setToolTip(u"Pesquisar"_s);
        auto *linha = new QHBoxLayout;
        linha->addWidget(edtCodProd);
        linha->addWidget(pesquisa);
        g->addLayout(linha, linhaDimensao, 1);
        g->addWidget(edtDescProd, linhaDimensao, 2, 1, 2);
        // editingFinished fires on Enter or loss of focus, so the product is looked up once per
        // finished entry and not at each key.
        connect(edtCodProd, &QLineEdit::editingFinished, this, [this] { validaProduto(); });
        connect(pesquisa, &QToolButton::clicked, this, [this] {
            // The product lookup on the chosen branch; the product chosen comes back here.
            auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
            // The lookup is a window of its own that frees itself on close. It takes the branch as
            // it stands at the click; changing cbbFilial afterwards does not reach a lookup
            // already open.
            consulta->setAttribute(Qt::WA_DeleteOnClose);
            consulta->Filial = codigoDe(cbbFilial);
            // With this as the context object, the connection is dropped if the report window is
            // destroyed while the lookup is still open. setText() does not emit editingFinished,
            // so validaProduto() must be called here to load the description.
            connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int cod) {
                edtCodProd->setText(QString::number(cod));
                validaProduto();
            });
            consulta->show();
        });
    } else {
        cbbDimensao = new QComboBox(body());
        cbbDimensao->setObjectName(tipo_ == TipoMetaVenda::Fabricante ? u"cbbFabricante"_s
                                                                      : u"cbbClasse"_s);
        g->addWidget(cbbDimensao, 2, 1, 1, 3);
        cbbMercadoria = new QComboBox(body());
        cbbMercadoria->setObjectName(u"cbbMercadoria"_s);
        g->addWidget(new QLabel(u"Mercadoria"_s, body()), 3, 0);
        g->addWidget(cbbMercadoria, 3, 1, 1, 3);
    }
    // No report type has all five combos, hence the null test.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria, cbbFabricante})
        if (c)
            c->setMinimumWidth(340);
    wwdtpIni = new QDateEdit(body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(body());
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    g->addWidget(new QLabel(u"Período"_s, body()), 4, 0);
    g->addWidget(wwdtpIni, 4, 1);
    g->addWidget(new QLabel(u"à"_s, body()), 4, 2);
    g->addWidget(wwdtpFim, 4, 3);
    g->setColumnStretch(4, 1);
    layout->addLayout(g);
    auto *parametros = new QGroupBox(u"Parâmetros"_s, body());
    auto *p = new QGridLayout(parametros);
    p->addWidget(grupo(parametros, u"Meta em"_s, rdbMetaRs, u"R$"_s, rdbMetaQtd, u"Quant."_s),
                 0, 0);
    p->addWidget(grupo(parametros, u"Data"_s, rdbEntrega, u"Entrega"_s, rdbPedido, u"Pedido"_s),
                 0, 1);
    p->addWidget(grupo(parametros, u"Visualização"_s, rdbGrid, u"Grid - Análises"_s, rdbTela,
                       u"Tela"_s),
                 1, 0);
    auto *por = grupo(parametros, u"por"_s, rdbPorVendedor, u"Vendedor"_s, rdbPorDimensao,
                      nomeDimensao());
    p->addWidget(por, 1, 1);
    // Together these defaults give PANALISE 1, PDATA 1 and PAGRUPAMENTO 0 in parametros().
    rdbMetaQtd->setChecked(true);
    rdbPedido->setChecked(true);
    rdbGrid->setChecked(true);
    rdbPorVendedor->setChecked(true);
    // The seller or dimension choice matters only for the preview, so the box starts hidden,
    // matching the checked Grid button, and then follows rdbTela. Hiding it does not reset its
    // buttons, which is why parametros() tests rdbTela as well.
    por->setVisible(false);
    connect(rdbTela, &QRadioButton::toggled, por, &QWidget::setVisible);
    // A product report skips this box, so rdbMercadoria stays null there and porMercadoria()
    // answers false.
    if (tipo_ != TipoMetaVenda::Produto) {
        auto *agrup = grupo(parametros, u"Agrupamento"_s, rdbGeral, u"Geral"_s, rdbMercadoria,
                            u"Mercadoria"_s);
        auto *ajuda = new QPushButton(u"?"_s, agrup);
        ajuda->setObjectName(u"btnHelpAgrupamento"_s);
        ajuda->setToolTip(u"Detalhes do agrupamento"_s);
        ajuda->setFixedWidth(28);
        agrup->layout()->addWidget(ajuda);
        p->addWidget(agrup, 2, 0);
        // The merchandise combo starts disabled to agree with Geral; from then on the toggled
        // signal keeps the two in step.
        rdbGeral->setChecked(true);
        cbbMercadoria->setEnabled(false);
        connect(rdbMercadoria, &QRadioButton::toggled, cbbMercadoria, &QWidget::setEnabled);
        connect(ajuda, &QPushButton::clicked, this, [] {
            MensagemSistema(u"Quando agrupamento for GERAL, é considerado no relatório apenas"
                            " metas SEM mercadorias vinculadas.\rQuando agrupamento for"
                            " MERCADORIA, é considerado no relatório apenas metas COM mercadorias"
                            " vinculadas."_s,
                            u"I"_s);
        });
    }
    layout->addWidget(parametros);
    layout->addStretch(1);
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // One scope, built from the current company and the logged user, serves all the fills below.
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), u.userCode);
    PreencheComboFiliais(db_, escopo, true, cbbFilial);
    PreencheComboVendedores(db_, escopo, true, cbbVendedor);
    // cbbDimensao must be filled with the list that matches the type, since the code of its
    // current row is sent as PDIMENSAO whatever it stands for.
    if (tipo_ == TipoMetaVenda::Fabricante)
        PreencheComboFabricantes(db_, escopo, true, cbbDimensao);
    if (cbbFabricante)
        PreencheComboFabricantes(db_, escopo, true, cbbFabricante);
    if (tipo_ == TipoMetaVenda::Classe)
        PreencheComboClasses(db_, escopo, true, cbbDimensao);
    if (cbbMercadoria)
        PreencheComboGrupos(db_, escopo, true, cbbMercadoria);
    // Selects the first row so that the filters start from a known choice; a combo left without
    // rows is read as 0 by codigoDe().
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria, cbbFabricante})
        if (c && c->count() > 0)
            c->setCurrentIndex(0);
    // The date comes from the database server, so a wrong workstation clock does not shift the
    // default. Both ends start on the same day, giving a one-day period.
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

// Keeps the description in step with the product code. An empty code is valid, clears the
// description and is later sent as 0; a code the current company does not have yields an empty
// optional, shows a message and returns the focus to the field.
void TrptrelMetaMensalDimensao::validaProduto()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtDescProd->clear();
        return;
    }
    const std::optional<QString> d =
        app::DescricaoProduto(db_, db::currentCompany(), codigo.toLongLong());
    if (!d) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    edtDescProd->setText(*d);
}

// Decides between the plain and the _MERC procedures, the kind of grid and the preview heading.
// The null test covers the product report, which has no such button.
bool TrptrelMetaMensalDimensao::porMercadoria() const
{
    return rdbMercadoria && rdbMercadoria->isChecked();
}

// Reads the widgets afresh on each call and changes nothing, so it can be called apart from a
// search. It does not check the period; actImprimirExecute() does that beforehand.
RelatorioMetaMensalParams TrptrelMetaMensalDimensao::parametros() const
{
    RelatorioMetaMensalParams p;
    p.PCOD_EMP = db::currentCompany();
    p.PCOD_DIV = codigoDe(cbbFilial);
    p.PVENDEDOR = codigoDe(cbbVendedor);
    // edtCodProd exists only in a product report, so its presence tells where the dimension code
    // is. An empty product box converts to 0, like a combo without a code.
    p.PDIMENSAO = edtCodProd ? edtCodProd->text().trimmed().toInt() : codigoDe(cbbDimensao);
    p.PFABRICANTE = codigoDe(cbbFabricante);
    // "000-TODAS" reads as no merchandise.
    if (porMercadoria() && codigoDe(cbbMercadoria) != 0)
        p.PMERCADORIA = codigoDe(cbbMercadoria);
    p.PDT_INI = wwdtpIni->date();
    p.PDT_FIM = wwdtpFim->date();
    // The first button of each pair maps to 0 and the second to 1: delivery date 0 and order date
    // 1, then R$ 0 and quantity 1.
    p.PDATA = rdbPedido->isChecked() ? 1 : 0;
    p.PANALISE = rdbMetaQtd->isChecked() ? 1 : 0;
    // Needs both tests because the hidden "por" box keeps its state: with Tela and the dimension
    // chosen this is 1, and after switching back to Grid it is 0 although rdbPorDimensao is still
    // checked.
    p.PAGRUPAMENTO = rdbTela->isChecked() && rdbPorDimensao->isChecked() ? 1 : 0;
    return p;
}

// Returns true only once a preview or grid has been opened. A refused period, a failed search, an
// empty result and a failed preview each show a message and return false.
bool TrptrelMetaMensalDimensao::actImprimirExecute()
{
    // The maker report sends a reversed period as it is, as it always did.
    if (tipo_ != TipoMetaVenda::Fabricante && wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(tipo_ == TipoMetaVenda::Produto
                            ? u"A data inicial não pode ser maior que a final!"_s
                            : u"A data inicial é maior que a final!"_s,
                        u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    // Taken once, so the preview heading and the grid describe the same period and analysis that
    // the search used.
    const RelatorioMetaMensalParams p = parametros();
    // If the procedure throws, the assignment does not take place and resultado_ still holds the
    // rows of the previous search.
    try {
        switch (tipo_) {
        case TipoMetaVenda::Fabricante:
            // The grouping button picks the procedure and the combo only its filter: with
            // Mercadoria checked and all merchandise selected, the _MERC procedure still runs,
            // with PMERCADORIA left at its default.
            resultado_ = porMercadoria() ? PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db_, p)
                                         : PRC_ERP_REL_METAMENSAL_FABRIC(db_, p);
            break;
        case TipoMetaVenda::Classe:
            resultado_ = porMercadoria() ? PRC_ERP_REL_METAMENSAL_CLASSE_MERC(db_, p)
                                         : PRC_ERP_REL_METAMENSAL_CLASSE(db_, p);
            break;
        // Reached by the product type, whose one procedure has no merchandise variant.
        default:
            resultado_ = SP_ERP_REL_METAMENSAL(db_, p);
            break;
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao processar pesquisa de Metas! - Msg. Org: "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (resultado_.rows.isEmpty()) {
        MensagemSistema(u"Não há informação no período e filtros informados!"_s, u"I"_s);
        return false;
    }
    if (rdbTela->isChecked()) {
        CabecalhoMetaMensalDimensao c;
        c.tipo = tipo_;
        c.porDimensao = rdbPorDimensao->isChecked();
        c.porMercadoria = porMercadoria();
        c.analise = p.PANALISE;
        // Without cbbDimensao this is a product report, and the heading shows the product
        // description, which is empty when no product was entered.
        c.filtro = cbbDimensao ? cbbDimensao->currentText() : edtDescProd->text();
        c.periodo = p.PDT_INI.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                    p.PDT_FIM.toString(u"dd/MM/yyyy"_s);
        c.emissao = db::DataHoraServidor(db_);
        // Guarded apart from the search, so that the message tells the user the output failed and
        // not the query.
        try {
            report::ShowPreview(RelatorioMetaMensalDimensao(resultado_, c), windowTitle(), this);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao emitir relatório em tela! - Msg. Org: "_s + errorMessage(e),
                            u"E"_s);
            return false;
        }
        return true;
    }
    // The grid class has to follow the same porMercadoria() test as the procedure, because the
    // rows came from the matching variant.
    TfrmGridMetaCom *grade =
        porMercadoria()
            ? new TfrmGridMetaComMercadorias(resultado_, nomeDimensao(), p.PANALISE)
            : new TfrmGridMetaCom(resultado_, nomeDimensao(), p.PANALISE);
    // When this window sits in an MDI area its parent is the subwindow, and the grid joins the
    // same area. Otherwise the cast gives null and the grid opens as a window of its own.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && sub->mdiArea())
        sub->mdiArea()->addSubWindow(grade)->show();
    grade->show();
    return true;
}

} // namespace tarvo::commissions
