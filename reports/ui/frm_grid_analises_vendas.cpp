/*
 * Lets a user run a sales analysis in a pivot grid and keep its filters and field layout as a
 * saved analysis shared with chosen users. The first show fills the filters and loads the saved
 * analyses; picking one applies its filters and layout, but rows are read only when the analysis
 * is executed. analises_ and the list widget run in step by row number, and AnaliseNova tells
 * whether the layout on screen is a new one or belongs to the selected entry. That flag decides
 * which of add, update and inactivate may go ahead. A small dialog collects the description and
 * the users for a new analysis, and optional callbacks can take the place of the modal windows and
 * the file picker.
 */
#include "reports/ui/frm_grid_analises_vendas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/pivot_export.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "reports/analise_vendas_dados.h"
#include "reports/ui/frm_detalhes_analises_vendas.h"
#include "reports/ui/frm_env_grid_vendas_email.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// The order is a contract: aplicaFiltros, Filtros and the check list address these entries by
// position, 0 for Finalizados up to 4 for Cancelados. Reordering the texts alone would attach the
// ticks to the wrong status.
const QStringList kSituacoes{u"Finalizados"_s, u"Abertos"_s, u"P/ Separação"_s,
                             u"Em Processo"_s, u"Cancelados"_s};

// Fills a group box with exclusive radio buttons whose ids are their positions in textos, so
// checkedId() can be stored and compared as an index. textos needs at least one entry, since
// button 0 is checked without a test.
QButtonGroup *radios(QGroupBox *caixa, const QString &nome, const QStringList &textos)
{
    auto *grupo = new QButtonGroup(caixa);
    grupo->setObjectName(nome);
    auto *l = new QHBoxLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos[i], caixa);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

} // namespace

// Replaces the content of the list with the users sorted by name under the rules of the locale;
// users with equal names keep their incoming order. The code travels in Qt::UserRole, where
// UsuariosDaLista finds it again.
void PreencheListaUsuarios(QListWidget *lista, QList<UsuarioAnaliseVendas> usuarios)
{
    std::stable_sort(usuarios.begin(), usuarios.end(), [](const auto &a, const auto &b) {
        return a.nome.localeAwareCompare(b.nome) < 0;
    });
    lista->clear();
    for (const UsuarioAnaliseVendas &u : usuarios) {
        auto *item = new QListWidgetItem(u.nome, lista);
        item->setData(Qt::UserRole, u.codUser);
    }
    // Leaves a current row whenever the list has entries, so the single-move buttons have
    // something to act on without a click first.
    if (lista->count() > 0)
        lista->setCurrentRow(0);
}

// The inverse of PreencheListaUsuarios. The two list widgets are the dialog's only store of who
// has access, so moving and saving both read the users back from here.
QList<UsuarioAnaliseVendas> UsuariosDaLista(const QListWidget *lista)
{
    QList<UsuarioAnaliseVendas> out;
    for (int i = 0; i < lista->count(); ++i)
        out.append({lista->item(i)->data(Qt::UserRole).toInt(), lista->item(i)->text()});
    return out;
}

// --- TfrmAdicionarAnaliseVendas

TfrmAdicionarAnaliseVendas::TfrmAdicionarAnaliseVendas(db::Database &db, int empresa,
                                                       int usuario, const QString &nome,
                                                       QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa), usuario_(usuario), nome_(nome)
{
    setObjectName(u"frmAdicionarAnaliseVendas"_s);
    setWindowTitle(u":: Adicionar Análise de Vendas ::"_s);
    // No border icons: the dialog is left through its two actions only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    actAdicionar = barra->addAction(u"Adicionar"_s);
    actCancelar = barra->addAction(u"Cancelar"_s);
    layout->addWidget(barra);
    layout->addWidget(new QLabel(u"Descição da Análise"_s, this));
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    // textEdited fires for typing but not for setText, so rewriting the text here does not call
    // the handler again. setText sends the cursor to the end, which would break typing in the
    // middle of a word, so its position is put back.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    layout->addWidget(edtDescricao);
    layout->addWidget(new QLabel(u"Defina quem terá acesso a análise criada"_s, this));
    layout->addWidget(new QLabel(u"Usuários disponíveis"_s, this));
    dbGridMainSup = new QListWidget(this);
    layout->addWidget(dbGridMainSup, 1);
    auto *moves = new QHBoxLayout;
    moves->addStretch();
    const auto move = [&](const QString &texto, const QString &dica, bool desce, bool todos) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        connect(b, &QToolButton::clicked, this, [this, desce, todos] {
            desce ? Move(dbGridMainSup, dbGridMainInf, todos)
                  : Move(dbGridMainInf, dbGridMainSup, todos);
        });
        moves->addWidget(b);
    };
    move(u"↓"_s, u"Atribuir acesso"_s, true, false);
    move(u"↑"_s, u"Retirar acesso"_s, false, false);
    move(u"⇊"_s, u"Atribuir acesso a todos"_s, true, true);
    move(u"⇈"_s, u"Retirar acesso de todos"_s, false, true);
    moves->addStretch();
    layout->addLayout(moves);
    layout->addWidget(new QLabel(u"Usuários selecionados"_s, this));
    dbGridMainInf = new QListWidget(this);
    layout->addWidget(dbGridMainInf, 1);
    connect(actAdicionar, &QAction::triggered, this, [this] { actAdicionarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] {
        Confirmado = false;
        reject();
    });
    resize(420, 480);
}

