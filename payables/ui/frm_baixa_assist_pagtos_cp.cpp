/*
 * Guides the user through paying supplier and expense instalments in four wizard pages:
 * introduction, search, payment and end. The search page turns its filters into one database query
 * and lists the result in a grid, where "S" in the first column marks a row for payment. That
 * first cell also carries the full search row, which totals and payment read back, so sorting does
 * no harm. Entering the payment page builds a fresh settlement form, embeds it and loads the
 * marked rows into it; leaving the page, cancelling or destroying the wizard deletes that form.
 * Every page must be built before the filters are initialised, because initialising writes to the
 * search page's controls.
 */
#include "payables/ui/frm_baixa_assist_pagtos_cp.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/janela_embutida.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "payables/baixa_assistente_pagar.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/frm_baixa_titulo_pg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Turns a missing payables module into an error with a readable message, so the constructor that
// relies on it can bind a reference without testing for null.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

// The code is read afresh from the application context on each call, not kept, so a reload of the
// filter lists uses whoever is the current user at that moment.
int usuarioCodigo()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

// The grid's columns: caption and the search's column.
const std::pair<const char16_t *, const char16_t *> kColunas[] = {
    {u" # ", u"BAIXAR"},           {u"Vlr. Parcela", u"VR_PARCELA"},
    {u"Dt. Vecto", u"DT_VENCTO"},  {u"Título", u"TITULO"},
    {u"Tipo", u"TIPO_TITULO"},     {u"Parc.", u"PARCELA"},
    {u"Docto", u"DOC"},            {u"Flag", u"FLAG"},
    {u"Código", u"COD_FORN"},      {u"Descrição", u"DESCRICAO"},
    {u"Filial", u"COD_DIV"},       {u"Dt. Emissão", u"DT_EMISSAO"},
    {u"Espécie", u"ESPECIE"},      {u"Série", u"SERIE"},
    {u"Observação Título", u"OBS_TIT"}, {u"Observação Parcela", u"OBS_PAR"},
};
// These are positions in kColunas and must move with it. The same table drives the headings, the
// values copied from the search and the cells, so inserting a column before "Vlr. Parcela" would
// shift the right alignment, the two-decimal format and the due-date colours onto the wrong
// columns. Column 0 is also fixed by position: it holds the mark and the row's data.
constexpr int kColValor = 1;
constexpr int kColVencto = 2;
// The row's whole search row, kept on its first cell.
constexpr int kLinhaRole = Qt::UserRole + 1;

// Joins the checked texts with commas, so two checked items arrive as one string, and leaves it to
// ListaFiltroAssistPagto to turn that into the form asked for by `tipo`.
QString listaDe(const TRyCheckCombo *c, ListaAssist tipo)
{
    return ListaFiltroAssistPagto(c->checkedTexts().join(u","_s), tipo);
}

QDateEdit *campoData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

// The validator limits what is typed, but Qt does not apply it to setText, so code that fills
// these boxes has to supply text that fits the pattern itself. `e` owns the validator, so the two
// are destroyed together.
QLineEdit *numero(QWidget *parent, const QString &nome, const QString &padrao)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    return e;
}

} // namespace

// Uses the program's own connection and payables module. If that module does not exist, the error
// is thrown before any widget is created.
TfrmAssistPagtosCP::TfrmAssistPagtosCP(QWidget *parent)
    : TfrmAssistPagtosCP(db::TRyApplicationContext::ADOConnection(), moduloDoPrograma(), parent)
{
}

