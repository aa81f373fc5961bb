/*
 * Lists the registered scales, edits one of them together with its routine and station rows, and
 * tests it by reading a weight through the serial settings on screen. The record on display lives
 * in balanca_: mostra copies it into the controls and lida builds a record back from them. Routine
 * edits change only balanca_.rotinas in memory, and reach the database when actSalvarExecute saves
 * the whole scale. emEdicao_, rotinaEditada_ and teste_ hold the three states (record editing, row
 * editing, test running), and editando, modoRotina and estadoTeste turn them into enabled
 * controls. A running test is ended with Desativa before another record is shown.
 */
#include "retail/ui/frm_balancas.h"

#include "framework/app/menu_catalogue.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;
using barcode::BalancaEdicao;

namespace {

// Cells are read only because the other methods treat the grid as a view: the data stays in the
// database or in balanca_, and a typed change would never get there. One whole row is selected at
// a time, as the callers work from currentRow().
QTableWidget *gradeBalancas(QWidget *pai, const QStringList &titulos, const QString &nome)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Selects the item whose data equals valor, falling back to the first item. The type of valor has
// to match the type given to addItem: a number kept as text does not find an int item.
template <typename T>
void escolhe(QComboBox *c, const T &valor)
{
    const int i = c->findData(QVariant::fromValue(valor));
    c->setCurrentIndex(i >= 0 ? i : 0);
}

// Name recorded as the author of a change: the user's full name, or the nickname when the name is
// empty.
QString nomeUsuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name.isEmpty() ? u.nickname : u.name;
}

} // namespace

TfrmBalancas::TfrmBalancas(QWidget *parent)
    : TfrmBalancas(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmBalancas::TfrmBalancas(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), direitos_{app::sistemaPrincipal(), 3, 2}
{
    setObjectName(u"frmBalancas"_s);
    setWindowTitle(Caption());
    stbPainel0->setText(u"UF_frmBalancas"_s);
    tlbButton->insertActions(actAjuda, {actNovo, actAlterar, actSalvar, actCancelar, actExcluir});
    // Connects an action to a method through ui::guarded, because an exception must not escape
    // from a slot into Qt's event loop.
    const auto liga = [this](QAction *a, void (TfrmBalancas::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(actNovo, &TfrmBalancas::actNovoExecute);
    liga(actAlterar, &TfrmBalancas::actAlterarExecute);
    liga(actSalvar, &TfrmBalancas::actSalvarExecute);
    liga(actCancelar, &TfrmBalancas::actCancelarExecute);
    liga(actExcluir, &TfrmBalancas::actExcluirExecute);
    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *detalhe = new QWidget(pgcPrincipal);
    auto *rotinas = new QWidget(pgcPrincipal);
    // The pages are built before the calls at the end of the constructor, since mostra, editando
    // and Pesquisa use controls from all three.
    montaLista(lista);
    montaDetalhe(detalhe);
    montaRotinas(rotinas);
    pgcPrincipal->addTab(lista, u"...&Lista..."_s);
    pgcPrincipal->addTab(detalhe, u"...&Registro..."_s);
    pgcPrincipal->addTab(rotinas, u"...&Rotinas..."_s);
    layout->addWidget(pgcPrincipal);
    // Browsing, the other pages show the scale the list is on, with the test cleared.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        // During an edit the inputs hold unsaved values, so changing page must not reload the
        // record over them.
        if (emEdicao_ || pagina == 0)
            return;
        ui::guarded([this] {
            const int r = grdBalancas->currentRow();
            // The test was set up for the record shown until now, so it ends before another is
            // loaded. Moving between the second and third pages comes through here too, and also
            // ends a running test. With no row selected, a blank record is shown.
            Desativa();
            mostra(r >= 0 ? barcode::CarregaBalanca(db_, db::currentCompany(),
                                                    grdBalancas->item(r, 0)->text().toInt())
                          : BalancaEdicao{});
            edtUltimoPeso->clear();
            memLog->clear();
        });
    });
    mostra(BalancaEdicao{});
    editando(false);
    ui::guarded([this] { Pesquisa(); });
}

TfrmBalancas::~TfrmBalancas() = default;

QString TfrmBalancas::Caption()
{
    return u":: Configuração de Balanças ::"_s;
}

// Gives a reference to a single object shared by the whole process and built on the first call.
// Assigning to it changes how every later Ativa opens a scale.
barcode::FabricaBalancaSerial &TfrmBalancas::Fabrica()
{
    static barcode::FabricaBalancaSerial fabrica;
    return fabrica;
}

void TfrmBalancas::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (direitosAplicados_)
        return;
    // A window can be shown many times; the flag keeps the rights lookup to the first one.
    direitosAplicados_ = true;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, db::currentCompany(),
                                    direitos_.sistema, direitos_.menu, direitos_.item, actNovo,
                                    actAlterar, actExcluir);
}

