/*
 * Runs the product analysis window: a list of saved analyses and a set of filters beside a pivot
 * grid. Picking a saved analysis applies its filters and field layout, while the rows are read
 * when the analysis is executed. Administrators can also create, update, inactivate and inspect
 * analyses, saving the layout and filters then on screen. AnaliseNova tells whether the screen
 * holds an unsaved analysis ("S") or a saved one ("N"), and adding, updating and inactivating
 * depend on it. After a change to the saved analyses the list is read again from the database.
 */
#include "purchasing/ui/frm_grid_analises_produtos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/pivot_grid.h"
#include "purchasing/ui/frm_detalhes_analises_produtos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// Creates a button and gives it an object name, by which it can be found among the window's
// children.
QPushButton *botaoCentro(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

QCheckBox *caixaCentro(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, parent);
    c->setObjectName(nome);
    return c;
}

// Shown in the status bar while cxbtnAtualizarClick runs the query.
const QString kAguarde = u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s;

} // namespace

// Builds the window and connects its signals, but reads no analyses: that waits for FormShow, on
// first display. User and company are copied here, so later calls work with the ones in force when
// the window was built.
TfrmGridAnalisesProdutos::TfrmGridAnalisesProdutos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGridAnalisesProdutos"_s);
    setWindowTitle(Caption());
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    empresa_ = db::currentCompany();
    usuario_ = user.userCode;
    usuarioNome_ = user.name;
    empresaNome_ = company.tradeName;

    auto *layout = new QVBoxLayout(body());
    auto *split = new QSplitter(body());
    auto *lado = new QWidget(split);
    auto *ladoLayout = new QVBoxLayout(lado);
    ladoLayout->setContentsMargins(0, 0, 0, 0);

    auto *analises = new QGroupBox(u"Análises"_s, lado);
    auto *al = new QVBoxLayout(analises);
    al->addWidget(new QLabel(u"Análises Salvas"_s, analises));
    dxdbtreevwAnalisesSalvas = new QListWidget(analises);
    dxdbtreevwAnalisesSalvas->setObjectName(u"dxdbtreevwAnalisesSalvas"_s);
    al->addWidget(dxdbtreevwAnalisesSalvas);
    cxbtnDetalhesAnalises = botaoCentro(analises, u"cxbtnDetalhesAnalises"_s, u"Detalhes Análises"_s);
    cxbtnAtualizarAnalise = botaoCentro(analises, u"cxbtnAtualizarAnalise"_s, u"Atualizar Análise"_s);
    cxbtnInativarAnalise = botaoCentro(analises, u"cxbtnInativarAnalise"_s, u"Inativar Análise"_s);
    cxbtnAdicionarAnalise =
        botaoCentro(analises, u"cxbtnAdicionarAnalise"_s, u"Adicionar Análise"_s);
    cxbtnNovaAnalise = botaoCentro(analises, u"cxbtnNovaAnalise"_s, u"Nova Análise"_s);
    for (QPushButton *b : {cxbtnDetalhesAnalises, cxbtnAtualizarAnalise, cxbtnInativarAnalise,
                           cxbtnAdicionarAnalise, cxbtnNovaAnalise})
        al->addWidget(b);
    ladoLayout->addWidget(analises, 1);

    auto *filtros = new QGroupBox(u"Filtros"_s, lado);
    auto *fl = new QVBoxLayout(filtros);
    auto *situacao = new QGroupBox(u"Situação dos Produtos"_s, filtros);
    auto *sl = new QHBoxLayout(situacao);
    // The ids 0, 1 and 2 for active, inactive and all are the values of `situacao`: Filtros reads
    // them with checkedId and aplicaFiltros selects a button by them, so the order of this list
    // must not change.
    cxrdgrpSituacao = new QButtonGroup(situacao);
    int id = 0;
    for (const QString &t : {u"Ativos"_s, u"Inativos"_s, u"Todos"_s}) {
        auto *r = new QRadioButton(t, situacao);
        cxrdgrpSituacao->addButton(r, id++);
        sl->addWidget(r);
    }
    cxrdgrpSituacao->button(0)->setChecked(true);
    fl->addWidget(situacao);
    cxchkTribDet = caixaCentro(filtros, u"cxchkTribDet"_s, u"Exibe tributação detalhada dos produtos"_s);
    cxchkDadosFilial = caixaCentro(filtros, u"cxchkDadosFilial"_s, u"Exibe dados por filial dos produtos"_s);
    cxchkMultiUnid = caixaCentro(filtros, u"cxchkMultiUnid"_s, u"Exibe múltiplas unidades dos produtos"_s);
    for (QCheckBox *c : {cxchkTribDet, cxchkDadosFilial, cxchkMultiUnid})
        fl->addWidget(c);
    auto *ordem = new QHBoxLayout;
    cxcbbOrdenarCampo = new QComboBox(filtros);
    cxcbbOrdenarCampo->setObjectName(u"cxcbbOrdenarCampo"_s);
    cxcbbOrdem = new QComboBox(filtros);
    cxcbbOrdem->setObjectName(u"cxcbbOrdem"_s);
    ordem->addWidget(new QLabel(u"Ordenar campo"_s, filtros));
    ordem->addWidget(cxcbbOrdenarCampo, 1);
    ordem->addWidget(new QLabel(u"em ordem"_s, filtros));
    ordem->addWidget(cxcbbOrdem);
    fl->addLayout(ordem);
    cxbtnAtualizar = botaoCentro(filtros, u"cxbtnAtualizar"_s, u"Executar Análise"_s);
    cxbtnControleCampos = botaoCentro(filtros, u"cxbtnControleCampos"_s, u"Mostrar Campos"_s);
    fl->addWidget(cxbtnAtualizar);
    fl->addWidget(cxbtnControleCampos);
    ladoLayout->addWidget(filtros);
    // The side panel is capped here, and the stretch factor on index 1 below gives the remaining
    // width to the pivot grid.
    lado->setMaximumWidth(360);

    cxdbpvgrdAnaliseProdutos = new report::PivotGrid(split);
    cxdbpvgrdAnaliseProdutos->setPivotModel(ModeloAnaliseProdutos());
    split->addWidget(lado);
    split->addWidget(cxdbpvgrdAnaliseProdutos);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *rodape = new QHBoxLayout;
    cxbtnExportar = botaoCentro(body(), u"cxbtnExportar"_s, u"Exportar"_s);
    cxbtnEnviarEmail = botaoCentro(body(), u"cxbtnEnviarEmail"_s, u"Enviar por E-mail"_s);
    // "Ajuda" and "Fechar" are the template's, on its bottom bar.
    rodape->addStretch();
    rodape->addWidget(cxbtnExportar);
    rodape->addWidget(cxbtnEnviarEmail);
    layout->addLayout(rodape);

    connect(cxbtnAtualizar, &QPushButton::clicked, this, [this] { cxbtnAtualizarClick(); });
    connect(cxbtnNovaAnalise, &QPushButton::clicked, this, [this] { cxbtnNovaAnaliseClick(); });
    connect(cxbtnAdicionarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAdicionarAnaliseClick(); });
    connect(cxbtnAtualizarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnAtualizarAnaliseClick(); });
    connect(cxbtnInativarAnalise, &QPushButton::clicked, this,
            [this] { cxbtnInativarAnaliseClick(); });
    connect(cxbtnDetalhesAnalises, &QPushButton::clicked, this,
            [this] { cxbtnDetalhesAnalisesClick(); });
    connect(cxbtnControleCampos, &QPushButton::clicked, this,
            [this] { cxbtnControleCamposClick(); });
    connect(cxbtnExportar, &QPushButton::clicked, this, [this] { cxbtnExportarClick(); });
    connect(cxbtnEnviarEmail, &QPushButton::clicked, this, [this] { cxbtnEnviarEmailClick(); });
    connect(dxdbtreevwAnalisesSalvas, &QListWidget::itemClicked, this,
            [this] { dxdbtreevwAnalisesSalvasClick(); });
    // The sort boxes offer just the pivot's first row field and are rebuilt when it changes. Each
    // step fires currentTextChanged and so OrdenaCampo, which returns while either box is empty.
    // Adding the two directions last makes "Crescente" current, so a new field is sorted ascending
    // at once.
    connect(cxdbpvgrdAnaliseProdutos, &report::PivotGrid::firstRowFieldChanged, this,
            [this](const QString &caption) {
                cxcbbOrdenarCampo->clear();
                cxcbbOrdem->clear();
                if (caption.isEmpty())
                    return;
                cxcbbOrdenarCampo->addItem(caption);
                cxcbbOrdem->addItems({u"Crescente"_s, u"Decrescente"_s});
            });
    connect(cxcbbOrdenarCampo, &QComboBox::currentTextChanged, this, [this] { OrdenaCampo(); });
    connect(cxcbbOrdem, &QComboBox::currentTextChanged, this, [this] { OrdenaCampo(); });
    resize(1200, 660);
}

