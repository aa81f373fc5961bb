/*
 * Runs a window that queries the loads of a period into a pivot grid and keeps named analyses,
 * each a stored grid layout with its filters. The constructor builds the widgets, and the first
 * show event runs FormShow, which fills the branch list, reads the user's management right and
 * loads the first saved analysis. Choosing an analysis changes the layout and the filters, while
 * rows arrive when cxbtnAtualizarClick queries with the filters on screen. Field moves in the grid
 * feed the two sort lists, whose change handler sorts the grid. AnaliseNova tells the save
 * handlers whether the screen holds an analysis not yet stored; analises_ mirrors the list widget
 * row by row, and handlers that change stored analyses reload both together.
 */
#include "logistics/ui/frm_grid_analises_logisticas.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "logistics/regras/envio_analise_logistica.h"
#include "logistics/ui/frm_adicionar_analise_logistica.h"
#include "logistics/ui/frm_detalhes_analises_logistica.h"
#include "logistics/ui/frm_env_grid_logistica_email.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The parent owns the button, but the caller still has to place it in a layout. The object name is
// what findChild and style sheet selectors match on.
QPushButton *botaoAnalise(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// The positions are a contract: situacaoInicial checks item 0, Situacoes reads items 0 to 4 by
// number, and loading a saved analysis sets items 0 to 3. Reordering or inserting a text here
// means changing those three places as well.
const QStringList kSituacoes{u"Abertos"_s, u"Em Andamento"_s, u"Fechado e Conferido"_s,
                             u"Baixado em Lote"_s, u"Todos"_s};

} // namespace

TfrmGridAnalisesLogisticas::TfrmGridAnalisesLogisticas(QWidget *parent)
    : TfrmGridAnalisesLogisticas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The database is held by reference, so it must outlive the window. User and company are read once
