/*
 * Collects the choices of two report windows, turns them into query arguments and shows the drawn
 * rows in a preview. The shared base builds five combos in its constructor and fills them in
 * FormShow, which therefore has to run before printing reads them. Printing goes from
 * actImprimirExecute, which wraps the run and resets the status, to imprime, which validates,
 * queries, composes the heading and opens the preview. The per-customer window also keeps an
 * internal product code in produto_, set by typing or by the search window, and that code decides
 * which filters stay enabled and how the report is laid out.
 */
#include "reports/ui/frm_prod_n_positiv.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/products_not_positivated.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"
#include "stock/product_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmProdNPositivBase::TfrmProdNPositivBase(db::Database &db, const QString &objectName,
                                           const QString &caption, const QString &unit,
                                           QWidget *parent)
    : TfrmRelatorioVendas(db, objectName, caption, unit, parent)
{
    // The layout stays reachable through filtros_ because the derived constructors append their
    // own rows to it, with grpPeriodo last, so the period sits below the specific filters in both
    // windows.
    filtros_ = new QFormLayout(body());
    const auto combo = [&](const QString &nome, const QString &rotulo) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        filtros_->addRow(rotulo, c);
        return c;
    };
    cbbFilial = combo(u"cbbFilial"_s, u"Filial"_s);
    cbbVendedor = combo(u"cbbVendedor"_s, u"Vendedor"_s);
    cbbClasses = combo(u"cbbClasses"_s, u"Classe"_s);
    cbbFabricante = combo(u"cbbFabricante"_s, u"Fabricante"_s);
    cbbTipoMovto = combo(u"cbbTipoMovto"_s, u"Tipo de Movimento"_s);
}

void TfrmProdNPositivBase::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    // One scope, taken once from the user, feeds the five fills, so the lists are all drawn up for
    // the same user.
    const app::LookupScope scope = EscopoUsuario();
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    PreencheComboClasses(db_, scope, true, cbbClasses);
    PreencheComboFabricantes(db_, scope, true, cbbFabricante);
    PreencheComboTiposMovimento(db_, scope, {}, true, true, cbbTipoMovto);
    // Each showing starts from the first item; a list that came back empty gets -1, which means no
    // selection.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbClasses, cbbFabricante, cbbTipoMovto})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
}

// The flags drop lines that a report has no use for: the per-customer report asks for no seller
// line, and for the class line only while no single product is chosen. Period, branch,
// manufacturer and movement type are printed in both reports.
QStringList TfrmProdNPositivBase::linhasComuns(bool vendedor, bool classe) const
{
    QStringList l{u"Período    : "_s + wwdtpIni->text() + u" à "_s + wwdtpFim->text(),
                  u"Filial    : "_s + cbbFilial->currentText().trimmed()};
    if (vendedor)
        l << u"Vendedor  : "_s + cbbVendedor->currentText().trimmed();
    if (classe)
        l << u"Classe    : "_s + cbbClasses->currentText().trimmed();
    l << u"Fabricante: "_s + cbbFabricante->currentText().trimmed()
      << u"Tipo de Movimento: "_s + cbbTipoMovto->currentText().trimmed();
    return l;
}