TfrmGridAnalisesProdutos::~TfrmGridAnalisesProdutos() = default;

QString TfrmGridAnalisesProdutos::Caption()
{
    return u":: Central do Produto ::"_s;
}

// A window can be shown more than once, for example after being hidden; shown_ makes the loading
// happen the first time only, so later displays keep the user's work.
void TfrmGridAnalisesProdutos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The order counts: the click handler reads AdministradorAnalises when no analysis is selected,
// and needs the list filled to find one. AnaliseNova is set last because that handler leaves it
// alone when the list is empty.
void TfrmGridAnalisesProdutos::FormShow()
{
    // The user's name is on the template's own panel of the bar.
    stbPainel0->setText(empresaNome_);
    VerificaAdministradorAnalises();
    CarregaAnalisesSalvas();
    dxdbtreevwAnalisesSalvasClick();
    AnaliseNova = analises_.isEmpty() ? u"S"_s : u"N"_s;
}

// Decides what the user may do and shows the controls to match. A failed lookup reports the error
// and leaves `admin` false, so the window opens with the fewer rights.
void TfrmGridAnalisesProdutos::VerificaAdministradorAnalises()
{
    bool admin = false;
    try {
        // The namespace is needed: inside the class, the bare name would find this method and not
        // the function of the same name.
        admin = purchasing::VerificaAdministradorAnalises(db_, empresa_, usuario_);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar privilégios de administrador das análises para o "
                        "usuário!\rMsg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    AdministradorAnalises = admin ? u"S"_s : u"N"_s;
    // Without these buttons a user can still pick a saved analysis, filter, run, sort, export and
    // send it by e-mail.
    for (QPushButton *b : {cxbtnNovaAnalise, cxbtnAdicionarAnalise, cxbtnInativarAnalise,
                           cxbtnAtualizarAnalise, cxbtnDetalhesAnalises, cxbtnControleCampos})
        b->setVisible(admin);
    // Pivot fields start visible for an administrator and hidden for others, until a saved layout
    // is applied.
    grid()->model().setAllVisible(admin);
    grid()->refresh();
}

// Reads the saved analyses again and tries to keep the same one selected. List rows and analises_
// share their indexes, which atual() depends on, so both are cleared and filled together and the
// list must stay unsorted.
void TfrmGridAnalisesProdutos::CarregaAnalisesSalvas()
{
    // Copied before the clear below, which makes the pointer from atual() invalid.
    const int codigo = atual() ? atual()->codigo : 0;
    analises_.clear();
    dxdbtreevwAnalisesSalvas->clear();
    try {
        analises_ = AnalisesSalvas(db_, empresa_, usuario_);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar análises salvas!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // Row 0 is the fallback when the former code is gone. With codes 4, 7 and 9 and 7 selected,
    // row 1 is chosen again; once 7 is inactivated, the list is 4 and 9 and the selection falls on
    // 4.
    int linha = 0;
    for (int i = 0; i < analises_.size(); ++i) {
        auto *item = new QListWidgetItem(analises_[i].descricao, dxdbtreevwAnalisesSalvas);
        item->setData(Qt::UserRole, analises_[i].codigo);
        if (analises_[i].codigo == codigo)
            linha = i;
    }
    // setCurrentRow does not emit itemClicked, so selecting here applies no layout; callers that
    // want it call dxdbtreevwAnalisesSalvasClick themselves.
    if (!analises_.isEmpty())
        dxdbtreevwAnalisesSalvas->setCurrentRow(linha);
}

// The selected analysis, or null when there is none. The pointer leads into analises_ and is good
// only until CarregaAnalisesSalvas runs, so callers take what they need before that.
const AnaliseProdutos *TfrmGridAnalisesProdutos::atual() const
{
    const int row = dxdbtreevwAnalisesSalvas ? dxdbtreevwAnalisesSalvas->currentRow() : -1;
    return row >= 0 && row < analises_.size() ? &analises_[row] : nullptr;
}

void TfrmGridAnalisesProdutos::mostraEscolhaCampos(bool mostra)
{
    if (mostra) {
        // Created on first use and owned by the window; later calls show or hide the same chooser.
        // It is loaded on each showing to pick up the pivot's present fields.
        if (!chooser)
            chooser = new report::PivotFieldChooser(grid(), this);
        chooser->load();
        chooser->setGeometry(1100, 130, 100, 500);
        chooser->show();
    } else if (chooser) {
        chooser->hide();
    }
    cxbtnControleCampos->setText(mostra ? u"Ocultar Campos"_s : u"Mostrar Campos"_s);
}

void TfrmGridAnalisesProdutos::aplicaFiltros(const AnaliseProdutos &a)
{
    cxrdgrpSituacao->button(std::clamp(a.situacao, 0, 2))->setChecked(true);
    cxchkTribDet->setChecked(a.tributacaoDetalhada);
    cxchkDadosFilial->setChecked(a.dadosFilial);
    cxchkMultiUnid->setChecked(a.multiplasUnidades);
}

// Puts the selected analysis on screen: its filters, then its field layout. It reads no rows;
// cxbtnAtualizarClick does that. CarregaAnalisesSalvas only selects a row, so this is also called
// directly after a reload.
void TfrmGridAnalisesProdutos::dxdbtreevwAnalisesSalvasClick()
{
    // The sort field belongs to the layout being replaced. Left empty, it makes OrdenaCampo do
    // nothing until the pivot reports a first row field.
    cxcbbOrdenarCampo->clear();
    report::PivotModel &m = grid()->model();
    const AnaliseProdutos *a = atual();
    if (!a) {
        // With nothing selected, the fields go back to the filter area. An administrator gets the
        // field chooser to build a layout from; any other user, who has no chooser, gets all
        // fields hidden.
        m.resetToFilters();
        if (AdministradorAnalises == QLatin1String("S"))
            mostraEscolhaCampos(true);
        else
            m.setAllVisible(false);
        grid()->refresh();
        return;
    }
    aplicaFiltros(*a);
    m.applyLayout(ItensAnalise(db_, empresa_, a->codigo));
    grid()->refresh();
    AnaliseNova = u"N"_s;
}

FiltrosAnaliseProdutos TfrmGridAnalisesProdutos::Filtros() const
{
    // checkedId is -1 when no button is checked; it is then read as 0, "Ativos".
    return {std::max(0, cxrdgrpSituacao->checkedId()), cxchkTribDet->isChecked(),
            cxchkDadosFilial->isChecked(), cxchkMultiUnid->isChecked()};
}

// Gathers the filters on screen into an analysis record with the given code. `descricao` is left
// empty here; cxbtnAdicionarAnaliseClick fills it in from its dialog.
AnaliseProdutos TfrmGridAnalisesProdutos::analiseDaTela(int codigo) const
{
    const FiltrosAnaliseProdutos f = Filtros();
    AnaliseProdutos a;
    a.codigo = codigo;
    a.situacao = f.situacao;
    a.tributacaoDetalhada = f.tributacaoDetalhada;
    a.dadosFilial = f.dadosFilial;
    a.multiplasUnidades = f.multiplasUnidades;
    return a;
}

// Runs the query with the present filters and hands the rows to the pivot, which keeps its layout.
// If the query throws, setRows is not reached and the former rows stay.
void TfrmGridAnalisesProdutos::cxbtnAtualizarClick()
{
    stbPainel0->setText(kAguarde);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        grid()->setRows(ExecutaAnaliseProdutos(db_, empresa_, Filtros()));
    } catch (const std::exception &e) {
        // Override cursors are stacked, so each path has to restore the one set above; here it is
        // done before the message, so that the box shows a normal pointer.
        QApplication::restoreOverrideCursor();
        MensagemSistema(u"Erro ao atualizar análise! Msg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(empresaNome_);
}

// Starts an analysis from default filters and an empty layout, with the field chooser open.
// Nothing is stored until it is added.
void TfrmGridAnalisesProdutos::cxbtnNovaAnaliseClick()
{
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente iniciar uma nova análise?"_s))
        return;
    aplicaFiltros({});
    grid()->model().resetToFilters();
    grid()->refresh();
    mostraEscolhaCampos(true);
    // The list keeps its selected row, so atual() still returns the old analysis. This flag is
    // what stops an update or inactivation from reaching it by mistake.
    AnaliseNova = u"S"_s;
}

// Saves the screen as a new analysis, with description and users taken from a dialog. It is
// refused while a saved analysis is on screen, which has to be updated or left through "Nova
// Análise".
void TfrmGridAnalisesProdutos::cxbtnAdicionarAnaliseClick()
{
    if (AnaliseNova == QLatin1String("N")) {
        MensagemSistema(u"Análise já está adicionada! Caso queira atualizar a mesma clique em "
                        "\"Atualizar Análise\" ou clique em \"Nova Análise\" se desejar criar uma "
                        "nova!"_s,
                        u"I"_s);
        dxdbtreevwAnalisesSalvas->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja salvar a análise criada?"_s))
        return;
    TfrmAdicionarAnaliseProdutos dialogo(db_, empresa_, usuario_, this);
    dialogo.FormShow();
    // When set, executaAdicionar drives the dialog in place of the modal exec. Either way,
    // Confirmado must also be "S", so an accepted dialog is not enough by itself.
    const bool confirmado = executaAdicionar ? executaAdicionar(dialogo)
                                             : dialogo.exec() == QDialog::Accepted;
    if (!confirmado || dialogo.Confirmado != QLatin1String("S"))
        return;
    NovaAnaliseProdutos nova;
    // There is no code yet, so 0 goes in; the code of the saved analysis comes back in r.codigo.
    nova.dados = analiseDaTela(0);
    nova.dados.descricao = dialogo.Descricao();
    nova.usuarioNome = usuarioNome_;
    nova.itens = grid()->model().layoutRows();
    nova.usuarios = dialogo.Usuarios();
    const ResultadoAnalise r = AdicionaAnalise(db_, empresa_, nova);
    if (!r.ok) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    CarregaAnalisesSalvas();
    // The reload selects by the former code, so the new analysis is looked up by its own. Its
    // layout is not applied again, as it is what the screen already shows.
    for (int i = 0; i < analises_.size(); ++i)
        if (analises_[i].codigo == r.codigo)
            dxdbtreevwAnalisesSalvas->setCurrentRow(i);
    AnaliseNova = u"N"_s;
    MensagemSistema(r.mensagem, r.tipo);
}

// Overwrites the selected analysis with the filters and layout on screen, then reloads it. It does
// nothing when the screen holds a new analysis or no row is selected.
void TfrmGridAnalisesProdutos::cxbtnAtualizarAnaliseClick()
{
    const AnaliseProdutos *a = atual();
    if (AnaliseNova == QLatin1String("S") || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente atualizar a análise "_s +
                            a->descricao + u" ?"_s))
        return;
    const int codigo = a->codigo;
    // All that is needed from `a` is read by this point: the reload below replaces the array that
    // it points into.
    const ResultadoAnalise r = AtualizaAnalise(db_, empresa_, analiseDaTela(codigo), usuarioNome_,
                                               grid()->model().layoutRows());
    if (!r.ok) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    CarregaAnalisesSalvas();
    dxdbtreevwAnalisesSalvasClick();
    MensagemSistema(r.mensagem, r.tipo);
}

// Inactivates the selected analysis after confirmation. Its code is then missing from the reloaded
// list, so the selection falls back to the first row, whose filters and layout are applied.
void TfrmGridAnalisesProdutos::cxbtnInativarAnaliseClick()
{
    const AnaliseProdutos *a = atual();
    if (AnaliseNova == QLatin1String("S") || !a)
        return;
    if (!ConfirmacaoSistema(usuarioNome_ + u", deseja realmente inativar a análise "_s +
                                a->descricao + u" ?"_s,
                            u"N"_s))
        return;
    const ResultadoAnalise r = InativaAnalise(db_, empresa_, a->codigo, usuarioNome_);
    if (!r.ok) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    CarregaAnalisesSalvas();
    dxdbtreevwAnalisesSalvasClick();
    // With no analysis left, the screen counts as a new one, so that adding is allowed.
    if (analises_.isEmpty())
        AnaliseNova = u"S"_s;
    MensagemSistema(r.mensagem, r.tipo);
}

void TfrmGridAnalisesProdutos::cxbtnDetalhesAnalisesClick()
{
    // The register, modally; the list is read again whatever happened there.
    if (executaDetalhes) {
        // A hook, when set, works on a local window that is gone when the block ends.
        TfrmDetalhesAnalisesProdutos registro(db_);
        executaDetalhes(registro);
    } else {
        auto *registro = new TfrmDetalhesAnalisesProdutos(db_);
        // The window deletes itself on closing, and its destroyed signal ends the loop below;
        // without the attribute, closing would merely hide it and the wait would not end. As
        // show() returns at once, the loop is what holds this method until the user has finished.
        registro->setAttribute(Qt::WA_DeleteOnClose);
        registro->setWindowModality(Qt::ApplicationModal);
        QEventLoop espera;
        connect(registro, &QObject::destroyed, &espera, &QEventLoop::quit);
        registro->show();
        espera.exec();
    }
    CarregaAnalisesSalvas();
    dxdbtreevwAnalisesSalvasClick();
    // The register may have emptied or filled the list, so the flag follows what was just read.
    AnaliseNova = analises_.isEmpty() ? u"S"_s : u"N"_s;
}

void TfrmGridAnalisesProdutos::cxbtnControleCamposClick()
{
    // Goes by whether the chooser is really visible, not by the button's text, so one that was
    // closed by other means is shown again.
    mostraEscolhaCampos(!(chooser && chooser->isVisible()));
}

// Sorts the pivot by the chosen field. It also runs while the boxes are being rebuilt, when one of
// them is still empty, and then returns without sorting.
void TfrmGridAnalisesProdutos::OrdenaCampo()
{
    const QString campo = cxcbbOrdenarCampo->currentText();
    const QString ordem = cxcbbOrdem->currentText();
    if (campo.isEmpty() || ordem.isEmpty())
        return;
    // The second argument is true for descending: "Crescente" passes false, "Decrescente" true.
    // The grid is redrawn only if the model reports that it sorted.
    if (grid()->model().sortByCaption(campo, ordem != QLatin1String("Crescente")))
        grid()->refresh();
}

// Writes the pivot as it stands to an Excel file. It works on rows already loaded and does not run
// the query; with none, it points the user to the execute button.
void TfrmGridAnalisesProdutos::cxbtnExportarClick()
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
        // The description is suggested as file name for a saved analysis only. For a new one, the
        // list may still have the old analysis selected, whose name would mislead.
        const AnaliseProdutos *a = AnaliseNova == QLatin1String("N") ? atual() : nullptr;
        arquivo = QFileDialog::getSaveFileName(this, u"Exportar"_s, a ? a->descricao : QString(),
                                               u"Excel (*.xlsx)"_s);
    }
    if (arquivo.isEmpty())
        return;
    const QFileInfo info(arquivo);
    // Forces the extension whatever was typed: "/dados/precos" and "/dados/precos.csv" both become
    // "/dados/precos.xlsx". completeBaseName drops the last suffix alone, so "precos.maio.csv"
    // gives "precos.maio.xlsx".
    arquivo = info.path() + u"/"_s + info.completeBaseName() + u".xlsx"_s;
    try {
        ExportaAnaliseProdutos(grid()->model(), grid()->rows(), arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao exportar análise para Excel!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

// Opens the e-mail dialog when there are rows to send. The dialog holds a reference to this window
// and lives no longer than this call; executaEmail, when set, drives it in place of exec.
void TfrmGridAnalisesProdutos::cxbtnEnviarEmailClick()
{
    if (grid()->rows().rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem enviados por e-mail!"_s, u"I"_s);
        cxbtnAtualizar->setFocus();
        return;
    }
    TfrmEnvGridProdutosEmail dialogo(*this, this);
    if (executaEmail)
        executaEmail(dialogo);
    else
        dialogo.exec();
}

} // namespace tarvo::purchasing