// Has to be called by the opener before the dialog runs; the constructor leaves both lists empty.
// The current user starts on the selected side, and Confirmado starts false so that leaving by any
// way other than Adicionar counts as a refusal.
void TfrmAdicionarAnaliseVendas::FormShow()
{
    PreencheListaUsuarios(dbGridMainSup, UsuariosDisponiveisAnaliseVendas(db_, empresa_, usuario_));
    PreencheListaUsuarios(dbGridMainInf, {{usuario_, nome_}});
    Confirmado = false;
    edtDescricao->setFocus();
}

// Moves one user or all of them by rebuilding both lists, which keeps them sorted. With Ana, Bia
// and Caio in de and Bia current, row 1 is taken, de keeps Ana and Caio, and its current row
// returns to 0.
void TfrmAdicionarAnaliseVendas::Move(QListWidget *de, QListWidget *para, bool todos)
{
    // Needed before the single move as well: takeAt on an empty list has no valid index.
    if (de->count() == 0)
        return;
    QList<UsuarioAnaliseVendas> origem = UsuariosDaLista(de), destino = UsuariosDaLista(para);
    if (todos) {
        destino += origem;
        origem.clear();
    } else {
        // currentRow() is -1 when nothing is current; the lower bound turns that into the first
        // entry.
        destino.append(origem.takeAt(std::max(0, de->currentRow())));
    }
    PreencheListaUsuarios(de, origem);
    PreencheListaUsuarios(para, destino);
}

// Trimming makes a description of blanks only come out empty, which actAdicionarExecute refuses.
// Upper case is applied again because the handler on the field covers only typed text.
QString TfrmAdicionarAnaliseVendas::Descricao() const
{
    return edtDescricao->text().trimmed().toUpper();
}

QList<int> TfrmAdicionarAnaliseVendas::Usuarios() const
{
    QList<int> out;
    for (const UsuarioAnaliseVendas &u : UsuariosDaLista(dbGridMainInf))
        out.append(u.codUser);
    return out;
}

// Refuses an empty description or an empty selection, putting the focus where the user can correct
// it and leaving the dialog open. The current user may have been moved out; it is enough that
// someone is selected.
void TfrmAdicionarAnaliseVendas::actAdicionarExecute()
{
    if (Descricao().isEmpty()) {
        MensagemSistema(u"Informe a descrição da análise!"_s, u"I"_s);
        edtDescricao->setFocus();
        return;
    }
    if (dbGridMainInf->count() == 0) {
        MensagemSistema(u"Atribua acesso a ao menos um usuário!"_s, u"I"_s);
        dbGridMainSup->setFocus();
        return;
    }
    Confirmado = true;
    accept();
}

// --- TfrmGridAnalisesVendas

TfrmGridAnalisesVendas::TfrmGridAnalisesVendas(QWidget *parent)
    : TfrmGridAnalisesVendas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets and wires the signals, and takes company and user from the application
