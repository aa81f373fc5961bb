/*
 * Builds the filter window of the product movement report, checks the filters, runs the query and
 * lays out the result for preview. The first show loads branches and classes, sets both dates to
 * the server's day and decides whether the user sees the button that opens the parameter window.
 * Printing starts with the filter check, and nothing is queried when that fails. Query errors and
 * empty results end in a message and an empty document, so the layout code runs only when there
 * are rows.
 */
#include "purchasing/ui/rptrel_mov_produtos.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_general_tools.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/movimentacao_produtos.h"
#include "purchasing/movimentacao_produtos_report.h"
#include "purchasing/ui/frm_param_rel_mov_produtos.h"
#include "purchasing/ui/stock_report_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

// Lays out and connects the widgets without reading lookup data; FormShow supplies that later.
TrptrelMovProdutos::TrptrelMovProdutos(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelMovProdutos"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    // The two actions are created by this call and returned through its arguments, so the
    // connections further down depend on it having run.
    QToolBar *barra = barraRelatorio(this, actImprimir, actFechar);
    layout->addWidget(barra);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(240);
    cxckhbxClasse = new TRyCheckCombo(this);
    cxckhbxClasse->setObjectName(u"cxckhbxClasse"_s);
    cxckhbxClasse->setDelimiter(u","_s);
    cxckhbxClasse->setMinimumWidth(240);
    wwdtpIni = editorDataRelatorio(this, "wwdtpIni");
    wwdtpFim = editorDataRelatorio(this, "wwdtpFim");
    grid->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grid->addWidget(cbbFilial, 1, 0);
    grid->addWidget(new QLabel(u"Classe"_s, this), 0, 1);
    grid->addWidget(cxckhbxClasse, 1, 1);
    grid->addWidget(new QLabel(u"Data Inicial"_s, this), 2, 0);
    grid->addWidget(wwdtpIni, 3, 0);
    grid->addWidget(new QLabel(u"Data Final"_s, this), 2, 1);
    grid->addWidget(wwdtpFim, 3, 1);
    grid->addWidget(grupoOpcoes(this, "grbTipoData", u"Tipo de Data (Pedido)"_s,
                                {u"Data da Emissão"_s, u"Data da Entrega"_s}, wwrdgTipoData),
                    4, 0);
    grid->addWidget(grupoOpcoes(this, "grbSituacao", u"Situação - Produto"_s,
                                {u"Ativos"_s, u"Inativos"_s, u"Ambos"_s}, wwrdgSituacao),
                    4, 1);
    auto *ordem = new QGroupBox(u"Ordenação"_s, this);
    ordem->setObjectName(u"grbOrdenacao"_s);
    auto *lo = new QGridLayout(ordem);
    cbbOrdenacao = new QComboBox(ordem);
    cbbOrdenacao->setObjectName(u"cbbOrdenacao"_s);
    // The position in this list is what the query receives as the sort field: "Alfabética" is 0
    // and "Qtd Vendas" is 6. Inserting or moving an item shifts the numbers, so
    // ConsultaMovProdutos has to be changed along with it.
    cbbOrdenacao->addItems({u"Alfabética"_s, u"Código "_s, u"Qtd Quebra"_s, u"Perc Quebra"_s,
                            u"Qtd Compras"_s, u"Vr Total Compras"_s, u"Qtd Vendas"_s,
                            u"Vr Total Vendas"_s, u"Saldo Contábil"_s, u"Saldo Físico"_s,
                            u"Saldo Anterior"_s});
    lo->addWidget(new QLabel(u"Tipo Ordenação"_s, ordem), 0, 0);
    lo->addWidget(cbbOrdenacao, 1, 0);
    lo->addWidget(grupoOpcoes(ordem, "grbTipoOrdenacao", QString(),
                              {u"Crescente"_s, u"Decrescente"_s}, wwrdgTipoOrdenacao),
                  0, 1, 2, 1);
    grid->addWidget(ordem, 5, 0, 1, 2);
    cxbtnParametros = new QPushButton(u"Parâmetros"_s, this);
    cxbtnParametros->setObjectName(u"cxbtnParametros"_s);
    // Hidden until FormShow has looked up the user's rights, so it does not appear for someone who
    // lacks them.
    cxbtnParametros->setVisible(false);
    grid->addWidget(cxbtnParametros, 6, 0);
    layout->addStretch(1);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    connect(cxbtnParametros, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnParametrosClick(); }); });
    // The window deletes itself on close, so it must live on the heap and must not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TrptrelMovProdutos::Caption()
{
    return u":: Movimentação de Produtos ::"_s;
}