void TfrmBalancas::montaLista(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    cbOpcao = new QComboBox(pagina);
    cbOpcao->addItems({u"Código"_s, u"Descrição"_s});
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    chkTodos = new QCheckBox(u"Todos os registros"_s, pagina);
    // Ticked before the signal is connected, so building the page runs no search. The constructor
    // runs the first one when the rest of the window exists.
    chkTodos->setChecked(true);
    linha->addWidget(cbOpcao);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(chkSemelhanca);
    linha->addWidget(chkTodos);
    layout->addLayout(linha);
    grdBalancas = gradeBalancas(pagina, {u"Código"_s, u"Descrição"_s, u"Modelo"_s, u"Ativo"_s},
                                u"grdBalancas"_s);
    layout->addWidget(grdBalancas, 1);
    const auto pesquisa = [this] { ui::guarded([this] { Pesquisa(); }); };
    // textEdited reports only what the user types, so a setText from code would not start a
    // search.
    connect(edtPesquisa, &QLineEdit::textEdited, this, pesquisa);
    connect(chkTodos, &QCheckBox::toggled, this, pesquisa);
    // Codes are digits only.
    const auto arruma = [this] {
        edtPesquisa->setValidator(cbOpcao->currentIndex() == 0
                                      ? new QRegularExpressionValidator(
                                            QRegularExpression(u"\\d*"_s), edtPesquisa)
                                      : nullptr);
    };
    // Called once by hand, because addItems selected the first option before the connection below
    // existed.
    arruma();
    connect(cbOpcao, &QComboBox::currentIndexChanged, this, arruma);
}