// Builds all pages first, then sets navigation and hooks, then the filters, and calls start()
// last. The calls after the pages refer to them by step constants, so the order of the addStep
// calls has to agree with those constants.
TfrmAssistPagtosCP::TfrmAssistPagtosCP(db::Database &db, Tdm_pagar &dm, QWidget *parent)
    : ui::Wizard(parent), db_(db), dm_(dm)
{
    setObjectName(u"TfrmAssistPagtosCP"_s);
    setWindowTitle(Caption());
    // Closing the window deletes it, so it must be created with new and callers must not keep a
    // plain pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackCaption(u"< &Voltar"_s);
    setDefaultNextCaption(u"&Avançar >"_s);
    setCancelCaption(u"&Fechar"_s);
    setEnterMovesFocus(true);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { MostraAjuda(); });
    addStep(u"Início"_s, Caption(), u"Pagamentos individuais ou em lote"_s, paginaInicio());
    addStep(u"Pesquisa"_s, u"Pesquisa de Títulos"_s, u"Filtros e seleção dos títulos a pagar"_s,
            paginaPesquisa());
    // Stays an empty container until the step is entered; entraPagamento puts a new settlement
    // form into it on each visit.
    paginaPagamento_ = new QWidget;
    paginaPagamento_->setObjectName(u"jvwipExecPagamentos"_s);
    addStep(u"Pagamento"_s, u"Execução dos Pagamentos"_s, u"Baixa dos títulos selecionados"_s,
            paginaPagamento_);
    addStep(u"Fim"_s, u"Fim"_s, u"Pagamentos concluídos"_s, paginaFim());
    setFinishEnabled(Inicio, false);
    setFinishEnabled(Pesquisa, false);
    setFinishEnabled(Pagamento, false);
    setFinishEnabled(Fim, false);
    setBackEnabled(Fim, false);
    // The end page offers no way back, since the payments there are done, and the search page none
    // to the introduction. Back therefore remains usable on the payment page, where saiPagamento
    // asks before discarding.
    setBackEnabled(Pesquisa, false);
    // Going forward needs at least one marked row; any other direction passes without a check.
    setLeaveHook(Pesquisa, [this](Direction d) { return d != Direction::Next || saiPesquisa(); });
    setEnterHook(Pagamento, [this](Direction) { entraPagamento(); });
    setLeaveHook(Pagamento, [this](Direction d) { return saiPagamento(d); });
    // The question appears only while a settlement form exists. On the search page, or on the end
    // page after saiPagamento has deleted the form, closing goes ahead unasked. Returning false
    // keeps the wizard open with the form untouched.
    onCancel = [this] {
        if (baixa_ && !ConfirmacaoSistema(u"Dados não salvos serão perdidos! Confirma fechar?"_s,
                                          u"N"_s))
            return false;
        fechaBaixa();
        return true;
    };
    InicializaFiltros();
    resize(1000, 640);
    start();
}

TfrmAssistPagtosCP::~TfrmAssistPagtosCP()
{
    fechaBaixa();
}

QString TfrmAssistPagtosCP::Caption()
{
    return u":: Assistente de Pagamentos ::"_s;
}

QWidget *TfrmAssistPagtosCP::paginaInicio()
{
    auto *p = new QWidget;
    p->setObjectName(u"jvwwpInicio"_s);
    auto *l = new QVBoxLayout(p);
    auto *texto = new QPlainTextEdit(p);
    texto->setObjectName(u"memInicio"_s);
    texto->setReadOnly(true);
    texto->setPlainText(u"Assistente para execução de pagamentos, facilitando a mescla de diversos"
                        " filtros de \npesquisa, possibilitando a baixa individual ou por lote."
                        " \nPela baixa em lote, permite a realização do processo em conjunto entre"
                        " títulos de \nFornecedores e Despesas."_s);
    l->addWidget(texto);
    return p;
}

// The filters go in above the grid. montaGrade fetches the layout back from the page, so the
// vertical layout must already be installed on it.
QWidget *TfrmAssistPagtosCP::paginaPesquisa()
{
    auto *p = new QWidget;
    p->setObjectName(u"jvwipPesqTitulos"_s);
    auto *l = new QVBoxLayout(p);
    auto *g = new QGridLayout;
    montaFiltros(p, g);
    l->addLayout(g);
    montaGrade(p);
    return p;
}

