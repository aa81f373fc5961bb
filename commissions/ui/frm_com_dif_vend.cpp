/*
 * Maintains special commission records, keyed by seller and product or by seller and class; por_
 * fixes the variant for the window's life. A search fills lista_ and the grid row for row, and the
 * detail page is loaded from the current row. Novo and Alterar switch editing on, Salvar and
 * Cancelar switch it off. chaveAntes_ carries the key a record had before the edit and is empty
 * for a new one. Salvar and Excluir search again and then call defineEdicao, because the enabled
 * buttons depend on whether lista_ has rows.
 */
#include "commissions/ui/frm_com_dif_vend.h"

#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// A value other than Produto takes the class branches throughout.
bool porProduto(ComissaoDiferenciadaPor por)
{
    return por == ComissaoDiferenciadaPor::Produto;
}

} // namespace

TfrmComDifVend::TfrmComDifVend(ComissaoDiferenciadaPor por, QWidget *parent)
    : TfrmComDifVend(db::TRyApplicationContext::ADOConnection(), por, parent)
{
}

TfrmComDifVend::TfrmComDifVend(db::Database &db, ComissaoDiferenciadaPor por, QWidget *parent)
    : QWidget(parent), db_(db), por_(por)
{
    setObjectName(Classe(por));
    setWindowTitle(Caption(por));
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    // Each variant registers under its own name. The destructor must give the same name, which
    // holds because por_ is const.
    tarvo::ui::registraInstanciaUnica(Classe(por_), this);
}

TfrmComDifVend::~TfrmComDifVend()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    tarvo::ui::cutChildSignals(this);
    tarvo::ui::retiraInstanciaUnica(Classe(por_), this);
}

QString TfrmComDifVend::Classe(ComissaoDiferenciadaPor por)
{
    return porProduto(por) ? u"TfrmComDifVendProd"_s : u"TfrmComDifVendClass"_s;
}

QString TfrmComDifVend::Caption(ComissaoDiferenciadaPor por)
{
    return porProduto(por) ? u":: Comissão Diferenciada ::"_s
                           : u":: Comissão Dif. de Produto por Classe ::"_s;
}

