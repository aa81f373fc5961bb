/*
 * Each search window turns the chosen option, the typed text and its own filters into a statement,
 * runs it into the template's dataset and hands the current row back to the caller. The shared
 * base drives this: Pesquisa() asks the derived class for consulta(), opens the result and shows
 * just the fields named by colunas(). Derived constructors set the starting option and add date
 * fields, combos or tick marks. The first search runs when the window is shown, so a caller sets
 * the public filter members between construction and showing. After closing, the caller reads
 * Escolhido(), or Selecionados() where several products can be ticked.
 */
#include "production/ui/frm_pesquisas_pcp.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// The day is taken from the database server's clock, so a workstation with a wrong date changes
// neither the default period nor the statements that receive today's date.
QDate hoje(db::Database &db)
{
    return db::DataHoraServidor(db).date();
}

// Created hidden, because the windows start on a text search; the handler of the period option
// swaps these fields with the text box.
QDateEdit *novaData(QWidget *pai, const QString &nome, const QDate &dia)
{
    auto *d = new QDateEdit(dia, pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->hide();
    return d;
}

} // namespace

TfrmPesquisaPcp::TfrmPesquisaPcp(db::Database &db, const QString &classe, const QString &caption,
                                 const QStringList &opcoes, QWidget *parent)
    : TfrmTempPesq(parent), db_(db)
{
    setObjectName(classe);
    setWindowTitle(caption);
    adodtsPesq().setDatabase(&db);
    // The radio buttons are made here in the order of opcoes, and that position is what pesquisa()
    // is compared with in each consulta(). This has to come before the findChildren() calls below
    // and in the derived constructors, which find buttons by index.
    definePesquisas(opcoes);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, rgPesq);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    ckbPorSemelhanca->setChecked(true);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, rgPesq);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    if (auto *l = qobject_cast<QBoxLayout *>(rgPesq->layout())) {
        l->addStretch(1);
        l->addWidget(ckbPorSemelhanca);
        l->addWidget(ckbTodosRegistros);
    }
    // textEdited is emitted for typing only, not for clear() or setText(), so emptying the box
    // from code does not start a search.
    connect(edtPesq, &QLineEdit::textEdited, this, [this] { Pesquisa(); });
    // clicked, unlike toggled, stays silent when code calls setChecked(). Derived constructors can
    // therefore preset the boxes without running a search while the object is still being built
    // and its consulta() is not ready.
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this, [this] { Pesquisa(); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] { Pesquisa(); });
    for (QAbstractButton *b : rgPesq->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::clicked, this, [this] {
            // Changing the option empties the text but leaves the rows already listed in place;
            // the next keystroke or box click runs the new kind of search.
            edtPesq->clear();
            edtPesq->setFocus();
        });
    connect(dbgPesq, &QTableView::doubleClicked, this, [this] {
        if (!adodtsPesq().IsEmpty())
            accept();
    });
    dbgPesq->installEventFilter(this);
    resize(760, 440);
}

bool TfrmPesquisaPcp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgPesq && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the grid chooses the current row just as a double click does. Returning true
        // keeps the grid from handling the key as well; with no rows the key goes on to the
        // template.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !adodtsPesq().IsEmpty()) {
            accept();
            return true;
        }
    }
    return TfrmTempPesq::eventFilter(watched, event);
}

void TfrmPesquisaPcp::showEvent(QShowEvent *event)
{
    TfrmTempPesq::showEvent(event);
    // The first search waits until here because consulta() is pure virtual in this class, so it
    // cannot run from the base constructor, and because it reads filter members the caller sets
    // after construction.
    Pesquisa();
    edtPesq->setFocus();
}

QString TfrmPesquisaPcp::erroPesquisa() const
{
    return u"Erro ao pesquisar. Msg.Orig.: "_s;
}

TextoPesquisa TfrmPesquisaPcp::texto() const
{
    return {edtPesq->text(), ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked()};
}

