/*
 * Edits which fiscal treatment a company, or each of its branches, uses in each Mix Fiscal
 * scenario. FormShow fills the combos and then loads lista_, whose indexes match the grid rows;
 * mostra copies one entry into the detail fields and leCampos reads them back for saving. Novo and
 * Alterar open an edit through habilita, and Salvar or Cancelar closes it and reloads the list.
 * The flag editando_ keeps list navigation from overwriting fields being edited, while novo_ and
 * FilialAnterior tell the save whether it has a stored row to replace and under which branch.
 */
#include "taxbooks/ui/frm_mxf_relacao_cfop.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "taxbooks/fiscal_partners_menu.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

// Column 0 is the branch and scenario c sits in column c + 1, so scenario 0 is "Atacado p/
// Contrib." in column 1. The scenario titles must keep the order of CenariosMXF(), because
// carregaLista fills the cells by that index. The list is built on the first call and reused.
const QStringList &titulosGrade()
{
    static const QStringList t{u"Filial"_s,
                               u"Atacado p/ Contrib."_s,
                               u"Atacado p/ Contrib.SN"_s,
                               u"Varejo p/ Contrib."_s,
                               u"Atac. ou Var. p/ Não Contrib."_s,
                               u"Simples Nacional - Saída para Simples Nacional"_s,
                               u"Simples Nacional - Saída para Varejo Contribuinte"_s,
                               u"Simples Nacional - Saída para Consumidor Final"_s};
    return t;
}

// The names of the clear buttons, in scenario order.
const std::array<const char *, QtdCenariosMXF> botoesLimpa{
    "btnLimpaSAC", "btnLimpaSACSN", "btnLimpaSVC", "btnLimpaSAVNC",
    "btnLimpaSNSSS", "btnLimpaSNSVC", "btnLimpaSNSNC"};

// Each list entry becomes one line of the notice, as criaDetalhe joins them with line breaks.
// Adjacent literals without a comma between them form a single entry, so a stray comma would split
// a line in two.
const QStringList &aviso()
{
    static const QStringList l{
        u"IMPORTANTE!"_s, QString(),
        u"É necessário utilizar o cadastro fiscal dos produtos no modelo DETALHADO com os CFOPs"
        " indicados na "_s,
        u"relação acima para a tributação do ICMS e ICMS ST, além de possuir no cadastro do"
        " produto uma linha "_s,
        u"fiscal com os CFOPs 1102 (entrada) e 5102 (saída) para a integração da tributação de"
        " PIS e COFINS."_s};
    return l;
}

} // namespace

QString TfrmMXFRelacaoCFOP::Caption()
{
    return u":: Relação Mix Fiscal x CFOP ::"_s;
}

// Delegates to the other constructor with the application's shared connection.
TfrmMXFRelacaoCFOP::TfrmMXFRelacaoCFOP(QWidget *parent)
    : TfrmMXFRelacaoCFOP(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets and connections but reads no data; that waits for FormShow. The database is
// kept by reference and must outlive the form.
TfrmMXFRelacaoCFOP::TfrmMXFRelacaoCFOP(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmMXFRelacaoCFOP"_s);
    setWindowTitle(Caption());
    // Closing the form destroys it, so it has to be created with new, and a pointer kept by a
    // caller dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    const auto acao = [this, barra](const QString &nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nome);
        barra->addAction(a);
        return a;
    };
    actNovo = acao(u"actNovo"_s, u"Novo"_s);
    actAlterar = acao(u"actAlterar"_s, u"Alterar"_s);
    actSalvar = acao(u"actSalvar"_s, u"Salvar"_s);
    actCancelar = acao(u"actCancelar"_s, u"Cancelar"_s);
    actExcluir = acao(u"actExcluir"_s, u"Excluir"_s);
    layout->addWidget(barra);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    grdRelacao = new QTableWidget(0, int(titulosGrade().size()), this);
    grdRelacao->setObjectName(u"grdRelacao"_s);
    grdRelacao->setHorizontalHeaderLabels(titulosGrade());
    grdRelacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRelacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcPrincipal->addTab(grdRelacao, u"Lista"_s);
    pgcPrincipal->addTab(criaDetalhe(), u"Detalhe"_s);
    layout->addWidget(pgcPrincipal, 1);
    connect(actNovo, &QAction::triggered, this, [this] { actNovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(actExcluir, &QAction::triggered, this, [this] { actExcluirExecute(); });
    // Takes just the new row from the signal. During an edit the user can still move through the
    // list, and without the editando_ test that would replace the values being typed. The range
    // test covers row -1, which Qt sends when no cell is current.
    connect(grdRelacao, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!editando_ && linha >= 0 && linha < lista_.size())
            mostra(lista_[linha]);
    });
    // Connected after criaDetalhe has created pgcCenarios, which the handler dereferences. Opening
    // the detail tab starts at the first scenario page.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            pgcCenarios->setCurrentIndex(0);
    });
    // Must come last: it touches the actions and the scenario combos, which have to exist by now.
    habilita(false);
}