// Creates one set of detail fields: edtCodProd, edtDescricao and ckbAtivo for products, cbbClasse
// and cbbAtivo for classes. The other set stays null, so code that uses these fields must test the
// variant or the pointer first.
void TfrmComDifVend::monta()
{
    const bool produto = porProduto(por_);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *opcoes = new QGroupBox(u"Pesquisa"_s, lista);
    rgOpcoes = new QButtonGroup(opcoes);
    auto *linha = new QHBoxLayout(opcoes);
    const QStringList textos{u"Vendedor"_s, produto ? u"Produto"_s : u"Classe"_s};
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos[i], opcoes);
        // The index becomes the button's id, which Pesquisa reads back: 0 for seller, 1 for
        // product or class.
        rgOpcoes->addButton(b, i);
        linha->addWidget(b);
    }
    rgOpcoes->button(0)->setChecked(true);
    edtTxtPesquisa = new QLineEdit(opcoes);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, opcoes);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, opcoes);
    linha->addWidget(edtTxtPesquisa, 1);
    linha->addWidget(ckbSemelhanca);
    linha->addWidget(ckbTodos);
    dbGridMain = new QTableWidget(0, 4, lista);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setHorizontalHeaderLabels({u"Vendedor"_s, produto ? u"Produto"_s : u"Classe"_s,
                                           produto ? u"Valor"_s : u"% Comissão"_s, u"Ativo"_s});
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMain->verticalHeader()->hide();
    dbGridMain->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The amount and the flag take their width; the names share the rest.
    for (int c : {2, 3})
        dbGridMain->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->addWidget(opcoes);
    listaLayout->addWidget(dbGridMain);
    pgcPrincipal->addTab(lista, u"Lista"_s);

    auto *detalhe = new QWidget(pgcPrincipal);
    auto *form = new QFormLayout(detalhe);
    cbbVendedor = new QComboBox(detalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(30);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    edtValor = new QLineEdit(detalhe);
    edtValor->setObjectName(produto ? u"edtVrCmsPorUnd"_s : u"edtPercCms"_s);
    // Up to seven digits, then an optional comma or point with up to two decimals: 1234567,89 is
    // accepted, 12,345 is not. Empty text passes too.
    edtValor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,7}([,.]\\d{0,2})?"_s), edtValor));
    if (produto) {
        edtCodProd = new QLineEdit(detalhe);
        edtCodProd->setObjectName(u"edtCodProd"_s);
        // Nine digits keep the code within an int: 999999999 is below 2147483647, so toInt() can't
        // overflow.
        edtCodProd->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtCodProd));
        edtDescricao = new QLineEdit(detalhe);
        edtDescricao->setObjectName(u"edtDescricao"_s);
        edtDescricao->setReadOnly(true);
        auto *p = new QHBoxLayout;
        p->addWidget(edtCodProd);
        p->addWidget(edtDescricao, 1);
        form->addRow(u"Produto"_s, p);
        form->addRow(u"Valor por Unidade Vendida"_s, edtValor);
        ckbAtivo = new QCheckBox(u"Ativo"_s, detalhe);
        ckbAtivo->setObjectName(u"ckbAtivo"_s);
        form->addRow(ckbAtivo);
        connect(edtCodProd, &QLineEdit::editingFinished, this,
                [this] { tarvo::ui::guarded([this] { edtCodProdExit(); }); });
    } else {
        cbbClasse = new QComboBox(detalhe);
        cbbClasse->setObjectName(u"cbbClasse"_s);
        cbbClasse->setMinimumContentsLength(30);
        form->addRow(u"Classe"_s, cbbClasse);
        form->addRow(u"Percentual %"_s, edtValor);
        cbbAtivo = new QComboBox(detalhe);
        cbbAtivo->setObjectName(u"cbbAtivo"_s);
        cbbAtivo->addItems({u"Sim"_s, u"Não"_s});
        form->addRow(u"Ativo"_s, cbbAtivo);
    }
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);

    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tblBottom"_s);
    auto acao = [this, barra](const QString &nome, const QString &texto,
                              void (TfrmComDifVend::*f)()) {
        auto *a = barra->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this,
                [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s, &TfrmComDifVend::actNovoExecute);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s, &TfrmComDifVend::actAlterarExecute);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s, &TfrmComDifVend::actSalvarExecute);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s, &TfrmComDifVend::actCancelarExecute);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s, &TfrmComDifVend::actExcluirExecute);
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setObjectName(u"actFechar"_s);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addWidget(barra);
    // textEdited comes from typing, not from setText or clear, so filling the field from code
    // starts no search.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { tarvo::ui::guarded([this] { Pesquisa(); }); });
    connect(ckbTodos, &QCheckBox::toggled, this,
            [this] { tarvo::ui::guarded([this] { Pesquisa(); }); });
    // During an edit a page change must not reload the row: it would overwrite the typed values
    // and, for a new record, put the selected row's key in chaveAntes_.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        tarvo::ui::guarded([this, pagina] {
            if (pagina == 1 && !editando_)
                mostraLinha();
        });
    });
}

void TfrmComDifVend::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // don't count as opening. mostrada_ keeps later shows from loading everything again.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        tarvo::ui::guarded([this] { FormShow(); });
    }
}

ContextoComissao TfrmComDifVend::contexto() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {db::currentCompany(), user.userCode, user.name, user.nickname};
}

// The combos need their entries before mostraLinha looks up a row's codes in them. defineEdicao
// comes last because it uses both the rights and lista_.
void TfrmComDifVend::FormShow()
{
    const ContextoComissao ctx = contexto();
    const app::DireitosRotina d = app::DireitosPorItemMenu(db_, ctx.usuario, ctx.company,
                                                           u"Vendas"_s, 11,
                                                           porProduto(por_) ? 1 : 2);
    podeIncluir_ = d.incluir;
    podeAlterar_ = d.alterar;
    podeExcluir_ = d.excluir;
    const app::LookupScope scope = app::lookupScope(db_, ctx.company, ctx.usuario);
    PreencheComboVendedores(db_, scope, false, cbbVendedor);
    if (cbbClasse) {
        cbbClasse->clear();
        for (const auto &[codigo, descricao] : ClassesProdutoComissao(db_, ctx.company))
            cbbClasse->addItem(descricao, codigo);
    }
    Pesquisa();
    defineEdicao(false, false);
}