void TfrmBalancas::montaDetalhe(QWidget *pagina)
{
    auto *layout = new QHBoxLayout(pagina);
    auto *form = new QFormLayout;
    edtCodigo = new QLineEdit(pagina);
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(pagina);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(60);
    cbModelo = new QComboBox(pagina);
    cbModelo->setObjectName(u"cbModelo"_s);
    // The data of a model is its position in ModelosBalanca() written as text, and that is what
    // gets saved in MODELO. Reordering that list would change the meaning of saved records, here
    // and in the Modelo column filled by Pesquisa.
    for (int i = 0; i < barcode::ModelosBalanca().size(); ++i)
        cbModelo->addItem(barcode::ModelosBalanca().at(i), QString::number(i));
    cbPorta = new QComboBox(pagina);
    // Ports go from COM1 to COM20. A record holding another value, such as COM25, is displayed as
    // COM1 through the fallback in escolhe.
    for (int i = 1; i <= 20; ++i)
        cbPorta->addItem(u"COM%1"_s.arg(i), u"COM%1"_s.arg(i));
    cbParidade = new QComboBox(pagina);
    for (const auto &[texto, valor] : barcode::ParidadesBalanca())
        cbParidade->addItem(texto, valor);
    cbBaud = new QComboBox(pagina);
    for (int v : barcode::VelocidadesBalanca())
        cbBaud->addItem(QString::number(v), v);
    cbDataBits = new QComboBox(pagina);
    for (int v : {5, 6, 7, 8})
        cbDataBits->addItem(QString::number(v), v);
    cbHandshake = new QComboBox(pagina);
    for (const auto &[texto, valor] : barcode::ControlesFluxoBalanca())
        cbHandshake->addItem(texto, valor);
    cbStopBits = new QComboBox(pagina);
    for (const auto &[texto, valor] : barcode::BitsParadaBalanca())
        cbStopBits->addItem(texto, valor);
    edtTimeOut = new QLineEdit(pagina);
    // Milliseconds, up to 600000, which is ten minutes. The field can still be left empty, and
    // lida then reads it as 0.
    edtTimeOut->setValidator(new QIntValidator(0, 600000, edtTimeOut));
    edtTimeOut->setToolTip(u"Informe o intervalo em milisegundos"_s);
    chkAtivo = new QCheckBox(u"Balança ativa"_s, pagina);
    edtMultiplicador = new QLineEdit(pagina);
    edtMultiplicador->setObjectName(u"edtMultiplicador"_s);
    // Filters characters only: "0,001" can be typed and "0.001" cannot, but an empty text or two
    // commas also get through. The value stays text until ValidaBalanca receives it.
    edtMultiplicador->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtMultiplicador));
    form->addRow(u"Código"_s, edtCodigo);
    form->addRow(u"Descrição"_s, edtDescricao);
    form->addRow(u"Modelo"_s, cbModelo);
    form->addRow(u"Porta Serial"_s, cbPorta);
    form->addRow(u"Paridade (Parity)"_s, cbParidade);
    form->addRow(u"Bits por segundo (Baud)"_s, cbBaud);
    form->addRow(u"Bits de Dados (Data)"_s, cbDataBits);
    form->addRow(u"Controle de Fluxo (HandShake)"_s, cbHandshake);
    form->addRow(u"Bits de Parada (Serial Stop)"_s, cbStopBits);
    form->addRow(u"TimeOut para leitura"_s, edtTimeOut);
    form->addRow(u"Multiplicador Casas Decimais"_s, edtMultiplicador);
    form->addRow(QString(), chkAtivo);
    layout->addLayout(form, 1);
    auto *teste = new QGroupBox(u"Teste da balança"_s, pagina);
    auto *lt = new QVBoxLayout(teste);
    edtUltimoPeso = new QLineEdit(teste);
    edtUltimoPeso->setObjectName(u"edtUltimoPeso"_s);
    edtUltimoPeso->setReadOnly(true);
    memLog = new QPlainTextEdit(teste);
    memLog->setObjectName(u"memLog"_s);
    memLog->setReadOnly(true);
    btnAtivar = new QPushButton(u"Ativar balança"_s, teste);
    btnDesativar = new QPushButton(u"Desativar balança"_s, teste);
    btnCapturar = new QPushButton(u"Capturar peso"_s, teste);
    btnLimparLog = new QPushButton(u"Limpar Log"_s, teste);
    lt->addWidget(new QLabel(u"Último peso lido"_s, teste));
    lt->addWidget(edtUltimoPeso);
    lt->addWidget(new QLabel(u"Log de leitura"_s, teste));
    lt->addWidget(memLog, 1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAtivar, btnDesativar, btnCapturar, btnLimparLog})
        botoes->addWidget(b);
    lt->addLayout(botoes);
    layout->addWidget(teste, 1);
    connect(btnAtivar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Ativa(); }); });
    connect(btnDesativar, &QPushButton::clicked, this, [this] { Desativa(); });
    connect(btnCapturar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { CapturaPeso(); }); });
    connect(btnLimparLog, &QPushButton::clicked, this, [this] {
        edtUltimoPeso->clear();
        memLog->clear();
    });
}

