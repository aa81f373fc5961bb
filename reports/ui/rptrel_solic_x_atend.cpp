/*
 * Gathers the filters in a window, turns them into the arguments of SP_ERP_CONS_SOLIC_ATEND, runs
 * it, and passes the rows to one of two page drawers and then to the preview. The constructor
 * builds the controls and FormShow fills their lists, so a run depends on both. Positions in the
 * option boxes go to the routine as they stand, and imprime tests the same numbers to choose
 * layout and labels, which ties the order of the captions to the routine. The charts live in
 * hidden views that are refilled on each summary run that asks for them.
 */
#include "reports/ui/rptrel_solic_x_atend.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"
#include "stock/product_helpers.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPieSeries>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QValueAxis>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Names the window built last: a newer window takes it over in its constructor.
QPointer<TrptrelSolicXAtend> rptrelSolicXAtend;

TrptrelSolicXAtend::TrptrelSolicXAtend(QWidget *parent)
    : TrptrelSolicXAtend(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelSolicXAtend::TrptrelSolicXAtend(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelSolicXAtend"_s, Caption(), u"UrptrelSolicXAtend"_s, parent)
{
    rptrelSolicXAtend = this;
    auto *form = new QFormLayout(body());
    // Each call adds its row at once, so the order of the calls is the order of the rows on
    // screen.
    const auto combo = [&](const QString &nome, const QString &rotulo) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(280);
        form->addRow(rotulo, c);
        return c;
    };
    cbbFilial = combo(u"cbbFilial"_s, u"Filial"_s);
    cxckhbxVendedor = new TRyCheckCombo(body());
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    cxckhbxVendedor->setDelimiter(u","_s);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    cbbFabricante = combo(u"cbbFabricante"_s, u"Fabricante"_s);
    cbbTipoMovto = combo(u"cbbTipoMovto"_s, u"Tipo de Movimento"_s);
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setMaximumWidth(110);
    edtProd = new QLineEdit(body());
    edtProd->setObjectName(u"edtProd"_s);
    edtProd->setReadOnly(true);
    auto *btnPesqProd = new QToolButton(body());
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    // The button mirrors its default action, so the text set on the action afterwards still
    // reaches it, and a click triggers the same search.
    btnPesqProd->setDefaultAction(actPesquisar);
    actPesquisar->setText(u"..."_s);
    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(edtProd, 1);
    produto->addWidget(btnPesqProd);
    form->addRow(u"Produto"_s, produto);
    montaOpcoes(form);
    form->addRow(grpPeriodo);
    // Emitted on Enter and on leaving the field, but not by setText, so produtoEscolhido can fill
    // the code without starting this lookup.
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    grfBarras = new QChartView(new QChart);
    grfPizza = new QChartView(new QChart);
    // The views sit in no layout, so this resize alone sets the proportions of the pictures
    // grabbed later. The window owns them through setParent.
    for (QChartView *v : {grfBarras, grfPizza}) {
        v->setParent(this);
        v->setVisible(false);
        v->resize(900, 380);
    }
    // The chart takes ownership in addSeries. The series stay attached for the window's life, and
    // desenhaGraficos only changes their contents.
    srsBarras = new QBarSeries(grfBarras->chart());
    grfBarras->chart()->addSeries(srsBarras);
    srsPizza = new QPieSeries(grfPizza->chart());
    grfPizza->chart()->addSeries(srsPizza);
    grfPizza->chart()->legend()->setAlignment(Qt::AlignRight);
}

// Adds the option rows between the product and the period. The position of each caption is the
// value Parametros sends, so reordering a list changes the query: "Entrega" is 0 and "Pedido" is
// 1.
void TrptrelSolicXAtend::montaOpcoes(QFormLayout *form)
{
    const auto opcoes = [&](const QString &nome, const QString &titulo, const QStringList &itens,
                            int padrao) {
        auto *o = new TOpcoesRelatorio(nome, titulo, itens, int(itens.size()), body());
        o->setItemIndex(padrao);
        return o;
    };
    wwrdgTipo = opcoes(u"wwrdgTipo"_s, u"Tipo"_s, {u"Analítico"_s, u"Sintético"_s}, 1);
    wwrdgAnalise = opcoes(u"wwrdgAnalise"_s, u"Análise em"_s, {u"R$"_s, u"Peso Líq."_s}, 1);
    wwrdgData = opcoes(u"wwrdgData"_s, u"Data"_s, {u"Entrega"_s, u"Pedido"_s}, 1);
    wwrdgItemCanc = opcoes(u"wwrdgItemCanc"_s, u"Item Cancelado"_s, {u"Sim"_s, u"Não"_s}, 1);
    wwrdgGrafico = opcoes(u"wwrdgGrafico"_s, u"Gráfico"_s, {u"Sim"_s, u"Não"_s}, 0);
    auto *linha1 = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(wwrdgTipo), static_cast<QWidget *>(wwrdgAnalise),
                       static_cast<QWidget *>(wwrdgData)})
        linha1->addWidget(w);
    form->addRow(linha1);
    auto *linha2 = new QHBoxLayout;
    linha2->addWidget(wwrdgItemCanc);
    linha2->addWidget(wwrdgGrafico);
    form->addRow(linha2);
    wwrdgOrdem = opcoes(u"wwrdgOrdem"_s, u"Ordem"_s,
                        {u"Cód.Prod"_s, u"Qtd Faturada"_s, u"Qtd Solic."_s, u"Descrição"_s,
                         u"Diferença"_s},
                        0);
    cbbTipoOrdem = new QComboBox(body());
    cbbTipoOrdem->setObjectName(u"cbbTipoOrdem"_s);
    cbbTipoOrdem->addItems({u"Decrescente"_s, u"Crescente"_s});
    auto *linha3 = new QHBoxLayout;
    linha3->addWidget(wwrdgOrdem, 1);
    linha3->addWidget(cbbTipoOrdem);
    form->addRow(linha3);
    // Connected only here because tipoAlterado touches the order controls and the chart box, which
    // must exist by then. The direct call applies the default "Sintético", which was set before
    // the connection and so reached no slot.
    connect(wwrdgTipo, &TOpcoesRelatorio::escolhida, this, [this] { tipoAlterado(); });
    tipoAlterado();
}