// Six grid columns hold three label and control pairs per row. For i = 4, "Tipo de Documento", the
// label goes to row 1, column 2 and the box with its clear button to row 1, column 3.
void TfrmAssistPagtosCP::montaFiltros(QWidget *p, QGridLayout *g)
{
    const auto combo = [p](const QString &nome) {
        auto *c = new TRyCheckCombo(p);
        c->setObjectName(nome);
        c->setMinimumContentsLength(7);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    cxckhbxFilial = combo(u"cxckhbxFilial"_s);
    cxckhbxDespesa = combo(u"cxckhbxDespesa"_s);
    cxckhbxFornecedor = combo(u"cxckhbxFornecedor"_s);
    cxckhbxCondPagto = combo(u"cxckhbxCondPagto"_s);
    cxckhbxTpDocto = combo(u"cxckhbxTpDocto"_s);
    cxckhbxSerie = combo(u"cxckhbxSerie"_s);
    const QList<std::pair<QString, QWidget *>> combos{
        {u"Filial"_s, cxckhbxFilial},          {u"Despesa"_s, cxckhbxDespesa},
        {u"Fornecedor"_s, cxckhbxFornecedor},  {u"Cond. Pagamento"_s, cxckhbxCondPagto},
        {u"Tipo de Documento"_s, cxckhbxTpDocto}, {u"Série"_s, cxckhbxSerie}};
    // Matched to `combos` by index, so a new filter needs an entry at the same position in both
    // lists.
    const QStringList limpa{u"cxbtnLimpaCbbFilial"_s,     u"cxbtnLimpaCbbDespesa"_s,
                            u"cxbtnLimpaCbbFornecedor"_s, u"cxbtnLimpaCbbCondPagto"_s,
                            u"cxbtnLimpaCbbTpDocto"_s,    u"cxbtnLimpaCbbSerie"_s};
    for (int i = 0; i < combos.size(); ++i) {
        auto *rotulo = new QLabel(combos[i].first, p);
        rotulo->setBuddy(combos[i].second);
        g->addWidget(rotulo, i / 3, (i % 3) * 2);
        // The cast is valid because the list is filled just above with nothing but TRyCheckCombo
        // objects; putting another kind of widget in it would break this.
        auto *combo = static_cast<TRyCheckCombo *>(combos[i].second);
        auto *botao = new QToolButton(p);
        botao->setObjectName(limpa[i]);
        botao->setText(u"X"_s);
        botao->setToolTip(u"Limpar Filiais selecionadas"_s);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setFixedWidth(botao->fontMetrics().horizontalAdvance(u"X"_s) + 12);
        connect(botao, &QToolButton::clicked, this, [combo] { LimpaCheckCombo(combo); });
        auto *celula = new QHBoxLayout;
        celula->setSpacing(2);
        celula->addWidget(combo, 1);
        celula->addWidget(botao);
        g->addLayout(celula, i / 3, (i % 3) * 2 + 1);
    }
    chkValorParc = new QCheckBox(u"Valor - Parcela"_s, p);
    chkValorParc->setObjectName(u"chkValorParc"_s);
    chkCodTitulos = new QCheckBox(u"Títulos"_s, p);
    chkCodTitulos->setObjectName(u"chkCodTitulos"_s);
    chkEmissaoPeriodo = new QCheckBox(u"Emissão - Título"_s, p);
    chkEmissaoPeriodo->setObjectName(u"chkEmissaoPeriodo"_s);
    chkVenctParc = new QCheckBox(u"Vencimento - Parcela"_s, p);
    chkVenctParc->setObjectName(u"chkVenctParc"_s);
    // Takes an optional minus, digits with dots, and up to two decimals after a comma: "1.234,56"
    // fits, "1,234" does not. The title boxes take at most nine digits, so their largest value,
    // 999999999, still fits an int.
    const QString valor = u"-?[0-9.]*,?[0-9]{0,2}"_s;
    cxcedtVrParcIni = numero(p, u"cxcedtVrParcIni"_s, valor);
    cxcedtVrParcFim = numero(p, u"cxcedtVrParcFim"_s, valor);
    cxcedtCodTitIni = numero(p, u"cxcedtCodTitIni"_s, u"\\d{0,9}"_s);
    cxcedtCodTitFim = numero(p, u"cxcedtCodTitFim"_s, u"\\d{0,9}"_s);
    wwdtpDtEmiIni = campoData(p, u"wwdtpDtEmiIni"_s);
    wwdtpDtEmiFim = campoData(p, u"wwdtpDtEmiFim"_s);
    wwdtpDtVencIni = campoData(p, u"wwdtpDtVencIni"_s);
    wwdtpDtVencFim = campoData(p, u"wwdtpDtVencFim"_s);
    const QList<std::tuple<QCheckBox *, QWidget *, QWidget *>> faixas{
        {chkValorParc, cxcedtVrParcIni, cxcedtVrParcFim},
        {chkCodTitulos, cxcedtCodTitIni, cxcedtCodTitFim},
        {chkEmissaoPeriodo, wwdtpDtEmiIni, wwdtpDtEmiFim},
        {chkVenctParc, wwdtpDtVencIni, wwdtpDtVencFim}};
    for (int i = 0; i < faixas.size(); ++i) {
        const auto &[chk, de, ate] = faixas[i];
        auto *linha = new QHBoxLayout;
        linha->addWidget(chk);
        linha->addWidget(new QLabel(u"De"_s, p));
        linha->addWidget(de, 1);
        linha->addWidget(new QLabel(u"Até"_s, p));
        linha->addWidget(ate, 1);
        // The number ranges share a line; each period has one of its own.
        const int linhaGrade = i < 2 ? 2 : i + 1;
        // With i = 0 and 1 the value and title ranges take row 2, at columns 0 to 2 and 3 to 5.
        // With i = 2 the issue period gets row 3, and with i = 3 the due period gets row 4, both
        // at columns 0 to 2, leaving column 5 of row 4 free for the search button.
        g->addLayout(linha, linhaGrade, i < 2 ? i * 3 : 0, 1, 3);
        QWidget *a = de, *b = ate;
        // The fields follow the check box only when its state changes; nothing sets them here.
        // InicializaFiltros forces a change on each box to bring them into step.
        connect(chk, &QCheckBox::toggled, this, [a, b](bool on) {
            a->setEnabled(on);
            b->setEnabled(on);
        });
    }
    // The start of a range carries into its end.
    connect(wwdtpDtEmiIni, &QDateEdit::dateChanged, wwdtpDtEmiFim, &QDateEdit::setDate);
    connect(wwdtpDtVencIni, &QDateEdit::dateChanged, wwdtpDtVencFim, &QDateEdit::setDate);
    // textEdited fires for typing but not for setText, so filling the start box from code leaves
    // the end box alone, while the date signals above also fire when code sets the date. The copy
    // goes one way: changing a start overwrites an end already entered, and changing an end leaves
    // the start as it is.
    connect(cxcedtVrParcIni, &QLineEdit::textEdited, cxcedtVrParcFim, &QLineEdit::setText);
    connect(cxcedtCodTitIni, &QLineEdit::textEdited, cxcedtCodTitFim, &QLineEdit::setText);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, p);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setShortcut(QKeySequence(u"Ctrl+P"_s));
    g->addWidget(btnPesquisar, 4, 5);
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
}