// here and kept for the window's life; a later change of either in the application context does
// not reach it.
TfrmGridAnalisesLogisticas::TfrmGridAnalisesLogisticas(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGridAnalisesLogisticas"_s);
    // Closing the window deletes it, so it has to be created with new; an owner that keeps it on
    // the stack must first turn the attribute off.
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
    cxbtnNovaAnalise = botaoAnalise(analises, u"cxbtnNovaAnalise"_s, u"Nova Análise"_s);
    cxbtnAdicionarAnalise =
        botaoAnalise(analises, u"cxbtnAdicionarAnalise"_s, u"Adicionar Análise"_s);
    cxbtnInativarAnalise = botaoAnalise(analises, u"cxbtnInativarAnalise"_s, u"Inativar Análise"_s);
    cxbtnAtualizarAnalise =
        botaoAnalise(analises, u"cxbtnAtualizarAnalise"_s, u"Atualizar Análise"_s);
    cxbtnDetalhesAnalises =
        botaoAnalise(analises, u"cxbtnDetalhesAnalises"_s, u"Detalhes Análises"_s);
    for (QPushButton *b : {cxbtnNovaAnalise, cxbtnAdicionarAnalise, cxbtnInativarAnalise,
                           cxbtnAtualizarAnalise, cxbtnDetalhesAnalises})
        al->addWidget(b);
    // The cap keeps the analyses column at 220 pixels or less; the stretch of 1 given to the right
    // side hands the remaining width to the filters and the grid.
    analises->setMaximumWidth(220);
    layout->addWidget(analises);

    auto *direita = new QVBoxLayout;
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *fl = new QGridLayout(filtros);
    cxcbbFilial = new QComboBox(filtros);
    cxcbbFilial->setObjectName(u"cxcbbFilial"_s);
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
        item->setCheckState(s == kSituacoes.first() ? Qt::Checked : Qt::Unchecked);
    }
    cxchklstSituacao->setMaximumHeight(96);
    // Not to be confused with cxbtnAtualizarAnalise: this button runs the query, the other
    // overwrites the selected saved analysis with what is on screen.
    cxbtnAtualizar = botaoAnalise(filtros, u"cxbtnAtualizar"_s, u"Executar Análise"_s);
    cxbtnControleCampos = botaoAnalise(filtros, u"cxbtnControleCampos"_s, u"Mostrar Campos"_s);
    cxcbbOrdem = new QComboBox(filtros);
    cxcbbOrdem->setObjectName(u"cxcbbOrdem"_s);
    cxcbbCampo = new QComboBox(filtros);
    cxcbbCampo->setObjectName(u"cxcbbCampo"_s);
    fl->addWidget(new QLabel(u"Filial"_s, filtros), 0, 0);
    fl->addWidget(cxcbbFilial, 1, 0);
    fl->addWidget(new QLabel(u"Data Inicial"_s, filtros), 0, 1);
    fl->addWidget(cxdtedtDataInicial, 1, 1);
    fl->addWidget(new QLabel(u"Data Final"_s, filtros), 0, 2);
    fl->addWidget(cxdtedtDataFinal, 1, 2);
    fl->addWidget(new QLabel(u"Situação Romaneios"_s, filtros), 0, 3);
    // Starts at row 1, column 3 and spans three rows, so the list stands beside the branch and
    // date fields, the two buttons and the "Ordenar" line.
    fl->addWidget(cxchklstSituacao, 1, 3, 3, 1);
    fl->addWidget(cxbtnAtualizar, 2, 0);
    fl->addWidget(cxbtnControleCampos, 2, 1);
    fl->addWidget(new QLabel(u"Ordenar"_s, filtros), 3, 0);
    fl->addWidget(cxcbbOrdem, 3, 1);
    fl->addWidget(new QLabel(u"Por"_s, filtros), 4, 0);
    fl->addWidget(cxcbbCampo, 4, 1);
    direita->addWidget(filtros);

    cxdbpvgrdAnaliseLogistica = new report::PivotGrid(body());
    cxdbpvgrdAnaliseLogistica->setObjectName(u"cxdbpvgrdAnaliseLogistica"_s);
    // Fields and totals are put in before the model is moved into the grid. After the move the
    // local object must not be used; the rest of the class reaches the model through
    // grid()->model().
    report::PivotModel modelo(CamposAnaliseLogistica());
    TotaisAnaliseLogistica(modelo);
    cxdbpvgrdAnaliseLogistica->setPivotModel(std::move(modelo));
    direita->addWidget(cxdbpvgrdAnaliseLogistica, 1);

    auto *rodape = new QHBoxLayout;
    cxbtnExportar = botaoAnalise(body(), u"cxbtnExportar"_s, u"Exportar"_s);
    cxbtnEnviarEmail = botaoAnalise(body(), u"cxbtnEnviarEmail"_s, u"Enviar por E-mail"_s);
    // "Ajuda" and "Fechar" are the template's, on its bottom bar.
    rodape->addWidget(cxbtnExportar);
    rodape->addWidget(cxbtnEnviarEmail);
    rodape->addStretch();
    direita->addLayout(rodape);
    layout->addLayout(direita, 1);

    connect(cxbtnAtualizar, &QPushButton::clicked, this, [this] { cxbtnAtualizarClick(); });
    connect(cxbtnControleCampos, &QPushButton::clicked, this,
            [this] { cxbtnControleCamposClick(); });
    connect(cxbtnNovaAnalise, &QPushButton::clicked, this, [this] { cxbtnNovaAnaliseClick(); });
    connect(cxbtnAtualizarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAtualizarAnaliseClick(); });
    connect(cxbtnInativarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnInativarAnaliseClick(); });
    // itemClicked comes from the mouse, not from setCurrentRow. Code that selects a row itself and
    // wants its analysis loaded must therefore call dxdbtreevwAnalisesSalvasClick as well, as
    // FormShow does.
    connect(dxdbtreevwAnalisesSalvas, &QListWidget::itemClicked, this,
            [this] { dxdbtreevwAnalisesSalvasClick(); });
    connect(cxbtnAdicionarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAdicionarAnaliseClick(); });
    connect(cxbtnDetalhesAnalises, &QPushButton::clicked, this,
            [this] { cxbtnDetalhesAnalisesClick(); });
    connect(cxbtnExportar, &QPushButton::clicked, this, [this] { cxbtnExportarClick(); });
    connect(cxbtnEnviarEmail, &QPushButton::clicked, this, [this] { cxbtnEnviarEmailClick(); });
    connect(cxdbpvgrdAnaliseLogistica, &report::PivotGrid::fieldMoved, this,
            [this](const QString &id) { cxdbpvgrdAnaliseLogisticaFieldPosChanged(id); });
    // Both lists share one handler, so it does not matter which is chosen first; the handler waits
    // until each has a text.
    connect(cxcbbOrdem, &QComboBox::currentTextChanged, this,
            [this] { cxcbbOrdemPropertiesChange(); });
    connect(cxcbbCampo, &QComboBox::currentTextChanged, this,
            [this] { cxcbbOrdemPropertiesChange(); });
    resize(1200, 640);
}