TrptrelSolicXAtend::~TrptrelSolicXAtend()
{
    // A newer window may already have taken the pointer; that reference must survive the
    // destruction of this one.
    if (rptrelSolicXAtend == this)
        rptrelSolicXAtend = nullptr;
}

QString TrptrelSolicXAtend::Caption()
{
    return u":: Solicitado X Atendido ::"_s;
}

// The order applies to the per-product listing and the charts to the summary. Hidden controls keep
// their values, and Parametros sends the order in both cases.
void TrptrelSolicXAtend::tipoAlterado()
{
    const bool analitico = wwrdgTipo->ItemIndex() == 0;
    wwrdgOrdem->setVisible(analitico);
    cbbTipoOrdem->setVisible(analitico);
    wwrdgGrafico->setVisible(!analitico);
}

void TrptrelSolicXAtend::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    const app::LookupScope scope = EscopoUsuario();
    PreencheFiliaisVisiveis(cbbFilial, true);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    MarcaSoPrimeiro(cxckhbxVendedor);
    PreencheComboFabricantes(db_, scope, true, cbbFabricante);
    PreencheComboTiposMovimento(db_, scope, {}, true, true, cbbTipoMovto);
    // Selects the first entry, or none in an empty list; for the manufacturer and the movement
    // type, Parametros then sends 0.
    for (QComboBox *c : {cbbFabricante, cbbTipoMovto, cbbTipoOrdem})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// Checks the typed code and shows its description. An empty code means no product filter, so it