void TfrmBalancas::montaRotinas(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *form = new QFormLayout;
    cbRotina = new QComboBox(pagina);
    cbRotina->setObjectName(u"cbRotina"_s);
    for (const auto &[texto, valor] : barcode::RotinasBalancaDisponiveis())
        cbRotina->addItem(texto, valor);
    edtEstacao = new QLineEdit(pagina);
    edtEstacao->setObjectName(u"edtEstacao"_s);
    edtEstacao->setMaxLength(60);
    btnObterEstacao = new QPushButton(u"Obter estação"_s, pagina);
    btnObterEstacao->setToolTip(u"Obtém nome da estação atual"_s);
    auto *estacao = new QHBoxLayout;
    estacao->addWidget(edtEstacao, 1);
    estacao->addWidget(btnObterEstacao);
    form->addRow(u"Rotina"_s, cbRotina);
    form->addRow(u"Estação"_s, estacao);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    const auto botao = [this, pagina, botoes](const QString &texto, void (TfrmBalancas::*f)()) {
        auto *b = new QPushButton(texto, pagina);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
        return b;
    };
    btnAdicionarRotina = botao(u"Adicionar"_s, &TfrmBalancas::AdicionaRotina);
    btnEditarRotina = botao(u"Editar"_s, &TfrmBalancas::EditaRotina);
    btnSalvarRotina = botao(u"Salvar"_s, &TfrmBalancas::SalvaRotina);
    btnCancelarRotina = botao(u"Cancelar"_s, &TfrmBalancas::CancelaRotina);
    btnRemoverRotina = botao(u"Remover"_s, &TfrmBalancas::RemoveRotina);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    grdRotinas = gradeBalancas(pagina, {u"Rotina"_s, u"Estação"_s}, u"grdRotinas"_s);
    layout->addWidget(grdRotinas, 1);
    connect(btnObterEstacao, &QPushButton::clicked, this, [this] {
        // The station box may change only while a row is being added or edited.
        if (RotinaEmEdicao())
            edtEstacao->setText(NomeComputador());
    });
    // Moving through the grid shows the selected row, except during a row edit, when it would
    // overwrite what is being typed.
    connect(grdRotinas, &QTableWidget::currentCellChanged, this, [this] {
        if (!RotinaEmEdicao())
            mostraRotinaAtual();
    });
}

// Fills the two inputs from the selected row, or blanks them when there is none. The upper bound
// matters because balanca_ is replaced before the grid is refilled, so for a moment the grid can
// have more rows than the list.
void TfrmBalancas::mostraRotinaAtual()
{
    const int r = grdRotinas->currentRow();
    const barcode::RotinaBalanca rotina =
        r >= 0 && r < balanca_.rotinas.size() ? balanca_.rotinas[r] : barcode::RotinaBalanca{};
    escolhe(cbRotina, rotina.ROTINA);
    edtEstacao->setText(rotina.ESTACAO);
}

// Switches the page between choosing a row and editing one. rotinaEditada_ is -2 at rest, -1 for a
// row being added and the row's index for one being edited; callers set it before passing true,
// and passing false puts it back to -2. The grid is locked during a row edit so that the selection
// stays put.
void TfrmBalancas::modoRotina(bool edicao)
{
    if (!edicao)
        rotinaEditada_ = -2;
    const bool vazia = balanca_.rotinas.isEmpty();
    btnAdicionarRotina->setEnabled(emEdicao_ && !edicao);
    btnEditarRotina->setEnabled(emEdicao_ && !edicao && !vazia);
    btnRemoverRotina->setEnabled(emEdicao_ && !edicao && !vazia);
    grdRotinas->setEnabled(!edicao);
    for (QWidget *w : std::initializer_list<QWidget *>{btnSalvarRotina, btnCancelarRotina,
                                                       cbRotina, edtEstacao, btnObterEstacao})
        w->setEnabled(emEdicao_ && edicao);
}

void TfrmBalancas::AdicionaRotina()
{
    if (!emEdicao_ || RotinaEmEdicao())
        return;
    // Nothing is appended yet: the new row enters balanca_.rotinas only in SalvaRotina, so
    // cancelling has nothing to undo.
    rotinaEditada_ = -1;
    rotinaOriginal_ = barcode::RotinaBalanca{};
    escolhe(cbRotina, rotinaOriginal_.ROTINA);
    edtEstacao->clear();
    modoRotina(true);
    cbRotina->setFocus();
}

void TfrmBalancas::EditaRotina()
{
    const int r = grdRotinas->currentRow();
    if (!emEdicao_ || RotinaEmEdicao() || r < 0 || r >= balanca_.rotinas.size())
        return;
    rotinaEditada_ = r;
    // This copy serves twice: SalvaRotina builds the changed row on it, and restores the inputs
    // from it when validation refuses the change.
    rotinaOriginal_ = balanca_.rotinas[r];
    mostraRotinaAtual();
    modoRotina(true);
    cbRotina->setFocus();
}