// context once. The saved analyses and the branch list are left to FormShow, which runs at the
// first show.
TfrmGridAnalisesVendas::TfrmGridAnalisesVendas(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGridAnalisesVendas"_s);
    setWindowTitle(u":: Central de Vendas ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    empresa_ = db::currentCompany();
    usuario_ = user.userCode;
    usuarioNome_ = user.name;
    empresaNome_ = company.tradeName;

    auto *layout = new QHBoxLayout(body());
    auto *analises = new QGroupBox(u"Análises"_s, body());
    auto *al = new QVBoxLayout(analises);
    al->addWidget(new QLabel(u"Análises Salvas"_s, analises));
    dxdbtreevwAnalisesSalvas = new QListWidget(analises);
    dxdbtreevwAnalisesSalvas->setObjectName(u"dxdbtreevwAnalisesSalvas"_s);
    al->addWidget(dxdbtreevwAnalisesSalvas, 1);
    cxbtnNovaAnalise = botao(analises, u"cxbtnNovaAnalise"_s, u"Nova Análise"_s);
    cxbtnAdicionarAnalise = botao(analises, u"cxbtnAdicionarAnalise"_s, u"Adicionar Análise"_s);
    cxbtnInativarAnalise = botao(analises, u"cxbtnInativarAnalise"_s, u"Inativar Análise"_s);
    cxbtnAtualizarAnalise = botao(analises, u"cxbtnAtualizarAnalise"_s, u"Atualizar Análise"_s);
    cxbtnDetalhesAnalises = botao(analises, u"cxbtnDetalhesAnalises"_s, u"Detalhes Análises"_s);
    for (QPushButton *b : {cxbtnNovaAnalise, cxbtnAdicionarAnalise, cxbtnInativarAnalise,
                           cxbtnAtualizarAnalise, cxbtnDetalhesAnalises})
        al->addWidget(b);
    analises->setMaximumWidth(200);
    layout->addWidget(analises);

    auto *direita = new QVBoxLayout;
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *fl = new QGridLayout(filtros);
    cxcbbFilial = new QComboBox(filtros);
    cxcbbFilial->setObjectName(u"cxcbbFilial"_s);
    auto *itens = new QGroupBox(u"Itens Cancelados"_s, filtros);
    cxrdgItensCancelados = radios(itens, u"cxrdgItensCancelados"_s,
                                  {u"Não"_s, u"Sim"_s, u"Ambos"_s});
    auto *tipoData = new QGroupBox(u"Tipo de Data"_s, filtros);
    cxrdgTipoData = radios(tipoData, u"cxrdgTipoData"_s, {u"Pedido"_s, u"Entrega"_s});
    cxdtedtDataInicial = new QDateEdit(filtros);
    cxdtedtDataInicial->setObjectName(u"cxdtedtDataInicial"_s);
    cxdtedtDataFinal = new QDateEdit(filtros);
    cxdtedtDataFinal->setObjectName(u"cxdtedtDataFinal"_s);
    for (QDateEdit *d : {cxdtedtDataInicial, cxdtedtDataFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    cxchklstSituacao = new QListWidget(filtros);
    cxchklstSituacao->setObjectName(u"cxchklstSituacao"_s);
    for (const QString &s : kSituacoes) {
        auto *item = new QListWidgetItem(s, cxchklstSituacao);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    cxchklstSituacao->setMaximumHeight(100);
    cxbtnExecutarAnalise = botao(filtros, u"cxbtnExecutarAnalise"_s, u"Executar Análise"_s);
    cxbtnMostrarCampos = botao(filtros, u"cxbtnMostrarCampos"_s, u"Mostrar Campos"_s);
    cxcbbOrdenarCampo = new QComboBox(filtros);
    cxcbbOrdenarCampo->setObjectName(u"cxcbbOrdenarCampo"_s);
    cxcbbPor = new QComboBox(filtros);
    cxcbbPor->setObjectName(u"cxcbbPor"_s);
    for (QComboBox *c : {cxcbbOrdenarCampo, cxcbbPor})
        c->setMinimumWidth(190);
    fl->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    fl->addWidget(cxcbbFilial, 1, 0, 1, 2);
    fl->addWidget(new QLabel(u"Data Inicial"_s, filtros), 0, 2);
    fl->addWidget(cxdtedtDataInicial, 1, 2);
    fl->addWidget(new QLabel(u"Data Final"_s, filtros), 0, 3);
    fl->addWidget(cxdtedtDataFinal, 1, 3);
    fl->addWidget(itens, 2, 0, 1, 2);
    fl->addWidget(tipoData, 2, 2, 1, 2);
    fl->addWidget(new QLabel(u"Situação dos Pedidos"_s, filtros), 0, 4);
    fl->addWidget(cxchklstSituacao, 1, 4, 3, 1);
    fl->addWidget(cxbtnExecutarAnalise, 3, 0);
    fl->addWidget(cxbtnMostrarCampos, 3, 1);
    fl->addWidget(new QLabel(u"Ordenar campo"_s, filtros), 0, 5);
    fl->addWidget(cxcbbOrdenarCampo, 1, 5);
    fl->addWidget(new QLabel(u"por"_s, filtros), 2, 5);
    fl->addWidget(cxcbbPor, 3, 5);
    direita->addWidget(filtros);

    cxdbpvgrdAnalise = new report::PivotGrid(body());
    cxdbpvgrdAnalise->setObjectName(u"cxdbpvgrdAnalise"_s);
    // The model is moved into the grid, so from here on it is reached through grid()->model(); the
    // local variable must not be used again.
    report::PivotModel modelo(CamposAnaliseVendas());
    modelo.setGrandTotals(u"Total"_s, u"Total Geral"_s);
    cxdbpvgrdAnalise->setPivotModel(std::move(modelo));
    direita->addWidget(cxdbpvgrdAnalise, 1);

    auto *rodape = new QHBoxLayout;
    cxbtnExportar = botao(body(), u"cxbtnExportar"_s, u"Exportar"_s);
    cxbtnEnviarEmail = botao(body(), u"cxbtnEnviarEmail"_s, u"Enviar por E-mail"_s);
    rodape->addWidget(cxbtnExportar);
    rodape->addWidget(cxbtnEnviarEmail);
    rodape->addStretch();
    direita->addLayout(rodape);
    layout->addLayout(direita, 1);

    connect(cxbtnExecutarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnExecutarAnaliseClick(); });
    connect(cxbtnMostrarCampos, &QPushButton::clicked, this, [this] { cxbtnMostrarCamposClick(); });
    connect(cxbtnNovaAnalise, &QPushButton::clicked, this, [this] { cxbtnNovaAnaliseClick(); });
    connect(cxbtnAdicionarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAdicionarAnaliseClick(); });
    connect(cxbtnAtualizarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAtualizarAnaliseClick(); });
    connect(cxbtnInativarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnInativarAnaliseClick(); });
    connect(dxdbtreevwAnalisesSalvas, &QListWidget::itemClicked, this,
            [this] { dxdbtreevwAnalisesSalvasClick(); });
    connect(cxbtnExportar, &QPushButton::clicked, this, [this] { cxbtnExportarClick(); });
    connect(cxbtnEnviarEmail, &QPushButton::clicked, this, [this] { cxbtnEnviarEmailClick(); });
    connect(cxbtnDetalhesAnalises, &QPushButton::clicked, this,
            [this] { cxbtnDetalhesAnalisesClick(); });
    connect(cxdbpvgrdAnalise, &report::PivotGrid::fieldMoved, this,
            [this](const QString &id) { FieldPosChanged(id); });
    // These signals also fire when the code clears or fills the lists. An empty combo selects its
    // first added item by itself, so the sort is applied as soon as both lists have an entry,
    // without a user choice.
    connect(cxcbbOrdenarCampo, &QComboBox::currentTextChanged, this, [this] { OrdenarResultados(); });
    connect(cxcbbPor, &QComboBox::currentTextChanged, this, [this] { OrdenarResultados(); });
    resize(1240, 660);
}