// Called once per tax regime. Each call fills only the array slots whose scenario matches the
// flag, so the two calls together give each scenario index its widgets exactly once. The arrays
// stay indexed by scenario, while linha counts the rows used on this page.
QWidget *TfrmMXFRelacaoCFOP::criaPaginaCenarios(bool simples)
{
    auto *pagina = new QWidget(this);
    auto *g = new QGridLayout(pagina);
    int linha = 0;
    for (int i = 0; i < QtdCenariosMXF; ++i) {
        if (CenariosMXF()[i].simplesNacional != simples)
            continue;
        const QString codigo = CenariosMXF()[i].codigo;
        cbbCFOP[i] = new QComboBox(pagina);
        cbbCFOP[i]->setObjectName(u"dblckCFOP_"_s + codigo);
        cbbCFOP[i]->setMinimumWidth(80);
        cbbDescricao[i] = new QComboBox(pagina);
        cbbDescricao[i]->setObjectName(u"dblckTratFisc_"_s + codigo);
        cbbDescricao[i]->setMinimumWidth(280);
        btnLimpa[i] = new QToolButton(pagina);
        btnLimpa[i]->setObjectName(QLatin1String(botoesLimpa[i]));
        btnLimpa[i]->setText(u"X"_s);
        btnLimpa[i]->setToolTip(u"Limpar Filtro"_s);
        g->addWidget(new QLabel(CenariosMXF()[i].significado, pagina), linha, 0);
        g->addWidget(cbbCFOP[i], linha, 1);
        g->addWidget(cbbDescricao[i], linha, 2);
        g->addWidget(btnLimpa[i], linha++, 3);
        // The two drop-downs edit the same treatment column.
        connect(cbbCFOP[i], &QComboBox::currentIndexChanged, this,
                [this, i](int x) { cbbDescricao[i]->setCurrentIndex(x); });
        connect(cbbDescricao[i], &QComboBox::currentIndexChanged, this,
                [this, i](int x) { cbbCFOP[i]->setCurrentIndex(x); });
        // habilita does not disable these buttons, so this test is what makes them do nothing
        // outside an edit. Index 0 is the blank entry, and the mirroring clears the description
        // too.
        connect(btnLimpa[i], &QToolButton::clicked, this, [this, i] {
            if (editando_)
                cbbCFOP[i]->setCurrentIndex(0);
        });
    }
    g->setRowStretch(linha, 1);
    g->setColumnStretch(2, 1);
    return pagina;
}

// Needs to run in the constructor before habilita and before any call to mostra, since it creates
// the branch combo, the scenario combos and the integration fields they use.
QWidget *TfrmMXFRelacaoCFOP::criaDetalhe()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *filial = new QGridLayout;
    dblckFilial = new QComboBox(pagina);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(300);
    filial->addWidget(new QLabel(u"Filial"_s, pagina), 0, 0);
    filial->addWidget(dblckFilial, 0, 1);
    filial->setColumnStretch(2, 1);
    v->addLayout(filial);
    pgcCenarios = new QTabWidget(pagina);
    pgcCenarios->setObjectName(u"pgcCenarios"_s);
    pgcCenarios->addTab(criaPaginaCenarios(false), u"Regime Normal"_s);
    pgcCenarios->addTab(criaPaginaCenarios(true), u"Simples Nacional"_s);
    auto *integracao = new QWidget(pagina);
    auto *g = new QGridLayout(integracao);
    const std::array<const char *, 5> rotulos{"Tmp PIS/COFINS", "Tmp ICMS Entrada", "Tmp ICMS Saída",
                                              "View PIS/COFINS", "View ICMS"};
    const std::array<const char *, 5> nomes{"edtTmpPisCofins", "edtTmpIcmsEntrada",
                                            "edtTmpIcmsSaida", "edtViewPisCofins", "edtViewIcms"};
    for (int i = 0; i < 5; ++i) {
        edtObjetos[i] = new QLineEdit(integracao);
        edtObjetos[i]->setObjectName(QLatin1String(nomes[i]));
        // These names are display only: mostra fills them and leCampos does not read them back.
        edtObjetos[i]->setReadOnly(true);
        edtObjetos[i]->setMinimumWidth(260);
        // Decoded as UTF-8 because "Saída" is not ASCII; the object names are plain ASCII, so
        // Latin-1 is enough for them.
        g->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), integracao), i, 0);
        g->addWidget(edtObjetos[i], i, 1);
    }
    g->setRowStretch(5, 1);
    g->setColumnStretch(2, 1);
    pgcCenarios->addTab(integracao, u"Dados Integração"_s);
    v->addWidget(pgcCenarios, 1);
    mmoAviso = new QPlainTextEdit(pagina);
    mmoAviso->setObjectName(u"mmoAviso"_s);
    mmoAviso->setReadOnly(true);
    mmoAviso->setPlainText(aviso().join(u'\n'));
    mmoAviso->setMaximumHeight(110);
    v->addWidget(mmoAviso);
    return pagina;
}