// The pointers are passed by reference so that the derived class's own members are filled. Call
// this from the derived constructor before anything uses the dates, since consulta() dereferences
// them even when the search is by text.
void TfrmPesquisaPcp::criaDatas(QDateEdit *&de, QDateEdit *&ate)
{
    de = novaData(this, u"dtpIni"_s, hoje(db_));
    ate = novaData(this, u"dtpFim"_s, hoje(db_));
    // The template's second row holds the text: the dates go beside it.
    if (auto *linha = qobject_cast<QBoxLayout *>(layout()->itemAt(1)->layout())) {
        // Positions 1 and 2 put the start and then the end date right after the row's first item.
        linha->insertWidget(1, de);
        linha->insertWidget(2, ate);
    }
}

// The validator is attached only while the first button is checked and removed otherwise, so names
// can be typed under the other options. The pattern also accepts an empty text. A window without
// buttons is left unchanged.
void TfrmPesquisaPcp::codigoSoDigitos()
{
    QRadioButton *codigo = rgPesq->findChildren<QRadioButton *>().value(0);
    if (!codigo)
        return;
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtPesq);
    const auto aplica = [this, codigo, digitos] {
        edtPesq->setValidator(codigo->isChecked() ? digitos : nullptr);
    };
    connect(codigo, &QRadioButton::toggled, this, aplica);
    // toggled reports changes only, so the rule is applied once by hand for the option checked at
    // this moment. Derived constructors choose their starting option before calling this method.
    aplica();
}

