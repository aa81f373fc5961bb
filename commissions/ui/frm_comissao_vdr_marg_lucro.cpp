/*
 * Runs a two-page editor: a searchable list of rules, and a detail page holding one rule with its
 * profit margin ranges. The list page fills lista_, whose row order matches the grid; the detail
 * page is loaded from the current row into regra_ and faixas_. Edits to ranges touch only faixas_
 * until saving, so cancelling simply reloads the record. estado_ decides which widgets respond and
 * whether switching pages may reload the detail, so it has to change before the page does. Margins
 * travel as integers in ten-thousandths of a percent, commissions in hundredths.
 */
#include "commissions/ui/frm_comissao_vdr_marg_lucro.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/app/rights.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// Serves as object name and as single-instance key; the constructor and destructor must pass the
// same text for the registration to be withdrawn.
const QString kClasse = u"TfrmComissaoVdrMargLucro"_s;

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Cells are read-only and one whole row is selected at a time, so currentRow() is enough to
// identify the record or range a button acts on.
QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The item has no owner until setItem hands it to a table, which then deletes it.
QTableWidgetItem *celula(const QString &texto, bool numero = false)
{
    auto *i = new QTableWidgetItem(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Turns a scaled integer back into a percentage: with 4 decimals 125000 is divided by 10000 and
// shows 12.5 to four places; with 2 decimals 250 is divided by 100 and shows 2.5 to two. Any casas
// other than 4 is treated as 2, so the argument must match the scale the value was stored in.
QString percentual(qint64 valor, int casas)
{
    return formatFloat(casas == 4 ? u"#,0.0000"_s : u"#,0.00"_s,
                       double(valor) / (casas == 4 ? 10000.0 : 100.0));
}

// A null date becomes an empty cell.
QString dataTexto(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
}

} // namespace

using Self = TfrmComissaoVdrMargLucro;

TfrmComissaoVdrMargLucro::TfrmComissaoVdrMargLucro(QWidget *parent)
    : TfrmComissaoVdrMargLucro(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters: the layout must exist before montaAcoes, which adds the toolbar to it. The
// database is kept by reference and must outlive the window.
TfrmComissaoVdrMargLucro::TfrmComissaoVdrMargLucro(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(montaLista(), u"Lista"_s);
    pgcPrincipal->addTab(montaDetalhe(), u"Detalhe"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    montaAcoes();
    // Connected after both pages are added, so the current-page change caused by the first addTab
    // does not reach the handler. Opening the detail page loads the selected record only while
    // browsing; during an insert or edit a reload would overwrite what is being typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        tarvo::ui::guarded([this, pagina] {
            if (pagina == 1 && estado_ == Estado::Navegando)
                mostraRegistro();
        });
    });
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

TfrmComissaoVdrMargLucro::~TfrmComissaoVdrMargLucro()
{
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmComissaoVdrMargLucro::Caption()
{
    return u":: Comissão por Margem de Lucro ::"_s;
}

QWidget *TfrmComissaoVdrMargLucro::montaLista()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsLista"_s);
    auto *opcoes = new QGroupBox(u"Pesquisa"_s, pagina);
    rgOpcoes = new QButtonGroup(opcoes);
    auto *linha = new QHBoxLayout(opcoes);
    const QStringList textos{u"Código Vendedor"_s, u"Nome Vendedor"_s, u"Período Vigência"_s};
    // The ids follow the order of textos: 0 seller code, 1 seller name, 2 validity period.
    // AjustaOpcoesPesquisa and PesquisaComissaoMargem rely on these numbers, so reordering the
    // texts changes the search.
    for (int i = 0; i < textos.size(); ++i) {
        auto *b = new QRadioButton(textos[i], opcoes);
        rgOpcoes->addButton(b, i);
        linha->addWidget(b);
    }
    rgOpcoes->button(1)->setChecked(true);
    edtTxtPesquisa = new QLineEdit(opcoes);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    dtpDe = novaData(opcoes, u"dtpDe"_s);
    dtpAte = novaData(opcoes, u"dtpAte"_s);
    btnCmsPesqVig = new QPushButton(u"Pesquisar"_s, opcoes);
    btnCmsPesqVig->setObjectName(u"btnCmsPesqVig"_s);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, opcoes);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, opcoes);
    linha->addWidget(ckbSemelhanca);
    linha->addWidget(ckbTodos);
    linha->addStretch();
    auto *busca = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(edtTxtPesquisa), static_cast<QWidget *>(dtpDe),
                       static_cast<QWidget *>(dtpAte), static_cast<QWidget *>(btnCmsPesqVig)})
        busca->addWidget(w);
    dbGridMain = grade(pagina, u"dbGridMain"_s,
                       {u"Cód. Vend."_s, u"Nome Vendedor"_s, u"Dt. Início Vigência"_s,
                        u"Dt. Fim Vigência"_s, u"Ativo"_s, u"Data Cadastro "_s,
                        u"Data Alteração"_s});
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(opcoes);
    layout->addLayout(busca);
    layout->addWidget(dbGridMain);
    connect(rgOpcoes, &QButtonGroup::idClicked, this,
            [this] { tarvo::ui::guarded([this] { AjustaOpcoesPesquisa(); }); });
    // Ticking the box reloads the list unfiltered at once. Unticking only enables the search
    // fields again; the full list stays until the next search.
    connect(ckbTodos, &QCheckBox::toggled, this, [this](bool todos) {
        tarvo::ui::guarded([this, todos] {
            AjustaOpcoesPesquisa();
            if (todos)
                PesquisaComissaoMargem(false);
        });
    });
    // textEdited fires for typing only, not for setText, so filling the field from code starts no
    // search.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { tarvo::ui::guarded([this] { PesquisaComissaoMargem(true); }); });
    connect(btnCmsPesqVig, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { PesquisaComissaoMargem(true); }); });
    return pagina;
}