// Loads once, on the first show. The flag is set before the load, so a show event arriving while
// FormShow runs does not start it again. Later shows, such as a restore, keep the current state
// and any open edit.
void TfrmMXFRelacaoCFOP::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

// Order matters: porFilial_ has to be known before the list is shown, and the combos have to be
// filled before carregaLista, because mostra finds its values by searching them.
void TfrmMXFRelacaoCFOP::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const int empresa = db::currentCompany();
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, empresa, SistemaParceirosFiscais(), 1, 1,
                                    actNovo, actAlterar, actExcluir);
    porFilial_ = MxfPorFilial(db_, empresa);
    // Company-wide there is one row at most to maintain, reached through Alterar. Hiding after the
    // rights call makes this the last word on both actions' visibility.
    if (!porFilial_) {
        actNovo->setVisible(false);
        actExcluir->setVisible(false);
    }
    // Hiding the column does not renumber the others, so scenario c stays at c + 1.
    grdRelacao->setColumnHidden(0, !porFilial_);
    dblckFilial->clear();
    // The blank entry carries 0, the value ValidaFilial reads as no branch chosen.
    dblckFilial->addItem(QString(), 0);
    QSqlQuery f = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {empresa});
    while (f.next())
        dblckFilial->addItem(u"00%1-%2"_s.arg(f.value(0).toInt()).arg(f.value(1).toString()),
                             f.value(0).toInt());
    QSqlQuery t = db_.exec(u"SELECT COD_TRAT_FISC, COD_FISCAL, DESCRICAO FROM NF_TRAT_FISC"
                           " WHERE COD_EMP = ? ORDER BY COD_TRAT_FISC"_s,
                           {empresa});
    // Read once into memory because the same rows fill the two combos of each scenario.
    QList<std::tuple<int, QString, QString>> tratamentos;
    while (t.next())
        tratamentos.append({t.value(0).toInt(), t.value(1).toString().trimmed(),
                            t.value(2).toString()});
    for (int i = 0; i < QtdCenariosMXF; ++i) {
        cbbCFOP[i]->clear();
        cbbDescricao[i]->clear();
        // The blank entry has no data and must stay first: index 0 means no treatment in mostra,
        // leCampos and the clear buttons.
        cbbCFOP[i]->addItem(QString());
        cbbDescricao[i]->addItem(QString());
        for (const auto &[codigo, cfop, descricao] : tratamentos) {
            cbbCFOP[i]->addItem(cfop, codigo);
            cbbDescricao[i]->addItem(descricao, codigo);
        }
    }
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
}

// Replaces lista_ before touching the grid, so a selection signal fired along the way is checked
// against the new list. Selection returns to the first row after each reload.
void TfrmMXFRelacaoCFOP::carregaLista()
{
    lista_ = ListaRelacoesMXF(db_, db::currentCompany());
    grdRelacao->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        grdRelacao->setItem(i, 0, new QTableWidgetItem(QString::number(lista_[i].filial)));
        for (int c = 0; c < QtdCenariosMXF; ++c)
            grdRelacao->setItem(i, c + 1, new QTableWidgetItem(lista_[i].cfop[c]));
    }
    if (!lista_.isEmpty()) {
        // Column 1, because column 0 may be hidden. The explicit mostra is needed since the signal
        // does not fire when this cell was already current, and its handler ignores changes during
        // an edit.
        grdRelacao->setCurrentCell(0, 1);
        mostra(lista_.first());
    }
}

// Sets only the CFOP combos; the descriptions follow through the mirroring. findData gives -1 for
// a code that is not in the combo, and max turns that into 0, the blank entry.
void TfrmMXFRelacaoCFOP::mostra(const RelacaoMXF &r)
{
    dblckFilial->setCurrentIndex(std::max(0, dblckFilial->findData(r.filial)));
    for (int i = 0; i < QtdCenariosMXF; ++i)
        cbbCFOP[i]->setCurrentIndex(
            r.tratamento[i].isNull() ? 0 : std::max(0, cbbCFOP[i]->findData(r.tratamento[i])));
    const std::array<QString, 5> nomes{r.tmpPisCofins, r.tmpIcmsEntrada, r.tmpIcmsSaida,
                                       r.viewPisCofins, r.viewIcms};
    for (int i = 0; i < 5; ++i)
        edtObjetos[i]->setText(nomes[i]);
}