// Runs the whole cycle: statement from consulta(), open, column set-up, first row current.
// Everything is read from the controls at call time, so handlers that change several controls call
// this last.
void TfrmPesquisaPcp::Pesquisa()
{
    db::Dataset &d = adodtsPesq();
    const ConsultaPcp c = consulta();
    // The old rows are dropped before the new statement is set. If opening then fails, the message
    // is shown and the method leaves before touching any fields, so the window stays open for
    // another try.
    d.Close();
    d.setSql(c.sql);
    d.setParams(c.params);
    try {
        d.Open();
    } catch (const std::exception &e) {
        MensagemSistema(erroPesquisa() + QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const QList<std::pair<QString, QString>> titulos = colunas();
    for (int i = 0; i < d.FieldCount(); ++i) {
        db::Field &f = d.Fields(i);
        // Every field starts hidden and is shown only if colunas() names it, whatever the letter
        // case. A field left out stays readable through Escolhido(), and a name in colunas() that
        // the statement does not return is simply ignored.
        f.SetVisible(false);
        for (const auto &[campo, titulo] : titulos)
            if (f.FieldName().compare(campo, Qt::CaseInsensitive) == 0) {
                f.SetVisible(true);
                f.SetDisplayLabel(titulo);
            }
    }
    // With the first row current, Enter on the grid right after a search chooses that row.
    d.First();
}

// Copies all fields of the current row, hidden ones included, under upper-case names: a field
// cod_posto is read as COD_POSTO. An empty map means no choice: no open result, no rows, or a
// close that set descartaEscolha_. The cast is there because the dataset accessor is not const.
QVariantMap TfrmPesquisaPcp::Escolhido() const
{
    QVariantMap linha;
    db::Dataset &d = const_cast<TfrmPesquisaPcp *>(this)->adodtsPesq();
    if (descartaEscolha_ || !d.Active() || d.IsEmpty())
        return linha;
    for (int i = 0; i < d.FieldCount(); ++i)
        linha.insert(d.Fields(i).FieldName().toUpper(), d.Fields(i).Value());
    return linha;
}

// --- Posts and machines.

TfrmPesqCadPostoMaq::TfrmPesqCadPostoMaq(db::Database &db, int filial, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPesqCadPostoMaq"_s, u":: PCP - Pesquisa Posto / Máquina ::"_s,
                      {u"Código"_s, u"Nome"_s}, parent),
      filial_(filial)
{
    if (auto *nome = rgPesq->findChildren<QRadioButton *>().value(1))
        nome->setChecked(true);
    edtPesq->setMaxLength(30);
}

ConsultaPcp TfrmPesqCadPostoMaq::consulta() const
{
    // Works on a copy of the text settings, so an exact search leaves the "Por Semelhança" box as
    // the user set it.
    TextoPesquisa t = texto();
    if (exato_)
        t.semelhanca = false;
    return ConsultaPostosMaquina(db::currentCompany(), filial_, pesquisa() == 0, t);
}

void TfrmPesqCadPostoMaq::actLocalizarExecute()
{
    // An empty or blank text is refused only for this action; typing calls Pesquisa() directly and
    // may well search with an empty box.
    if (edtPesq->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Posto/Máquina"_s, u"I"_s);
        edtPesq->setFocus();
        return;
    }
    // The flag is raised for this single search. consulta() reads it inside Pesquisa(), and once
    // it is lowered typing follows the check box again.
    exato_ = true;
    Pesquisa();
    exato_ = false;
}

QList<std::pair<QString, QString>> TfrmPesqCadPostoMaq::colunas() const
{
    return {{u"COD_POSTO"_s, u"Posto/Máq"_s}, {u"DESCRICAO"_s, u"Descrição"_s}};
}

// --- Posts of a plan.

TfrmPCPPesqPT::TfrmPCPPesqPT(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqPT"_s, u":: PCP - Pesquisa Posto de Trabalho ::"_s,
                      {u"Descrição"_s, u"Código"_s}, parent)
{
    // A caller that set a plan reads 0 as "nothing chosen".
    disconnect(actFechar, nullptr, this, nullptr);
    // The template's own handler was disconnected above, so this one must close the window itself.
    // The plan is zeroed before close() so that the caller already finds 0 when the window
    // returns. Escolhido() can still give the current row here, so 0 is the sign to test.
    connect(actFechar, &QAction::triggered, this, [this] {
        CodPlanoFiltro = 0;
        close();
    });
}

ConsultaPcp TfrmPCPPesqPT::consulta() const
{
    // The options are listed here as "Descrição", "Código", so the search by code is index 1,
    // whereas the other searches that offer "Código" have it at index 0.
    return ConsultaPostosTrabalhoPlano(db::currentCompany(), CodPlanoFiltro, pesquisa() == 1,
                                       texto());
}

QString TfrmPCPPesqPT::erroPesquisa() const
{
    return CodPlanoFiltro != 0 ? u"Erro ao pesquisar Postos de Trabalho vinculado a determinado"
                                 " Plano de Produção. Msg.Orig.: "_s
                               : u"Erro ao pesquisar Postos de Trabalho. Msg.Orig.: "_s;
}

QList<std::pair<QString, QString>> TfrmPCPPesqPT::colunas() const
{
    return {{u"COD_DIV"_s, u"Filial"_s}, {u"COD_POSTO"_s, u"Cód.Posto"_s},
            {u"DESCRICAO"_s, u"Descrição"_s}};
}

// --- Production plans.

TfrmPCPPesqPlanoProd::TfrmPCPPesqPlanoProd(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqPlanoProd"_s, u":: Pesquisar Plano de Produção ::"_s,
                      {u"Filial"_s, u"Período"_s}, parent)
{
    criaDatas(dtpIni, dtpFim);
    if (auto *periodo = rgPesq->findChildren<QRadioButton *>().value(1))
        connect(periodo, &QRadioButton::toggled, this, [this](bool emPeriodo) {
            // toggled fires both when the period option is chosen and when it is left, so this one
            // handler swaps text and dates in both directions.
            edtPesq->setVisible(!emPeriodo);
            dtpIni->setVisible(emPeriodo);
            dtpFim->setVisible(emPeriodo);
        });
}

ConsultaPcp TfrmPCPPesqPlanoProd::consulta() const
{
    // Both dates are always passed; the flag for option 1, "Período", tells whether the search is
    // by period.
    return ConsultaPlanosProducao(db::currentCompany(), hoje(db_), pesquisa() == 1, texto(),
                                  dtpIni->date(), dtpFim->date());
}

QList<std::pair<QString, QString>> TfrmPCPPesqPlanoProd::colunas() const
{
    return {{u"COD_DIV"_s, u"Filial"_s},
            {u"COD_PLANO_PROD"_s, u"Código"_s},
            {u"DESC_PLANO_PROD"_s, u"Descrição"_s},
            {u"DATA_INI"_s, u"Data Inicial"_s},
            {u"DATA_FIM"_s, u"Data Final"_s}};
}

// --- Products per post.

TfrmPCPPesqProdPosto::TfrmPCPPesqProdPosto(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqProdPosto"_s,
                      u":: PCP - Pesquisa Produto por Posto de Trabalho ::"_s,
                      {u"Código"_s, u"Produto"_s, u"Posto de Trabalho"_s}, parent)
{
    if (auto *produto = rgPesq->findChildren<QRadioButton *>().value(1))
        produto->setChecked(true);
    // "Todos os registros" and "Por Semelhança" always hold opposite values.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool todos) {
        // Qt calls slots in connection order, so the base class has already searched with the
        // other box unchanged. The Pesquisa() below lists the rows again once both boxes agree.
        // setChecked() does not emit clicked, so the two handlers do not set each other off.
        ckbPorSemelhanca->setChecked(!todos);
        edtPesq->setEnabled(!todos);
        Pesquisa();
    });
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this, [this](bool semelhanca) {
        ckbTodosRegistros->setChecked(!semelhanca);
        edtPesq->setEnabled(semelhanca);
        Pesquisa();
    });
}