void TfrmComDifVend::Pesquisa()
{
    const bool todos = ckbTodos->isChecked() || edtTxtPesquisa->text().isEmpty();
    lista_ = PesquisaComissaoDiferenciada(
        db_, db::currentCompany(), por_,
        todos ? PesquisaComDif::Todos
              : (rgOpcoes->checkedId() == 0 ? PesquisaComDif::Vendedor : PesquisaComDif::Item),
        edtTxtPesquisa->text(), ckbSemelhanca->isChecked());
    dbGridMain->setRowCount(int(lista_.size()));
    const QString coluna = porProduto(por_) ? u"VR_CMSPORUND"_s : u"PERC_CMS"_s;
    for (int r = 0; r < int(lista_.size()); ++r) {
        dbGridMain->setItem(r, 0, new QTableWidgetItem(lista_.value(r, u"NOME"_s).toString()));
        dbGridMain->setItem(r, 1,
                            new QTableWidgetItem(lista_.value(r, u"DESCRICAO"_s).toString()));
        auto *v = new QTableWidgetItem(formatFloat(u"#,##0.00"_s, lista_.value(r, coluna).toDouble()));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbGridMain->setItem(r, 2, v);
        dbGridMain->setItem(r, 3, new QTableWidgetItem(lista_.value(r, u"ATIVO"_s).toString()));
    }
    // Gives Alterar, Excluir and the detail page a current row to work on.
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
}

// The key is cleared first, so without a valid row it stays empty, which actExcluirExecute tests.
// The fields are then left as they were.
void TfrmComDifVend::mostraLinha()
{
    const int r = dbGridMain->currentRow();
    chaveAntes_.reset();
    if (r < 0 || r >= lista_.size())
        return;
    const QString item = porProduto(por_) ? u"COD_PROD"_s : u"COD_CLASSE"_s;
    chaveAntes_ = std::pair{lista_.value(r, u"COD_VEND"_s).toInt(), lista_.value(r, item).toInt()};
    // findData gives -1 for a seller that isn't in the combo. No seller is then selected, and a
    // save would send none until one is chosen.
    cbbVendedor->setCurrentIndex(cbbVendedor->findData(chaveAntes_->first));
    const double valor =
        lista_.value(r, porProduto(por_) ? u"VR_CMSPORUND"_s : u"PERC_CMS"_s).toDouble();
    edtValor->setText(formatFloat(u"0.00"_s, valor));
    // The flag shown is the row's own.
    const bool ativo = lista_.value(r, u"ATIVO"_s).toString() == u"S"_s;
    if (porProduto(por_)) {
        edtCodProd->setText(QString::number(chaveAntes_->second));
        edtDescricao->setText(lista_.value(r, u"DESCRICAO"_s).toString());
        ckbAtivo->setChecked(ativo);
    } else {
        cbbClasse->setCurrentIndex(cbbClasse->findData(chaveAntes_->second));
        cbbAtivo->setCurrentIndex(ativo ? 0 : 1);
    }
}

// Must run again after lista_ changes, since Alterar and Excluir need a row as well as the right.
// editando_ is set first because the page handler consults it.
void TfrmComDifVend::defineEdicao(bool editando, bool novo)
{
    editando_ = editando;
    actNovo->setEnabled(!editando && podeIncluir_);
    actAlterar->setEnabled(!editando && podeAlterar_ && !lista_.isEmpty());
    actExcluir->setEnabled(!editando && podeExcluir_ && !lista_.isEmpty());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    // findChildren also goes through nested widgets, so a field added to the page follows the
    // editing state by itself. edtDescricao is left out, being read-only; in the class window it
    // is null and matches nothing.
    for (QWidget *w : pgcPrincipal->widget(1)->findChildren<QWidget *>())
        if (w != edtDescricao)
            w->setEnabled(editando);
    pgcPrincipal->setTabEnabled(0, !editando);
    // In the data handed to the save, the empty key is what tells a new record from a changed one.
    if (novo)
        chaveAntes_.reset();
}