QWidget *TfrmComissaoVdrMargLucro::montaDetalhe()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsDetalhe"_s);
    cbbVendedor = new QComboBox(pagina);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(30);
    auto *ativo = new QGroupBox(u"Ativo"_s, pagina);
    ativo->setObjectName(u"rgAtivo"_s);
    rgAtivo = new QButtonGroup(ativo);
    auto *ativoLinha = new QHBoxLayout(ativo);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(i == 0 ? u"Sim"_s : u"Não"_s, ativo);
        rgAtivo->addButton(b, i);
        ativoLinha->addWidget(b);
    }
    rgAtivo->button(0)->setChecked(true);
    dtpIniVig = novaData(pagina, u"dtpIniVig"_s);
    dtpFimVig = novaData(pagina, u"dtpFimVig"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Vendedor"_s, cbbVendedor);
    auto *vigencia = new QHBoxLayout;
    vigencia->addWidget(dtpIniVig);
    vigencia->addWidget(new QLabel(u"até"_s, pagina));
    vigencia->addWidget(dtpFimVig);
    vigencia->addStretch();
    form->addRow(u"Vigência"_s, vigencia);
    form->addRow(ativo);
    auto *faixas = new QGroupBox(u"Faixas de Margem de Lucro"_s, pagina);
    cbbClassificacao = new QComboBox(faixas);
    cbbClassificacao->setObjectName(u"cbbClassificacao"_s);
    // Accepts up to three digits and, optionally, a comma or point with up to four decimals:
    // "12,5" and "100.0000" pass, "1000" and a minus sign do not. An empty field also passes, so
    // the value still has to be checked when the range is added.
    auto numero = [faixas](const QString &nome) {
        auto *e = new QLineEdit(faixas);
        e->setObjectName(nome);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"\\d{0,3}([,.]\\d{0,4})?"_s), e));
        return e;
    };
    edtPercInicial = numero(u"edtPercInicial"_s);
    edtPercInicial->setPlaceholderText(u"% Inicial"_s);
    edtPercFinal = numero(u"edtPercFinal"_s);
    edtPercFinal->setPlaceholderText(u"% Final"_s);
    edtPercComissao = numero(u"edtPercComissao"_s);
    edtPercComissao->setPlaceholderText(u"% Comissão"_s);
    btnAddFaixaMargem = new QPushButton(u"Adicionar"_s, faixas);
    btnAddFaixaMargem->setObjectName(u"btnAddFaixaMargem"_s);
    btnRemoveFaixaMargem = new QPushButton(u"Remover"_s, faixas);
    btnRemoveFaixaMargem->setObjectName(u"btnRemoveFaixaMargem"_s);
    auto *edicao = new QHBoxLayout;
    edicao->addWidget(cbbClassificacao);
    edicao->addWidget(edtPercInicial);
    edicao->addWidget(edtPercFinal);
    edicao->addWidget(edtPercComissao);
    edicao->addWidget(btnAddFaixaMargem);
    edicao->addWidget(btnRemoveFaixaMargem);
    wwdbgrdComFaixasMargem =
        grade(faixas, u"wwdbgrdComFaixasMargem"_s,
              {u"Classificação Cliente"_s, u"% Margem Lucro Inicial"_s, u"% Margem Lucro Final"_s,
               u"Percentual Comissão"_s});
    auto *faixasLayout = new QVBoxLayout(faixas);
    faixasLayout->addLayout(edicao);
    faixasLayout->addWidget(wwdbgrdComFaixasMargem);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(form);
    layout->addWidget(faixas);
    connect(btnAddFaixaMargem, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnAddFaixaMargemClick(); }); });
    connect(btnRemoveFaixaMargem, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnRemoveFaixaMargemClick(); }); });
    return pagina;
}