void TrptrelMovProdutos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Set before the filling starts, so later show events leave the chosen filters alone and an
    // error in FormShow does not cause a second attempt.
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TrptrelMovProdutos::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope s = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    // Branches and classes share one scope, made from the current company and user, so both lists
    // follow the same access limits.
    PreencheComboFiliais(db_, s, false, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    PreencheCheckComboClasses(db_, s, u"A"_s, true, true, cxckhbxClasse);
    // Leaves just the first class checked. With no classes in scope nothing gets checked, and
    // ValidaFiltros then refuses to print.
    cxckhbxClasse->unselectAll();
    if (cxckhbxClasse->itemCount() > 0)
        cxckhbxClasse->setChecked(0, true);
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
    // The button follows the user's right to one menu item under "Estoques". This is looked up
    // once, at the first show, so a right granted later takes effect when the window is next
    // opened.
    cxbtnParametros->setVisible(app::TRyGeneralTools::UserHasMenuItem(
        db_, db::currentCompany(), usuario.userCode, 4, 21, u"Estoques"_s));
}

// Reports the first problem found and puts the focus on the field concerned, so the user sees one
// message at a time. Classes are tested before dates, and a period of a single day passes.
bool TrptrelMovProdutos::ValidaFiltros()
{
    if (cxckhbxClasse->checkedTexts().isEmpty()) {
        MensagemSistema(u"Escolha ao menos uma Classe!"_s, u"I"_s);
        cxckhbxClasse->setFocus();
        return false;
    }
    if (wwdtpIni->date() > wwdtpFim->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    return true;
}

// Returns at once while the parameter window stays open, because show() does not wait for it to
// close. Code that needs the new parameters cannot simply follow this call.
void TrptrelMovProdutos::cxbtnParametrosClick()
{
    auto *janela = new TfrmParamRelMovProdutos(db_, this);
    // Modality has to be set before show() to take effect. The Window flag makes it a separate
    // window; a plain widget with a parent would otherwise be drawn inside this one. The parent
    // still owns it and destroys it at the latest when this window goes.
    janela->setWindowModality(Qt::ApplicationModal);
    janela->setWindowFlag(Qt::Window);
    janela->show();
}

report::Document TrptrelMovProdutos::actImprimirExecute(bool preview)
{
    // Checked before the wait message is shown, so a refusal has no status text to clean up.
    if (!ValidaFiltros())
        return {};
    stbPrincipal->showMessage(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    FiltroMovProdutos f;
    f.empresa = db::currentCompany();
    f.filial = codigoItem(cbbFilial->currentText());
    f.inicio = wwdtpIni->date();
    f.fim = wwdtpFim->date();
    // The option groups are passed on as ids, so their caption order must stay in step with what
    // the query expects.
    f.tipoDataVendas = wwrdgTipoData->checkedId();
    f.classes = listaCodigosMarcados(cxckhbxClasse);
    f.ativos = wwrdgSituacao->checkedId();
    f.ordenacao = cbbOrdenacao->currentIndex();
    f.tipoOrdenacao = wwrdgTipoOrdenacao->checkedId();
    db::RowSet rows;
    try {
        rows = ConsultaMovProdutos(db_, f);
    } catch (const std::exception &e) {
        // Clears the wait text before the message box opens, so the bar does not claim a search is
        // running while the user reads the error.
        stbPrincipal->clearMessage();
        MensagemSistema(
            u"ERRO ao pesquisar dados do relatório Movimentação de Produtos!\rMsg.Original: "_s +
                errorMessage(e),
            u"E"_s);
        return {};
    }
    stbPrincipal->clearMessage();
    if (rows.isEmpty()) {
        MensagemSistema(u"A pesquisa não retornou dados!"_s, u"I"_s);
        return {};
    }
    CabecalhoMovProdutos c;
    c.filial = cbbFilial->currentText();
    c.classes = cxckhbxClasse->text();
    c.periodo = f.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s + f.fim.toString(u"dd/MM/yyyy"_s);
    // Joins field and direction, for example "Qtd Vendas - Decrescente". It needs a checked
    // direction button, as the pointer is used directly.
    c.ordenacao =
        cbbOrdenacao->currentText() + u" - "_s + wwrdgTipoOrdenacao->checkedButton()->text();
    c.emissao = db_.serverDateTime();
    report::Document doc = ImprimeMovProdutos(rows, c);
    // With preview false the same document is built and returned but no window opens, which lets
    // other code use the report without a screen.
    if (preview)
        report::ShowPreview(doc, Caption(), this);
    return doc;
}

} // namespace tarvo::purchasing