TfrmProdNPositiv::TfrmProdNPositiv(QWidget *parent)
    : TfrmProdNPositiv(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Caption() is static, which is what allows this call while the base part is still to be
// constructed.
TfrmProdNPositiv::TfrmProdNPositiv(db::Database &db, QWidget *parent)
    : TfrmProdNPositivBase(db, u"frmProdNPositiv"_s, Caption(), u"UfrmProdNPositiv"_s, parent)
{
    // The order of the options in these four groups is a contract with imprime, which works with
    // positions and not with texts. Reordering or inserting an option means changing the arrays
    // and the limits there too.
    auto *opcoes = new QHBoxLayout;
    wwrdgProdAtivos = new TOpcoesRelatorio(u"wwrdgProdAtivos"_s, u"Produtos"_s,
                                           {u"Ativos"_s, u"Inativos"_s, u"Ambos"_s}, 1, body());
    wwrdgEstoq =
        new TOpcoesRelatorio(u"wwrdgEstoq"_s, u"Estoques"_s,
                             {u"Positivados"_s, u"Zerados ou Negativos"_s, u"Ambos"_s}, 1, body());
    wwrdgOrdemEstoq = new TOpcoesRelatorio(u"wwrdgOrdemEstoq"_s, u"Ordem por Estoque"_s,
                                           {u"Crescente"_s, u"Decrescente"_s}, 1, body());
    wwrdgTpDtVDA = new TOpcoesRelatorio(u"wwrdgTpDtVDA"_s, u"Tipo Data"_s,
                                        {u"Venda"_s, u"Entrega"_s}, 1, body());
    for (QWidget *w : std::initializer_list<QWidget *>{wwrdgProdAtivos, wwrdgEstoq, wwrdgOrdemEstoq,
                                                       wwrdgTpDtVDA})
        opcoes->addWidget(w);
    filtros_->addRow(opcoes);
    filtros_->addRow(grpPeriodo);
}

QString TfrmProdNPositiv::Caption()
{
    return u" :: Produtos Não Positivados ::"_s;
}

void TfrmProdNPositiv::FormShow()
{
    TfrmProdNPositivBase::FormShow();
    // The constructor leaves the choice of option to this step, so both the first and a later
    // FormShow begin at the first option of each group.
    for (TOpcoesRelatorio *o : {wwrdgProdAtivos, wwrdgEstoq, wwrdgOrdemEstoq, wwrdgTpDtVDA})
        o->setItemIndex(0);
}

// The result leaves the lambda through impresso, which stays false unless imprime runs to its end.
// FinalizaStatus comes after the guard, so a refused run resets the status as well as a printed
// one.
bool TfrmProdNPositiv::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmProdNPositiv::imprime()
{
    // The qualified name bypasses virtual dispatch: a plain actImprimirExecute() would land in
    // this class's override, which calls imprime again without end. The period is checked only
    // once the base step has agreed.
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo())
        return false;
    // Indexed by the position in wwrdgProdAtivos, so Ativos gives S, Inativos gives N and Ambos
    // gives A.
    static const QString ativos[] = {u"S"_s, u"N"_s, u"A"_s};
    // The limits match the number of options, three or two, and keep the array accesses below in
    // bounds. An index of -1, with nothing selected, counts as the first option.
    const int prod = std::clamp(wwrdgProdAtivos->ItemIndex(), 0, 2);
    const int estoque = std::clamp(wwrdgEstoq->ItemIndex(), 0, 2);
    const int ordem = std::clamp(wwrdgOrdemEstoq->ItemIndex(), 0, 1);
    const int data = std::clamp(wwrdgTpDtVDA->ItemIndex(), 0, 1);
    // Combo filters travel as the code that CodigoItem reads from the item's text, so the text
    // format of the items matters here. Stock, order and date type travel as the position written
    // in digits: Zerados ou Negativos is position 1 and is passed as "1".
    const db::RowSet rows =
        SP_ERP_CONSPRODNPOSITIV(db_, {.PCOD_EMP = db::currentCompany(),
                                      .PCOD_DIV = CodigoItem(cbbFilial->currentText()),
                                      .PCOD_VEND = CodigoItem(cbbVendedor->currentText()),
                                      .PCOD_CLASSE = CodigoItem(cbbClasses->currentText()),
                                      .PCOD_FABRIC = CodigoItem(cbbFabricante->currentText()),
                                      .PDT_INI = wwdtpIni->date(),
                                      .PDT_FIM = wwdtpFim->date(),
                                      .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText()),
                                      .PINC_NCM = ativos[prod],
                                      .PPROD_ESTOQUE = QString::number(estoque),
                                      .PORDENACAO = QString::number(ordem),
                                      .PDT_VDA = QString::number(data)});
    static const QString produtos[] = {u"Ativos"_s, u"Inativos"_s, u"Todos"_s};
    static const QString estoques[] = {u"Positivos"_s, u"Zerados ou Negativos"_s, u"Todos"_s};
    // The time in the heading is asked of the database server, so it doesn't depend on the
    // workstation's clock.
    CabecalhoNaoPositivados cab{linhasComuns(true, true), db::DataHoraServidor(db_)};
    cab.linhas << u"Tipo Dt.Vda: "_s + (data == 1 ? u"Entrega"_s : u"Venda"_s)
               << u"Produtos   : "_s + produtos[prod] << u"Estoque    : "_s + estoques[estoque]
               << u"Ordenação  : "_s + (ordem == 1 ? u"Decrescente"_s : u"Crescente"_s);
    report::ShowPreview(DesenhaProdutosNaoPositivados(rows, cab), Caption(), this);
    return true;
}