TfrmGridAnalisesVendas::~TfrmGridAnalisesVendas() = default;

void TfrmGridAnalisesVendas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // A show event comes again whenever the window is hidden and shown. Without the flag, FormShow
    // would then reset the filters and replace the layout the user is working on.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

QString TfrmGridAnalisesVendas::statusPadrao() const
{
    return empresaNome_ + u"  Usuário: "_s + usuarioNome_;
}

// Puts the filters at their defaults and the period at the last 30 days by the server's clock, not
// the workstation's. With 31 March as today, the period runs from 1 March to 31 March.
void TfrmGridAnalisesVendas::filtrosIniciais()
{
    aplicaFiltros({});
    const QDate hoje = db_.serverDateTime().date();
    // The minimum is set before the date, as QDateEdit keeps its value within the range in force.
    cxdtedtDataInicial->setMinimumDate(PrimeiraDataAnalise(hoje));
    cxdtedtDataInicial->setDate(hoje.addDays(-30));
    cxdtedtDataFinal->setDate(hoje);
}

// Copies stored filters to the widgets. The period is not among them, so choosing a saved analysis
// leaves both dates as they are.
void TfrmGridAnalisesVendas::aplicaFiltros(const FiltrosAnaliseVendas &f)
{
    // A stored position beyond the list is clamped to its last entry.
    cxcbbFilial->setCurrentIndex(cxcbbFilial->count() == 0
                                     ? -1
                                     : std::clamp(f.filial, 0, cxcbbFilial->count() - 1));
    // button() gives null for an id outside the group, in which case the earlier choice stays.
    if (QAbstractButton *b = cxrdgItensCancelados->button(f.itens))
        b->setChecked(true);
    if (QAbstractButton *b = cxrdgTipoData->button(f.tipoData))
        b->setChecked(true);
    const bool marcados[] = {f.finalizado, f.aberto, f.separacao, f.processo, f.cancelado};
    for (int i = 0; i < 5; ++i)
        cxchklstSituacao->item(i)->setCheckState(marcados[i] ? Qt::Checked : Qt::Unchecked);
}