TfrmGridAnalisesLogisticas::~TfrmGridAnalisesLogisticas() = default;

void TfrmGridAnalisesLogisticas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // A show event comes again whenever the window is hidden and shown, and FormShow would then
    // throw away the user's filters and layout. The flag is set before the call, so a show event
    // raised during FormShow does not start it again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The user's name is on the template's own panel of the bar.
QString TfrmGridAnalisesLogisticas::statusPadrao() const
{
    return empresaNome_;
}

// Puts the filters back to their defaults; used on opening and by cxbtnNovaAnaliseClick. The grid
// layout and the sort lists are not touched here.
void TfrmGridAnalisesLogisticas::situacaoInicial()
{
    cxcbbFilial->setCurrentIndex(cxcbbFilial->count() > 0 ? 0 : -1);
    const QDate hoje = QDate::currentDate();
    // The earliest start date is 1095 days back, 3 x 365, counted from today at each call. The
    // limit is set before the date because QDateEdit keeps its value within the minimum; the
    // default of 30 days back lies well inside it.
    cxdtedtDataInicial->setMinimumDate(hoje.addDays(-1095));
    cxdtedtDataInicial->setDate(hoje.addDays(-30));
    cxdtedtDataFinal->setDate(hoje);
    for (int i = 0; i < cxchklstSituacao->count(); ++i)
        cxchklstSituacao->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
}

void TfrmGridAnalisesLogisticas::FormShow()
{
    // Must come first: situacaoInicial selects position 0 of this list, and a saved analysis
    // stores its branch as a position in it, so both need the list already filled.
    PreencheComboFiliais(db_, app::lookupScope(db_, empresa_, usuario_), true, cxcbbFilial);
    situacaoInicial();
    stbPainel0->setText(statusPadrao());
    stbPainel1->setText(u"UF_frmGridAnalisesLogisticas"_s);
    // Read before the analyses are loaded, because dxdbtreevwAnalisesSalvasClick uses gerencia_ to
    // decide whether to open the field chooser for a user with no saved analysis.
    gerencia_ = GerenciaAnalisesLogisticas(db_, empresa_, usuario_);
    for (QPushButton *b : {cxbtnNovaAnalise, cxbtnAdicionarAnalise, cxbtnInativarAnalise,
                           cxbtnAtualizarAnalise, cxbtnDetalhesAnalises, cxbtnControleCampos})
        b->setVisible(gerencia_);
    // A starting state only: managers begin with the fields shown, others with them hidden.
    // Loading the first saved analysis below then applies that analysis's own layout.
    grid()->model().setAllVisible(gerencia_);
    carregaAnalises();
    dxdbtreevwAnalisesSalvasClick();
    // Has to follow the click handler, which sets AnaliseNova to false. With no saved analysis the
    // screen counts as a new one, so a manager can add it at once.
    AnaliseNova = analises_.isEmpty();
}

// Refills the list widget and analises_ in the same order, so row i of the widget is analises_[i];
// atual depends on that. Row 0 ends up selected, or no row when the user has no analyses. The
// selected analysis is not loaded into the grid here; callers do that when they need it.
void TfrmGridAnalisesLogisticas::carregaAnalises()
{
    dxdbtreevwAnalisesSalvas->clear();
    // This assignment invalidates pointers obtained earlier from atual, so callers copy what they
    // need before they reload.
    analises_ = AnalisesDoUsuario(db_, empresa_, usuario_);
    for (const AnaliseOferecida &a : analises_)
        new QListWidgetItem(a.descricao, dxdbtreevwAnalisesSalvas);
    if (!analises_.isEmpty())
        dxdbtreevwAnalisesSalvas->setCurrentRow(0);
}