ConsultaPcp TfrmPCPPesqProdPosto::consulta() const
{
    // Index 0 is the code and 2 the post; anything else falls back to the product name, which is
    // also the starting option.
    const BuscaProdutoPosto busca = pesquisa() == 0   ? BuscaProdutoPosto::Codigo
                                    : pesquisa() == 2 ? BuscaProdutoPosto::Posto
                                                      : BuscaProdutoPosto::Produto;
    // The plan filter is on only for exactly "S". The plan comes as text, and toInt() gives 0 for
    // an empty or non-numeric one.
    return ConsultaProdutosPorPosto(db::currentCompany(), busca, texto(),
                                    FiltraPorPlano == u"S"_s, CodPlanoFiltro.toInt());
}

QString TfrmPCPPesqProdPosto::erroPesquisa() const
{
    return u"Erro ao pesquisar produto. Msg.Orig.: "_s;
}

QList<std::pair<QString, QString>> TfrmPCPPesqProdPosto::colunas() const
{
    return {{u"COD_PROD"_s, u"Código"_s},
            {u"PRODUTO"_s, u"Produto"_s},
            {u"COD_POSTO"_s, u"Cód.Posto"_s},
            {u"POSTO"_s, u"Posto de Trabalho"_s}};
}

// --- Products for a sales plan.

// The tick of each row in SELECIONA's column, drawn over the search's own model.
class TfrmPCPPesqProdPlanoVendas::Marcas : public QIdentityProxyModel {
public:
    // Keeps a reference to the window's list, not a copy, so changes made there show at the next
    // repaint. The list holds row numbers of the current result, not product codes.
    Marcas(const QList<int> &marcados, QObject *pai) : QIdentityProxyModel(pai), marcados_(marcados)
    {
    }
    // The ticks are drawn by position, not by field name, so SELECIONA has to be the first column
    // of the model.
    int coluna = 0;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() != coluna)
            return QIdentityProxyModel::data(index, role);
        if (role == Qt::CheckStateRole)
            return marcados_.contains(index.row()) ? Qt::Checked : Qt::Unchecked;
        // The field's own value is blanked so that the cell shows a tick box and no text beside
        // it.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QVariant();
        return QIdentityProxyModel::data(index, role);
    }
    // Tells the grid to repaint this one cell; without it a changed tick could stay undrawn until
    // something else refreshed the view.
    void mudou(int linha) { Q_EMIT dataChanged(index(linha, coluna), index(linha, coluna)); }

