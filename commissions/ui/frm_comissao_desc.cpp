/*
 * Maintains commission rules by discount: a seller, a period of validity and a set of discount
 * ranges, each with a percentage. lista_ holds the rules found by the search, while regra_ and
 * faixas_ hold the one open on the detail page. Ranges are added and removed in memory and go to
 * SalvaComissaoDesc with the rest of the rule, so Cancelar has nothing to undo in the database.
 * Limits and percentages are held as whole hundredths between input and display. Salvar and
 * Excluir search again and then call defineEdicao, because the buttons depend on lista_.
 */
#include "commissions/ui/frm_comissao_desc.h"

#include "framework/app/rights.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// Both the object name and the key of the single-instance registration, so the constructor and the
// destructor must go on sharing it.
const QString kClasse = u"TfrmComissaoDesc"_s;

// The column count comes from the titles, so a title added by a caller needs a value in the code
// that fills that grid. Single selection of whole rows lets currentRow() stand for one record.
QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    // Fitted to their titles and values by the grid defaults: stretched alike, the dates'
    // titles were cut.
    return g;
}

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Turns hundredths into text: 1250 is shown as twelve and a half, with two decimals. A missing
// value gives empty text while 0 shows as zero, so the two can be told apart.
QString centavos(const std::optional<qint64> &v)
{
    return v ? formatFloat(u"#,##0.00"_s, double(*v) / 100.0) : QString();
}

// The reverse of centavos. Rounding is needed because 0.29 * 100.0 comes out slightly below 29 in
// a double, and cutting off the fraction would give 28.
std::optional<qint64> digitado(const QLineEdit *e)
{
    const std::optional<double> v = ValorDigitado(e->text());
    if (!v)
        return std::nullopt;
    return std::llround(*v * 100.0);
}

} // namespace