TfrmProdNPositivPCliente::TfrmProdNPositivPCliente(QWidget *parent)
    : TfrmProdNPositivPCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmProdNPositivPCliente::TfrmProdNPositivPCliente(db::Database &db, QWidget *parent)
    : TfrmProdNPositivBase(db, u"frmProdNPositivPCliente"_s, Caption(),
                           u"UfrmProdNPositivPCliente"_s, parent)
{
    auto *produto = new QHBoxLayout;
    edtCodProd = new QLineEdit(body());
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setMaximumWidth(100);
    edtProd = new QLineEdit(body());
    edtProd->setObjectName(u"edtProd"_s);
    edtProd->setReadOnly(true);
    edtProd->setMinimumWidth(300);
    btnPesquisar = new QPushButton(u"..."_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setToolTip(u"Pesquisar produto"_s);
    produto->addWidget(edtCodProd);
    produto->addWidget(btnPesquisar);
    produto->addWidget(edtProd, 1);
    filtros_->addRow(u"Produto"_s, produto);
    filtros_->addRow(grpPeriodo);
    // editingFinished comes on Enter or when the field loses focus, not on each keystroke, so the
    // product is looked up once per entry.
    connect(edtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodProdExit(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
}

bool TfrmProdNPositivPCliente::actPesquisarExecute()
{
    // The lookup is created by its registered name, so this window needs neither its class nor its
    // header. A null result is an expected case and is answered with a message.
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return false;
    }
    lookup->setProperty("Filial", CodigoItem(cbbFilial->currentText()));
    // The lookup frees itself on closing, so no pointer to it is kept here.
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->setWindowFlag(Qt::Window);
    lookup->setWindowModality(Qt::ApplicationModal);
    // The string form of connect is needed because only a QWidget is known here. The names and the
    // int argument are matched at run time, so renaming the signal or the slot still compiles but
    // breaks the link.
    connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoNaPesquisa(int)));
    // The size has to be settled before centring, since the position is worked out from the
    // window's own rectangle.
    lookup->adjustSize();
    if (const QScreen *tela = lookup->screen())
        lookup->move(tela->availableGeometry().center() - lookup->rect().center());
    // show() returns at once, so true means the lookup was opened, not that a product was chosen.
    // The choice arrives later in produtoNaPesquisa.
    lookup->show();
    return true;
}

// Receives the internal code and translates it into the display code for the field. A code of zero
// or less, or one without a description, leaves the current choice as it was.
void TfrmProdNPositivPCliente::produtoNaPesquisa(int codProd)
{
    if (codProd <= 0)
        return;
    const std::optional<QString> descricao =
        app::DescricaoProduto(db_, db::currentCompany(), codProd);
    if (!descricao)
        return;
    // setText does not emit editingFinished, so edtCodProdExit isn't triggered and the product has
    // to be applied here directly.
    edtCodProd->setText(stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), codProd));
    aplicaProduto(codProd, *descricao);
}

// A product chosen stands for its class and manufacturer.
void TfrmProdNPositivPCliente::aplicaProduto(int interno, const QString &descricao)
{
    // Zero stands for no product. It enables both combos again, while another value disables them
    // after they have gone back to their first item, so an earlier class or manufacturer doesn't
    // stay selected beside the product.
    produto_ = interno;
    edtProd->setText(descricao);
    cbbClasses->setCurrentIndex(0);
    cbbFabricante->setCurrentIndex(0);
    cbbClasses->setEnabled(produto_ == 0);
    cbbFabricante->setEnabled(produto_ == 0);
}