void TfrmBalancas::SalvaRotina()
{
    if (!RotinaEmEdicao())
        return;
    // Starting from the original keeps the fields that have no input here, such as USUARIO_CAD and
    // DATAHORA_CAD of an existing row.
    barcode::RotinaBalanca r = rotinaOriginal_;
    r.ROTINA = cbRotina->currentData().toString();
    r.ESTACAO = edtEstacao->text().trimmed();
    // The index goes along with the list; it is -1 for a new row.
    const QString erro = barcode::ValidaRotinaBalanca(balanca_.rotinas, r, rotinaEditada_);
    if (!erro.isEmpty()) {
        // The condition below compares the message text itself, so rewording it in
        // ValidaRotinaBalanca alters which errors restore the row. With a missing station the
        // chosen routine stays, and the user only has to fill in the station.
        MensagemSistema(erro, u"I"_s);
        // An edited row gets back what it had when editing began.
        if (rotinaEditada_ >= 0 && erro != u"Informe a estação!"_s) {
            escolhe(cbRotina, rotinaOriginal_.ROTINA);
            edtEstacao->setText(rotinaOriginal_.ESTACAO);
        }
        return;
    }
    // The time comes from the database server, not from this station's clock.
    const QDateTime agora = db_.serverDateTime();
    int linha = rotinaEditada_;
    // A new row gets the creation user and time, an existing one the change user and time. With
    // two rows in the list, an added one is appended at index 2, which is then selected in the
    // grid.
    if (linha < 0) {
        r.USUARIO_CAD = nomeUsuario();
        r.DATAHORA_CAD = agora;
        balanca_.rotinas.append(r);
        linha = int(balanca_.rotinas.size()) - 1;
    } else {
        r.USUARIO_ALT = nomeUsuario();
        r.DATAHORA_ALT = agora;
        balanca_.rotinas[linha] = r;
    }
    // Reset before the grid is refilled and the row selected, so that the selection handler is
    // free to refresh the inputs.
    rotinaEditada_ = -2;
    mostraRotinas();
    grdRotinas->setCurrentCell(linha, 0);
    modoRotina(false);
}

void TfrmBalancas::CancelaRotina()
{
    // This must come first: it ends the row edit, and the next call then replaces the typed values
    // with those of the selected row.
    modoRotina(false);
    mostraRotinaAtual();
}

void TfrmBalancas::RemoveRotina()
{
    const int r = grdRotinas->currentRow();
    if (!emEdicao_ || RotinaEmEdicao() || r < 0 || r >= balanca_.rotinas.size())
        return;
    balanca_.rotinas.removeAt(r);
    mostraRotinas();
    modoRotina(false);
    // Needed because the selected index may not change, in which case the grid sends no signal.
    // Removing row 1 of rows 0 to 2 leaves row 1 selected, but it now holds what was row 2.
    mostraRotinaAtual();
}