TfrmComissaoDesc::TfrmComissaoDesc(QWidget *parent)
    : TfrmComissaoDesc(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmComissaoDesc::TfrmComissaoDesc(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

TfrmComissaoDesc::~TfrmComissaoDesc()
{
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmComissaoDesc::Caption()
{
    return u":: Comissão por Desconto ::"_s;
}

void TfrmComissaoDesc::monta()
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *busca = new QGroupBox(u"Vendedor"_s, lista);
    edtTxtPesquisa = new QLineEdit(busca);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    ckbSemelhanca = new QCheckBox(u"Por Semelhança"_s, busca);
    ckbSemelhanca->setChecked(true);
    ckbTodos = new QCheckBox(u"Todos os registros"_s, busca);
    auto *buscaLayout = new QHBoxLayout(busca);
    buscaLayout->addWidget(edtTxtPesquisa, 1);
    buscaLayout->addWidget(ckbSemelhanca);
    buscaLayout->addWidget(ckbTodos);
    // The titles must keep the order of the field names in PesquisaComissaoDesc, which fills the
    // columns by position.
    dbGridMain = grade(lista, u"dbGridMain"_s,
                       {u"Vendedor"_s, u"Data Vigência Inicial "_s, u"Data Vigência Final"_s,
                        u"Usuário Cad."_s, u"Data Cad."_s, u"Usuário Alt."_s, u"Data Alt."_s});
    // The dates and users take their titles' width; the salesman's name the rest.
    for (int c = 1; c < dbGridMain->columnCount(); ++c)
        dbGridMain->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->addWidget(busca);
    listaLayout->addWidget(dbGridMain);
    pgcPrincipal->addTab(lista, u"Lista"_s);

    auto *detalhe = new QWidget(pgcPrincipal);
    dbeCodigo = new QLineEdit(detalhe);
    dbeCodigo->setObjectName(u"dbeCodigo"_s);
    dbeCodigo->setReadOnly(true);
    cbbVendedor = new QComboBox(detalhe);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(30);
    dtpDe = novaData(detalhe, u"dtpDe"_s);
    dtpAte = novaData(detalhe, u"dtpAte"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Código"_s, dbeCodigo);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    auto *vigencia = new QHBoxLayout;
    vigencia->addWidget(dtpDe);
    vigencia->addWidget(dtpAte);
    vigencia->addStretch();
    form->addRow(u"Data de Vigência"_s, vigencia);
    auto *faixas = new QGroupBox(u"Faixa de Desconto"_s, detalhe);
    // Used for both limits and the percentage. The largest entry, 9999999999999,99, becomes
    // 999999999999999 hundredths, which a double still holds exactly and qint64 holds easily.
    // Empty text is accepted here.
    auto valor = [faixas](const QString &nome, const QString &dica) {
        auto *e = new QLineEdit(faixas);
        e->setObjectName(nome);
        e->setPlaceholderText(dica);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(u"\\d{0,13}([,.]\\d{0,2})?"_s), e));
        return e;
    };
    edtDe = valor(u"edtDe"_s, u"De"_s);
    edtAte = valor(u"edtAte"_s, u"Até"_s);
    edtComissao = valor(u"edtComissao"_s, u"% Comissão"_s);
    // btnNovo and btnDel act on the ranges of the open rule; actNovo and actExcluir act on whole
    // rules.
    btnNovo = new QPushButton(u"Adicionar"_s, faixas);
    btnNovo->setObjectName(u"btnNovo"_s);
    btnDel = new QPushButton(u"Remover"_s, faixas);
    btnDel->setObjectName(u"btnDel"_s);
    auto *edicao = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(edtDe), static_cast<QWidget *>(edtAte),
                       static_cast<QWidget *>(edtComissao), static_cast<QWidget *>(btnNovo),
                       static_cast<QWidget *>(btnDel)})
        edicao->addWidget(w);
    wwdbVendDesc = grade(faixas, u"wwdbVendDesc"_s, {u"De"_s, u"Até"_s, u"% Comissão"_s});
    auto *faixasLayout = new QVBoxLayout(faixas);
    faixasLayout->addLayout(edicao);
    faixasLayout->addWidget(wwdbVendDesc);
    auto *detalheLayout = new QVBoxLayout(detalhe);
    detalheLayout->addLayout(form);
    detalheLayout->addWidget(faixas);
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);

    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tblBottom"_s);
    // The handler keeps its own copy of f, because it runs long after this lambda has returned.
    auto acao = [this, barra](const QString &nome, const QString &t,
                              void (TfrmComissaoDesc::*f)()) {
        auto *a = barra->addAction(t);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this,
                [this, f] { tarvo::ui::guarded([this, f] { (this->*f)(); }); });
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s, &TfrmComissaoDesc::actNovoExecute);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s, &TfrmComissaoDesc::actAlterarExecute);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s, &TfrmComissaoDesc::actSalvarExecute);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s, &TfrmComissaoDesc::actCancelarExecute);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s, &TfrmComissaoDesc::actExcluirExecute);
    actFechar = barra->addAction(u"Fechar"_s);
    actFechar->setObjectName(u"actFechar"_s);
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addWidget(barra);
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this,
            [this] { tarvo::ui::guarded([this] { PesquisaComissaoDesc(); }); });
    // The search doesn't look at this box, so ticking or unticking it works by emptying the text.
    // clear() sends no textEdited, so the explicit call is the one search that runs.
    connect(ckbTodos, &QCheckBox::clicked, this, [this] {
        tarvo::ui::guarded([this] {
            edtTxtPesquisa->clear();
            PesquisaComissaoDesc();
        });
    });
    connect(btnNovo, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnNovoClick(); }); });
    connect(btnDel, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnDelClick(); }); });
    // Reloading during an edit would discard the ranges changed in memory, because mostraRegra
    // fills faixas_ from the database again.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        tarvo::ui::guarded([this, pagina] {
            if (pagina == 1 && !editando_)
                mostraRegra();
        });
    });
}

void TfrmComissaoDesc::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show that comes from the program loads the window. Restoring a minimised window is
    // a spontaneous event, and a later show finds mostrada_ already set.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        tarvo::ui::guarded([this] { FormShow(); });
    }
}

// Asked for at each use, so a save or delete carries the company and user reported at that moment,
// not those from when the window opened.
ContextoComissao TfrmComissaoDesc::contexto() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {db::currentCompany(), user.userCode, user.name, user.nickname};
}

// The rights and the list must be in place before defineEdicao, which reads both. The seller combo
// is filled before a rule can be opened, because mostraRegra selects the seller in it by code.
void TfrmComissaoDesc::FormShow()
{
    const ContextoComissao ctx = contexto();
    const app::DireitosRotina d =
        app::DireitosPorItemMenu(db_, ctx.usuario, ctx.company, u"Vendas"_s, 11, 3);
    podeIncluir_ = d.incluir;
    podeAlterar_ = d.alterar;
    podeExcluir_ = d.excluir;
    PreencheComboVendedores(db_, app::lookupScope(db_, ctx.company, ctx.usuario), false,
                            cbbVendedor);
    PesquisaComissaoDesc();
    defineEdicao(false);
}

