#include "pricing/ui/tr_listapreco.h"

#include "commercial/separacao_mercadorias.h"
#include "framework/app/impressora_texto.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/lista_preco_impressao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// Shown by periodo when the end date is before the start date; equal dates pass, so a single day
// is a valid period.
const QString kDatas = QStringLiteral("A data inicial é maior que a final!");
const QString kVazio = QStringLiteral("Não há dados a serem impressos neste intervalo de datas");

// The hourglass and the status text for the length of a print, restored however it ends.
struct Aguarde {
    // Borrowed, not owned: the label has to outlive this object, because the destructor writes to
    // it.
    QLabel *status;
    explicit Aguarde(QLabel *s) : status(s)
    {
        status->setText(QStringLiteral("Aguarde pesquisando..."));
        // Qt keeps override cursors on a stack, so this push needs exactly one matching restore,
        // which the destructor supplies on a normal exit, an early return or an exception.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Aguarde()
    {
        QGuiApplication::restoreOverrideCursor();
        status->clear();
    }
    // A copy would run the destructor a second time and pop a cursor it never pushed, so copying
    // is ruled out.
    Aguarde(const Aguarde &) = delete;
    Aguarde &operator=(const Aguarde &) = delete;
};

QDateEdit *criaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The grid starts with no rows and one column per title. It needs at least two titles, because
// column 1 is addressed by index below.
QTableWidget *criaGrade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, static_cast<int>(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call without an index, which sets the mode of all the columns; this one
    // then lets the description take the spare width.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

// Refills a grid from a row set whose columns are found by name. With soImpressas, rows whose
// trimmed IMP_LISTA is not "S" are left out of the grid, while the row set itself stays whole.
// With comData the grid must have a fifth column for HAPDAT.
void preencheGrade(QTableWidget *g, const db::RowSet &rows, bool comData, bool soImpressas)
{
    // Drops the lines of the previous search but keeps the headers.
    g->setRowCount(0);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (soImpressas && rows.value(r, QStringLiteral("IMP_LISTA")).toString().trimmed() != u"S")
            continue;
        const int linha = g->rowCount();
        g->insertRow(linha);
        const auto celula = [&](int c, const QString &t, bool direita = false) {
            auto *item = new QTableWidgetItem(t);
            if (direita)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(linha, c, item);
        };
        celula(0, rows.value(r, QStringLiteral("COD_PROD_EXIBE")).toString().trimmed());
        celula(1, rows.value(r, QStringLiteral("DESCRICAO")).toString().trimmed());
        celula(2, rows.value(r, QStringLiteral("UNID")).toString().trimmed());
        const QVariant venda = rows.value(r, QStringLiteral("VR_VENDA"));
        // A null price leaves the cell blank, which keeps it apart from a real price of 0,00.
        celula(3,
               venda.isNull() ? QString()
                              : formatFloat(QStringLiteral("#,##0.00"), venda.toDouble()),
               true);
        if (comData)
            celula(4, rows.value(r, QStringLiteral("HAPDAT"))
                          .toDateTime()
                          .toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    }
}

} // namespace

// Builds the three pages and the controls below them, sets the defaults and connects the signals
// last, so that no handler runs against a widget that is still null. Branches and dates are left
// to showEvent.
TR_listapreco::TR_listapreco(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("R_listapreco"));
    // close() destroys the window, so it has to be created with new and pointers to it must not be
    // kept after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(":: Impressão da Lista de Preços ::"));
    // Registers the window under the key that instance() looks up; both strings must stay equal.
    ui::registraInstanciaUnica(QStringLiteral("TR_listapreco"), this);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Read once for the current company and user; btnImpClick sends the text job to this stored
    // path.
    caminhoImpressora = app::CaminhoImpressoraTexto(db, db::currentCompany(), user.userCode);

    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));

    // "Todos".
    auto *todos = new QWidget(pgcPaginas);
    auto *gTodos = new QGridLayout(todos);
    auto *grbOrdem = new QGroupBox(QStringLiteral("Ordem"), todos);
    auto *lOrdem = new QVBoxLayout(grbOrdem);
    grpOrdem = new QButtonGroup(this);
    const QString ordens[] = {QStringLiteral("Alfabetica"), QStringLiteral("Classes"),
                              QStringLiteral("St.Balança"), QStringLiteral("St.Estoque"),
                              QStringLiteral("Fabricante")};
    // The ids are the position plus one, "Alfabetica" 1 through "Fabricante" 5, and ordem()
    // returns them as the ordering. The captions therefore cannot be reordered without changing
    // what each button asks for.
    for (int i = 0; i < 5; ++i) {
        auto *rb = new QRadioButton(ordens[i], grbOrdem);
        rb->setObjectName(QStringLiteral("rbOrdem%1").arg(i + 1));
        grpOrdem->addButton(rb, i + 1);
        lOrdem->addWidget(rb);
    }
    // Checked before the signals are connected: the handler calls recarregaItens, which uses
    // lstItens, and that list is not created yet at this point.
    grpOrdem->button(LstAlfabetica)->setChecked(true);
    lOrdem->addStretch();
    auto *grbSelecao = new QGroupBox(QStringLiteral("Seleção"), todos);
    auto *lSelecao = new QVBoxLayout(grbSelecao);
    auto *linha = new QHBoxLayout;
    rbGeral = new QRadioButton(QStringLiteral("Geral"), grbSelecao);
    rbGeral->setObjectName(QStringLiteral("rbGeral"));
    rbSeleciona = new QRadioButton(QStringLiteral("Seleciona item"), grbSelecao);
    rbSeleciona->setObjectName(QStringLiteral("rbSeleciona"));
    rbGeral->setChecked(true);
    linha->addWidget(rbGeral);
    linha->addWidget(rbSeleciona);
    linha->addStretch();
    lSelecao->addLayout(linha);
    lstItens = new QListWidget(grbSelecao);
    lstItens->setObjectName(QStringLiteral("lstItens"));
    // Matches rbGeral being checked; recarregaItens enables the list when "Seleciona item" is
    // chosen.
    lstItens->setEnabled(false);
    lSelecao->addWidget(lstItens);
    auto *grbFilial = new QGroupBox(QStringLiteral("Filial"), todos);
    cbbFilial = new QComboBox(grbFilial);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    (new QVBoxLayout(grbFilial))->addWidget(cbbFilial);
    gTodos->addWidget(grbOrdem, 0, 0);
    gTodos->addWidget(grbSelecao, 0, 1);
    gTodos->addWidget(grbFilial, 1, 0, 1, 2);
    gTodos->setColumnStretch(1, 1);
    gTodos->setRowStretch(0, 1);
    pgcPaginas->addTab(todos, QStringLiteral("Todos"));

    // The period pages: two dates, "Pesquisar" and a grid.
    const auto paginaPeriodo = [this](const QString &titulo, const QString &sufixo,
                                      QDateEdit *&inicial, QDateEdit *&final, QPushButton *&busca,
                                      QTableWidget *&grade, const QStringList &colunas) {
        // The pointer parameters are references to the class members, so each call of this lambda
        // fills in the members of its own page.
        auto *p = new QWidget(pgcPaginas);
        auto *l = new QVBoxLayout(p);
        auto *datas = new QHBoxLayout;
        // The suffix keeps object names distinct between the two pages: "dtpInicial" with
        // "Inativos" becomes "dtpInicialInativos".
        inicial = criaData(p, QStringLiteral("dtpInicial") + sufixo);
        final = criaData(p, QStringLiteral("dtpFinal") + sufixo);
        auto *lblIni = new QLabel(QStringLiteral("Data Inicial"), p);
        lblIni->setBuddy(inicial);
        auto *lblFim = new QLabel(QStringLiteral("Data Final"), p);
        lblFim->setBuddy(final);
        busca = new QPushButton(QStringLiteral("Pesquisar"), p);
        busca->setObjectName(QStringLiteral("btnPesquisar") + sufixo);
        datas->addWidget(lblIni);
        datas->addWidget(inicial);
        datas->addSpacing(12);
        datas->addWidget(lblFim);
        datas->addWidget(final);
        datas->addStretch();
        datas->addWidget(busca);
        l->addLayout(datas);
        grade = criaGrade(p, QStringLiteral("grd") + sufixo, colunas);
        l->addWidget(grade, 1);
        pgcPaginas->addTab(p, titulo);
    };
    paginaPeriodo(QStringLiteral("Alterados"), QStringLiteral("Alterados"), dtpInicial, dtpFinal,
                  btnPesquisar, grdAlterados,
                  {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Unid"),
                   QStringLiteral("Vr. Venda"), QStringLiteral("Data")});
    // One column fewer than the page before: periodo fills this grid with comData false, so no
    // date cell is written.
    paginaPeriodo(QStringLiteral("Inativos"), QStringLiteral("Inativos"), dtpDesInicial,
                  dtpDesFinal, btnPesDes, grdInativos,
                  {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Unid"),
                   QStringLiteral("Vr. Venda")});

    // Below the pages.
    ckbSaldoPositivo = new QCheckBox(QStringLiteral("Saldo Positivo"), this);
    ckbSaldoPositivo->setObjectName(QStringLiteral("ckbSaldoPositivo"));
    ckbMatricial = new QCheckBox(QStringLiteral("Utilizar Imp. Matricial"), this);
    ckbMatricial->setObjectName(QStringLiteral("ckbMatricial"));
    spnCopias = new QSpinBox(this);
    spnCopias->setObjectName(QStringLiteral("spnCopias"));
    spnCopias->setRange(1, 99);
    // The number of copies applies to the text printer job, so the box opens together with
    // ckbMatricial.
    spnCopias->setEnabled(false);
    auto *lblCopias = new QLabel(QStringLiteral("Qtd. Cópias"), this);
    lblCopias->setBuddy(spnCopias);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(ckbSaldoPositivo);
    opcoes->addSpacing(16);
    opcoes->addWidget(ckbMatricial);
    opcoes->addSpacing(8);
    opcoes->addWidget(lblCopias);
    opcoes->addWidget(spnCopias);
    opcoes->addStretch();

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnImp = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImp->setObjectName(QStringLiteral("btnImp"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnImp);
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnAjuda);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPaginas, 1);
    layout->addLayout(opcoes);
    layout->addLayout(botoes);

    // The two radio buttons exclude each other, so rbGeral toggles whichever one is clicked;
    // listening to it alone reloads the list once per change.
    connect(rbGeral, &QRadioButton::toggled, this, [this] { recarregaItens(); });
    // A change of order signals twice, off for the old button and on for the new one. Reacting to
    // the second avoids a double query and reads the new id.
    connect(grpOrdem, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            recarregaItens();
    });
    connect(pgcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina != PaginaTodos)
            grpOrdem->button(LstAlfabetica)->setChecked(true);
    });
    // Unticking also puts the copies back to 1, so a number keyed earlier does not come back when
    // the box is ticked again.
    connect(ckbMatricial, &QCheckBox::toggled, this, [this](bool on) {
        spnCopias->setEnabled(on);
        if (!on)
            spnCopias->setValue(1);
    });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnPesDes, &QPushButton::clicked, this, [this] { btnPesDesClick(); });
    connect(btnImp, &QPushButton::clicked, this, [this] { btnImpClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { AbreAjudaAntiga(this); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    resize(504, 512);
}

// The widgets go with their Qt parent; db_ is a reference and is not released here.
TR_listapreco::~TR_listapreco() = default;

TR_listapreco *TR_listapreco::instance()
{
    return ui::instanciaUnica<TR_listapreco>(QStringLiteral("TR_listapreco"));
}

// Loads the branches and the initial dates on the first show. Spontaneous events come from the
// window system, for example when a minimised window is restored, and must not overwrite what the
// user has chosen.
void TR_listapreco::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_ || event->spontaneous())
        return;
    // Set before the load, so a load that fails is not repeated on a later show.
    mostrada_ = true;
    ui::guarded([this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                             cbbFilial);
        // An index of -1 leaves an empty combo with no selection; otherwise the first branch is
        // chosen.
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
        pgcPaginas->setCurrentIndex(PaginaTodos);
        // The day comes from the database server, so the default period does not depend on the
        // clock of the workstation.
        const QDate hoje = db::DataServidor(db_).date();
        for (QDateEdit *d : {dtpInicial, dtpFinal, dtpDesInicial, dtpDesFinal})
            d->setDate(hoje);
    });
}