// Reads the widgets back into the form that is saved with an analysis. filial is the position in
// the combo, not the branch code; Parametros takes the code from the text.
FiltrosAnaliseVendas TfrmGridAnalisesVendas::Filtros() const
{
    const auto marcado = [this](int i) {
        return cxchklstSituacao->item(i)->checkState() == Qt::Checked;
    };
    return {.filial = cxcbbFilial->currentIndex(),
            .itens = cxrdgItensCancelados->checkedId(),
            .tipoData = cxrdgTipoData->checkedId(),
            .finalizado = marcado(0),
            .aberto = marcado(1),
            .separacao = marcado(2),
            .processo = marcado(3),
            .cancelado = marcado(4)};
}

// Translates the filters into the arguments of the procedure. An unticked status goes as a null
// value and a ticked one as its letter.
PRC_ERP_ANALISE_VENDAS_Args TfrmGridAnalisesVendas::Parametros() const
{
    const FiltrosAnaliseVendas f = Filtros();
    const auto letra = [](bool on, const char *l) {
        return on ? QVariant(QString::fromLatin1(l)) : QVariant();
    };
    static const QString itens[] = {u"N"_s, u"S"_s, u"A"_s};
    return {.PCOD_EMP = empresa_,
            .PCOD_DIV = cxcbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt(),
            .PDT_INI = cxdtedtDataInicial->date(),
            .PDT_FIM = cxdtedtDataFinal->date(),
            .PTIPO_DATA = f.tipoData,
            .PPED_FINALIZADO = letra(f.finalizado, "F"),
            .PPED_ABERTO = letra(f.aberto, "A"),
            .PPED_SEPARACAO = letra(f.separacao, "S"),
            .PPED_PROCESSO = letra(f.processo, "P"),
            .PPED_CANCELADO = letra(f.cancelado, "C"),
            .PITENS_CANC = itens[std::clamp(f.itens, 0, 2)]};
}

// The order matters. The branches are loaded before filtrosIniciais, which picks a position among
// them, and gerencia_ is set before the saved analyses are applied, because with none saved it
// decides whether the field chooser opens.
void TfrmGridAnalisesVendas::FormShow()
{
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa_, usuario_), true, cxcbbFilial);
    filtrosIniciais();
    stbPainel0->setText(statusPadrao());
    stbPainel1->setText(u"UF_frmGridAnalisesVendas"_s);
    gerencia_ = VerificaPermissaoAnalises(db_, empresa_, usuario_);
    for (QPushButton *b : {cxbtnNovaAnalise, cxbtnAdicionarAnalise, cxbtnInativarAnalise,
                           cxbtnAtualizarAnalise, cxbtnDetalhesAnalises, cxbtnMostrarCampos})
        b->setVisible(gerencia_);
    grid()->model().setAllVisible(gerencia_);
    carregaAnalises();
    // Setting the current row in code does not emit itemClicked, so the first analysis is applied
    // by an explicit call.
    dxdbtreevwAnalisesSalvasClick();
    // With no saved analysis, whatever the user lays out is new, so Adicionar is allowed straight
    // away.
    AnaliseNova = analises_.isEmpty();
}