void TfrmComissaoDesc::PesquisaComissaoDesc()
{
    // The commissions:: prefix is needed: inside the class the bare name finds this member
    // function instead of the free one.
    lista_ = commissions::PesquisaComissaoDesc(db_, db::currentCompany(), edtTxtPesquisa->text(),
                                               ckbSemelhanca->isChecked());
    dbGridMain->setRowCount(int(lista_.size()));
    const QStringList colunas{u"NOME"_s,      u"DT_VIG_INI"_s,  u"DT_VIG_FIM"_s, u"USUARIO_CAD"_s,
                              u"DT_HR_CAD"_s, u"USUARIO_ALT"_s, u"DT_HR_ALT"_s};
    for (int r = 0; r < int(lista_.size()); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = lista_.value(r, colunas[c]);
            // Dates are recognised by the DT_ prefix, so DT_HR_CAD appears as a day without its
            // time. A null date falls through to v.toString() and shows as empty text.
            const bool data = colunas[c].startsWith(u"DT_"_s);
            dbGridMain->setItem(r, c,
                                new QTableWidgetItem(data && !v.isNull()
                                                         ? db::toDateTime(v).toString(
                                                               u"dd/MM/yyyy"_s)
                                                         : v.toString()));
        }
    if (!lista_.isEmpty())
        dbGridMain->selectRow(0);
}

// Redraws the whole table, so row r is element r of faixas_, the match btnDelClick depends on. The
// three values follow the order of the column titles.
void TfrmComissaoDesc::mostraFaixas()
{
    wwdbVendDesc->setRowCount(int(faixas_.size()));
    for (int r = 0; r < int(faixas_.size()); ++r) {
        const FaixaDesconto &f = faixas_[r];
        int c = 0;
        for (const std::optional<qint64> &v : {f.de, f.ate, f.comissao}) {
            auto *i = new QTableWidgetItem(centavos(v));
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbVendDesc->setItem(r, c++, i);
        }
    }
}

// regra_ and faixas_ are emptied first, so without a current row the page shows no code, seller or
// ranges from the rule opened before. The codigo set here stays in regra_ and reaches the save
// through its copy.
void TfrmComissaoDesc::mostraRegra()
{
    const int r = dbGridMain->currentRow();
    regra_ = RegraDesconto{};
    faixas_.clear();
    if (r >= 0 && r < lista_.size()) {
        regra_.codigo = lista_.value(r, u"COD_COM"_s).toInt();
        regra_.vendedor = lista_.value(r, u"COD_VEND"_s).toInt();
        regra_.de = db::toDate(lista_.value(r, u"DT_VIG_INI"_s));
        regra_.ate = db::toDate(lista_.value(r, u"DT_VIG_FIM"_s));
        faixas_ = CarregaFaixasDesconto(db_, db::currentCompany(), *regra_.codigo);
    }
    dbeCodigo->setText(regra_.codigo ? QString::number(*regra_.codigo) : QString());
    // A code of 0 means no seller, matching the 0 that actSalvarExecute sends when nothing is
    // chosen.
    cbbVendedor->setCurrentIndex(regra_.vendedor > 0 ? cbbVendedor->findData(regra_.vendedor)
                                                     : -1);
    dtpDe->setDate(regra_.de);
    dtpAte->setDate(regra_.ate);
    mostraFaixas();
}

// The inputs are listed by hand, so a new one must be added here to follow the editing state. Both
// grids stay enabled, which is why btnDelClick checks editando_ itself. As Alterar and Excluir
// need a row, this has to run after lista_ is replaced.
void TfrmComissaoDesc::defineEdicao(bool editando)
{
    editando_ = editando;
    actNovo->setEnabled(!editando && podeIncluir_);
    actAlterar->setEnabled(!editando && podeAlterar_ && !lista_.isEmpty());
    actExcluir->setEnabled(!editando && podeExcluir_ && !lista_.isEmpty());
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    for (QWidget *w : {static_cast<QWidget *>(cbbVendedor), static_cast<QWidget *>(dtpDe),
                       static_cast<QWidget *>(dtpAte), static_cast<QWidget *>(edtDe),
                       static_cast<QWidget *>(edtAte), static_cast<QWidget *>(edtComissao),
                       static_cast<QWidget *>(btnNovo), static_cast<QWidget *>(btnDel)})
        w->setEnabled(editando);
    pgcPrincipal->setTabEnabled(0, !editando);
}