// clears the description without a message.
void TrptrelSolicXAtend::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtProd->clear();
        return;
    }
    const int empresa = db::currentCompany();
    // Compares the text with the result of FN_CODIGO_PRODUTO, not with COD_PROD, because the code
    // the user types may differ from the internal one.
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                           " AND FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"_s,
                           {empresa, codigo});
    if (!q.next()) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtProd->clear();
        edtCodProd->setFocus();
        return;
    }
    edtProd->setText(q.value(0).toString().trimmed());
}

void TrptrelSolicXAtend::actPesquisarExecute()
{
    // Created by name, so this code needs no header of the lookup's class; a null result means the
    // form could not be created.
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    lookup->setProperty("Filial", cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText()));
    // No pointer to the lookup is kept here, so it must free itself on closing.
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowFlag(Qt::Window);
    // Only QWidget is known here, so the signal and slot are matched by their text at run time.
    // Renaming either one, or changing its argument, would still compile but break the link. The
    // lookup isn't waited for: its answer arrives later through produtoNaPesquisa.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoNaPesquisa(int)));
    lookup->move(10, 0);
    lookup->show();
}

// Receives the internal code and shows its display form, which Parametros translates back. A
// product without a description leaves that field empty.
void TrptrelSolicXAtend::produtoEscolhido(int codProd)
{
    const int empresa = db::currentCompany();
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa, codProd));
    edtProd->setText(app::DescricaoProduto(db_, empresa, codProd).value_or(QString()).trimmed());
}

SP_ERP_CONS_SOLIC_ATEND_Args TrptrelSolicXAtend::Parametros() const
{
    // The code is read from the item's own text; no selection gives 0.
    const auto codigo = [](const QComboBox *c) {
        return c->currentIndex() < 0 ? 0 : CodigoItem(c->currentText());
    };
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    const QString produto = edtCodProd->text().trimmed();
    return {.PCOD_EMP = empresa,
            .PCOD_DIV = codigo(cbbFilial),
            .PVENDEDOR = TextoLista(app::MontaFiltroVendedores(cxckhbxVendedor->text())),
            .PFABRICANTE = codigo(cbbFabricante),
            .PTIPO_MOVTO = codigo(cbbTipoMovto),
            .PPRODUTO = produto.isEmpty() ? 0 : stock::RetornaCodigoProdutoInterno(db_, empresa, produto),
            .PTIPO = wwrdgTipo->ItemIndex(),
            .PANALISE = wwrdgAnalise->ItemIndex(),
            .PDATA = wwrdgData->ItemIndex(),
            .PCANCELADO = wwrdgItemCanc->ItemIndex(),
            .PORDEM = wwrdgOrdem->ItemIndex(),
            .PTIPO_ORDEM = cbbTipoOrdem->currentIndex(),
            .PDT_INI = wwdtpIni->date(),
            .PDT_FIM = wwdtpFim->date(),
            .PHAB_VIS_SUP = app::lookupScope(db_, empresa, user.userCode).habVisSuper.trimmed(),
            .PCOD_USER = user.userCode};
}