// Requires the page to have a QVBoxLayout already, as the cast is not checked.
void TfrmAssistPagtosCP::montaGrade(QWidget *p)
{
    auto *l = static_cast<QVBoxLayout *>(p->layout());
    wwdbgrdPesqAssistPagto = new QTableWidget(0, int(std::size(kColunas)), p);
    wwdbgrdPesqAssistPagto->setObjectName(u"wwdbgrdPesqAssistPagto"_s);
    QStringList titulos;
    for (const auto &[titulo, _] : kColunas)
        titulos << QString::fromUtf16(titulo);
    wwdbgrdPesqAssistPagto->setHorizontalHeaderLabels(titulos);
    wwdbgrdPesqAssistPagto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdPesqAssistPagto->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgrdPesqAssistPagto->horizontalHeader()->setSectionResizeMode(
        QHeaderView::ResizeToContents);
    l->addWidget(wwdbgrdPesqAssistPagto, 1);
    auto *totais = new QHBoxLayout;
    lblCaptionSelectAll = new QLabel(u"* Clique em # para marcar todas"_s, p);
    lblCaptionSelectAll->setObjectName(u"lblCaptionSelectAll"_s);
    lblTotGeral = new QLabel(p);
    lblTotGeral->setObjectName(u"lblTotGeral"_s);
    lblTotSelec = new QLabel(p);
    lblTotSelec->setObjectName(u"lblTotSelec"_s);
    auto *hoje = new QLabel(u"Título Vence Hoje"_s, p);
    hoje->setStyleSheet(u"color: blue"_s);
    auto *vencido = new QLabel(u"Título Vencido"_s, p);
    vencido->setStyleSheet(u"color: red"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCaptionSelectAll, hoje, vencido})
        totais->addWidget(w);
    totais->addStretch(1);
    l->addLayout(totais);
    auto *somas = new QHBoxLayout;
    somas->addStretch(1);
    somas->addWidget(lblTotGeral);
    somas->addWidget(lblTotSelec);
    l->addLayout(somas);
    // The "#" heading inverts the state of the last mark-all and the other headings sort, so
    // column 0 itself can't be sorted by a click.
    connect(wwdbgrdPesqAssistPagto->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { c == 0 ? MarcaTodos(!todosMarcados_) : OrdenaPorColuna(c); });
    // Anything other than "S" counts as unmarked, including whatever text the search delivered in
    // that column, so the first double click on such a row marks it.
    connect(wwdbgrdPesqAssistPagto, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        const QTableWidgetItem *i = wwdbgrdPesqAssistPagto->item(r, 0);
        MarcaLinha(r, !i || i->text() != u"S"_s);
    });
}