void TfrmBalancas::Pesquisa()
{
    db::RowSet linhas;
    try {
        linhas = barcode::PesquisaBalancas(db_, db::currentCompany(), cbOpcao->currentIndex() == 0,
                                           edtPesquisa->text(), chkSemelhanca->isChecked(),
                                           chkTodos->isChecked());
    } catch (const std::exception &e) {
        // On failure the rows of the previous search stay in the grid.
        MensagemSistema(u"ERRO ao pesquisar balanças! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    grdBalancas->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < 4; ++c) {
            QString texto = linhas.rows[r].value(c).toString().trimmed();
            // The third column brings the model's position, so "3" becomes the entry at index 3. A
            // position outside the list gives an empty cell, and an empty value counts as 0.
            if (c == 2)
                texto = barcode::ModelosBalanca().value(texto.toInt());
            grdBalancas->setItem(r, c, new QTableWidgetItem(texto));
        }
    // A search ends on the first row, whichever row was selected before. Column 0 of the selected
    // row is the code that loading, changing and deleting use.
    if (linhas.size() > 0)
        grdBalancas->setCurrentCell(0, 0);
}

void TfrmBalancas::mostra(const BalancaEdicao &b)
{
    // Stored before any control is filled, because the routine grid and its selection handler read
    // balanca_. Whatever was being edited is replaced.
    balanca_ = b;
    edtCodigo->setText(b.COD_BALANCA > 0 ? QString::number(b.COD_BALANCA) : QString());
    edtDescricao->setText(b.DESCRICAO);
    // Going through a number evens out the text: "03" becomes "3", the form used as item data, and
    // an empty or non-numeric model becomes "0".
    escolhe(cbModelo, QString::number(b.MODELO.toInt()));
    escolhe(cbPorta, b.PORTA);
    escolhe(cbParidade, b.PARIDADE);
    escolhe(cbBaud, b.BAUD_RATE);
    escolhe(cbDataBits, b.DATA_BITS);
    escolhe(cbHandshake, b.HANDSHAKE);
    escolhe(cbStopBits, b.STOP_BITS);
    edtTimeOut->setText(QString::number(b.TIME_OUT));
    chkAtivo->setChecked(b.ATIVO == u"S"_s);
    edtMultiplicador->setText(b.MULTIPLICADOR);
    // Any row edit belonged to the previous record; ending it here lets the selection handler work
    // during the refill.
    rotinaEditada_ = -2;
    mostraRotinas();
    mostraRotinaAtual();
}

BalancaEdicao TfrmBalancas::lida() const
{
    // Starts from balanca_ so that what has no control on the second page, the code and the
    // routine list among it, is carried along. The method changes no state, so the test can use it
    // on unsaved values.
    BalancaEdicao b = balanca_;
    b.COD_EMP = db::currentCompany();
    b.DESCRICAO = edtDescricao->text();
    b.MODELO = cbModelo->currentData().toString();
    b.PORTA = cbPorta->currentData().toString();
    b.PARIDADE = cbParidade->currentData().toString();
    b.BAUD_RATE = cbBaud->currentData().toInt();
    b.DATA_BITS = cbDataBits->currentData().toInt();
    b.HANDSHAKE = cbHandshake->currentData().toString();
    b.STOP_BITS = cbStopBits->currentData().toInt();
    b.TIME_OUT = edtTimeOut->text().toInt();
    b.ATIVO = chkAtivo->isChecked() ? u"S"_s : u"N"_s;
    b.MULTIPLICADOR = edtMultiplicador->text();
    return b;
}

void TfrmBalancas::mostraRotinas()
{
    grdRotinas->setRowCount(int(balanca_.rotinas.size()));
    // Grid rows follow the order of balanca_.rotinas, which lets the other methods use a grid row
    // as an index into the list. The cell shows the routine's display text, or the stored value
    // itself if it is not among the available ones; code that needs the value must read the list.
    for (int r = 0; r < balanca_.rotinas.size(); ++r) {
        QString rotina = balanca_.rotinas[r].ROTINA;
        for (const auto &[texto, valor] : barcode::RotinasBalancaDisponiveis())
            if (valor == rotina)
                rotina = texto;
        grdRotinas->setItem(r, 0, new QTableWidgetItem(rotina));
        grdRotinas->setItem(r, 1, new QTableWidgetItem(balanca_.rotinas[r].ESTACAO));
    }
}

// The order matters: modoRotina reads emEdicao_, and estadoTeste reads whether actSalvar is
// enabled, so both are set before the two calls. The connection settings are left to estadoTeste,
// as they also depend on the test.
void TfrmBalancas::editando(bool sim)
{
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    for (QWidget *w : std::initializer_list<QWidget *>{edtDescricao, chkAtivo})
        w->setEnabled(sim);
    emEdicao_ = sim;
    modoRotina(false);
    estadoTeste();
}

// Settings can be changed only while editing and with no test running, because teste_ was
// configured from them when it was activated. The test buttons depend on teste_ alone, so a scale
// can be tested without being edited.
void TfrmBalancas::estadoTeste()
{
    const bool ligada = teste_ != nullptr;
    const bool edita = actSalvar->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{cbModelo, cbPorta, cbBaud, cbDataBits,
                                                       cbParidade, cbStopBits, cbHandshake,
                                                       edtTimeOut, edtMultiplicador})
        w->setEnabled(edita && !ligada);
    btnAtivar->setEnabled(!ligada);
    btnDesativar->setEnabled(ligada);
    btnCapturar->setEnabled(ligada);
}