void TfrmComissaoVdrMargLucro::montaAcoes()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tblBottom"_s);
    // Builds a toolbar action whose handler is a member function pointer called through guarded,
    // so the editing commands share one error path. The lambda copies f because the connection
    // outlives this method.
    auto acao = [this, barra](const QString &nome, const QString &texto, void (Self::*f)()) {
        auto *a = barra->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this,
                [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s, &Self::actNovoExecute);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s, &Self::actAlterarExecute);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s, &Self::actSalvarExecute);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s, &Self::actCancelarExecute);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s, &Self::actExcluirExecute);
    actCopiar = acao(u"actCopiar"_s, u"Copiar"_s, &Self::actCopiarExecute);
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setObjectName(u"actFechar"_s);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    // The cast relies on the constructor having installed a QVBoxLayout; with no layout set, this
    // would dereference null.
    static_cast<QVBoxLayout *>(layout())->addWidget(barra);
}

void TfrmComissaoVdrMargLucro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // mostrada_ limits the setup to the first show, so hiding and showing the window again keeps
    // the search and any open edit.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        tarvo::ui::guarded([this] { FormShow(); });
    }
}

ContextoComissao TfrmComissaoVdrMargLucro::contexto() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {db::currentCompany(), user.userCode, user.name, user.nickname};
}

// Loads rights, combos and list before the final defineEstado, because that call derives the
// enabled actions from the podeX_ flags and from lista_. The seller combo must be filled before a
// record is displayed, since inicia finds the seller by its item data.
void TfrmComissaoVdrMargLucro::FormShow()
{
    const ContextoComissao ctx = contexto();
    const app::DireitosRotina d =
        app::DireitosPorItemMenu(db_, ctx.usuario, ctx.company, u"Vendas"_s, 11, 4);
    podeIncluir_ = d.incluir;
    podeAlterar_ = d.alterar;
    podeExcluir_ = d.excluir;
    PreencheComboVendedores(db_, app::lookupScope(db_, ctx.company, ctx.usuario), false,
                            cbbVendedor);
    cbbClassificacao->clear();
    cbbClassificacao->addItems(CarregaClassificacoes(db_, ctx.company));
    const QDate hoje = db::DataServidor(db_).date();
    dtpDe->setDate(hoje);
    dtpAte->setDate(hoje);
    PesquisaComissaoMargem(false);
    AjustaOpcoesPesquisa();
    defineEstado(Estado::Navegando);
}

void TfrmComissaoVdrMargLucro::AjustaOpcoesPesquisa()
{
    const bool todos = ckbTodos->isChecked();
    const bool periodo = rgOpcoes->checkedId() == 2;
    for (QAbstractButton *b : rgOpcoes->buttons())
        b->setEnabled(!todos);
    for (QWidget *w : {static_cast<QWidget *>(edtTxtPesquisa), static_cast<QWidget *>(dtpDe),
                       static_cast<QWidget *>(dtpAte), static_cast<QWidget *>(btnCmsPesqVig)})
        w->setEnabled(!todos);
    edtTxtPesquisa->setVisible(!periodo);
    dtpDe->setVisible(periodo);
    dtpAte->setVisible(periodo);
    btnCmsPesqVig->setVisible(periodo);
    // Only the search by seller code limits typing to digits; the other options remove the
    // validator.
    edtTxtPesquisa->setValidator(
        rgOpcoes->checkedId() == 0
            ? new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtTxtPesquisa)
            : nullptr);
}