QWidget *TfrmAssistPagtosCP::paginaFim()
{
    auto *p = new QWidget;
    p->setObjectName(u"jvwipFim"_s);
    auto *l = new QVBoxLayout(p);
    l->addWidget(new QLabel(u"Pagamentos executados."_s, p));
    auto *b = new QHBoxLayout;
    cxbtnVoltar = new QPushButton(u"Voltar ao início"_s, p);
    cxbtnVoltar->setObjectName(u"cxbtnVoltar"_s);
    cxbtnEncerrar = new QPushButton(u"Encerrar"_s, p);
    cxbtnEncerrar->setObjectName(u"cxbtnEncerrar"_s);
    b->addWidget(cxbtnVoltar);
    b->addWidget(cxbtnEncerrar);
    b->addStretch(1);
    l->addLayout(b);
    l->addStretch(1);
    // The filters are reset before the jump. That also empties the grid, so the rows just paid
    // cannot be carried into the payment page again without a new search.
    connect(cxbtnVoltar, &QPushButton::clicked, this, [this] {
        InicializaFiltros();
        goTo(Pesquisa, false);
    });
    connect(cxbtnEncerrar, &QPushButton::clicked, this, &QWizard::reject);
    return p;
}

// Clearing does not leave the box with nothing checked: it returns to its first item alone, the
// same state InicializaFiltros gives it.
void TfrmAssistPagtosCP::LimpaCheckCombo(TRyCheckCombo *combo)
{
    combo->unselectAll();
    if (combo->itemCount() > 0)
        combo->setChecked(0, true);
}

void TfrmAssistPagtosCP::MostraAjuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

// F1 is handled and accepted here, so it does not travel on to the base wizard or a parent widget;
// other keys keep the wizard's behaviour.
void TfrmAssistPagtosCP::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        MostraAjuda();
        event->accept();
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

// Puts the search page in its starting state. It runs at construction and again from "Voltar ao
// início", so it has to reset everything an earlier round may have left: lists, checks, ranges,
// grid and totals.
void TfrmAssistPagtosCP::InicializaFiltros()
{
    const int company = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db_, company, usuarioCodigo());
    PreencheCheckComboFiliais(db_, scope, true, true, cxckhbxFilial);
    PreencheCheckComboContasDespesa(db_, scope, u"A"_s, true, true, cxckhbxDespesa);
    PreencheCheckComboFornecedores(db_, scope, u"A"_s, true, true, cxckhbxFornecedor);
    PreencheCheckComboCondicoesPagamento(db_, scope, u"A"_s, true, true, cxckhbxCondPagto);
    PreencheCheckComboTiposDocumentoPagar(cxckhbxTpDocto);
    PreencheCheckComboSeriesPagar(db_, scope, true, cxckhbxSerie);
    for (TRyCheckCombo *c : {cxckhbxFilial, cxckhbxDespesa, cxckhbxFornecedor, cxckhbxCondPagto,
                             cxckhbxTpDocto, cxckhbxSerie}) {
        c->unselectAll();
        if (c->count() > 0)
            c->setChecked(0, true);
    }
    // Both calls are needed. A box that is already off emits no toggled signal for
    // setChecked(false), so on first use its fields would stay enabled; switching it on first
    // guarantees a change to off, which disables them.
    for (QCheckBox *c : {chkValorParc, chkCodTitulos, chkEmissaoPeriodo, chkVenctParc}) {
        c->setChecked(true);
        c->setChecked(false);
    }
    for (QLineEdit *e : {cxcedtVrParcIni, cxcedtVrParcFim, cxcedtCodTitIni, cxcedtCodTitFim})
        e->setText(u"0"_s);
    // Today comes from the database server, not the workstation clock, as it does when
    // preencheGrade colours the due dates.
    const QDate hoje = db_.serverDateTime().date();
    for (QDateEdit *d : {wwdtpDtEmiIni, wwdtpDtEmiFim, wwdtpDtVencIni, wwdtpDtVencFim})
        d->setDate(hoje);
    preencheGrade({});
}