QString TfrmProdNPositivPCliente::Caption()
{
    return u" :: Produtos Não Positivados P/ Cliente ::"_s;
}

bool TfrmProdNPositivPCliente::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    bool aceito = true;
    // Forgotten before the lookups start, so a query that fails midway can't leave the previous
    // product's code for the next report.
    produto_ = 0;
    if (!codigo.isEmpty()) {
        // Two steps decide whether the code is accepted: it must map to a positive internal code,
        // and that code must have a description. Failing either one gives the same message and
        // empties the field.
        const int interno = stock::RetornaCodigoProdutoInterno(db_, db::currentCompany(), codigo);
        const std::optional<QString> descricao =
            interno > 0 ? app::DescricaoProduto(db_, db::currentCompany(), interno) : std::nullopt;
        if (descricao) {
            aplicaProduto(interno, *descricao);
            return true;
        }
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtCodProd->clear();
        aceito = false;
    }
    // Reached with an empty field, which is accepted, and after an unknown code, which returns
    // false. Both end with no product applied.
    aplicaProduto(0, QString());
    return aceito;
}

bool TfrmProdNPositivPCliente::actImprimirExecute()
{
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    FinalizaStatus();
    return impresso;
}

bool TfrmProdNPositivPCliente::imprime()
{
    if (!TfrmTempRel::actImprimirExecute() || !ValidaPeriodo())
        return false;
    // The first item of a combo counts as no filter, hence the test for an index above zero.
    // Period and movement type don't count either: with only those two set the report is refused.
    const bool algum = cbbVendedor->currentIndex() > 0 || cbbClasses->currentIndex() > 0 ||
                       cbbFabricante->currentIndex() > 0 || cbbFilial->currentIndex() > 0 ||
                       !edtCodProd->text().trimmed().isEmpty();
    if (!algum) {
        MensagemSistema(u"É necessário informar ao menos um filtro para geração do relatório"_s,
                        u"I"_s);
        return false;
    }
    db::RowSet rows;
    // A database failure is reported here with its own message and ends the run; the rows are
    // declared outside because the heading and the drawing need them afterwards.
    try {
        rows = SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(
            db_,
            {.PCOD_EMP = db::currentCompany(),
             .PCOD_FIL = CodigoItem(cbbFilial->currentText()),
             .PCOD_PROD = produto_,
             .PDT_INI = wwdtpIni->date(),
             .PDT_FIM = wwdtpFim->date(),
             .PCOD_VEND = CodigoItem(cbbVendedor->currentText()),
             .PCOD_FABRIC = CodigoItem(cbbFabricante->currentText()),
             .PCOD_CLASSE = cbbClasses->isEnabled() ? CodigoItem(cbbClasses->currentText()) : 0,
             .PTIPO_MOVTO = CodigoItem(cbbTipoMovto->currentText())});
    } catch (const Error &e) {
        // Stops here: a report of the failed run would print empty or stale.
        MensagemSistema(u"Erro: "_s + e.message(), u"E"_s);
        return false;
    }
    // A single product changes both the heading and the layout: the class line gives way to a
    // product line, and the drawing function receives the flag.
    const bool umProduto = produto_ != 0;
    CabecalhoNaoPositivados cab{linhasComuns(false, !umProduto), db::DataHoraServidor(db_)};
    // The unit is read from the first row, since the rows concern one product. Code 15, text
    // CANETA and unit UN give "15-CANETA   Unidade UN"; without rows the unit stays blank.
    if (umProduto)
        cab.linhas << edtCodProd->text().trimmed() + u"-"_s + edtProd->text() + u"   Unidade "_s +
                          (rows.isEmpty() ? QString() : rows.value(0, u"UNID"_s).toString());
    report::ShowPreview(DesenhaNaoPositivadosPorCliente(rows, umProduto, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