void TfrmComissaoVdrMargLucro::PesquisaComissaoMargem(bool comFiltro)
{
    FiltroComissaoMargem f;
    if (comFiltro && !ckbTodos->isChecked()) {
        // Button ids start at 0 and the enum values used here at 1, so the period option, id 2,
        // becomes 3.
        f.opcao = static_cast<PesquisaMargem>(rgOpcoes->checkedId() + 1);
        f.texto = edtTxtPesquisa->text();
        f.semelhanca = ckbSemelhanca->isChecked();
        f.de = dtpDe->date();
        f.ate = dtpAte->date();
    }
    // The qualification is needed: inside the class the bare name finds this method, not the query
    // function.
    lista_ = commissions::PesquisaComissaoMargem(db_, db::currentCompany(), f);
    dbGridMain->setRowCount(int(lista_.size()));
    for (int r = 0; r < int(lista_.size()); ++r) {
        dbGridMain->setItem(r, 0, celula(lista_.value(r, u"COD_VEND"_s).toString(), true));
        dbGridMain->setItem(r, 1, celula(lista_.value(r, u"NOME_VDR"_s).toString()));
        dbGridMain->setItem(r, 2, celula(dataTexto(lista_.value(r, u"DT_INI_VIG"_s))));
        dbGridMain->setItem(r, 3, celula(dataTexto(lista_.value(r, u"DT_FIM_VIG"_s))));
        dbGridMain->setItem(r, 4, celula(lista_.value(r, u"ATIVO"_s).toString()));
        dbGridMain->setItem(r, 5, celula(dataTexto(lista_.value(r, u"CAD_DATA"_s))));
        dbGridMain->setItem(r, 6, celula(dataTexto(lista_.value(r, u"ALT_DATA"_s))));
    }
    // Selecting the first row gives codigoAtual a record to return as soon as the list has one.
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
}

// Returns no value for an empty list or no current row. Callers test this themselves, since an
// enabled action only reflects the list as it was at the last defineEstado.
std::optional<int> TfrmComissaoVdrMargLucro::codigoAtual() const
{
    const int r = dbGridMain->currentRow();
    if (r < 0 || r >= lista_.size())
        return std::nullopt;
    return lista_.value(r, u"CODIGO"_s).toInt();
}

// Rebuilds the whole grid in the order of faixas_, which lets btnRemoveFaixaMargemClick use the
// row number as list index. Call it after each change to faixas_.
void TfrmComissaoVdrMargLucro::mostraFaixas()
{
    wwdbgrdComFaixasMargem->setRowCount(int(faixas_.size()));
    for (int r = 0; r < int(faixas_.size()); ++r) {
        const FaixaMargemLucro &f = faixas_[r];
        wwdbgrdComFaixasMargem->setItem(r, 0, celula(f.classificacao));
        wwdbgrdComFaixasMargem->setItem(r, 1, celula(percentual(f.inicial, 4), true));
        wwdbgrdComFaixasMargem->setItem(r, 2, celula(percentual(f.final_, 4), true));
        wwdbgrdComFaixasMargem->setItem(r, 3, celula(percentual(f.comissao, 2), true));
    }
}

// Makes regra the current rule and shows it, drawing the ranges from faixas_, so callers must set
// faixas_ first or the previous rule's ranges appear. An invalid date is ignored by QDateEdit,
// which then keeps the date it had.
void TfrmComissaoVdrMargLucro::inicia(const RegraMargemLucro &regra)
{
    regra_ = regra;
    const int i = cbbVendedor->findData(regra.vendedor);
    // A rule without a seller clears the combo, and so does a seller the combo does not contain,
    // because findData returns -1.
    cbbVendedor->setCurrentIndex(regra.vendedor > 0 ? i : -1);
    rgAtivo->button(regra.ativo ? 0 : 1)->setChecked(true);
    dtpIniVig->setDate(regra.inicio);
    dtpFimVig->setDate(regra.fim);
    mostraFaixas();
}

// Rebuilds the detail page from the current list row, but reads the ranges from the database
// again. That is how changes made to faixas_ and not saved disappear. With no current row it shows
// an empty rule and no ranges.
void TfrmComissaoVdrMargLucro::mostraRegistro()
{
    const std::optional<int> codigo = codigoAtual();
    if (!codigo) {
        faixas_.clear();
        inicia(RegraMargemLucro{});
        return;
    }
    const int r = dbGridMain->currentRow();
    RegraMargemLucro regra;
    regra.codigo = codigo;
    regra.vendedor = lista_.value(r, u"COD_VEND"_s).toInt();
    regra.ativo = lista_.value(r, u"ATIVO"_s).toString() == u"S"_s;
    regra.inicio = db::toDate(lista_.value(r, u"DT_INI_VIG"_s));
    regra.fim = db::toDate(lista_.value(r, u"DT_FIM_VIG"_s));
    faixas_ = CarregaFaixas(db_, db::currentCompany(), *codigo);
    inicia(regra);
}