private:
    const QList<int> &marcados_;
};

TfrmPCPPesqProdPlanoVendas::TfrmPCPPesqProdPlanoVendas(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqProdPlanoVendas"_s,
                      u":: PCP - Pesquisa Produto para Plano de Vendas ::"_s,
                      {u"Código"_s, u"Descrição"_s}, parent)
{
    if (auto *descricao = rgPesq->findChildren<QRadioButton *>().value(1))
        descricao->setChecked(true);
    codigoSoDigitos();
    marcas_ = new Marcas(marcados_, this);
    // The grid's present model becomes the source before the grid is given the proxy. In the
    // reverse order dbgPesq->model() would return the proxy itself.
    marcas_->setSourceModel(dbgPesq->model());
    dbgPesq->setModel(marcas_);
    montaFiltros();
    ckbTodosRegistros->setChecked(true);
    // The box was ticked before toggled is connected, so the matching state is set by hand. This
    // must follow montaFiltros(), which creates the combos and buttons being disabled.
    habilitaFiltros();
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { habilitaFiltros(); });
    connect(dbgPesq, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // A click on any cell of a row flips its tick, not just a click in the tick column.
        MarcaLinha(i.row(), !marcados_.contains(i.row()));
    });
    // Every search lists its products unticked.
    connect(marcas_, &QAbstractItemModel::modelReset, this, [this] { marcados_.clear(); });
}

void TfrmPCPPesqProdPlanoVendas::montaFiltros()
{
    const UsuarioPcp u = UsuarioAtualPcp();
    const app::LookupScope escopo = app::lookupScope(db_, u.empresa, u.usuario);
    cbMercadoria = new TRyCheckCombo(this);
    cbMercadoria->setObjectName(u"cbMercadoria"_s);
    PreencheCheckComboGrupos(db_, escopo, u"A"_s, true, true, cbMercadoria, true);
    cbClasse = new TRyCheckCombo(this);
    cbClasse->setObjectName(u"cbClasse"_s);
    PreencheCheckComboClasses(db_, escopo, u"A"_s, true, true, cbClasse);
    auto *linha = new QHBoxLayout;
    // Builds one filter: label, combo and clear button. limpa is a reference, so the button lands
    // in the window's member. The inner handler captures combo by value because it outlives this
    // call.
    const auto grupo = [&](const QString &titulo, TRyCheckCombo *combo, QToolButton *&limpa,
                           const QString &nome) {
        linha->addWidget(new QLabel(titulo, this));
        linha->addWidget(combo, 1);
        limpa = new QToolButton(this);
        limpa->setObjectName(nome);
        limpa->setText(u"X"_s);
        limpa->setToolTip(u"Limpar Filtro"_s);
        linha->addWidget(limpa);
        // Cleared, "000-TODOS" alone ticked.
        const auto todos = [combo] {
            for (int i = 0; i < combo->itemCount(); ++i)
                combo->setChecked(i, i == 0);
        };
        // The starting ticks are set before checkedChanged is connected, so they do not start a
        // search while the window is still being built.
        todos();
        connect(limpa, &QToolButton::clicked, this, todos);
        connect(combo, &TRyCheckCombo::checkedChanged, this, [this] { Pesquisa(); });
    };
    grupo(u"Mercadoria"_s, cbMercadoria, btnLimpaMercadoria, u"btnLimpaMercadoria"_s);
    grupo(u"Classe"_s, cbClasse, btnLimpaClasse, u"btnLimpaClasse"_s);
    ckbSelecionaTodos = new QCheckBox(u"Seleciona todos"_s, this);
    ckbSelecionaTodos->setObjectName(u"ckbSelecionaTodos"_s);
    btnAdicionarSelecionados = new QPushButton(u"Adicionar selecionados"_s, this);
    btnAdicionarSelecionados->setObjectName(u"btnAdicionarSelecionados"_s);
    linha->addWidget(ckbSelecionaTodos);
    linha->addWidget(btnAdicionarSelecionados);
    // Below the text's row.
    if (auto *principal = qobject_cast<QBoxLayout *>(layout()))
        principal->insertLayout(2, linha);
    connect(ckbSelecionaTodos, &QCheckBox::clicked, this, [this](bool todos) {
        // A closed result counts as zero rows, so after a failed search the box has nothing to
        // tick.
        const int linhas = adodtsPesq().Active() ? adodtsPesq().RecordCount() : 0;
        for (int i = 0; i < linhas; ++i)
            MarcaLinha(i, todos);
        adodtsPesq().First();
    });
    connect(btnAdicionarSelecionados, &QPushButton::clicked, this,
            [this] { AdicionarSelecionados(); });
}