// Returns false when the filters are refused, before any query, leaving the previous result and
// its marks in the grid. On success the grid is replaced, even by an empty result.
bool TfrmAssistPagtosCP::actPesquisarExecute()
{
    FiltrosAssistPagto f{.filiais = listaDe(cxckhbxFilial, ListaAssist::Codigos),
                         .despesas = listaDe(cxckhbxDespesa, ListaAssist::Codigos),
                         .fornecedores = listaDe(cxckhbxFornecedor, ListaAssist::Codigos),
                         .condicoes = listaDe(cxckhbxCondPagto, ListaAssist::Codigos),
                         .tiposDocto = listaDe(cxckhbxTpDocto, ListaAssist::CodigosTexto),
                         .series = listaDe(cxckhbxSerie, ListaAssist::Series)};
    // A range whose box is off is not read at all, so its limits keep the defaults of
    // FiltrosAssistPagto. With the box on, text that ValorDigitado cannot read counts as 0.
    if (chkValorParc->isChecked()) {
        f.vrParcMin = ValorDigitado(cxcedtVrParcIni->text()).value_or(0);
        f.vrParcMax = ValorDigitado(cxcedtVrParcFim->text()).value_or(0);
    }
    if (chkCodTitulos->isChecked()) {
        // A blank box gives -1, which keeps it apart from a typed 0. The test on blank is needed
        // because toInt alone would return 0 for both.
        f.titMin = cxcedtCodTitIni->text().trimmed().isEmpty() ? -1 : cxcedtCodTitIni->text().toInt();
        f.titMax = cxcedtCodTitFim->text().trimmed().isEmpty() ? -1 : cxcedtCodTitFim->text().toInt();
    }
    if (chkEmissaoPeriodo->isChecked()) {
        f.emiMin = wwdtpDtEmiIni->date();
        f.emiMax = wwdtpDtEmiFim->date();
    }
    if (chkVenctParc->isChecked()) {
        f.vctMin = wwdtpDtVencIni->date();
        f.vctMax = wwdtpDtVencFim->date();
    }
    if (const auto recusa = ValidaFiltrosAssistPagto(f)) {
        MensagemSistema(recusa->mensagem, u"I"_s);
        if (QWidget *w = findChild<QWidget *>(
                recusa->controle == u"filiais"_s        ? u"cxckhbxFilial"_s
                : recusa->controle == u"fornecedores"_s ? u"cxckhbxFornecedor"_s
                : recusa->controle == u"despesas"_s     ? u"cxckhbxDespesa"_s
                                                        : QString()))
            w->setFocus();
        return false;
    }
    const db::RowSet r = PRC_ERP_CP_PESQ_ASSISTPAGTO(
        db_, {.PCOD_EMP = db::currentCompany(),
              .PFILIAIS = f.filiais,
              .PDESPESAS = f.despesas,
              .PFORNECEDORES = f.fornecedores,
              .PCOD_PAGTO = f.condicoes,
              .PTIPO_DOCTO = f.tiposDocto,
              .PVR_PARC_MIN = f.vrParcMin,
              .PVR_PARC_MAX = f.vrParcMax,
              .PCOD_TIT_MIN = f.titMin,
              .PCOD_TIT_MAX = f.titMax,
              .PSERIE = f.series,
              .PDT_EMI_MIN = f.emiMin,
              .PDT_EMI_MAX = f.emiMax,
              .PDT_VCT_MIN = f.vctMin,
              .PDT_VCT_MAX = f.vctMax});
    QList<QVariantMap> linhas;
    for (qsizetype i = 0; i < r.size(); ++i) {
        QVariantMap m;
        for (const auto &[_, coluna] : kColunas)
            m.insert(QString::fromUtf16(coluna), r.value(i, QString::fromUtf16(coluna)));
        // These two have no grid column, yet they travel in the row's map with the displayed ones.
        for (const char16_t *extra : {u"COD_EMP", u"CPG"})
            m.insert(QString::fromUtf16(extra), r.value(i, QString::fromUtf16(extra)));
        linhas << m;
    }
    preencheGrade(linhas);
    return true;
}