// Editing is switched on before the page changes; otherwise the page handler would fill the
// cleared fields from the selected row. A product record starts as active, while the class
// window's combo starts with no choice.
void TfrmComDifVend::actNovoExecute()
{
    defineEdicao(true, true);
    cbbVendedor->setCurrentIndex(-1);
    edtValor->clear();
    if (porProduto(por_)) {
        edtCodProd->clear();
        edtDescricao->clear();
        ckbAtivo->setChecked(true);
    } else {
        cbbClasse->setCurrentIndex(-1);
        cbbAtivo->setCurrentIndex(-1);
    }
    pgcPrincipal->setCurrentIndex(1);
    cbbVendedor->setFocus();
}

// A search may have emptied the list since the button was enabled, hence the check. mostraLinha is
// called here because the page handler skips loading once editando_ is set; it also records the
// old key for the save.
void TfrmComDifVend::actAlterarExecute()
{
    if (lista_.isEmpty())
        return;
    mostraLinha();
    defineEdicao(true, false);
    pgcPrincipal->setCurrentIndex(1);
}

// A code such as 000 passes the validator but converts to 0, so both fields are cleared without a
// lookup. An unknown code brings a message and returns the focus to the field.
void TfrmComDifVend::edtCodProdExit()
{
    if (!editando_ || !edtCodProd || edtCodProd->text().isEmpty())
        return;
    const int codigo = edtCodProd->text().toInt();
    if (codigo == 0) {
        edtCodProd->clear();
        edtDescricao->clear();
        return;
    }
    const std::optional<QString> d = DescricaoProdutoComissao(db_, db::currentCompany(), codigo);
    if (!d) {
        MensagemSistema(u"Produto não cadastrado !"_s, u"I"_s);
        edtCodProd->setFocus();
        return;
    }
    edtDescricao->setText(d->trimmed());
}

// An empty combo, an empty product code or code 0 leaves that part of c unset instead of sending a
// false code. When SalvaComissaoDiferenciada refuses, its message is shown and editing stays on
// with the typed values.
void TfrmComDifVend::actSalvarExecute()
{
    if (!editando_)
        return;
    ComissaoDiferenciada c;
    c.por = por_;
    c.chaveAntes = chaveAntes_;
    if (cbbVendedor->currentIndex() >= 0)
        c.vendedor = cbbVendedor->currentData().toInt();
    if (porProduto(por_)) {
        if (!edtCodProd->text().isEmpty() && edtCodProd->text().toInt() > 0)
            c.item = edtCodProd->text().toInt();
        c.ativo = ckbAtivo->isChecked();
    } else {
        if (cbbClasse->currentIndex() >= 0)
            c.item = cbbClasse->currentData().toInt();
        // Index 0 is Sim, in the order monta adds the entries. Without a choice c.ativo keeps its
        // initial value.
        if (cbbAtivo->currentIndex() >= 0)
            c.ativo = cbbAtivo->currentIndex() == 0;
    }
    c.valor = ValorDigitado(edtValor->text());
    if (const auto recusa = SalvaComissaoDiferenciada(db_, contexto(), c)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    // The first call ends the edit; the second is needed because the search replaces lista_. If
    // the list was empty and the search finds the new record, it is the second call that enables
    // Alterar and Excluir, given the rights.
    defineEdicao(false, false);
    Pesquisa();
    defineEdicao(false, false);
    pgcPrincipal->setCurrentIndex(0);
}

// defineEdicao must come first, as it enables the list page selected next. The abandoned values
// stay in the fields until mostraLinha or actNovoExecute replaces them.
void TfrmComDifVend::actCancelarExecute()
{
    defineEdicao(false, false);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmComDifVend::actExcluirExecute()
{
    // Called for the key, since a row can be selected without opening the detail page. Without a
    // row the key is empty and the question isn't asked.
    mostraLinha();
    if (!chaveAntes_ || !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    ExcluiComissaoDiferenciada(db_, contexto(), por_, chaveAntes_->first, chaveAntes_->second);
    Pesquisa();
    defineEdicao(false, false);
}

} // namespace tarvo::commissions::ui