void TfrmPCPPesqProdPlanoVendas::habilitaFiltros()
{
    const bool filtra = !ckbTodosRegistros->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{edtPesq, cbMercadoria, cbClasse,
                                                       btnLimpaMercadoria, btnLimpaClasse,
                                                       ckbPorSemelhanca})
        w->setEnabled(filtra);
    // The choice's buttons only: "Todos os registros" sits in the same group.
    for (QRadioButton *r : rgPesq->findChildren<QRadioButton *>())
        r->setEnabled(filtra);
}

void TfrmPCPPesqProdPlanoVendas::MarcaLinha(int linha, bool marcada)
{
    // Removing first keeps each row in the list at most once, even when it is ticked twice. With
    // rows 2 and 5 ticked, ticking 2 again gives 5, 2, so the list follows the order of ticking.
    marcados_.removeAll(linha);
    if (marcada)
        marcados_ << linha;
    marcas_->mudou(linha);
}

void TfrmPCPPesqProdPlanoVendas::AdicionarSelecionados()
{
    if (marcados_.isEmpty()) {
        MensagemSistema(u"Selecione ao menos um produto!"_s, u"I"_s);
        return;
    }
    accept();
}

// Reads the codes from the dataset by moving its cursor, so the result must still be the one that
// was ticked. Codes come in the order of ticking.
QList<int> TfrmPCPPesqProdPlanoVendas::Selecionados() const
{
    QList<int> codigos;
    db::Dataset &d = const_cast<TfrmPCPPesqProdPlanoVendas *>(this)->adodtsPesq();
    const int guardada = d.RecNo();
    for (int linha : marcados_) {
        // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
        d.SetRecNo(linha + 1);
        codigos << d.FieldByName(u"COD_PROD"_s).AsInteger();
    }
    // Puts the cursor back so that Escolhido() and the grid keep the same current row; a position
    // of 0 or less means there was none to restore.
    if (guardada > 0)
        d.SetRecNo(guardada);
    return codigos;
}

ConsultaPcp TfrmPCPPesqProdPlanoVendas::consulta() const
{
    FiltroProdutoPlanoVendas f;
    f.empresa = db::currentCompany();
    f.doApontamento = DoApontamento;
    f.codPosto = CodPosto;
    f.codPlanoProd = CodPlanoProd;
    f.porCodigo = pesquisa() == 0;
    f.texto = texto();
    // "000-TODOS" alone (or nothing) ticked: no filter.
    const auto codigos = [](const TRyCheckCombo *combo) {
        QList<int> lista;
        if (!combo)
            return lista;
        for (int i = 0; i < combo->itemCount(); ++i)
            if (combo->isChecked(i))
                if (const int c = combo->itemText(i).section(u'-', 0, 0).trimmed().toInt(); c > 0)
                    lista << c;
        return lista;
    };
    f.grupos = codigos(cbMercadoria);
    f.classes = codigos(cbClasse);
    return ConsultaProdutosPlanoVendas(f);
}