// Reloads list and analises_ together, in the same order, so that a row number serves both. Any
// pointer obtained earlier from atual() is invalid afterwards.
void TfrmGridAnalisesVendas::carregaAnalises()
{
    dxdbtreevwAnalisesSalvas->clear();
    analises_ = CarregaAnalisesSalvas(db_, empresa_, usuario_);
    for (const AnaliseVendas &a : analises_)
        new QListWidgetItem(a.descricao, dxdbtreevwAnalisesSalvas);
    if (!analises_.isEmpty())
        dxdbtreevwAnalisesSalvas->setCurrentRow(0);
}

// Gives the analysis of the current row, or null when none is selected. The pointer leads into
// analises_ and lasts only until carregaAnalises replaces it; a caller that needs the code after a
// reload has to copy it.
const AnaliseVendas *TfrmGridAnalisesVendas::atual() const
{
    const int row = dxdbtreevwAnalisesSalvas->currentRow();
    return row >= 0 && row < analises_.size() ? &analises_[row] : nullptr;
}

// Selects the analysis with this code without applying its filters or layout. If the code is not
// in the list, the row chosen by carregaAnalises stays.
void TfrmGridAnalisesVendas::posiciona(int codigo)
{
    for (int i = 0; i < analises_.size(); ++i)
        if (analises_[i].codigo == codigo)
            dxdbtreevwAnalisesSalvas->setCurrentRow(i);
}

void TfrmGridAnalisesVendas::mostraCampos(bool mostra)
{
    if (mostra) {
        // The chooser is created on first use and then kept; load() runs at every opening so that
        // it reflects the layout of the moment.
        if (!chooser) {
            chooser = new report::PivotFieldChooser(grid(), this);
            // The user can also close the chooser itself, so the button caption follows its
            // visibility and not just the button's clicks.
            connect(chooser.data(), &QDockWidget::visibilityChanged, this, [this](bool visivel) {
                cxbtnMostrarCampos->setText(visivel ? u"Ocultar Campos"_s : u"Mostrar Campos"_s);
            });
        }
        chooser->load();
        chooser->setGeometry(1100, 130, 100, 500);
        chooser->show();
    } else if (chooser) {
        chooser->hide();
    }
    cxbtnMostrarCampos->setText(mostra ? u"Ocultar Campos"_s : u"Mostrar Campos"_s);
}

// Applies the selected analysis to the filters and the grid. No query is run: the rows already in
// the grid are shown in the new layout until the analysis is executed.
void TfrmGridAnalisesVendas::dxdbtreevwAnalisesSalvasClick()
{
    report::PivotModel &m = grid()->model();
    cxcbbOrdenarCampo->clear();
    cxcbbPor->clear();
    const AnaliseVendas *a = atual();
    // Nothing saved or selected: the grid is emptied of fields, and a user with permission gets
    // the chooser to start building. AnaliseNova is left to the caller in this case.
    if (!a) {
        m.resetToFilters();
        m.setAllVisible(false);
        grid()->refresh();
        if (gerencia_)
            mostraCampos(true);
        return;
    }
    aplicaFiltros(a->filtros);
    m.applyLayout(ItensAnaliseVendas(db_, empresa_, a->codigo));
    // The sort lists were cleared above and are filled again from the new layout, one visible
    // field at a time.
    for (const report::PivotField &f : m.fields())
        if (f.visible)
            FieldPosChanged(f.id);
    grid()->refresh();
    AnaliseNova = false;
}

// Checks the period and the statuses, then reads the rows into the grid. Equal dates pass and mean
// a single day; at least one status has to be ticked.
void TfrmGridAnalisesVendas::cxbtnExecutarAnaliseClick()
{
    if (cxdtedtDataFinal->date() < cxdtedtDataInicial->date()) {
        MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
        cxdtedtDataInicial->setFocus();
        return;
    }
    const FiltrosAnaliseVendas f = Filtros();
    if (!f.finalizado && !f.aberto && !f.separacao && !f.processo && !f.cancelado) {
        MensagemSistema(u"Informe pelo menos uma situação de pedido!"_s, u"I"_s);
        cxchklstSituacao->setFocus();
        return;
    }
    stbPainel0->setText(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    // The query blocks this thread, so a normal update would not be painted until it is over;
    // repaint() draws the waiting text at once.
    stbPainel0->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The rows are read before setRows is entered, so when the procedure throws, the grid
        // keeps the rows of the previous run.
        grid()->setRows(PRC_ERP_ANALISE_VENDAS(db_, Parametros()));
    } catch (const std::exception &e) {
        // Override cursors are stacked, so each path needs its own restore. Here it comes before
        // the message, which would otherwise appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        stbPainel0->setText(statusPadrao());
        MensagemSistema(u"Erro ao executar análise! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(statusPadrao());
}

void TfrmGridAnalisesVendas::cxbtnMostrarCamposClick()
{
    // Decided by the chooser's real visibility; one that has not been created yet counts as
    // hidden, so the first click opens it.
    mostraCampos(!(chooser && chooser->isVisible()));
}

void TfrmGridAnalisesVendas::cxbtnNovaAnaliseClick()
{
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente iniciar uma nova análise?"_s,
                            u"Y"_s))
        return;
    filtrosIniciais();
    cxcbbOrdenarCampo->clear();
    cxcbbPor->clear();
    grid()->model().resetToFilters();
    grid()->model().setAllVisible(false);
    grid()->refresh(); // the rows read stay
    mostraCampos(true);
    // The list keeps its current row, so atual() still returns the old analysis. This flag is what
    // stops Atualizar and Inativar from touching it while a new one is being built.
    AnaliseNova = true;
}

