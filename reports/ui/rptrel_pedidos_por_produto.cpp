/*
 * Builds the form of an orders-by-product report, resolves a typed code or description to a
 * product and previews the orders found. Both edits search through buscaProduto, while the lookup
 * window answers through a signal that ends in produtoEscolhido. Either way the code edit ends up
 * with the display code, which imprime turns back into the internal one just before the query.
 * FormShow fills the combos and must run before printing, since an empty movement type selection
 * is refused.
 */
#include "reports/ui/rptrel_pedidos_por_produto.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "reports/orders_per_product.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"
#include "stock/product_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Refers to the form constructed last. Being a QPointer, it turns null by itself if the object it
// points to is destroyed.
QPointer<TrptrelPedidosPorProduto> rptrelPedidosPorProduto;

TrptrelPedidosPorProduto::TrptrelPedidosPorProduto(QWidget *parent)
    : TrptrelPedidosPorProduto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelPedidosPorProduto::TrptrelPedidosPorProduto(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"rptrelPedidosPorProduto"_s, Caption(),
                          u"UrptrelPedidosPorProduto"_s, parent)
{
    // A second form takes the global over from the first, which stays open but is no longer
    // reachable through it.
    rptrelPedidosPorProduto = this;
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    form->addRow(u"Filial"_s, cbbFilial);
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setMaximumWidth(110);
    edtDescProd = new QLineEdit(body());
    edtDescProd->setObjectName(u"edtDescProd"_s);
    edtDescProd->setMinimumWidth(300);
    btnPesquisaCli = new QPushButton(u"..."_s, body());
    btnPesquisaCli->setObjectName(u"btnPesquisaCli"_s);
    auto *produto = new QHBoxLayout;
    produto->addWidget(edtCodProd);
    produto->addWidget(edtDescProd, 1);
    produto->addWidget(btnPesquisaCli);
    form->addRow(u"Produto"_s, produto);
    cxckhbxTipoMovto = new TRyCheckCombo(body());
    cxckhbxTipoMovto->setObjectName(u"cxckhbxTipoMovto"_s);
    cxckhbxTipoMovto->setDelimiter(u","_s);
    cxckhbxTipoMovto->setMinimumWidth(260);
    cxbtnLimpaTipoMovto = new QPushButton(u"Limpar"_s, body());
    cxbtnLimpaTipoMovto->setObjectName(u"cxbtnLimpaTipoMovto"_s);
    auto *tipos = new QHBoxLayout;
    tipos->addWidget(cxckhbxTipoMovto, 1);
    tipos->addWidget(cxbtnLimpaTipoMovto);
    form->addRow(u"Tipo Movto"_s, tipos);
    // The positions match the letters T, A, C and F that imprime sends, so captions and letters
    // must be changed together.
    rgSitPed = new TOpcoesRelatorio(u"rgSitPed"_s, u"Situação Pedido"_s,
                                    {u"Todos"_s, u"Aberto"_s, u"Cancelado"_s, u"Faturado"_s}, 4,
                                    body());
    form->addRow(rgSitPed);
    rgTipoDataPed = new TOpcoesRelatorio(u"rgTipoDataPed"_s, u"Tipo data Pedido"_s,
                                         {u"Emissão"_s, u"Entrega"_s}, 2, body());
    form->addRow(rgTipoDataPed);
    form->addRow(grpPeriodo);
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    connect(edtDescProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtDescProdExit(); }); });
    connect(btnPesquisaCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaCliClick(); }); });
    // Goes back to the first entry instead of clearing the combo, because imprime refuses a
    // selection with nothing ticked.
    connect(cxbtnLimpaTipoMovto, &QPushButton::clicked, this,
            [this] { MarcaSoPrimeiro(cxckhbxTipoMovto); });
}

TrptrelPedidosPorProduto::~TrptrelPedidosPorProduto()
{
    // The comparison matters when two forms exist: closing the older one must not clear a pointer
    // that already refers to the newer one.
    if (rptrelPedidosPorProduto == this)
        rptrelPedidosPorProduto = nullptr;
}

QString TrptrelPedidosPorProduto::Caption()
{
    return u":: Pedidos por Produto ::"_s;
}

void TrptrelPedidosPorProduto::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    PreencheFiliaisVisiveis(cbbFilial, true);
    PreencheCheckComboTiposMovimento(db_, EscopoUsuario(), {}, true, true, cxckhbxTipoMovto);
    // Has to follow the fill, because the tick is set on an entry that must already be in the
    // list.
    MarcaSoPrimeiro(cxckhbxTipoMovto);
}