QList<std::pair<QString, QString>> TfrmPCPPesqProdPlanoVendas::colunas() const
{
    // The tick column must be named here or Pesquisa() would hide it; its title is left empty.
    return {{u"SELECIONA"_s, QString()},
            {u"COD_PROD"_s, u"Código"_s}, {u"DESCRICAO"_s, u"Descrição"_s},
            {u"UNID"_s, u"Unidade"_s}};
}

// --- Sales plans.

TfrmPCPPesqPlanoVendas::TfrmPCPPesqPlanoVendas(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqPlanoVendas"_s, u":: Pesquisa Plano de Vendas ::"_s,
                      {u"Código"_s, u"Descrição"_s, u"Período"_s}, parent)
{
    criaDatas(dtpIni, dtpFim);
    if (auto *descricao = rgPesq->findChildren<QRadioButton *>().value(1))
        descricao->setChecked(true);
    if (auto *periodo = rgPesq->findChildren<QRadioButton *>().value(2))
        connect(periodo, &QRadioButton::toggled, this, [this](bool emPeriodo) {
            edtPesq->setVisible(!emPeriodo);
            dtpIni->setVisible(emPeriodo);
            dtpFim->setVisible(emPeriodo);
        });
    // Ticking one unticks the other.
    connect(ckbTodosRegistros, &QCheckBox::clicked, ckbPorSemelhanca,
            [this](bool v) { ckbPorSemelhanca->setChecked(!v); });
    connect(ckbPorSemelhanca, &QCheckBox::clicked, ckbTodosRegistros,
            [this](bool v) { ckbTodosRegistros->setChecked(!v); });
}

ConsultaPcp TfrmPCPPesqPlanoVendas::consulta() const
{
    // Index 0 is the code and 2 the period; anything else searches by description, the starting
    // option.
    const BuscaPlanoVendasPesq busca = pesquisa() == 0   ? BuscaPlanoVendasPesq::Codigo
                                       : pesquisa() == 2 ? BuscaPlanoVendasPesq::Periodo
                                                         : BuscaPlanoVendasPesq::Descricao;
    return ConsultaPlanosVendas(db::currentCompany(), hoje(db_), 0, busca, texto(),
                                dtpIni->date(), dtpFim->date());
}

QList<std::pair<QString, QString>> TfrmPCPPesqPlanoVendas::colunas() const
{
    return {{u"COD_PLANO"_s, u"Código"_s},
            {u"DESCRICAO"_s, u"Plano de Vendas"_s},
            {u"DT_INI"_s, u"Data Inicial"_s},
            {u"DT_FIM"_s, u"Data Final"_s}};
}

// --- Production orders.

TfrmPCPPesqOP::TfrmPCPPesqOP(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqOP"_s, u":: PCP - Pesquisa por Ordem de Produção ::"_s,
                      {u"Código"_s, u"Descrição"_s, u"Data Hr.Cad."_s}, parent)
{
    if (auto *descricao = rgPesq->findChildren<QRadioButton *>().value(1))
        descricao->setChecked(true);
    codigoSoDigitos();
    edtInicio = new QLineEdit(this);
    edtInicio->setObjectName(u"edtInicio"_s);
    // The mask takes two digits each for day, month and year and shows "_" for a missing one.
    // text() leaves the blanks out, so an untouched field reads "//" and not an empty string.
    edtInicio->setInputMask(u"99/99/99;_"_s);
    edtInicio->setPlaceholderText(u"Início"_s);
    edtFim = new QLineEdit(this);
    edtFim->setObjectName(u"edtFim"_s);
    edtFim->setInputMask(u"99/99/99;_"_s);
    edtFim->setPlaceholderText(u"Fim"_s);
    edtInicio->hide();
    edtFim->hide();
    if (auto *linha = qobject_cast<QBoxLayout *>(layout()->itemAt(1)->layout())) {
        linha->insertWidget(1, edtInicio);
        linha->insertWidget(2, edtFim);
    }
    if (auto *data = rgPesq->findChildren<QRadioButton *>().value(2))
        connect(data, &QRadioButton::toggled, this, [this](bool porData) {
            edtPesq->setVisible(!porData);
            edtInicio->setVisible(porData);
            edtFim->setVisible(porData);
            // Both dates are emptied on entering and on leaving the date option, so an old period
            // never comes back with it.
            edtInicio->clear();
            edtFim->clear();
        });
    // The base class listens to edtPesq only, so the two dates need their own connection to search
    // while typing.
    for (QLineEdit *e : {edtInicio, edtFim})
        connect(e, &QLineEdit::textEdited, this, [this] { Pesquisa(); });
    // "Fechar" chooses nothing.
    disconnect(actFechar, nullptr, this, nullptr);
    connect(actFechar, &QAction::triggered, this, [this] {
        // The flag is set before close() because the rows are still loaded and one of them is
        // current; without it Escolhido() would return that row.
        descartaEscolha_ = true;
        close();
    });
}