void TfrmGridAnalisesVendas::cxbtnAdicionarAnaliseClick()
{
    if (!AnaliseNova) {
        MensagemSistema(u"Análise já está adicionada! Caso queira atualizar a mesma clique em "
                        "\"Atualizar Análise\" ou clique em \"Nova Análise\" se desejar criar uma "
                        "nova!"_s,
                        u"I"_s);
        dxdbtreevwAnalisesSalvas->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja salvar a análise criada?"_s, u"Y"_s))
        return;
    TfrmAdicionarAnaliseVendas dialogo(db_, empresa_, usuario_, usuarioNome_, this);
    dialogo.FormShow();
    // executaAdicionar, when set, answers in place of the modal dialog. Either way Confirmado must
    // be true as well before anything is saved.
    const bool respondeu =
        executaAdicionar ? executaAdicionar(dialogo) : dialogo.exec() == QDialog::Accepted;
    if (!respondeu || !dialogo.Confirmado)
        return;
    const ResultadoAnaliseVendas r = AdicionaAnaliseVendas(
        db_, empresa_, usuario_,
        {.descricao = dialogo.Descricao(), .filtros = Filtros(),
         .itens = grid()->model().layoutRows(), .usuarios = dialogo.Usuarios()});
    if (r.ok) {
        // The layout on screen is the one just saved, so the new entry is selected but not applied
        // again.
        carregaAnalises();
        posiciona(r.codigo);
        AnaliseNova = false;
    }
    MensagemSistema(r.mensagem, r.tipo);
}

void TfrmGridAnalisesVendas::cxbtnAtualizarAnaliseClick()
{
    const AnaliseVendas *a = atual();
    if (AnaliseNova || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente atualizar a análise "_s +
                                a->descricao + u" ?"_s,
                            u"Y"_s))
        return;
    // Copied now because a points into analises_, which carregaAnalises replaces before posiciona
    // needs the code.
    const int codigo = a->codigo;
    const ResultadoAnaliseVendas r = AtualizaAnaliseVendas(db_, empresa_, usuario_, codigo,
                                                           Filtros(), grid()->model().layoutRows());
    if (r.ok) {
        carregaAnalises();
        posiciona(codigo);
        dxdbtreevwAnalisesSalvasClick();
    }
    MensagemSistema(r.mensagem, r.tipo);
}

void TfrmGridAnalisesVendas::cxbtnInativarAnaliseClick()
{
    const AnaliseVendas *a = atual();
    if (AnaliseNova || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente inativar a análise "_s +
                                a->descricao + u" ?"_s,
                            u"N"_s))
        return;
    const ResultadoAnaliseVendas r = InativaAnaliseVendas(db_, empresa_, usuario_, a->codigo);
    if (r.ok) {
        carregaAnalises();
        dxdbtreevwAnalisesSalvasClick();
        // After the reload the first remaining analysis is selected and applied; if none remains,
        // the screen goes back to building a new one.
        AnaliseNova = analises_.isEmpty();
    }
    MensagemSistema(r.mensagem, r.tipo);
}