const AnaliseOferecida *TfrmGridAnalisesLogisticas::atual() const
{
    const int row = dxdbtreevwAnalisesSalvas->currentRow();
    // The current row is -1 when nothing is selected, and the range test gives null for that. The
    // pointer goes into analises_ and holds only until the next carregaAnalises.
    return row >= 0 && row < analises_.size() ? &analises_[row] : nullptr;
}

void TfrmGridAnalisesLogisticas::mostraEscolhaCampos(bool mostra)
{
    if (mostra) {
        if (!chooser) {
            chooser = new report::PivotFieldChooser(grid(), this);
            // The button says what it will do with the chooser, however it was closed.
            connect(chooser.data(), &QDockWidget::visibilityChanged, this, [this](bool visivel) {
                cxbtnControleCampos->setText(visivel ? u"Ocultar Campos"_s : u"Mostrar Campos"_s);
            });
        }
        // The chooser is made once and then reused, so its field list is loaded again each time it
        // is about to appear, to match the model as it is now.
        chooser->load();
        chooser->setGeometry(1100, 130, 100, 500);
        chooser->show();
    } else if (chooser) {
        chooser->hide();
    }
    // Set here as well as in the signal handler: when asked to hide before a chooser was ever
    // made, there is no visibility signal to correct the text.
    cxbtnControleCampos->setText(mostra ? u"Ocultar Campos"_s : u"Mostrar Campos"_s);
}

// Loads the selected analysis onto the screen: branch, situations, layout and sort lists. The
// period is not part of a saved analysis, so the dates stay as the user left them, and the loads
// are not queried until cxbtnAtualizarClick.
void TfrmGridAnalisesLogisticas::dxdbtreevwAnalisesSalvasClick()
{
    report::PivotModel &m = grid()->model();
    const AnaliseOferecida *a = atual();
    AnaliseNova = false;
    // Nothing selected: the sort lists are emptied and the fields hidden, and a manager gets the
    // field chooser to start a layout from.
    if (!a) {
        cxcbbOrdem->clear();
        cxcbbCampo->clear();
        m.resetToFilters();
        m.setAllVisible(false);
        grid()->refresh();
        if (gerencia_)
            mostraEscolhaCampos(true);
        return;
    }
    // When the analysis can't be read, the filters and the grid keep what they showed before,
    // though AnaliseNova is already false.
    const std::optional<AnaliseLogistica> lida = LeAnaliseLogistica(db_, empresa_, a->codAnalise);
    if (!lida)
        return;
    // The stored position is kept as it is: one beyond the list leaves it without a choice.
    cxcbbFilial->setCurrentIndex(lida->filtroFilial < cxcbbFilial->count() ? lida->filtroFilial
                                                                            : -1);
    // Same order as the first four texts of kSituacoes, since the loop pairs them by index.
    const bool marcados[] = {lida->filtros.aberto, lida->filtros.andamento, lida->filtros.fechado,
                             lida->filtros.bxLote};
    for (int i = 0; i < 4; ++i)
        cxchklstSituacao->item(i)->setCheckState(marcados[i] ? Qt::Checked : Qt::Unchecked);
    // Cleared before the layout is applied because the loop below reports visible fields only; an
    // entry for a field that the new layout hides would otherwise stay in the sort lists.
    cxcbbOrdem->clear();
    cxcbbCampo->clear();
    m.applyLayout(lida->itens);
    // The applied fields reach the sort lists as fields the user moves do.
    for (const report::PivotField &f : m.fields())
        if (f.visible)
            cxdbpvgrdAnaliseLogisticaFieldPosChanged(f.id);
    grid()->refresh();
}

FiltrosSituacao TfrmGridAnalisesLogisticas::Situacoes() const
{
    auto marcado = [this](int i) { return cxchklstSituacao->item(i)->checkState() == Qt::Checked; };
    return FiltrosSituacao::dos(marcado(4), marcado(0), marcado(1), marcado(2), marcado(3));
}