// The empty regra_ has no codigo, which marks the rule as new. editando_ has to be true before the
// detail page opens, or mostraRegra would load the selected rule over the blank one.
void TfrmComissaoDesc::actNovoExecute()
{
    regra_ = RegraDesconto{};
    faixas_.clear();
    defineEdicao(true);
    dbeCodigo->clear();
    cbbVendedor->setCurrentIndex(-1);
    // Today by the workstation's clock, as the register always started a rule.
    dtpDe->setDate(QDate::currentDate());
    dtpAte->setDate(QDate::currentDate());
    mostraFaixas();
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmComissaoDesc::actAlterarExecute()
{
    if (lista_.isEmpty())
        return;
    // Loaded here because the page handler skips it once editing is on. The ranges are read from
    // the database now, while the seller and dates come from the last search.
    mostraRegra();
    defineEdicao(true);
    pgcPrincipal->setCurrentIndex(1);
}

// The range goes into faixas_ and waits there for Salvar. If ValidaFaixaDesconto returns a
// message, the three fields keep their text for correction; they are cleared once the range has
// been added.
void TfrmComissaoDesc::btnNovoClick()
{
    if (!editando_)
        return;
    const FaixaDesconto f{digitado(edtDe), digitado(edtAte), digitado(edtComissao)};
    if (const auto m = ValidaFaixaDesconto(f)) {
        MensagemSistema(*m, u"I"_s);
        return;
    }
    faixas_ << f;
    mostraFaixas();
    for (QLineEdit *e : {edtDe, edtAte, edtComissao})
        e->clear();
}

void TfrmComissaoDesc::btnDelClick()
{
    // -1 when no range is selected, which the test below turns away.
    const int r = wwdbVendDesc->currentRow();
    if (!editando_ || r < 0 || r >= faixas_.size())
        return;
    faixas_.removeAt(r);
    mostraFaixas();
}

// Works on a copy, so a refused save leaves regra_ as it was when opened. The copy brings the
// codigo along, while the seller and dates come from the fields.
void TfrmComissaoDesc::actSalvarExecute()
{
    if (!editando_)
        return;
    // A range typed but not added is left out, as one not posted.
    RegraDesconto r = regra_;
    r.vendedor = cbbVendedor->currentIndex() >= 0 ? cbbVendedor->currentData().toInt() : 0;
    r.de = dtpDe->date();
    r.ate = dtpAte->date();
    if (const auto recusa = SalvaComissaoDesc(db_, contexto(), r, faixas_)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        // The refusal can name where to correct: DE leads to the start date, btnNovo to the button
        // that adds a range. Other refusals leave the focus alone, and editing stays on either
        // way.
        if (recusa->campo == u"DE"_s)
            dtpDe->setFocus();
        else if (recusa->campo == u"btnNovo"_s)
            btnNovo->setFocus();
        return;
    }
    // Ends the edit before the search; the call after it sets Alterar and Excluir by the new
    // lista_, which may have gone from empty to one rule.
    defineEdicao(false);
    PesquisaComissaoDesc();
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

// faixas_ still holds the abandoned changes at this point. mostraRegra replaces them when the
// detail page is next opened, and actNovoExecute empties them.
void TfrmComissaoDesc::actCancelarExecute()
{
    defineEdicao(false);
    pgcPrincipal->setCurrentIndex(0);
}

// Takes the code from the list row and not from regra_, which is loaded with the detail page and
// may belong to another row. Without a valid row the question isn't asked.
void TfrmComissaoDesc::actExcluirExecute()
{
    const int r = dbGridMain->currentRow();
    if (r < 0 || r >= lista_.size() ||
        !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"N"_s))
        return;
    ExcluiComissaoDesc(db_, contexto(), lista_.value(r, u"COD_COM"_s).toInt());
    // Searching before defineEdicao lets the buttons go off when the last rule listed has been
    // deleted.
    PesquisaComissaoDesc();
    defineEdicao(false);
}

} // namespace tarvo::commissions::ui