RelacaoMXF TfrmMXFRelacaoCFOP::leCampos() const
{
    RelacaoMXF r;
    r.empresa = db::currentCompany();
    // By branch, the combo decides. Company-wide the combo is disabled, so an edit keeps the
    // branch its row was stored under, and a new row gets 0 from FilialAnterior.
    r.filial = porFilial_ ? dblckFilial->currentData().toInt() : (editando_ ? FilialAnterior : 0);
    // Index 0 (blank) and -1 (nothing selected) both become a null variant, which mostra turns
    // back into the blank entry.
    for (int i = 0; i < QtdCenariosMXF; ++i)
        r.tratamento[i] = cbbCFOP[i]->currentIndex() > 0 ? cbbCFOP[i]->currentData() : QVariant();
    return r;
}

// Switches the form between browsing and editing, keeping editando_ and the enabled controls in
// step. The branch can be chosen only during an edit and only when relations are kept by branch.
void TfrmMXFRelacaoCFOP::habilita(bool edicao)
{
    editando_ = edicao;
    actNovo->setEnabled(!edicao);
    actAlterar->setEnabled(!edicao);
    actExcluir->setEnabled(!edicao);
    actSalvar->setEnabled(edicao);
    actCancelar->setEnabled(edicao);
    dblckFilial->setEnabled(edicao && porFilial_);
    for (int i = 0; i < QtdCenariosMXF; ++i) {
        cbbCFOP[i]->setEnabled(edicao);
        cbbDescricao[i]->setEnabled(edicao);
    }
}

void TfrmMXFRelacaoCFOP::actNovoExecute()
{
    mostra(RelacaoMXF{});
    FilialAnterior = 0;
    novo_ = true;
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
    // Set explicitly because the tab handler does not fire when the detail tab was already open.
    pgcCenarios->setCurrentIndex(0);
    // Company-wide the branch combo stays disabled and cannot take focus, so typing starts at the
    // first scenario.
    if (dblckFilial->isEnabled())
        dblckFilial->setFocus();
    else
        cbbCFOP[0]->setFocus();
}

void TfrmMXFRelacaoCFOP::actAlterarExecute()
{
    const int linha = grdRelacao->currentRow();
    if (!porFilial_ && lista_.isEmpty()) {
        // Company-wide, "Alterar" is the only way in: the first one starts the company's row.
        mostra(RelacaoMXF{});
        FilialAnterior = 0;
        novo_ = true;
        habilita(true);
        pgcPrincipal->setCurrentIndex(1);
        pgcCenarios->setCurrentIndex(0);
        return;
    }
    if (linha < 0 || linha >= lista_.size())
        return;
    mostra(lista_[linha]);
    // Remembers the stored branch apart from the combo. If the user changes branch 3 to 5, the
    // save receives 5 in the record and 3 as the row being edited.
    FilialAnterior = lista_[linha].filial;
    novo_ = false;
    habilita(true);
    pgcPrincipal->setCurrentIndex(1);
    pgcCenarios->setCurrentIndex(0);
}

// Leaves edit mode first, then reloads, which drops the unsaved values by showing the first stored
// row again.
void TfrmMXFRelacaoCFOP::actCancelarExecute()
{
    habilita(false);
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
}

bool TfrmMXFRelacaoCFOP::ValidaFilial()
{
    pgcCenarios->setCurrentIndex(0);
    if (porFilial_ && dblckFilial->currentData().toInt() == 0) {
        MensagemSistema(u"Informe a filial!"_s, u"I"_s);
        dblckFilial->setFocus();
        return false;
    }
    return true;
}

// Returns true only once the relation is saved. A missing branch, a refusal text or an Error
// leaves the edit open with the typed values intact, so the user can correct them and save again.
bool TfrmMXFRelacaoCFOP::actSalvarExecute()
{
    if (!editando_ || !ValidaFilial())
        return false;
    try {
        // An empty result means saved; other text is the reason for refusal. A new record passes
        // nullopt, as it has no earlier branch to refer to.
        const QString recusa = SalvaRelacaoMXF(
            db_, leCampos(), novo_ ? std::nullopt : std::optional<int>(FilialAnterior), porFilial_);
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"I"_s);
            return false;
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    habilita(false);
    carregaLista();
    pgcPrincipal->setCurrentIndex(0);
    return true;
}

// Grid row and list index are the same number, so the selected row gives the branch to delete. The
// list is reloaded only after success; on an Error it stays as it was.
void TfrmMXFRelacaoCFOP::actExcluirExecute()
{
    const int linha = grdRelacao->currentRow();
    if (linha < 0 || linha >= lista_.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiRelacaoMXF(db_, db::currentCompany(), lista_[linha].filial);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    carregaLista();
}

} // namespace tarvo::taxbooks