FiltroAnaliseLogistica TfrmGridAnalisesLogisticas::Filtro() const
{
    FiltroAnaliseLogistica f;
    // The branch number is the text before the first hyphen: "12 - Centro" gives "12 ", trimmed to
    // "12", then 12. An empty or non-numeric text gives 0, so cxbtnAtualizarClick checks the
    // selected index before it queries.
    f.filial = cxcbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    f.inicio = cxdtedtDataInicial->date();
    f.fim = cxdtedtDataFinal->date();
    const FiltrosSituacao s = Situacoes();
    f.aberto = s.aberto;
    f.andamento = s.andamento;
    f.fechado = s.fechado;
    f.bxLote = s.bxLote;
    return f;
}

void TfrmGridAnalisesLogisticas::cxbtnAtualizarClick()
{
    const FiltroAnaliseLogistica f = Filtro();
    // The rule returns a message when it refuses the period and nothing when it accepts it. Period
    // and situations are both checked before the wait cursor is set, so these early returns have
    // no cursor to restore.
    if (const std::optional<QString> recusa = RecusaPeriodoAnaliseLogistica(f.inicio, f.fim)) {
        MensagemSistema(*recusa, u"I"_s);
        cxdtedtDataInicial->setFocus();
        return;
    }
    if (Situacoes().situacoes().isEmpty()) {
        MensagemSistema(u"Informe pelo menos uma situação do Romaneio!"_s, u"I"_s);
        cxchklstSituacao->setFocus();
        return;
    }
    stbPainel0->setText(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // No branch is selected when the list is empty or when a saved position lay beyond its
        // end. Throwing inside the try sends this case through the same path as a failed query,
        // which restores the cursor and shows the message.
        if (cxcbbFilial->currentIndex() < 0)
            throw std::runtime_error("Filial não selecionada.");
        grid()->setRows(ConsultaAnaliseLogistica(db_, empresa_, f));
    } catch (const std::exception &e) {
        // Override cursors are stacked, so the one set above needs exactly one restore on each way
        // out. Here it comes before the message, so the user doesn't answer it under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        MensagemSistema(u"Erro ao atualizar análise! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(statusPadrao());
}

void TfrmGridAnalisesLogisticas::cxbtnControleCamposClick()
{
    // The QPointer is null before the first use and again if the chooser is destroyed; both count
    // as hidden, so the click shows it.
    mostraEscolhaCampos(!(chooser && chooser->isVisible()));
}

void TfrmGridAnalisesLogisticas::cxbtnNovaAnaliseClick()
{
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente iniciar uma nova análise?"_s))
        return;
    situacaoInicial();
    cxcbbOrdem->clear();
    cxcbbCampo->clear();
    grid()->model().resetToFilters();
    grid()->model().setAllVisible(false);
    grid()->refresh();
    mostraEscolhaCampos(true);
    // The saved list keeps its selected row while a new analysis is being built. This flag is what
    // stops the update and inactivate handlers from acting on that row.
    AnaliseNova = true;
}

AnaliseLogistica TfrmGridAnalisesLogisticas::analiseDaTela(const AnaliseOferecida &a) const
{
    AnaliseLogistica out;
    out.codigo = a.codAnalise;
    out.descricao = a.descricao;
    // Stored as a position in the branch list, not as a branch number: position 2 selects the
    // third entry when the analysis is loaded again, whatever branch stands there for that user.
    out.filtroFilial = cxcbbFilial->currentIndex();
    out.filtros = Situacoes();
    out.itens = grid()->model().layoutRows();
    return out;
}

void TfrmGridAnalisesLogisticas::cxbtnAtualizarAnaliseClick()
{
    const AnaliseOferecida *a = atual();
    if (AnaliseNova || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente atualizar a análise "_s +
                            a->descricao + u" ?"_s))
        return;
    // Copied because carregaAnalises replaces analises_ and leaves the pointer dangling. The code
    // then finds the analysis again wherever it stands in the new list; if it is gone, row 0 stays
    // selected.
    const int codigo = a->codAnalise;
    try {
        AtualizaAnaliseLogistica(db_, empresa_, usuarioNome_, analiseDaTela(*a));
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    carregaAnalises();
    for (int i = 0; i < analises_.size(); ++i)
        if (analises_[i].codAnalise == codigo)
            dxdbtreevwAnalisesSalvas->setCurrentRow(i);
    // Loads the analysis back from the database, so the screen shows what was stored.
    dxdbtreevwAnalisesSalvasClick();
    MensagemSistema(u"Análise atualizada com sucesso!"_s, u"I"_s);
}

void TfrmGridAnalisesLogisticas::cxbtnInativarAnaliseClick()
{
    const AnaliseOferecida *a = atual();
    if (AnaliseNova || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente inativar a análise "_s +
                                a->descricao + u" ?"_s,
                            u"N"_s))
        return;
    try {
        InativaAnaliseLogistica(db_, empresa_, usuarioNome_, a->codAnalise);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    // Reached only when the inactivation succeeded. The reload selects the first remaining
    // analysis and the next call loads it; with none left, that call empties the layout.
    carregaAnalises();
    dxdbtreevwAnalisesSalvasClick();
    MensagemSistema(u"Análise inativada com sucesso!"_s, u"I"_s);
}

void TfrmGridAnalisesLogisticas::cxbtnAdicionarAnaliseClick()
{
    // Adding is for an analysis started as new. For one already saved the user is pointed to
    // updating it or to starting another.
    if (!AnaliseNova) {
        MensagemSistema(u"Análise já está adicionada! Caso queira atualizar a mesma clique em "
                        "\"Atualizar Análise\" ou clique em \"Nova Análise\" se desejar criar uma "
                        "nova!"_s,
                        u"I"_s);
        dxdbtreevwAnalisesSalvas->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja salvar a análise criada?"_s))
        return;
    TfrmAdicionarAnaliseLogistica dialogo(db_, empresa_, usuario_, usuarioNome_, this);
    dialogo.FormShow();
    // An accepted dialog is not enough: Confirmado must be set too, or nothing is saved. The hook,
    // when given, takes the place of exec.
    const bool respondeu = executaAdicionar ? executaAdicionar(dialogo)
                                            : dialogo.exec() == QDialog::Accepted;
    if (!respondeu || !dialogo.Confirmado)
        return;
    NovaAnalise nova;
    nova.descricao = dialogo.Descricao();
    // Filters and layout are read from the window after the dialog closes; the dialog supplies
    // just the description and the users.
    nova.filtroFilial = cxcbbFilial->currentIndex();
    nova.filtros = Situacoes();
    nova.itens = ItensDoLayout(grid()->model());
    nova.usuarios = dialogo.Usuarios();
    int codigo = 0;
    try {
        codigo = GravaNovaAnalise(db_, empresa_, usuarioNome_, nova);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    carregaAnalises();
    // Selects the new analysis by the code it was stored under. It is not loaded again, because
    // the screen already holds the layout and filters just saved.
    for (int i = 0; i < analises_.size(); ++i)
        if (analises_[i].codAnalise == codigo)
            dxdbtreevwAnalisesSalvas->setCurrentRow(i);
    AnaliseNova = false;
    MensagemSistema(u"Análise adicionada com sucesso!"_s, u"I"_s);
}

void TfrmGridAnalisesLogisticas::cxbtnDetalhesAnalisesClick()
{
    // The register, modally; the offered analyses are read again whatever happened there.
    if (executaDetalhes) {
        TfrmDetalhesAnalisesLogistica registro(db_, nullptr);
        // This register lives on the stack, so closing it must not delete it.
        registro.setAttribute(Qt::WA_DeleteOnClose, false);
        executaDetalhes(registro);
    } else {
        auto *registro = new TfrmDetalhesAnalisesLogistica(db_, nullptr);
        registro->setAttribute(Qt::WA_DeleteOnClose);
        registro->setWindowModality(Qt::ApplicationModal);
        // Makes a plain window behave like a modal dialog: the local loop runs until the window is
        // destroyed, which delete-on-close brings about. Without that attribute closing would only
        // hide it and the loop would not end. The pointer is dangling once exec returns.
        QEventLoop espera;
        connect(registro, &QObject::destroyed, &espera, &QEventLoop::quit);
        registro->show();
        espera.exec();
    }
    carregaAnalises();
    dxdbtreevwAnalisesSalvasClick();
    // Set after the click handler for the same reason as in FormShow: that handler has just made
    // it false.
    AnaliseNova = analises_.isEmpty();
}

void TfrmGridAnalisesLogisticas::cxbtnExportarClick()
{
    if (grid()->rows().rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem exportados!"_s, u"I"_s);
        cxbtnAtualizar->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja exportar a análise para Excel ?"_s))
        return;
    QString arquivo;
    if (escolheArquivoExportacao) {
        arquivo = escolheArquivoExportacao();
    } else {
        // The saved description is offered as the file name. A new analysis has none, and the row
        // still selected in the list is not the one on screen.
        const AnaliseOferecida *a = AnaliseNova ? nullptr : atual();
        arquivo = QFileDialog::getSaveFileName(this, u"Exportar"_s, a ? a->descricao : QString(),
                                               u"Excel (*.xlsx)"_s);
    }
    // Cancelling the file dialog gives an empty name and ends the export without a message.
    if (arquivo.isEmpty())
        return;
    const QFileInfo info(arquivo);
    // Replaces the last suffix, or adds one, so the name ends in .xlsx: "rel/carga.norte.xls"
    // becomes "rel/carga.norte.xlsx", and a bare "carga" becomes "./carga.xlsx".
    arquivo = info.path() + u"/"_s + info.completeBaseName() + u".xlsx"_s;
    try {
        ExportaAnaliseLogistica(grid()->model(), grid()->rows(), arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao exportar análise para Excel! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

void TfrmGridAnalisesLogisticas::cxbtnEnviarEmailClick()
{
    if (grid()->rows().rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem enviados por e-mail!"_s, u"I"_s);
        cxbtnAtualizar->setFocus();
        return;
    }
    auto *janela = new TfrmEnvGridLogisticaEmail(db_, empresa_, usuario_, empresaNome_,
                                                 grid()->model(), grid()->rows(), nullptr);
    if (executaEmail) {
        // The hook's caller may close the window, and with delete-on-close the explicit delete
        // below would then free it a second time.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        executaEmail(*janela);
        delete janela;
        return;
    }
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::ApplicationModal);
    // Same wait as in cxbtnDetalhesAnalisesClick: the call returns once the e-mail window has been
    // closed and destroyed.
    QEventLoop espera;
    connect(janela, &QObject::destroyed, &espera, &QEventLoop::quit);
    janela->show();
    espera.exec();
}

const report::PivotField *
TfrmGridAnalisesLogisticas::StrToPivotGridField(const QString &caption) const
{
    // The sort lists hold captions rather than ids, so the caption is the key back to the field.
    // When two fields share a caption, the first one wins.
    for (const report::PivotField &f : grid()->model().fields())
        if (f.caption.compare(caption, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void TfrmGridAnalisesLogisticas::cxdbpvgrdAnaliseLogisticaFieldPosChanged(const QString &id)
{
    const report::PivotField *f = grid()->model().field(id);
    if (!f)
        return;
    // The field is taken out of both lists first and then added to at most one, so it can't appear
    // twice. Dragged from the rows to the data area, it leaves "Ordenar" and enters "Por"; hidden
    // or in another area, it ends in neither.
    for (QComboBox *lista : {cxcbbOrdem, cxcbbCampo}) {
        const int i = lista->findText(f->caption);
        if (i >= 0)
            lista->removeItem(i);
    }
    // Adding to an empty list makes the new entry current, which fires cxcbbOrdemPropertiesChange.
    // The grid can therefore be sorted as soon as each list has its first field, without a choice
    // by the user.
    if (f->visible && f->area == report::PivotArea::Row)
        cxcbbOrdem->addItem(f->caption);
    else if (f->visible && f->area == report::PivotArea::Data)
        cxcbbCampo->addItem(f->caption);
}

void TfrmGridAnalisesLogisticas::cxcbbOrdemPropertiesChange()
{
    const QString ordem = cxcbbOrdem->currentText();
    const QString campo = cxcbbCampo->currentText();
    // Clearing or refilling the lists also fires this handler, often with one of them still empty;
    // those calls end here.
    if (ordem.isEmpty() || campo.isEmpty() || !StrToPivotGridField(ordem) ||
        !StrToPivotGridField(campo))
        return;
    if (grid()->model().sortBySummary(ordem, campo))
        grid()->refresh();
}

} // namespace tarvo::logistics