// `condicao` compares the product with the bound text; a database error or no product is said.
void TrptrelPedidosPorProduto::buscaProduto(const QString &condicao, const QString &valor)
{
    const int empresa = db::currentCompany();
    // Stays empty when the query gives no row, which keeps not found apart from a product with an
    // empty description.
    std::optional<std::pair<int, QString>> achado;
    try {
        // condicao becomes part of the SQL text, so callers pass fixed conditions with exactly one
        // placeholder and hand the typed text over in valor, which is bound. The ORDER BY settles
        // several matches: if products 12 and 40 both fit, 12 is taken.
        QSqlQuery q = db_.exec(u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND "_s +
                                   condicao + u" ORDER BY COD_PROD"_s,
                               {empresa, valor});
        if (q.next())
            achado = std::pair(q.value(0).toInt(), q.value(1).toString().trimmed());
    } catch (const Error &e) {
        // A failed query leaves both edits as typed, so the user can try again; a search without a
        // match clears them further down.
        MensagemSistema(u"Erro ao realizar busca pelo produto selecionado! Msg. Original: "_s +
                            e.message(),
                        u"E"_s);
        return;
    }
    if (!achado) {
        MensagemSistema(u"Produto não encontrado."_s, u"I"_s);
        edtCodProd->clear();
        edtDescProd->clear();
        return;
    }
    // Shows the display code and not COD_PROD, because imprime expects that form when it converts
    // the edit back.
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa, achado->first));
    edtDescProd->setText(achado->second);
}

// Compares with the result of the database function, the code as users see it, and not with the
// COD_PROD column. A blank edit skips the search, since the report may cover every product.
void TrptrelPedidosPorProduto::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (!codigo.isEmpty())
        buscaProduto(u"FN_CODIGO_PRODUTO(COD_EMP, COD_PROD) = ?"_s, codigo);
}

// Matches the text anywhere in the description: typing CAFE searches for %CAFE%.
void TrptrelPedidosPorProduto::edtDescProdExit()
{
    const QString texto = edtDescProd->text().trimmed();
    if (!texto.isEmpty())
        buscaProduto(u"DESCRICAO LIKE ?"_s, u"%"_s + texto + u"%"_s);
}

// The lookup is created by name, so this file needs no header of its class. A null result is
// answered with a message and nothing is opened.
void TrptrelPedidosPorProduto::btnPesquisaCliClick()
{
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowFlag(Qt::Window);
    // Application modality blocks the other windows, yet show() still returns at once; the choice
    // therefore arrives through the signal and not as a return value.
    lookup->setWindowModality(Qt::ApplicationModal);
    // The lookup is known here only as a QWidget, so the connection uses the string form. Qt
    // matches both signatures at run time, which means that renaming the signal or the slot still
    // compiles but no longer connects.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoNaPesquisa(int)));
    lookup->show();
}

// Takes the internal code, unlike the edits, and converts it for display. setText does not raise
// editingFinished, so filling the edits here starts no new search. A product without a description
// leaves that edit empty.
void TrptrelPedidosPorProduto::produtoEscolhido(int codProd)
{
    const int empresa = db::currentCompany();
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, empresa, codProd));
    edtDescProd->setText(app::DescricaoProduto(db_, empresa, codProd).value_or(QString()).trimmed());
}

void TrptrelPedidosPorProduto::actAjudaExecute()
{
    AbreAjudaAntiga(this, u":: Ajuda - "_s);
}

bool TrptrelPedidosPorProduto::actImprimirExecute()
{
    bool impresso = false;
    // A run that does not reach its return leaves impresso false, and FinalizaStatus still
    // follows.
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

// No template step and no period check: inverted dates simply find nothing.
bool TrptrelPedidosPorProduto::imprime()
{
    if (cxckhbxTipoMovto->checkedTexts().isEmpty()) {
        MensagemSistema(u"Por favor, informe o Tipo de Movimento!"_s, u"I"_s);
        return false;
    }
    const int empresa = db::currentCompany();
    const QString codigo = edtCodProd->text().trimmed();
    db::RowSet rows;
    try {
        // Several values have a fallback: no selected branch sends 0, a blank product sends 0 for
        // all products, and a situation position outside 0 to 3, such as -1, sends T. Position 2,
        // Cancelado, sends C.
        rows = SP_ERP_CONS_PEDIDOS_POR_PRODUTO(
            db_, {.PCOD_EMP = empresa,
                  .PCOD_DIV = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText()),
                  .PTIPO_MOVTO = TextoLista(app::MontaFiltroTiposMovimento(cxckhbxTipoMovto->text())),
                  .PCOD_PROD = codigo.isEmpty() ? 0 : stock::RetornaCodigoProdutoInterno(db_, empresa, codigo),
                  .PSITPED = QStringList{u"T"_s, u"A"_s, u"C"_s, u"F"_s}.value(rgSitPed->ItemIndex(), u"T"_s),
                  .PTIPO_DATA = rgTipoDataPed->ItemIndex() == 1 ? 1 : 0,
                  .PDT_INI = wwdtpIni->date(),
                  .PDT_FIM = wwdtpFim->date()});
    } catch (const Error &e) {
        // The code conversion runs inside the argument list, so its database errors end up here
        // together with those of the query.
        MensagemSistema(u"Erro ao pesquisar informações dos pedidos! Msg Orig.: "_s + e.message(),
                        u"E"_s);
        return false;
    }
    // An empty result ends here with a message, so no blank preview is opened and the caller gets
    // false.
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há dados para esse produto!"_s, u"I"_s);
        return false;
    }
    const CabecalhoPedidosPorProduto cab{cbbFilial->currentText(),
                                         TextoPeriodo(wwdtpIni->date(), wwdtpFim->date()),
                                         cxckhbxTipoMovto->text()};
    report::ShowPreview(DesenhaPedidosPorProduto(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