ConsultaPcp TfrmPCPPesqOP::consulta() const
{
    using Por = FiltroOrdemProducao::Por;
    FiltroOrdemProducao f;
    f.empresa = db::currentCompany();
    f.codPosto = CodPosto;
    f.movestQtdPcp = MovestQtdPcp;
    f.qtdInsumosIgualOp = QtdInsumosIgualOp;
    f.por = pesquisa() == 0 ? Por::Codigo : pesquisa() == 2 ? Por::DataCadastro : Por::Descricao;
    f.texto = texto();
    // The dates go on as raw text, and since each keystroke searches, they may be half typed, such
    // as "12/3/".
    f.inicio = edtInicio->text();
    f.fim = edtFim->text();
    return ConsultaOrdensProducao(f);
}

QString TfrmPCPPesqOP::erroPesquisa() const
{
    return u"Erro ao pesquisar Ordem de Produção. Msg.Orig.: "_s;
}

QList<std::pair<QString, QString>> TfrmPCPPesqOP::colunas() const
{
    return {{u"COD_DIV"_s, u"Filial"_s},
            {u"COD_OP"_s, u"Código"_s},
            {u"DESC_OP"_s, u"Descrição"_s},
            {u"DT_HR_CAD"_s, u"Dt.Hr.Cadastro"_s}};
}

TfrmPCPPesqAP::TfrmPCPPesqAP(db::Database &db, QWidget *parent)
    : TfrmPesquisaPcp(db, u"TfrmPCPPesqAP"_s,
                      u":: PCP - Pesquisa por Apontamento de Produção ::"_s,
                      {u"Cód Apontamento"_s, u"Desc Plano de Produção"_s,
                       u"Desc Posto de Trabalho"_s},
                      parent)
{
    if (auto *plano = rgPesq->findChildren<QRadioButton *>().value(1))
        plano->setChecked(true);
    codigoSoDigitos();
    disconnect(actFechar, nullptr, this, nullptr);
    connect(actFechar, &QAction::triggered, this, [this] {
        // As in the production order search, this makes Escolhido() return an empty map although
        // rows are still listed.
        descartaEscolha_ = true;
        close();
    });
}

ConsultaPcp TfrmPCPPesqAP::consulta() const
{
    // The option index is passed on as it is, so the order of the three titles in the constructor
    // is part of the meaning: 0 entry code, 1 plan description, 2 post description.
    return ConsultaApontamentosPesquisa(db::currentCompany(), pesquisa(), texto());
}

QString TfrmPCPPesqAP::erroPesquisa() const
{
    return u"Erro ao pesquisar Apontamento de Produção. Msg.Orig.: "_s;
}

QList<std::pair<QString, QString>> TfrmPCPPesqAP::colunas() const
{
    return {{u"COD_APONT"_s, u"Cód.Apont."_s},
            {u"COD_PLANO_PROD"_s, u"Cód.Plano Prod."_s},
            {u"DESC_PLANO_PROD"_s, u"Desc.Plano Prod."_s},
            {u"COD_POSTO"_s, u"Cód.Posto"_s},
            {u"DESCRICAO"_s, u"Desc.Posto"_s}};
}

} // namespace tarvo::production