// Replaces the whole grid and with it all marks. Each row must end up with an item in column 0,
// because the totals and both page hooks read that item without testing for null.
void TfrmAssistPagtosCP::preencheGrade(const QList<QVariantMap> &linhas)
{
    QTableWidget *g = wwdbgrdPesqAssistPagto;
    const QSignalBlocker b(g);
    // With sorting active, setItem could move a row while it is still being filled, and later
    // cells would land in another row.
    g->setSortingEnabled(false);
    g->setRowCount(0);
    g->setRowCount(int(linhas.size()));
    const QDate hoje = db_.serverDateTime().date();
    for (int r = 0; r < linhas.size(); ++r) {
        const QVariantMap &m = linhas[r];
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            const QVariant v = m.value(QString::fromUtf16(kColunas[c].second));
            QString texto = v.toString().trimmed();
            if (c == kColValor)
                texto = formatFloat(v.toDouble(), 2);
            else if (v.metaType().id() == QMetaType::QDate ||
                     QString::fromUtf16(kColunas[c].second).startsWith(u"DT_"_s))
                texto = v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
            auto *item = new QTableWidgetItem(texto);
            if (c == kColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Due before today shows in red, due today in blue, matching the legend under the
            // grid; later dates keep the normal colour.
            if (c == kColVencto) {
                const QDate d = db::toDate(v);
                if (d < hoje)
                    item->setForeground(Qt::red);
                else if (d == hoje)
                    item->setForeground(Qt::blue);
            }
            if (c == 0)
                item->setData(kLinhaRole, m);
            g->setItem(r, c, item);
        }
    }
    // New rows do not inherit the earlier mark-all state; otherwise the first click on "#" would
    // unmark instead of mark.
    todosMarcados_ = false;
    lblCaptionSelectAll->setText(u"* Clique em # para marcar todas"_s);
    atualizaTotais();
}

void TfrmAssistPagtosCP::MarcaLinha(int linha, bool marcar)
{
    if (QTableWidgetItem *i = wwdbgrdPesqAssistPagto->item(linha, 0))
        i->setText(marcar ? u"S"_s : u"N"_s);
    atualizaTotais();
}

void TfrmAssistPagtosCP::MarcaTodos(bool marcar)
{
    for (int r = 0; r < wwdbgrdPesqAssistPagto->rowCount(); ++r)
        if (QTableWidgetItem *i = wwdbgrdPesqAssistPagto->item(r, 0))
            i->setText(marcar ? u"S"_s : u"N"_s);
    todosMarcados_ = marcar;
    lblCaptionSelectAll->setText(marcar ? u"* Clique em # para desmarcar todas"_s
                                        : u"* Clique em # para marcar todas"_s);
    atualizaTotais();
}

// Sorts ascending on every click. Afterwards a row's index no longer tells its place in the search
// result, so anything needing the row's data must take it from the map on its first cell.
void TfrmAssistPagtosCP::OrdenaPorColuna(int coluna)
{
    QTableWidget *g = wwdbgrdPesqAssistPagto;
    if (g->rowCount() == 0)
        return;
    // Rows move with their picks: the items are sorted, not rebuilt.
    g->sortItems(coluna);
}

// Sums whole cents so that binary fractions do not build up over many rows: 0.10 and 0.20 become
// 10 + 20 = 30, divided by 100 only for display. The amounts come from the stored search row, not
// from the formatted cell text. It recounts the entire grid, so it can be called after any change
// of marks.
void TfrmAssistPagtosCP::atualizaTotais()
{
    std::int64_t geral = 0, selec = 0;
    int qtdSelec = 0;
    for (int r = 0; r < wwdbgrdPesqAssistPagto->rowCount(); ++r) {
        const QVariantMap m = wwdbgrdPesqAssistPagto->item(r, 0)->data(kLinhaRole).toMap();
        const std::int64_t v = EmCentavos(m.value(u"VR_PARCELA"_s).toDouble());
        geral += v;
        if (wwdbgrdPesqAssistPagto->item(r, 0)->text() == u"S"_s) {
            selec += v;
            ++qtdSelec;
        }
    }
    lblTotGeral->setText(u"Total Geral: %1 (%2)"_s.arg(formatFloat(double(geral) / 100.0, 2))
                             .arg(wwdbgrdPesqAssistPagto->rowCount()));
    lblTotSelec->setText(u"Total Selecionado: %1 (%2)"_s.arg(formatFloat(double(selec) / 100.0, 2))
                             .arg(qtdSelec));
}