// Returns the id of the checked order button, as numbered in the constructor.
int TR_listapreco::ordem() const
{
    // checkedId() is -1 when nothing is checked; the maximum turns that into 1, the id of
    // "Alfabetica".
    return std::max(1, grpOrdem->checkedId());
}

// Rebuilds the tick list for the current ordering. The list is emptied first in each case, so
// ticks made under another ordering are lost and cannot end up in the filter as codes of the wrong
// kind.
void TR_listapreco::recarregaItens()
{
    lstItens->clear();
    const bool seleciona = rbSeleciona->isChecked();
    lstItens->setEnabled(seleciona);
    if (!seleciona)
        return;
    ui::guarded([this] {
        for (const auto &[codigo, descricao] :
             GruposListaPreco(db_, db::currentCompany(), GrupoDaOrdemI(ordem()))) {
            // Passing the list as parent also adds the item to it. The description is what the
            // user sees; the code travels in Qt::UserRole, where linhas reads it back.
            auto *item = new QListWidgetItem(descricao, lstItens);
            item->setData(Qt::UserRole, codigo);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws the tick box only when the item has a check state, so the flag alone would
            // not show one.
            item->setCheckState(Qt::Unchecked);
        }
    });
}

// Checks the period, runs the query and shows the rows in the grid of that page. rows belongs to
// the caller and is filled even if the user only wanted to look. Returns false after either
// message. With the dates inverted the method stops before the query, so the grid keeps its
// earlier contents.
bool TR_listapreco::periodo(QDateEdit *inicial, QDateEdit *final, db::RowSet &rows, bool inativos)
{
    if (final->date() < inicial->date()) {
        MensagemSistema(kDatas, QStringLiteral("I"));
        final->setFocus();
        return false;
    }
    const int empresa = db::currentCompany();
    rows = inativos ? LinhasInativos(db_, empresa, inicial->date(), final->date())
                    : LinhasAlterados(db_, empresa, inicial->date(), final->date());
    // Done before the test for no rows, so an empty result also clears what an earlier search had
    // left in the grid.
    preencheGrade(inativos ? grdInativos : grdAlterados, rows, !inativos, inativos);
    if (rows.isEmpty()) {
        MensagemSistema(kVazio, QStringLiteral("I"));
        return false;
    }
    return true;
}