bool TrptrelSolicXAtend::actImprimirExecute()
{
    // Stays false if imprime throws before returning. FinalizaStatus comes after the guarded call,
    // so refused runs reach it too.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

// The series cleared first: the charts show the rows of this run alone.
QList<QImage> TrptrelSolicXAtend::desenhaGraficos(const db::RowSet &rows)
{
    const PontosSolicitadoAtendido p = PontosGraficoSolicAtend(rows);
    QChart *barras = grfBarras->chart();
    srsBarras->clear();
    srsPizza->clear();
    // axes() returns a list of its own, so removing while looping is sound. removeAxis gives the
    // axis back to the caller, hence the delete; without this step each run would add another pair
    // of axes.
    for (QAbstractAxis *a : barras->axes()) {
        barras->removeAxis(a);
        delete a;
    }
    const std::pair<QString, const QList<double> *> series[] = {
        {u"Solicitado"_s, &p.solicitado}, {u"Faturado"_s, &p.faturado},
        {u"Diferença"_s, &p.diferenca}};
    for (const auto &[nome, valores] : series) {
        auto *set = new QBarSet(nome);
        for (double v : *valores)
            set->append(v);
        srsBarras->append(set);
    }
    // An axis must belong to the chart before the series can be attached to it.
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(p.rotulos);
    barras->addAxis(eixoX, Qt::AlignBottom);
    srsBarras->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    barras->addAxis(eixoY, Qt::AlignLeft);
    srsBarras->attachAxis(eixoY);
    // Starting from 1 and 0 keeps zero in view and avoids a range of no height when there are no
    // rows or all values are zero. Values of 80, 100 and -20 give a range from -20 to 100.
    double topo = 1, fundo = 0;
    for (const QList<double> *l : {&p.solicitado, &p.faturado, &p.diferenca})
        for (double v : *l) {
            topo = std::max(topo, v);
            fundo = std::min(fundo, v);
        }
    eixoY->setRange(fundo, topo);
    // The pie shows the difference alone. It is indexed by the label's position, so both lists
    // must have the same length.
    for (qsizetype i = 0; i < p.rotulos.size(); ++i)
        srsPizza->append(p.rotulos[i], p.diferenca[i]);
    // grab() renders the views although they are hidden. The bars come first, then the pie.
    return {grfBarras->grab().toImage(), grfPizza->grab().toImage()};
}

bool TrptrelSolicXAtend::imprime()
{
    // The qualified call runs the TfrmTempRel step directly; a virtual call would come back to
    // this class's override and into imprime again.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (cxckhbxVendedor->checkedTexts().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor!"_s, u"I"_s);
        cxckhbxVendedor->setFocus();
        return false;
    }
    if (!ValidaPeriodo())
        return false;
    // Taken once, so the period and the option captions in the header are those the routine
    // received.
    const SP_ERP_CONS_SOLIC_ATEND_Args a = Parametros();
    db::RowSet rows;
    try {
        rows = SP_ERP_CONS_SOLIC_ATEND(db_, a);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao realizar pesquisa para impressão de relatório - Msg Org: "_s +
                            e.message(),
                        u"E"_s);
        return false;
    }
    // Filled by position, so the values must follow the order of the struct's fields. With the
    // default options, PDATA 1 gives "Pedido :" and PANALISE 1 makes the last value false.
    CabecalhoSolicAtend cab{cbbFilial->currentText(),
                            a.PVENDEDOR,
                            cbbFabricante->currentText(),
                            cbbTipoMovto->currentText(),
                            wwrdgTipo->opcao(a.PTIPO)->text(),
                            a.PDATA == 0 ? u"Entrega :"_s : u"Pedido :"_s,
                            TextoPeriodo(a.PDT_INI, a.PDT_FIM),
                            wwrdgAnalise->opcao(a.PANALISE)->text(),
                            {},
                            {},
                            a.PANALISE == 0};
    // The listing returns here, so the product line and the charts below belong to the summary
    // only.
    if (a.PTIPO == 0) {
        cab.ordenacao = wwrdgOrdem->opcao(a.PORDEM)->text() + u" - "_s + cbbTipoOrdem->currentText();
        report::ShowPreview(DesenhaSolicAtendAnalitico(rows, cab), Caption(), this);
        return true;
    }
    if (a.PPRODUTO != 0)
        cab.produto = edtCodProd->text().trimmed() + u"-"_s + edtProd->text();
    const QList<QImage> graficos =
        wwrdgGrafico->ItemIndex() == 0 ? desenhaGraficos(rows) : QList<QImage>();
    report::ShowPreview(DesenhaSolicAtendSintetico(rows, cab, graficos), Caption(), this);
    return true;
}

} // namespace tarvo::reports