void TfrmBalancas::actNovoExecute()
{
    Desativa();
    mostra(BalancaEdicao{});
    // Must precede the page change: with emEdicao_ still false, the handler of currentChanged
    // would load the list's selected scale over the blank record.
    editando(true);
    pgcPrincipal->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmBalancas::actAlterarExecute()
{
    const int r = grdBalancas->currentRow();
    if (r < 0)
        return;
    Desativa();
    // Loaded afresh from the database, not taken from the grid. It has to come before editando,
    // which enables the routine buttons according to whether the loaded list is empty.
    mostra(barcode::CarregaBalanca(db_, db::currentCompany(), grdBalancas->item(r, 0)->text().toInt()));
    editando(true);
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmBalancas::actSalvarExecute()
{
    // A routine row still being edited would otherwise be lost without a word.
    if (RotinaEmEdicao()) {
        MensagemSistema(u"Salve ou cancele o item antes de continuar!"_s, u"I"_s);
        pgcPrincipal->setCurrentIndex(2);
        return;
    }
    Desativa();
    BalancaEdicao b = lida();
    // A refused validation and a failed save share one path: the message is shown and the window
    // stays in editing with the inputs as typed.
    QString erro = barcode::ValidaBalanca(b);
    if (erro.isEmpty()) {
        try {
            barcode::SalvaBalanca(db_, b, nomeUsuario());
        } catch (const std::exception &e) {
            erro = errorMessage(e);
        }
    }
    if (!erro.isEmpty()) {
        // The start of the text picks the message type: one beginning with "ERRO" goes out as "E",
        // any other, such as "Informe a estação!", as "I".
        MensagemSistema(erro, erro.startsWith(u"ERRO"_s) ? u"E"_s : u"I"_s);
        return;
    }
    mostra(b);
    editando(false);
    Pesquisa();
}

void TfrmBalancas::actCancelarExecute()
{
    Desativa();
    // Reading the saved scale again also undoes the routine rows added, changed or removed since
    // editing began. A scale without a code was never loaded, so the page goes blank.
    mostra(balanca_.COD_BALANCA > 0
               ? barcode::CarregaBalanca(db_, db::currentCompany(), balanca_.COD_BALANCA)
               : BalancaEdicao{});
    editando(false);
}

void TfrmBalancas::actExcluirExecute()
{
    const int r = grdBalancas->currentRow();
    // The row is checked first, so nothing is asked when the list has no selection.
    if (r < 0 || !ConfirmacaoSistema(u"Confirma a exclusão do registro?"_s, u"N"_s))
        return;
    barcode::ExcluiBalanca(db_, db::currentCompany(), grdBalancas->item(r, 0)->text().toInt());
    Pesquisa();
}

void TfrmBalancas::Ativa()
{
    // Outside editing, an empty list means there is no scale to test. During editing a new,
    // unsaved scale can be tested.
    if (!emEdicao_ && grdBalancas->rowCount() == 0)
        return;
    const BalancaEdicao b = lida();
    // The first model in the list has position 0, so it counts as no model chosen.
    if (b.MODELO.toInt() <= 0) {
        MensagemSistema(u"Defina um modelo para a balança!"_s, u"I"_s);
        return;
    }
    // If the configuration throws, teste_ is not assigned and the buttons keep showing the test as
    // off.
    teste_ = barcode::ConfiguraBalanca(barcode::BalancaDoCadastro(b), Fabrica());
    estadoTeste();
}

// Can be called with no test running, which is why the other methods call it without checking.
// Reading is finished before the object is released, and estadoTeste then unlocks the settings if
// the record is being edited.
void TfrmBalancas::Desativa()
{
    if (teste_)
        teste_->FinalizaLeitura(0);
    teste_.reset();
    estadoTeste();
}

void TfrmBalancas::CapturaPeso()
{
    if (!teste_)
        return;
    // A failed reading is reported but leaves teste_ active, so the user can capture again without
    // reactivating. The last weight and the log keep their contents.
    try {
        const barcode::LeituraTesteBalanca l = barcode::CapturaPesoTeste(*teste_, lida());
        edtUltimoPeso->setText(l.pesoTexto);
        memLog->appendPlainText(l.log);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

} // namespace tarvo::retail