// Searches for display: the row set is dropped on return and the grid is what remains. Printing
// runs its own query.
bool TR_listapreco::btnPesquisarClick()
{
    // Stays false if the guarded block is left by an exception.
    bool ok = false;
    ui::guarded([&] {
        db::RowSet rows;
        ok = periodo(dtpInicial, dtpFinal, rows, false);
    });
    return ok;
}

// Same flow as btnPesquisarClick, with the dates and the grid of the deactivated products.
bool TR_listapreco::btnPesDesClick()
{
    bool ok = false;
    ui::guarded([&] {
        db::RowSet rows;
        ok = periodo(dtpDesInicial, dtpDesFinal, rows, true);
    });
    return ok;
}

// Chooses the source by the current tab. The period pages query again with the dates now on
// screen, so the print does not depend on "Pesquisar" having been pressed, nor on the dates it was
// pressed with.
bool TR_listapreco::linhas(db::RowSet &rows)
{
    const int pagina = pgcPaginas->currentIndex();
    if (pagina == PaginaAlterados)
        return periodo(dtpInicial, dtpFinal, rows, false);
    if (pagina == PaginaInativos)
        return periodo(dtpDesInicial, dtpDesFinal, rows, true);
    FiltroListaPrecoI f;
    f.empresa = db::currentCompany();
    f.ordem = ordem();
    // The code is the text before the first dash: "3 - Centro" gives 3, and further dashes in the
    // name do no harm. Text with no leading number gives 0.
    f.filial = cbbFilial->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    f.saldoPositivo = ckbSaldoPositivo->isChecked();
    // Alphabetical order has no groups to choose from, so ticks are ignored there and f.grupos
    // stays empty.
    if (rbSeleciona->isChecked() && f.ordem != LstAlfabetica) {
        for (int i = 0; i < lstItens->count(); ++i)
            if (lstItens->item(i)->checkState() == Qt::Checked)
                f.grupos << lstItens->item(i)->data(Qt::UserRole).toInt();
        // Selecting items with none ticked stops here; otherwise an empty group list would reach
        // the query although the user asked for a selection.
        if (f.grupos.isEmpty()) {
            // Both "St." orderings share the last wording, since each of them lists sectors.
            const QString qual = f.ordem == LstClasses      ? QStringLiteral("das Classes")
                                 : f.ordem == LstFabricante ? QStringLiteral("dos Fabricantes")
                                                            : QStringLiteral("dos Setores");
            MensagemSistema(QStringLiteral("Selecione um ítem %1 a serem impressos").arg(qual),
                            QStringLiteral("I"));
            return false;
        }
    }
    rows = LinhasListaPrecoI(db_, f);
    return true;
}