void TfrmComissaoVdrMargLucro::defineEstado(Estado estado)
{
    // Set first, because disabling page 0 at the end can make the tab widget move to page 1, and
    // the page handler then reads estado_ to decide whether to reload.
    estado_ = estado;
    const bool editando = estado != Estado::Navegando;
    actNovo->setEnabled(!editando && podeIncluir_);
    actAlterar->setEnabled(!editando && podeAlterar_ && !lista_.isEmpty());
    actExcluir->setEnabled(!editando && podeExcluir_ && !lista_.isEmpty());
    actCopiar->setEnabled(!editando && podeIncluir_ && !lista_.isEmpty());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    // The seller can be chosen only while inserting; an existing rule keeps its seller when
    // edited.
    cbbVendedor->setEnabled(estado == Estado::Inserindo);
    for (QWidget *w : {static_cast<QWidget *>(dtpIniVig), static_cast<QWidget *>(dtpFimVig),
                       static_cast<QWidget *>(cbbClassificacao),
                       static_cast<QWidget *>(edtPercInicial), static_cast<QWidget *>(edtPercFinal),
                       static_cast<QWidget *>(edtPercComissao),
                       static_cast<QWidget *>(btnAddFaixaMargem),
                       static_cast<QWidget *>(btnRemoveFaixaMargem)})
        w->setEnabled(editando);
    for (QAbstractButton *b : rgAtivo->buttons())
        b->setEnabled(editando);
    // The list is out of reach during an edit, so the current row cannot change under the record
    // being edited.
    pgcPrincipal->setTabEnabled(0, !editando);
}

// The state changes before the page does, so the page handler does not replace the new rule with
// the selected one. It also enables the seller combo, which could not take the focus while
// disabled.
void TfrmComissaoVdrMargLucro::actNovoExecute()
{
    RegraMargemLucro r;
    r.inicio = r.fim = db::DataServidor(db_).date();
    faixas_.clear();
    defineEstado(Estado::Inserindo);
    inicia(r);
    pgcPrincipal->setCurrentIndex(1);
    cbbVendedor->setFocus();
}

// Loads the record afresh before entering the editing state, because from then on the page change
// no longer does so.
void TfrmComissaoVdrMargLucro::actAlterarExecute()
{
    if (!codigoAtual())
        return;
    mostraRegistro();
    defineEstado(Estado::Editando);
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmComissaoVdrMargLucro::btnAddFaixaMargemClick()
{
    if (estado_ == Estado::Navegando)
        return;
    FaixaMargemLucro f;
    f.classificacao = cbbClassificacao->currentText();
    // Empty or unreadable text counts as 0 and is left to ValidaValorFaixa to judge. The scales
    // differ: a margin of 12,5 is held as 125000 and a commission of 2,5 as 250, the same scales
    // mostraFaixas divides by.
    f.inicial = emDecimosDeMilesimo(ValorDigitado(edtPercInicial->text()).value_or(0));
    f.final_ = emDecimosDeMilesimo(ValorDigitado(edtPercFinal->text()).value_or(0));
    f.comissao = emCentesimos(ValorDigitado(edtPercComissao->text()).value_or(0));
    // Checked against the ranges already in the window, so the new one must not be appended before
    // this call. On refusal the typed values stay for correction.
    if (const auto m = ValidaValorFaixa(f, faixas_)) {
        MensagemSistema(*m, u"I"_s);
        return;
    }
    faixas_ << f;
    mostraFaixas();
    for (QLineEdit *e : {edtPercInicial, edtPercFinal, edtPercComissao})
        e->clear();
    wwdbgrdComFaixasMargem->setFocus();
}

void TfrmComissaoVdrMargLucro::btnRemoveFaixaMargemClick()
{
    const int r = wwdbgrdComFaixasMargem->currentRow();
    if (estado_ == Estado::Navegando || r < 0 || r >= faixas_.size())
        return;
    if (!ConfirmacaoSistema(u"Confirma remoção da faixa selecionada?"_s, u"N"_s))
        return;
    // Removes the range from the window's list only; the database sees it when the rule is saved.
    faixas_.removeAt(r);
    mostraFaixas();
}

// Validates, asks, saves, then reloads, and any refusal or negative answer returns with the edit
// still open and the typed values intact.
void TfrmComissaoVdrMargLucro::actSalvarExecute()
{
    if (estado_ == Estado::Navegando)
        return;
    // Starts from regra_ so that fields without a widget, codigo above all, survive: this is what
    // ties an edit to its existing record. The widgets then overwrite the rest.
    RegraMargemLucro r = regra_;
    r.vendedor = cbbVendedor->currentIndex() >= 0 ? cbbVendedor->currentData().toInt() : 0;
    r.ativo = rgAtivo->checkedId() == 0;
    r.inicio = dtpIniVig->date();
    r.fim = dtpFimVig->date();
    // Uses the server's date, not the workstation's, as the reference for the validity period.
    if (const auto recusa = ValidaVigencia(r, db::DataServidor(db_).date())) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        return;
    }
    // Asked only after the period has been accepted, so the user is not questioned about dates
    // that would be refused anyway.
    if (PerguntaVigenciaIgual(r) &&
        !ConfirmacaoSistema(u"Período de Vigência Inicial é igual ao Final, deseja salvar mesmo"
                            " assim?"_s,
                            u"N"_s))
        return;
    const auto recusa = SalvaComissaoMargemLucro(db_, contexto(), r, faixas_);
    if (recusa) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        if (recusa->campo == u"ATIVO"_s)
            rgAtivo->button(0)->setFocus();
        return;
    }
    defineEstado(Estado::Navegando);
    PesquisaComissaoMargem(false);
    // The reload selects the first row, so the saved rule is looked up again by code. It reads
    // *r.codigo, which must therefore hold a value after a successful save, for a new rule too.
    for (int i = 0; i < lista_.size(); ++i)
        if (lista_.value(i, u"CODIGO"_s).toInt() == *r.codigo)
            dbGridMain->selectRow(i);
    // Repeated because the first call saw the old list: after the first rule is saved into an
    // empty list, only this one enables Alterar, Excluir and Copiar.
    defineEstado(Estado::Navegando);
}