void TfrmGridAnalisesVendas::cxbtnExportarClick()
{
    if (grid()->rows().rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem exportados!"_s, u"I"_s);
        cxbtnExecutarAnalise->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja exportar a análise para Excel ?"_s, u"Y"_s))
        return;
    QString arquivo;
    if (escolheArquivoExportacao) {
        arquivo = escolheArquivoExportacao();
    } else {
        const AnaliseVendas *a = AnaliseNova ? nullptr : atual();
        // A saved analysis proposes its description as the file name; a new one has none, so the
        // name starts blank.
        arquivo = QFileDialog::getSaveFileName(this, u"Exportar"_s, a ? a->descricao : QString(),
                                               u"Excel (*.xlsx)"_s);
    }
    if (arquivo.isEmpty())
        return;
    const QFileInfo info(arquivo);
    // Forces the extension whatever was typed: vendas.marco.xls becomes vendas.marco.xlsx, since
    // completeBaseName() cuts at the last dot only.
    arquivo = info.path() + u"/"_s + info.completeBaseName() + u".xlsx"_s;
    try {
        // The table is built from the rows and layout now in the grid; filters changed since the
        // last execution have no effect on it.
        report::ExportaTabelaDinamica(
            report::buildPivotTable(grid()->model(), grid()->rows().columns, grid()->rows().rows),
            u"Analise_Vendas"_s, arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao exportar análise para Excel! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

void TfrmGridAnalisesVendas::cxbtnEnviarEmailClick()
{
    if (grid()->rows().rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem enviados por e-mail!"_s, u"I"_s);
        cxbtnExecutarAnalise->setFocus();
        return;
    }
    auto *janela = new TfrmEnvGridVendasEmail(db_, empresa_, usuario_, empresaNome_,
                                              grid()->model(), grid()->rows(), nullptr);
    if (executaEmail) {
        // This branch deletes the window itself, so deletion on close is turned off to avoid
        // freeing it twice.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        executaEmail(*janela);
        delete janela;
        return;
    }
    // The wait below ends on destroyed, which closing produces only with this attribute. Without
    // it the window would merely hide and the loop would not finish.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    connect(janela, &QObject::destroyed, &espera, &QEventLoop::quit);
    janela->show();
    espera.exec();
}

void TfrmGridAnalisesVendas::cxbtnDetalhesAnalisesClick()
{
    // The register, modally; the offered analyses are read again whatever happened there.
    if (executaDetalhes) {
        TfrmDetalhesAnalisesVendas registro(db_, nullptr);
        // The register lives on the stack here, so closing it must not delete it.
        registro.setAttribute(Qt::WA_DeleteOnClose, false);
        executaDetalhes(registro);
    } else {
        auto *registro = new TfrmDetalhesAnalisesVendas(db_, nullptr);
        registro->setAttribute(Qt::WA_DeleteOnClose);
        registro->setWindowModality(Qt::ApplicationModal);
        QEventLoop espera;
        connect(registro, &QObject::destroyed, &espera, &QEventLoop::quit);
        registro->show();
        espera.exec();
    }
    carregaAnalises();
    // Reloading selects the first analysis and this applies it, so a layout not yet saved is
    // replaced on return from the register.
    dxdbtreevwAnalisesSalvasClick();
    AnaliseNova = analises_.isEmpty();
}

// Keeps the two sort lists in line with one field. Its caption is removed from both, then added to
// the row list or the data list by its present area. A field dragged from rows to data therefore
// changes lists, and a hidden one ends up in neither.
void TfrmGridAnalisesVendas::FieldPosChanged(const QString &id)
{
    const report::PivotField *f = grid()->model().field(id);
    if (!f)
        return;
    for (QComboBox *lista : {cxcbbOrdenarCampo, cxcbbPor}) {
        const int i = lista->findText(f->caption);
        if (i >= 0)
            lista->removeItem(i);
    }
    if (f->visible && f->area == report::PivotArea::Row)
        cxcbbOrdenarCampo->addItem(f->caption);
    else if (f->visible && f->area == report::PivotArea::Data)
        cxcbbPor->addItem(f->caption);
}

// Sorts the row field ordem by the totals of the data field por, both named by caption. It runs on
// changes made in code too, so it often meets a half-filled pair and does nothing; the grid is
// redrawn only when the model reports true.
void TfrmGridAnalisesVendas::OrdenarResultados()
{
    const QString ordem = cxcbbOrdenarCampo->currentText(), por = cxcbbPor->currentText();
    if (!ordem.isEmpty() && !por.isEmpty() && grid()->model().sortBySummary(ordem, por))
        grid()->refresh();
}

} // namespace tarvo::reports