// Gives an empty grid and a grid without marks different messages, and stops at the first marked
// row, since one is enough.
bool TfrmAssistPagtosCP::saiPesquisa()
{
    if (wwdbgrdPesqAssistPagto->rowCount() == 0) {
        MensagemSistema(u"Sem dados para seleção de pagamento!"_s, u"I"_s);
        return false;
    }
    for (int r = 0; r < wwdbgrdPesqAssistPagto->rowCount(); ++r)
        if (wwdbgrdPesqAssistPagto->item(r, 0)->text() == u"S"_s)
            return true;
    MensagemSistema(u"Selecionar ao menos um título, para prosseguir ao pagamento!"_s, u"I"_s);
    return false;
}

// Builds the form anew on each visit from the marks as they stand. A failure is reported and the
// form removed, but it does not undo the step change: the user is then on an empty payment page.
void TfrmAssistPagtosCP::entraPagamento()
{
    fechaBaixa();
    try {
        baixa_ = new TfrmBxTituloPg(db_, dm_);
        baixa_->embutida = true;
        // The wizard decides when this form dies. If it deleted itself on close, it would vanish
        // from the page while the payment step is still open.
        baixa_->setAttribute(Qt::WA_DeleteOnClose, false);
        // The assistant's own "Ajuda" stands for the embedded window's.
        ui::EmbutaJanelaNaPagina(*baixa_, *paginaPagamento_,
                                 {u"btnFechar"_s, u"btnCancelar"_s, u"btnIntegracaoCP"_s,
                                  u"rdgTipoPagto"_s, u"btnAjuda"_s});
        // Collected in the grid's current order, so a sort on the search page also sets the order
        // in which the instalments reach the session.
        QList<ParcelaLocalizadaCP> escolhidas;
        for (int r = 0; r < wwdbgrdPesqAssistPagto->rowCount(); ++r) {
            const QTableWidgetItem *i = wwdbgrdPesqAssistPagto->item(r, 0);
            if (i->text() != u"S"_s)
                continue;
            const QVariantMap m = i->data(kLinhaRole).toMap();
            ParcelaLocalizadaCP p;
            p.codFil = m.value(u"COD_DIV"_s).toInt();
            p.titulo = m.value(u"TITULO"_s).toInt();
            p.tipo = m.value(u"TIPO_TITULO"_s).toString().trimmed();
            p.codForn = m.value(u"COD_FORN"_s).toInt();
            p.nome = m.value(u"DESCRICAO"_s).toString().trimmed();
            p.parcela = m.value(u"PARCELA"_s).toInt();
            p.dtVencto = db::toDate(m.value(u"DT_VENCTO"_s));
            p.flag = m.value(u"FLAG"_s).toString().trimmed();
            p.valor = m.value(u"VR_PARCELA"_s).toDouble();
            escolhidas << p;
        }
        // The marked rows replace whatever the session holds, before the form refreshes and is
        // shown, so it first appears with the chosen instalments.
        baixa_->sessao().SubstituiParcelas(escolhidas);
        baixa_->MostraGradeResumida();
        baixa_->atualiza();
        baixa_->show();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao abrir formulário de execução de pagamento. Msg Orig.: "_s +
                            errorMessage(e),
                        u"E"_s);
        // Works at whatever point the error came: if the constructor threw, baixa_ is still null
        // and nothing happens; if a later step threw, the partly prepared form is deleted.
        fechaBaixa();
    }
}

// An enabled save button stands for unsaved work. Going back always asks, even with nothing
// pending, while going forward asks only when something is. A refusal keeps the form and the page.
// The search grid is not touched, so after going back the same marks are there to change or to
// pay.
bool TfrmAssistPagtosCP::saiPagamento(Direction d)
{
    const bool pendente = baixa_ && baixa_->btnSalvar->isEnabled();
    if (d == Direction::Back &&
        !ConfirmacaoSistema(u"Os dados não salvos serão perdidos! Confirma?"_s, u"N"_s))
        return false;
    if (d == Direction::Next && pendente &&
        !ConfirmacaoSistema(u"Existem dados não salvos! Avançar fará com que estes sejam"
                            " perdidos. Confirma?"_s,
                            u"N"_s))
        return false;
    fechaBaixa();
    return true;
}

// Can be called repeatedly, with or without an open form. Nothing resets baixa_ here, so this
// relies on it becoming null by itself when the form is destroyed.
void TfrmAssistPagtosCP::fechaBaixa()
{
    if (baixa_)
        delete baixa_.data();
}

} // namespace tarvo::payables