// Nothing has been written yet, so returning to browsing and reloading the current row is enough
// to drop the changes, a half-entered new rule included.
void TfrmComissaoVdrMargLucro::actCancelarExecute()
{
    defineEstado(Estado::Navegando);
    mostraRegistro();
}

void TfrmComissaoVdrMargLucro::actExcluirExecute()
{
    const std::optional<int> codigo = codigoAtual();
    if (!codigo || !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    ExcluiComissaoMargemLucro(db_, contexto(), *codigo);
    // The list has to be reloaded before defineEstado, so that deleting the last rule also
    // disables the actions that need one.
    PesquisaComissaoMargem(false);
    defineEstado(Estado::Navegando);
}

// Prepares an insert prefilled from the selected rule; nothing is written until Salvar. The list
// values are read by row index i, which stays valid because the list is not reloaded in between.
void TfrmComissaoVdrMargLucro::actCopiarExecute()
{
    const std::optional<int> codigo = codigoAtual();
    if (!codigo || estado_ != Estado::Navegando)
        return;
    const int i = dbGridMain->currentRow();
    const bool ativo = lista_.value(i, u"ATIVO"_s).toString() == u"S"_s;
    const QString pergunta =
        u"Deseja copiar as configurações de:\rCódigo: "_s + QString::number(*codigo) +
        u" - Vendedor: "_s + lista_.value(i, u"COD_VEND"_s).toString() + u" - "_s +
        lista_.value(i, u"NOME_VDR"_s).toString().trimmed() + u"\r"_s + u"Ativo: "_s +
        (ativo ? u"Sim"_s : u"Não"_s) + u" - Vigência: de "_s +
        dataTexto(lista_.value(i, u"DT_INI_VIG"_s)) + u" até "_s +
        dataTexto(lista_.value(i, u"DT_FIM_VIG"_s)) + u","_s + u"\r"_s +
        u"para um novo cadastro?"_s;
    if (!ConfirmacaoSistema(pergunta, u"N"_s))
        return;
    // The ranges and dates come along; the seller is chosen anew.
    RegraMargemLucro r;
    // r is a fresh rule and the source's codigo is not copied into it, so saving does not target
    // the source record.
    r.ativo = ativo;
    r.inicio = db::toDate(lista_.value(i, u"DT_INI_VIG"_s));
    r.fim = db::toDate(lista_.value(i, u"DT_FIM_VIG"_s));
    // Loaded before inicia, which draws whatever faixas_ holds.
    faixas_ = CarregaFaixas(db_, db::currentCompany(), *codigo);
    defineEstado(Estado::Inserindo);
    inicia(r);
    pgcPrincipal->setCurrentIndex(1);
    cbbVendedor->setFocus();
}

} // namespace tarvo::commissions::ui