// Collects the rows, prepares the heading and sends the result to the text printer or the preview.
// Returns true once one of the two calls has come back.
bool TR_listapreco::btnImpClick()
{
    bool impresso = false;
    // A failing query or printer reaches the application's error display.
    ui::guarded([&] {
        db::RowSet rows;
        {
            Aguarde aguarde(lblStatus);
            // Leaves the lambda, not the method: the status and cursor are restored, impresso
            // stays false and the grids keep their rows.
            if (!linhas(rows))
                return;
            CabecalhoListaPrecoI cab;
            cab.ordem = ordem();
            cab.pagina = pgcPaginas->currentIndex();
            cab.hoje = db::DataServidor(db_).date();
            const bool desativados = cab.pagina == PaginaInativos;
            cab.inicio = (desativados ? dtpDesInicial : dtpInicial)->text();
            cab.fim = (desativados ? dtpDesFinal : dtpFinal)->text();
            cab.filial = cbbFilial->currentText();
            cab.fantasia = db_.scalar(QStringLiteral("SELECT FANTASIA FROM TEMPRESA WHERE "
                                                     "COD_EMP = ?"),
                                      {db::currentCompany()})
                               .toString()
                               .trimmed();
            // The text job needs at least one row; with none, the preview opens even if
            // ckbMatricial is ticked.
            if (ckbMatricial->isChecked() && !rows.isEmpty()) {
                // The copies go out as one job: a file destination would otherwise keep the
                // last.
                report::sendRaw(Copias(TextoListaPrecoI(rows, cab), spnCopias->value()),
                                report::RawDestination::forPath(caminhoImpressora));
            } else {
                report::ShowPreview(RelatorioListaPrecoI(rows, cab),
                                    QStringLiteral(":: Lista de Preços ::"), this);
            }
            impresso = true;
        }
        // The period grids are emptied after a successful print. This is not reached when linhas
        // stops or an exception is thrown.
        grdAlterados->setRowCount(0);
        grdInativos->setRowCount(0);
    });
    return impresso;
}

} // namespace tarvo::pricing
